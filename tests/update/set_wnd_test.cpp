/*
 * Drives the settings window end to end against a loopback HTTPS update service. The window's row
 * checks, confirmed downloads into a temporary folder, cancelling and closing mid-transfer, the
 * handoff of the application package to an opener command, the start-up entry and the focus-rules
 * panel are all covered. SetWndTest points the XDG folders into a temporary home, loads real texts
 * and makes a test certificate authority; Open builds a window whose owner, RecordingOwner,
 * records what it posts and passes progress messages back to it. SlowDownloadTest keeps a transfer
 * running, MainSetWndTest opens the window through the main window over a simulated HID bus, and
 * FocusRulesSetWndTest gives it a rules keeper. Checks and downloads end on the window's own
 * schedule, so tests wait on its status with test::WaitUntil.
 */
#include "update/qt/set_wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "device/qt/orvane_usb_device.h"
#include "platform/autostart.h"
#include "platform/hid_backend.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "tests/update/loopback_server.h"
#include "ui/controls/update_info_list_item_ui.h"
#include "profile/qt/focus_rules_panel.h"
#include "ui/find_control.h"
#include "ui/layout_audit.h"
#include "ui/language_settings.h"
#include "ui/skin_loader.h"
#include "ui/texts.h"
#include "update/qt/update_service_config.h"
#include "update/update_time_config.h"

namespace r88 {
namespace {

using test::CLoopbackServer;
using test::HttpResponse;
using test::Reply;

// The window's owner: records what the window tells it and hands the
// update-progress messages back, as the main window does.
struct RecordingOwner : IMessageSink {
    // One recorded call: its message code and its two arguments.
    struct Message {
        unsigned msg;
        uintptr_t w;
        intptr_t l;
    };
    CSetWnd* wnd = nullptr;
    mutable std::mutex mutex;  // the download thread posts its progress
    std::vector<Message> messages;
    // Every message is recorded; progress messages are passed back to the window's own queue. The
    // lock is released before that call so the window never runs with it held.
    void PostMessage(unsigned msg, uintptr_t w, intptr_t l) override {
        {
            std::lock_guard lock(mutex);
            messages.push_back({msg, w, l});
        }
        // wnd is null before Open, so progress posted then is only recorded.
        if (msg == kMsgUpdateProgress && wnd != nullptr) wnd->Messages().PostMessage(msg, w, l);
    }
    // Recorded like a posted message and always answered with 0.
    intptr_t SendMessage(unsigned msg, uintptr_t w, intptr_t l) override {
        std::lock_guard lock(mutex);
        messages.push_back({msg, w, l});
        return 0;
    }
    // A copy under the lock lets callers iterate while another thread keeps posting.
    std::vector<Message> All() const {
        std::lock_guard lock(mutex);
        return messages;
    }
    // The (w, l) pairs of progress messages in posting order; the tests read w as a code and l as
    // a percent when the code is 4.
    std::vector<std::pair<uintptr_t, intptr_t>> Progress() const {
        std::vector<std::pair<uintptr_t, intptr_t>> out;
        for (const Message& m : All())
            if (m.msg == kMsgUpdateProgress) out.emplace_back(m.w, m.l);
        return out;
    }
};

// The application (1.0.0, "version=100") is offered 1.0.4, firmware 0110;
// their files are on the service's own host.
std::string Answer(const test::ReceivedRequest& r, const std::string& base) {
    // Only the application's check carries "&version=100" in its body; every other request gets
    // the firmware answer.
    if (r.body.find("&version=100") != std::string::npos)
        return R"({"version":"104","version_name":"1.0.4","name":"app","path":")" + base +
               R"(files/r88_1.0.4.deb"})";
    return R"({"version":"0110","version_name":"fw","name":"fw","path":")" + base + R"(files/fw_0110.bin"})";
}

class SetWndTest : public test::SkinTest {
protected:
    void SetUp() override {
        test::SkinTest::SetUp();
        test::ClearProxyEnvironment();
        ASSERT_TRUE(home_.isValid());
        // Settings, cache and data files go under the temporary home; the old values are kept so
        // TearDown can put them back.
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            saved_.emplace_back(var, qgetenv(var));
            qputenv(var, (home_.path() + "/" + var).toUtf8());
            QDir().mkpath(home_.path() + "/" + var);
        }
        // Points the data-folder variable at the build tree's share folder, where the language
        // files loaded next live.
        qputenv("VANTIRO_DATA_DIR", (test::BinaryDir() + QStringLiteral("/share/vantiro-r88")).toUtf8());
        // Real texts, so that the texts with a path or folder in them can be checked.
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() + "/share/vantiro-r88/lang/en.qm"));
        // A fresh authority per test, with its PEM files in the temporary home.
        authority_ = test::MakeTestAuthority(home_.path().toStdString(), "set");
        // Ends with "/", so tests build file paths by plain concatenation such as folder +
        // "fw_0110.bin".
        folder_ = home_.path().toStdString() + "/downloads/";
    }
    void TearDown() override {
        // The window goes first, before the language and environment it was built with are reset.
        wnd_.reset();
        ui::CLanguage::Instance().Load(QString());
        for (const auto& [var, value] : saved_) {
            // A variable that was not set before is removed rather than set to an empty value.
            if (value.isNull())
                qunsetenv(var);
            else
                qputenv(var, value);
        }
    }

    // Every service trusts only this test's authority and downloads into folder_; in the opener
    // command "opener" fills $0, so the first argument the window appends becomes $1.
    UpdateServiceConfig Service(const std::string& base) const {
        UpdateServiceConfig s;
        s.baseUrl = base;
        s.client.caFile = authority_.caFile;
        s.downloadFolder = folder_;
        // Stands in for xdg-open: succeeds when it is given a file that exists.
        s.openCommand = {"sh", "-c", "test -f \"$1\"", "opener"};
        return s;
    }

    // Targets: the firmware rows that have a version, and the application (1.0.0).
    static std::vector<UpdateTarget> Targets(std::initializer_list<int> firmware) {
        // Starts from the full table and gives versions to its first rows in order; for example
        // Targets({0x0103, 0x0107}) sets rows 0 and 1 and the window then shows three rows.
        std::vector<UpdateTarget> t = UpdateTargetTable();
        std::size_t k = 0;
        for (int v : firmware) t[k++].currentVersion = v;
        return t;
    }

    // Owner, targets, service, dialogs and rules keeper are all set before Build, so anything
    // Build posts or asks reaches them.
    void Open(std::vector<UpdateTarget> targets, UpdateServiceConfig service) {
        wnd_ = std::make_unique<CSetWnd>();
        // Set so RecordingOwner can pass progress back to this window.
        owner_.wnd = wnd_.get();
        wnd_->SetOwner(&owner_, 0);
        wnd_->SetTargets(std::move(targets));
        wnd_->SetService(std::move(service));
        wnd_->SetDialogs(&asker_);
        wnd_->SetFocusRules(rulesHost_);
        ASSERT_TRUE(wnd_->Build());
        wnd_->show();
    }

    // True once the status leaves checking within 10 s; false on timeout, so the caller's ASSERT
    // ends the test.
    bool CheckEnds() {
        return test::WaitUntil([&] { return wnd_->WindowStatus() != set_status::kChecking; }, 10000);
    }

    // The row's tick box, whose enabled and checked state shows whether the row can be confirmed.
    QAbstractButton* Tick(int row) { return wnd_->RowControl(row)->TickBox(); }
    QString StatusText() {
        return ui::FindControl<QLabel>(wnd_.get(), QStringLiteral("Update_Status_text"))->text();
    }
    // Looks at every message since owner_.messages was last cleared, so loops clear it before each
    // Open to keep one case's badge from counting in the next.
    bool BadgeCleared() const {
        for (const auto& m : owner_.All())
            if (m.msg == kMsgClearUpdateBadge) return true;
        return false;
    }
    // Hidden entries are included so a hidden partial file would still show; the list is sorted by
    // name, so it compares with ordered lists.
    QStringList FolderEntries() const {
        return QDir(QString::fromStdString(folder_))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Both conditions must hold: no transfer running and no row still in its update state.
    bool DownloadsEnd() {
        return test::WaitUntil([&] { return !wnd_->Downloading() && !wnd_->InUpdateState(); }, 15000);
    }
    // The label's textId property names the text by identifier, which stays the same in every
    // language.
    QString StatusTextId() {
        return ui::FindControl<QLabel>(wnd_.get(), QStringLiteral("Update_Status_text"))
            ->property("textId")
            .toString();
    }
    // Fails on a hidden or disabled button instead of clicking into nothing; the click lands 4 px
    // in, half-way down.
    void Click(const char* name) {
        auto* b = ui::FindControl<QAbstractButton>(wnd_.get(), QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }

    QTemporaryDir home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
    test::TestAuthority authority_;
    std::string folder_;
    RecordingOwner owner_;
    test::CScriptedDialogs asker_;
    // Null by default, so the window has no rules keeper unless FocusRulesSetWndTest sets one
    // before Open.
    IFocusRulesHost* rulesHost_ = nullptr;
    std::unique_ptr<CSetWnd> wnd_;
};

// A file that takes seconds to arrive: 4 KiB every 20 ms.
Reply SlowFile(std::size_t size) {
    // For 2 MiB that is over 500 writes of 4096 bytes, about ten seconds of transfer: time enough
    // to cancel or close midway.
    Reply reply{HttpResponse(std::string(size, 's'), 200, "application/octet-stream")};
    reply.pieceBytes = 4096;
    reply.pieceDelayMs = 20;
    return reply;
}

// A download of the firmware row (0103 offered 0110) and the application
// queued behind it, both slow; returns once part of the firmware has arrived.
class SlowDownloadTest : public SetWndTest {
protected:
    void StartSlowDownloads() {
        server_ = std::make_unique<CLoopbackServer>(
            [this](const test::ReceivedRequest& r) {
                // Check requests arrive as non-GET and get the usual answers; only file downloads
                // are GETs.
                if (r.method != "GET") return Reply{HttpResponse(Answer(r, base_))};
                // slow_ is atomic because this handler runs on the server thread while the test
                // changes it.
                if (!slow_) return Reply{HttpResponse("file", 200, "application/octet-stream")};
                return SlowFile(2 * 1024 * 1024);
            },
            &authority_);
        // base_ is set before Open, so the handler's answers always carry the real server address.
        base_ = server_->BaseUrl();
        Open(Targets({0x0103}), Service(base_));
        ASSERT_TRUE(CheckEnds());
        ASSERT_EQ(wnd_->RowCount(), 2);
        // As the main window shows it.
        wnd_->hide();
        // The window is hidden first because modality set on a shown window takes effect at the
        // next show.
        wnd_->setWindowModality(Qt::ApplicationModal);
        wnd_->show();
        ASSERT_EQ(QApplication::activeModalWidget(), wnd_.get());
        Click("update_fw_and_ap");
        Click("update_OK_btn");
        // A progress code 4 with a percent above 0 shows the firmware file has started arriving.
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                const auto p = owner_.Progress();
                return !p.empty() && p.back().first == 4 && p.back().second > 0;
            },
            10000));
        ASSERT_FALSE(FolderEntries().isEmpty());  // the temporary file
    }
    // Counts GET requests, that is, file downloads begun.
    int Gets() const {
        int n = 0;
        for (const auto& r : server_->Requests()) n += r.method == "GET" ? 1 : 0;
        return n;
    }
    // Nothing downloaded, nothing left, both rows offered again.
    void ExpectCancelled() {
        EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(' ').toStdString();
        EXPECT_EQ(Gets(), 1);  // the queued application never started
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(wnd_->RowInfo(k).status, update_status::kAvailable);
            EXPECT_TRUE(Tick(k)->isEnabled());
        }
        EXPECT_EQ(wnd_->RowNote(0), ui::TextOf(QStringLiteral("DownloadCancelledText")));
        EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
        EXPECT_FALSE(ui::FindControl(wnd_.get(), QStringLiteral("update_cancel_btn"))->isVisible());
        EXPECT_FALSE(wnd_->InUpdateState());
    }

    // True: files arrive slowly; set false so a later confirmation downloads at once.
    std::atomic<bool> slow_{true};
    std::string base_;
    std::unique_ptr<CLoopbackServer> server_;
};

// With no firmware versions only the application is offered, and its row arrives ticked.
TEST_F(SetWndTest, WithoutDevicesOnlyTheApplicationIsChecked) {
    // Answer with base "" gives a relative file path, which is enough here since nothing is
    // downloaded.
    CLoopbackServer server([&](const test::ReceivedRequest& r) { return Reply{HttpResponse(Answer(r, ""))}; },
                           &authority_);
    Open(UpdateTargetTable(), Service(server.BaseUrl()));
    ASSERT_TRUE(CheckEnds());
    // One row and one request: firmware rows without a version are neither shown nor checked.
    ASSERT_EQ(wnd_->RowCount(), 1);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(Tick(0)->text(), QStringLiteral("VANTIRO  R88 Gaming Keyboard :"));
    EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kAvailable);
    EXPECT_EQ(wnd_->RowControl(0)->Part("updateRev")->text(), QStringLiteral("1.0.4"));
    EXPECT_TRUE(Tick(0)->isChecked());
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
    EXPECT_EQ(StatusTextId(), QStringLiteral("HaveUpdateInfoText"));
    EXPECT_TRUE(ui::FindControl(wnd_.get(), QStringLiteral("update_fw_and_ap"))->isVisible());
    // A finished check stores a last-check date.
    EXPECT_FALSE(ReadLastCheckDate(UpdateTimeConfigPath()).empty());
}

// The service's certificate authority can be named in settings.ini beside its
// address; the certificate is checked either way, so without it the
// loopback service's own authority is not trusted and nothing is asked.
TEST_F(SetWndTest, TheCaFileInTheSettingsIsTheOneTheServiceIsCheckedAgainst) {
    // The handler reads no outside state, so it captures nothing.
    CLoopbackServer server([](const test::ReceivedRequest& r) { return Reply{HttpResponse(Answer(r, ""))}; },
                           &authority_);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        {
            QSettings settings(ui::SettingsFilePath(), QSettings::IniFormat);
            // Clearing first keeps the named pass's CA entry from leaking into the unnamed one.
            settings.clear();
            settings.setValue(QLatin1String(kUpdateServerUrlKey), QString::fromStdString(server.BaseUrl()));
            if (named) settings.setValue(QLatin1String(kUpdateCaFileKey), QString::fromStdString(authority_.caFile));
        }
        // Reads the address and CA path back from the settings file as the window's owner would.
        UpdateServiceConfig config = ReadUpdateServiceConfig();
        EXPECT_EQ(config.baseUrl, server.BaseUrl());
        EXPECT_EQ(config.client.caFile, named ? authority_.caFile : std::string());
        config.downloadFolder = folder_;
        owner_.messages.clear();
        Open(Targets({0x0103}), config);
        ASSERT_TRUE(CheckEnds());
        // Without the CA file the handshake fails and the window reports the service as
        // unreachable; any other text means the check got through.
        const bool asked = StatusText() != ui::TextOf(QStringLiteral("UpdateServiceUnreachableText"));
        EXPECT_EQ(asked, named) << StatusText().toStdString();
        // Destroyed before the next pass rewrites the settings and opens a new window.
        wnd_.reset();
    }
}

TEST_F(SetWndTest, NoServiceToAskMeansNoUpdateInformationAndNothingToTick) {
    int closedPort = 0;
    {
        // Built and destroyed at once, so this port had a listener and now has none.
        CLoopbackServer gone([](const test::ReceivedRequest&) { return Reply{}; }, &authority_);
        closedPort = gone.Port();
    }
    // Plain HTTP, no TLS: the window must refuse it without sending a request.
    CLoopbackServer plain([](const test::ReceivedRequest&) { return Reply{HttpResponse("{}")}; });
    const QString notSet = ui::TextOf(QStringLiteral("UpdateServerNotSetText")).arg(ui::SettingsFilePath());
    struct Case {
        const char* what;
        std::string base;
        QString text;
    };
    const Case cases[] = {
        {"unreachable", "https://127.0.0.1:" + std::to_string(closedPort) + "/",
         ui::TextOf(QStringLiteral("UpdateServiceUnreachableText"))},
        {"nothing configured", "", notSet},
        {"plain http refused", plain.BaseUrl(), ui::TextOf(QStringLiteral("UpdateUrlNotHttpsText"))},
    };
    // Said in plain words, naming where the address goes.
    EXPECT_TRUE(notSet.contains(QStringLiteral("UpdateServerUrl")) && notSet.contains(QStringLiteral("settings.ini")))
        << notSet.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner_.messages.clear();
        // Two firmware versions plus the application give three rows.
        Open(Targets({0x0103, 0x0107}), Service(c.base));
        ASSERT_TRUE(CheckEnds());
        EXPECT_EQ(wnd_->WindowStatus(), set_status::kNoInformation);
        EXPECT_EQ(StatusText(), c.text);
        EXPECT_FALSE(BadgeCleared());  // not knowing is not being up to date
        ASSERT_EQ(wnd_->RowCount(), 3);
        for (int k = 0; k < 3; ++k) {
            // Rows that were never checked can neither be ticked nor stay ticked.
            EXPECT_EQ(wnd_->RowInfo(k).status, update_status::kNotChecked);
            EXPECT_FALSE(Tick(k)->isEnabled());
            EXPECT_FALSE(Tick(k)->isChecked());
        }
        EXPECT_EQ(wnd_->RowControl(0)->Part("OldRev")->text(), QStringLiteral("V0103"));
        EXPECT_EQ(wnd_->RowControl(2)->Part("OldRev")->text(), QStringLiteral("V0100"));
        EXPECT_FALSE(ui::FindControl(wnd_.get(), QStringLiteral("update_fw_and_ap"))->isVisible());
    }
    // The plain-HTTP address was refused before any connection carried a request.
    EXPECT_TRUE(plain.Requests().empty());
}

// The date shown is the one stored before opening, even though the check then stores today's date.
TEST_F(SetWndTest, UpToDateShowsTheLastCheckDateInTheCurrentLanguage) {
    CLoopbackServer server(
        [](const test::ReceivedRequest&) { return Reply{HttpResponse(R"({"version":"100","name":"app"})")}; },
        &authority_);
    // A stored date for the window to read when it opens.
    ASSERT_EQ(WriteLastCheckDate(UpdateTimeConfigPath(), "2026-1-2"), 0);
    Open(UpdateTargetTable(), Service(server.BaseUrl()));
    ASSERT_TRUE(CheckEnds());
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kLatest);
    EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kUpToDate);
    // Being up to date clears the update badge, and that is the last message the owner receives.
    EXPECT_EQ(owner_.All().back().msg, unsigned(kMsgClearUpdateBadge));
    auto* text = ui::FindControl<QLabel>(wnd_.get(), QStringLiteral("Update_Status_text"));
    EXPECT_EQ(text->text(), ui::TextOf(QStringLiteral("UpdateIsLastText")) + "2026-1-2");
    EXPECT_EQ(wnd_->LastCheckDate(), QStringLiteral("2026-1-2"));

    // Switching the language and telling the window must rebuild the text with the same stored
    // date.
    ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() + "/share/vantiro-r88/lang/zh_CN.qm"));
    wnd_->HandleMessage(kMsgLanguageChanged, 1, 0);
    EXPECT_EQ(text->text(), ui::TextOf(QStringLiteral("UpdateIsLastText")) + "2026-1-2");
    EXPECT_TRUE(text->text().startsWith(QString::fromUtf8("已是最新版本"))) << text->text().toStdString();
    ui::CLanguage::Instance().Load(QString());
    // The check itself leaves today's date for the next opening.
    EXPECT_EQ(ReadLastCheckDate(UpdateTimeConfigPath()), TodayText());
}

// Unticking every row leaves nothing to confirm; the confirm button then returns to the first page
// without starting anything.
TEST_F(SetWndTest, ConfirmingWithNothingTickedChangesNothing) {
    CLoopbackServer server([&](const test::ReceivedRequest& r) { return Reply{HttpResponse(Answer(r, ""))}; },
                           &authority_);
    Open(Targets({0x0103}), Service(server.BaseUrl()));
    ASSERT_TRUE(CheckEnds());
    ASSERT_EQ(wnd_->RowCount(), 2);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(Tick(k)->isChecked());
        // Each available row starts ticked, so one click unticks it.
        QTest::mouseClick(Tick(k), Qt::LeftButton, {}, QPoint(4, Tick(k)->height() / 2));
        EXPECT_FALSE(Tick(k)->isChecked());
    }
    // Nothing ticked: the update button is gone; confirming anyway does nothing.
    EXPECT_FALSE(ui::FindControl(wnd_.get(), QStringLiteral("update_fw_and_ap"))->isVisible());
    auto* tabs = ui::FindControl<QStackedWidget>(wnd_.get(), QStringLiteral("get_update_tab_layout"));
    // Page 1 is chosen first so the return to page 0 can be seen.
    tabs->setCurrentIndex(1);
    Click("update_OK_btn");
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(wnd_->RowInfo(k).status, update_status::kAvailable);
    EXPECT_FALSE(wnd_->Downloading());
    EXPECT_TRUE(owner_.Progress().empty());
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
}

// Confirmed rows download one after another; while one is queued the window refuses to close.
TEST_F(SetWndTest, ConfirmedRowsDownloadInTurnAndTheCloseWaitsForThem) {
    const std::string file(150 * 1024, 'f');
    // Held by the firmware file's handler until set; atomic because the server thread reads it.
    std::atomic<bool> release{false};
    std::string base;
    CLoopbackServer server(
        [&](const test::ReceivedRequest& r) {
            // base is captured by reference and set before Open, so check answers carry the real
            // server address.
            if (r.method != "GET") return Reply{HttpResponse(Answer(r, base))};
            // The firmware's file waits until the test has tried to close.
            while (r.target.find("fw_") != std::string::npos && !release) QThread::msleep(5);
            // The server serves one connection at a time, so the application's file also waits
            // behind the held firmware file.
            return Reply{HttpResponse(file, 200, "application/octet-stream")};
        },
        &authority_);
    base = server.BaseUrl();
    Open(Targets({0x0103}), Service(base));
    ASSERT_TRUE(CheckEnds());
    ASSERT_EQ(wnd_->RowCount(), 2);
    Click("update_fw_and_ap");
    Click("update_OK_btn");
    // Right after confirming, the first row is transferring and the second waits its turn.
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kUpdating);
    EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kUpdating);
    EXPECT_EQ(wnd_->RowInfo(1).status, update_status::kQueued);

    // close is tried while a row is still queued; processEvents lets any deferred close run before
    // visibility is checked.
    wnd_->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wnd_->isVisible());  // refused while rows are queued

    // Releases the firmware file; both downloads can now finish.
    release = true;
    ASSERT_TRUE(DownloadsEnd());
    // Per row: the percents upwards, then 1.
    const auto progress = owner_.Progress();
    // Splits progress into groups: code 4 adds a percent to the current group and any other code
    // must be 1 and opens a new one. For 4/10, 4/100, 1, 4/50, 4/100, 1 that gives {10, 100}, {50,
    // 100}, {}.
    std::vector<std::vector<intptr_t>> rows(1);
    for (const auto& [code, percent] : progress) {
        if (code == 4)
            rows.back().push_back(percent);
        else {
            EXPECT_EQ(code, 1u);
            rows.emplace_back();
        }
    }
    // Two rows each closed by a code 1 leave three groups, the last empty.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2].empty());
    for (int k = 0; k < 2; ++k) {
        ASSERT_FALSE(rows[k].empty());
        EXPECT_TRUE(std::is_sorted(rows[k].begin(), rows[k].end()));
        EXPECT_EQ(rows[k].back(), 100);
    }
    const QString folder = QString::fromStdString(folder_);
    // Files are named after the last part of the paths the service gave, each at full size.
    EXPECT_EQ(FolderEntries(), (QStringList{"fw_0110.bin", "r88_1.0.4.deb"}));
    for (const QString& name : FolderEntries()) EXPECT_EQ(QFileInfo(folder + name).size(), qint64(file.size()));
    // Downloaded is not installed: the old versions stay, the offered ones stay offered.
    EXPECT_EQ(wnd_->RowControl(0)->Part("OldRev")->text(), QStringLiteral("V0103"));
    EXPECT_EQ(wnd_->RowControl(0)->Part("updateRev")->text(), QStringLiteral("V0110"));
    EXPECT_EQ(wnd_->RowControl(1)->Part("OldRev")->text(), QStringLiteral("V100"));
    EXPECT_EQ(wnd_->RowControl(1)->Part("updateRev")->text(), QStringLiteral("1.0.4"));
    EXPECT_EQ(wnd_->RowNote(0),
              ui::TextOf(QStringLiteral("FirmwareDownloadedText")).arg(folder + "fw_0110.bin"));
    // The default opener succeeds because the package file exists.
    EXPECT_EQ(wnd_->RowNote(1), ui::TextOf(QStringLiteral("PackageHandedOverText")));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(wnd_->RowInfo(k).status, update_status::kDownloaded);
        EXPECT_FALSE(Tick(k)->isEnabled());
        EXPECT_FALSE(wnd_->RowNote(k).contains(QStringLiteral("installed."), Qt::CaseInsensitive));
    }
    // One row-done message per downloaded row.
    int done = 0;
    for (const auto& m : owner_.All()) done += m.msg == kMsgUpdateRowDone ? 1 : 0;
    EXPECT_EQ(done, 2);
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
    // Downloaded files are not installed, so the badge stays.
    EXPECT_FALSE(BadgeCleared());

    // With nothing queued, close now succeeds.
    wnd_->close();
    EXPECT_FALSE(wnd_->isVisible());
}

// A transfer cut short fails its row, leaves no partial file, and the row can be confirmed again.
TEST_F(SetWndTest, ABrokenDownloadFailsTheRowLeavesNoFileAndCanBeTriedAgain) {
    const std::string file(200 * 1024, 'b');
    std::string base;
    std::atomic<int> downloads{0};
    CLoopbackServer server(
        [&](const test::ReceivedRequest& r) {
            if (r.method != "GET") return Reply{HttpResponse(Answer(r, base))};
            Reply reply{HttpResponse(file, 200, "application/octet-stream")};
            // Content-Length still counts all 200 KiB, so the client sees only 64 KiB of the body
            // it was promised; later transfers are whole.
            if (++downloads == 1) reply.cutAfter = 64 * 1024;  // the first transfer breaks
            return reply;
        },
        &authority_);
    base = server.BaseUrl();
    // Only the application row, so a single GET fails and the retry is the second.
    Open(UpdateTargetTable(), Service(base));
    ASSERT_TRUE(CheckEnds());
    Click("update_fw_and_ap");
    Click("update_OK_btn");
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->RowInfo(0).status == update_status::kFailed; }, 15000));
    // A failed download ends with progress code 2.
    EXPECT_EQ(owner_.Progress().back().first, 2u);
    EXPECT_EQ(wnd_->RowNote(0), QString());
    // The partial file is removed.
    EXPECT_TRUE(FolderEntries().isEmpty());
    EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
    EXPECT_TRUE(Tick(0)->isEnabled());
    EXPECT_FALSE(wnd_->InUpdateState());  // the window may close now

    // The failed row is offered again and now downloads whole.
    Click("update_fw_and_ap");
    Click("update_OK_btn");
    ASSERT_TRUE(DownloadsEnd());
    EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kDownloaded);
    EXPECT_EQ(wnd_->RowNote(0), ui::TextOf(QStringLiteral("PackageHandedOverText")));
    ASSERT_EQ(FolderEntries(), QStringList{"r88_1.0.4.deb"});
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder_) + "r88_1.0.4.deb").size(), qint64(file.size()));
    wnd_->close();
    EXPECT_FALSE(wnd_->isVisible());
}

// What the service's answers to the check do to each row (firmware 0103 and
// the application 1.0.0), the window's text and the update badge.
TEST_F(SlowDownloadTest, TheCancelButtonStopsTheTransferAndKeepsNothing) {
    // The transfer is already running here, with the window shown application-modal.
    StartSlowDownloads();
    // The main window is usable while the file comes.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // No window is modal during the download, so the main window is usable, yet the settings
    // window stays open.
    EXPECT_TRUE(wnd_->isVisible());
    // The cancel button works at once, without asking.
    Click("update_cancel_btn");
    ASSERT_TRUE(test::WaitUntil([&] { return !wnd_->Downloading(); }, 5000));
    ExpectCancelled();
    // No question was shown for the cancel.
    EXPECT_TRUE(asker_.shown.empty());

    // Confirmed again, both download.
    slow_ = false;
    // slow_ is now false, so both files arrive quickly.
    Click("update_fw_and_ap");
    Click("update_OK_btn");
    ASSERT_TRUE(DownloadsEnd());
    EXPECT_EQ(FolderEntries(), (QStringList{"fw_0110.bin", "r88_1.0.4.deb"}));
}

// The window's own close button asks during a download: no keeps it going, yes cancels and closes.
TEST_F(SlowDownloadTest, ClosingDuringADownloadAsksAndOnYesCancels) {
    StartSlowDownloads();
    // Answers in the order asked: 0 to the first question, 1 to the second.
    asker_.answers = {0, 1};
    Click("closebtn");  // no: the download goes on
    ASSERT_EQ(asker_.shown.size(), 1u);
    EXPECT_EQ(asker_.shown[0].text, QStringLiteral("UpdateCloseAskText"));
    // The dialog is given the text's identifier, not translated text.
    EXPECT_TRUE(asker_.shown[0].textIsIdentifier);
    EXPECT_EQ(asker_.shown[0].buttons, ui::kConfirmCancel);
    EXPECT_TRUE(wnd_->isVisible());
    // Answering no left the transfer running.
    EXPECT_TRUE(wnd_->Downloading());
    EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kUpdating);

    wnd_->close();  // the main window's own close neither asks nor stops it
    EXPECT_EQ(asker_.shown.size(), 1u);
    EXPECT_TRUE(wnd_->isVisible());

    Click("laterbtn");  // yes
    EXPECT_EQ(asker_.shown.size(), 2u);
    EXPECT_FALSE(wnd_->isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return !wnd_->Downloading(); }, 5000));
    ExpectCancelled();
}

// Each check answer, good or broken, maps to a row status, a window text and whether the badge
// clears; no redirect is ever followed.
TEST_F(SetWndTest, EachRowShowsWhatItsAnswerWas) {
    const std::string fwNewer = R"({"version":"0110","name":"fw","path":"https://127.0.0.1/f.bin"})";
    const std::string fwSame = R"({"version":"0103","name":"fw"})";
    const std::string appSame = R"({"version":"100","version_name":"1.0.0","name":"app"})";
    // delayMs 0 and cutAfter 200: only the first 200 bytes go out, while Content-Length counts the
    // 2000 trailing spaces too.
    const Reply cut{HttpResponse(fwNewer + std::string(2000, ' ')), 0, 200};
    // Over 200 KiB of leading spaces before otherwise valid JSON.
    const Reply oversize{HttpResponse(std::string(200 * 1024, ' ') + fwNewer)};
    struct Case {
        const char* what;
        Reply firmware;
        Reply application;
        int firmwareStatus;
        int applicationStatus;
        const char* textId;
        bool badgeCleared;
    };
    const Reply ok{HttpResponse(appSame)};
    const Case cases[] = {
        {"200, one newer", Reply{HttpResponse(fwNewer)}, ok, 1, 7, "HaveUpdateInfoText", false},
        {"200, all current", Reply{HttpResponse(fwSame)}, ok, 7, 7, "UpdateIsLastText", true},
        {"204", Reply{HttpResponse("", 204)}, Reply{HttpResponse("", 204)}, 10, 10,
         "UpdateServiceUnreachableText", false},
        {"302 same host", Reply{test::HttpRedirect(302, "/api/updates", fwNewer)},
         Reply{test::HttpRedirect(302, "/api/updates", appSame)}, 10, 10, "UpdateServiceUnreachableText", false},
        {"301 other host", Reply{test::HttpRedirect(301, "https://localhost:1/api/updates", fwNewer)},
         Reply{test::HttpRedirect(301, "https://localhost:1/api/updates", appSame)}, 10, 10,
         "UpdateServiceUnreachableText", false},
        {"307 same host", Reply{test::HttpRedirect(307, "/api/updates", fwNewer)},
         Reply{test::HttpRedirect(307, "/api/updates", appSame)}, 10, 10, "UpdateServiceUnreachableText", false},
        {"404", Reply{HttpResponse(fwNewer, 404)}, Reply{HttpResponse(appSame, 404)}, 10, 10,
         "UpdateServiceUnreachableText", false},
        {"500 error page", Reply{HttpResponse("<html>500</html>", 500, "text/html")},
         Reply{HttpResponse("<html>500</html>", 500, "text/html")}, 10, 10, "UpdateServiceUnreachableText",
         false},
        {"cut short", cut, cut, 10, 10, "UpdateServiceUnreachableText", false},
        {"empty 200", Reply{HttpResponse("")}, Reply{HttpResponse("")}, 10, 10, "UpdateServiceUnreachableText",
         false},
        {"oversize 200", oversize, oversize, 10, 10, "UpdateServiceUnreachableText", false},
        {"HTML where JSON is due", Reply{HttpResponse("<html>hi</html>", 200, "text/html")},
         Reply{HttpResponse("<p>hi</p>", 200, "text/html")}, 10, 10, "UpdateServiceUnreachableText", false},
        {"some answered, one newer", Reply{HttpResponse(fwNewer)}, Reply{HttpResponse("", 500)}, 1, 10,
         "HaveUpdateSomeUncheckedText", false},
        {"some answered, all current", Reply{HttpResponse(fwSame)}, Reply{HttpResponse("", 500)}, 7, 10,
         "UpdateSomeUncheckedText", false},
    };
    // A new server per case; its handler captures c by reference, which holds for the whole pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server(
            [&](const test::ReceivedRequest& r) {
                // The application's check is known by its body; every other check gets the
                // firmware reply.
                return r.body.find("&version=100") != std::string::npos ? c.application : c.firmware;
            },
            &authority_);
        owner_.messages.clear();
        Open(Targets({0x0103}), Service(server.BaseUrl()));
        ASSERT_TRUE(CheckEnds());
        ASSERT_EQ(wnd_->RowCount(), 2);
        EXPECT_EQ(wnd_->RowInfo(0).status, c.firmwareStatus);
        EXPECT_EQ(wnd_->RowInfo(1).status, c.applicationStatus);
        EXPECT_EQ(wnd_->RowControl(0)->Status(), c.firmwareStatus);
        EXPECT_EQ(Tick(0)->isEnabled(), c.firmwareStatus == 1);
        // The application row is never tickable here: in every case it is either current or
        // unanswered.
        EXPECT_EQ(Tick(1)->isEnabled(), false);
        // When the badge clears, the status text is the identifier's text followed by the
        // last-check date, so only its start is compared.
        if (c.badgeCleared)
            EXPECT_TRUE(StatusText().startsWith(ui::TextOf(QString::fromLatin1(c.textId))));
        else
            EXPECT_EQ(StatusText(), ui::TextOf(QString::fromLatin1(c.textId)));
        EXPECT_EQ(BadgeCleared(), c.badgeCleared);
        // One request per row; a followed redirect would make a third.
        EXPECT_EQ(server.Requests().size(), 2u);  // no redirect was followed
        EXPECT_TRUE(FolderEntries().isEmpty());
    }
}

// What the service answers for the firmware's file: only a whole 2xx body
// is a file; redirects are not followed.
TEST_F(SetWndTest, OnlyAWholeFileCountsAsDownloaded) {
    // A 4096-byte file fits under the 6000-byte limit set below, while file + file, 8192 bytes,
    // does not.
    const std::string file(4096, 'f');
    std::string base;
    struct Case {
        const char* what;
        std::function<Reply()> reply;
        int status;
        QStringList files;
    };
    // Only the 200 case leaves a file; every other case gives the same failed status and an empty
    // folder.
    const Case cases[] = {
        {"200", [&] { return Reply{HttpResponse(file, 200, "application/octet-stream")}; }, 9, {"fw_0110.bin"}},
        {"204", [] { return Reply{HttpResponse("", 204)}; }, 8, {}},
        {"301 same host", [&] { return Reply{test::HttpRedirect(301, base + "files/fw_0110.bin")}; }, 8, {}},
        {"302 same host", [] { return Reply{test::HttpRedirect(302, "/files/fw_0110.bin")}; }, 8, {}},
        {"307 same host", [] { return Reply{test::HttpRedirect(307, "/files/fw_0110.bin")}; }, 8, {}},
        {"302 other host", [] { return Reply{test::HttpRedirect(302, "https://localhost:1/fw_0110.bin")}; }, 8,
         {}},
        {"404", [] { return Reply{HttpResponse("<html>404</html>", 404, "text/html")}; }, 8, {}},
        {"500", [] { return Reply{HttpResponse("<html>500</html>", 500, "text/html")}; }, 8, {}},
        {"cut short", [&] { return Reply{HttpResponse(file, 200, "application/octet-stream"), 0, 1000}; }, 8,
         {}},
        {"empty 200", [] { return Reply{HttpResponse("", 200, "application/octet-stream")}; }, 8, {}},
        {"oversize", [&] { return Reply{HttpResponse(file + file, 200, "application/octet-stream")}; }, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server(
            [&](const test::ReceivedRequest& r) {
                // GETs are file downloads; the application is answered as current, so only the
                // firmware row downloads.
                if (r.method == "GET") return c.reply();
                if (r.body.find("&version=100") != std::string::npos)
                    return Reply{HttpResponse(R"({"version":"100","name":"app"})")};
                return Reply{HttpResponse(Answer(r, base))};
            },
            &authority_);
        // The 301 case reads base when called, after this assignment.
        base = server.BaseUrl();
        owner_.messages.clear();
        UpdateServiceConfig service = Service(base);
        // The size limit that makes the 8192-byte "oversize" body too large.
        service.maxDownloadBytes = 6000;
        Open(Targets({0x0103}), service);
        ASSERT_TRUE(CheckEnds());
        Click("update_fw_and_ap");
        Click("update_OK_btn");
        ASSERT_TRUE(DownloadsEnd());
        EXPECT_EQ(wnd_->RowInfo(0).status, c.status);
        EXPECT_EQ(wnd_->RowInfo(1).status, update_status::kUpToDate);
        EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
        EXPECT_EQ(StatusTextId(), QStringLiteral("HaveUpdateInfoText"));
        EXPECT_FALSE(BadgeCleared());
        EXPECT_EQ(FolderEntries(), c.files);
        EXPECT_EQ(wnd_->RowControl(0)->Part("OldRev")->text(), QStringLiteral("V0103"));
        int gets = 0;
        for (const auto& r : server.Requests()) gets += r.method == "GET" ? 1 : 0;
        // Exactly one GET: the redirects were not followed.
        EXPECT_EQ(gets, 1);
        // Removed so the next case starts from an empty folder.
        QDir(QString::fromStdString(folder_)).removeRecursively();
    }
}

// The application's package is handed to the desktop's opener as a child;
// only its exit status 0 counts as handed over.
TEST_F(SetWndTest, TheApplicationsPackageIsHandedToTheOpener) {
    std::string base;
    CLoopbackServer server(
        [&](const test::ReceivedRequest& r) {
            if (r.method == "GET") return Reply{HttpResponse("package", 200, "application/octet-stream")};
            return Reply{HttpResponse(Answer(r, base))};
        },
        &authority_);
    base = server.BaseUrl();
    const QString folder = QString::fromStdString(folder_);
    const QString handed = ui::TextOf(QStringLiteral("PackageHandedOverText"));
    // A failed handoff names the folder, as an absolute path, where the package was left.
    const QString notOpened = ui::TextOf(QStringLiteral("PackageNotOpenedText")).arg(QDir(folder).absolutePath());
    struct Case {
        const char* what;
        std::vector<std::string> command;
        QString note;
    };
    // Success, a nonzero exit, a program that does not exist, and one that outlives the 500 ms
    // timeout; only the first counts as handed over.
    const Case cases[] = {
        {"opened", {"sh", "-c", "test -f \"$1\"", "opener"}, handed},
        {"the opener fails", {"sh", "-c", "exit 3", "opener"}, notOpened},
        {"no opener", {"/nonexistent/r88-opener"}, notOpened},
        {"the opener never ends", {"sh", "-c", "sleep 20", "opener"}, notOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner_.messages.clear();
        UpdateServiceConfig service = Service(base);
        service.openCommand = c.command;
        // The 20-second sleep case must be given up after 500 ms.
        service.openTimeoutMs = 500;
        Open(UpdateTargetTable(), service);
        ASSERT_TRUE(CheckEnds());
        Click("update_fw_and_ap");
        const auto start = std::chrono::steady_clock::now();
        Click("update_OK_btn");
        ASSERT_TRUE(DownloadsEnd());
        // Under 10 s shows the hanging opener was not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(wnd_->RowInfo(0).status, update_status::kDownloaded);
        EXPECT_EQ(wnd_->RowNote(0), c.note);
        // A handed-over package is not an installed one: the old version stays.
        EXPECT_EQ(wnd_->RowControl(0)->Part("OldRev")->text(), QStringLiteral("V100"));
        EXPECT_EQ(FolderEntries(), QStringList{"r88_1.0.4.deb"});
        EXPECT_EQ(wnd_->WindowStatus(), set_status::kHaveUpdate);
        EXPECT_FALSE(BadgeCleared());
    }
}

// Texts from the service are shown as they are, never as markup.
TEST_F(SetWndTest, ServiceTextsAreNeverMarkup) {
    // Markup in a version name must appear as literal text.
    const std::string name = "<b>1.0.4</b><img src=x>";
    CLoopbackServer server(
        [&](const test::ReceivedRequest&) {
            return Reply{HttpResponse(R"({"version":"104","name":"app","version_name":")" + name +
                                      R"(","path":"https://127.0.0.1/<i>x</i>.deb"})")};
        },
        &authority_);
    Open(UpdateTargetTable(), Service(server.BaseUrl()));
    ASSERT_TRUE(CheckEnds());
    QLabel* fresh = wnd_->RowControl(0)->Part("updateRev");
    EXPECT_EQ(fresh->text(), QString::fromStdString(name));
    // PlainText keeps the label from reading the tags as markup.
    EXPECT_EQ(fresh->textFormat(), Qt::PlainText);
    EXPECT_FALSE(wnd_->RowControl(0)->toolTip().contains(QStringLiteral("<i>")));
    // The tooltip escapes the path, so the tag appears as &lt;i&gt; and not as markup.
    EXPECT_TRUE(wnd_->RowControl(0)->toolTip().contains(QStringLiteral("&lt;i&gt;")));
}

// The start-up entry is written on ticking, not rewritten when the tick is sent again, and removed
// on unticking.
TEST_F(SetWndTest, TheStartUpEntryIsWrittenOnceAndRemoved) {
    Open(UpdateTargetTable(), Service(""));
    auto* launch = ui::FindControl<QAbstractButton>(wnd_.get(), QStringLiteral("device_launch_app"));
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(launch->isChecked());
    QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(4, launch->height() / 2));
    // Ticking writes the entry at once.
    ASSERT_TRUE(AutostartEnabled());
    const auto entry = std::filesystem::path(AutostartEntryPath());
    // The write time is kept to prove later that the entry was not rewritten.
    const auto first = std::filesystem::last_write_time(entry);
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    // The entry starts the running program, its path quoted, with --hidden.
    EXPECT_NE(text.str().find(RunningProgramPath() + "\" --hidden"), std::string::npos) << text.str();
    // Ticked again (as after reopening): the entry is left as it is.
    QThread::msleep(20);
    // A select notification with the box still ticked, as after reopening; the 20 ms pause before
    // it makes a rewrite show in the file's time.
    ui::SendNotify(launch, ui::event::kSelectChanged);
    EXPECT_EQ(std::filesystem::last_write_time(entry), first);
    QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(4, launch->height() / 2));
    EXPECT_FALSE(AutostartEnabled());

    // A window opened later shows what is stored.
    EnableAutostart(RunningProgramPath());
    // A new window reads the stored state rather than keeping the last window's tick.
    Open(UpdateTargetTable(), Service(""));
    EXPECT_TRUE(
        ui::FindControl<QAbstractButton>(wnd_.get(), QStringLiteral("device_launch_app"))->isChecked());
}

// Loads one row from the skin and checks, for each status value, its busy ring, percent, done mark
// and text colours.
TEST_F(SetWndTest, ARowShowsItsStatus) {
    ui::CSkinLoader loader;
    QWidget list;
    // The cast gives null if the layout's top control is not a row, and the ASSERT then reports
    // the loader's error.
    auto* row = qobject_cast<ui::CUpdateInfoListItemUI*>(
        loader.LoadLayout(QStringLiteral("XML/CustomControlXML/device_Update_list_item.ui"), &list));
    ASSERT_NE(row, nullptr) << loader.Error().toStdString();
    list.show();
    // Colours as ARGB values with full alpha.
    const QColor white = QColor::fromRgba(0xFFFFFFFF), grey = QColor::fromRgba(0xFF666666);
    const QColor blue = QColor::fromRgba(0xFF0099FF), darkBlue = QColor::fromRgba(0xFF0078C8);
    struct Case {
        int status;
        bool busy;
        bool done;
        QColor text;
        QColor disabled;
    };
    // Status 2 is not in the table; only 4 and 6 are busy and only 5 shows the done mark.
    const Case cases[] = {
        {0, false, false, white, grey},    {1, false, false, blue, darkBlue},
        {3, false, false, blue, darkBlue}, {4, true, false, blue, darkBlue},
        {5, false, true, blue, darkBlue},  {6, true, false, blue, darkBlue},
        {7, false, false, white, grey},    {8, false, false, blue, darkBlue},
        {9, false, false, blue, darkBlue}, {10, false, false, white, grey},
    };
    QWidget* ring = row->findChild<QWidget*>(QStringLiteral("update_status_ing"));
    ASSERT_NE(ring, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Status is read back to show SetStatus accepted each value from the table.
        row->SetStatus(c.status);
        EXPECT_EQ(row->Status(), c.status);
        EXPECT_EQ(ring->isVisible(), c.busy);
        EXPECT_EQ(row->Part("update_progress_value")->isVisible(), c.busy);
        EXPECT_EQ(row->Part("update_status_ok")->isVisible(), c.done);
        EXPECT_EQ(row->TextColour(), c.text);
        EXPECT_EQ(row->DisabledTextColour(), c.disabled);
        // Downloaded or not checked: nothing to tick.
        if (c.status >= 9) {
            // Status 9 and above: the tick box is off.
            EXPECT_FALSE(row->TickBox()->isEnabled());
        }
    }
    row->SetStatus(4);
    // The percent label shows 42 as "42%".
    row->SetProgress(42);
    EXPECT_EQ(row->Part("update_progress_value")->text(), QStringLiteral("42%"));
    // Values outside the table leave the row as it is.
    row->SetStatus(11);
    // 11 and -1 lie outside the table, so status 4 and its busy ring remain.
    row->SetStatus(-1);
    EXPECT_EQ(row->Status(), 4);
    EXPECT_TRUE(ring->isVisible());
}

// The settings window as the main window opens, feeds and closes it.
class MainSetWndTest : public SetWndTest {
protected:
    void SetUp() override {
        SetWndTest::SetUp();
        // The current backend is kept so TearDown can put it back.
        previousBackend_ = CurrentHidBackend();
        SetCurrentHidBackend(simBus_);
        // The simulated bus is installed first, so the main window sees only simulated devices.
        main_ = std::make_unique<CMainWnd>(dialogs_, bus_);
        ASSERT_TRUE(main_->Create()) << main_->Error().toStdString();
    }
    void TearDown() override {
        // The main window goes before the backend it uses is swapped back.
        main_.reset();
        SetCurrentHidBackend(previousBackend_);
        SetWndTest::TearDown();
    }
    void ClickMain(const char* name) {
        auto* b = ui::FindControl<QAbstractButton>(main_.get(), QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        // Clicks without the visibility checks of Click, since main window buttons are clicked
        // here whether or not the main window is shown.
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A light-control bus that ignores every announcement.
    struct NoBus : ILightControlBus {
        void Announce(int, int) override {}
    } bus_;
    test::CScriptedDialogs dialogs_;
    std::shared_ptr<IHidBackend> previousBackend_;
    std::shared_ptr<sim::SimHidBus> simBus_ = std::make_shared<sim::SimHidBus>();
    std::unique_ptr<CMainWnd> main_;
};

// The settings button opens one window centred on the main window; a device leaving closes it, as
// does the tray click.
TEST_F(MainSetWndTest, OpensFromTheSettingsButtonAndClosesOnDeviceChanges) {
    auto keyboard = sim::MakeEmulatedKeyboard();
    // A keyboard appearing on the bus becomes the selected device once its command channel is
    // open.
    simBus_->Plug(keyboard);
    ASSERT_TRUE(test::WaitUntil([&] { return main_->SelectedDevice() != nullptr; }, 5000));
    ASSERT_TRUE(test::WaitUntil([&] { return main_->SelectedDevice()->IsCommandOpen(); }, 5000));

    ClickMain("setbtn");
    CSetWnd* wnd = main_->SettingsWindow();
    ASSERT_NE(wnd, nullptr);
    // The window keeps the size CSetWnd::kSize.
    EXPECT_EQ(wnd->size(), CSetWnd::kSize);
    // Centred on the main window's frame, title bar included.
    EXPECT_EQ(wnd->geometry().center(), main_->frameGeometry().center());
    // Nothing configured: no check, but the keyboard's firmware has its row.
    ASSERT_TRUE(test::WaitUntil([&] { return wnd->WindowStatus() == set_status::kNoInformation; }));
    // No service is configured, so no check runs, yet the keyboard's firmware row carries its
    // version text.
    bool keyboardRow = false;
    for (int k = 0; k < wnd->RowCount(); ++k) keyboardRow |= wnd->RowInfo(k).currentVersionText == "V0107";
    EXPECT_TRUE(keyboardRow);
    // A second click while it is open gives back the same window.
    ClickMain("setbtn");
    EXPECT_EQ(main_->SettingsWindow(), wnd);  // one at a time

    // The language combo changes the main window's language.
    auto* combo = ui::FindControl<QComboBox>(wnd, QStringLiteral("Language_combox_info"));
    // At least two languages, so index 1 is a real choice.
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), main_->Language());
    combo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which only user choices raise, so it is
    // emitted by hand.
    emit combo->activated(1);
    EXPECT_EQ(main_->Language(), 1);

    // A device leaving closes it.
    QPointer<CSetWnd> watch(wnd);
    // The QPointer becomes null when the window is deleted after the device leaves.
    simBus_->Unplug(keyboard);
    ASSERT_TRUE(test::WaitUntil([&] { return watch.isNull(); }, 5000));
    EXPECT_EQ(main_->SettingsWindow(), nullptr);

    // Message 3093: 300 px right of the centred place; the tray click closes it.
    main_->HandleMessage(kMsgOpenSettingsShifted, 0, 0);
    ASSERT_NE(main_->SettingsWindow(), nullptr);
    // The centred place is computed as for the settings button; the shifted window sits 300 px to
    // its right.
    QRect centred(QPoint(0, 0), CSetWnd::kSize);
    centred.moveCenter(main_->frameGeometry().center());
    EXPECT_EQ(main_->SettingsWindow()->x(), centred.x() + 300);
    watch = main_->SettingsWindow();
    // A left-button release on the tray icon closes the settings window.
    main_->HandleMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
    ASSERT_TRUE(test::WaitUntil([&] { return watch.isNull(); }));
}

// Minimising the settings window must not take the main window with it or leave it locked.
TEST_F(MainSetWndTest, MinimisingTheSettingsWindowLeavesTheMainWindowUsable) {
    main_->show();
    ClickMain("setbtn");
    QPointer<CSetWnd> wnd = main_->SettingsWindow();
    ASSERT_NE(wnd, nullptr);
    // Opened from the main window it starts as the application's modal window.
    ASSERT_EQ(QApplication::activeModalWidget(), wnd.data());
    auto* min = ui::FindControl<QAbstractButton>(wnd.data(), QStringLiteral("minbtn"));
    ASSERT_NE(min, nullptr);
    QTest::mouseClick(min, Qt::LeftButton);
    EXPECT_TRUE(wnd->isMinimized());
    EXPECT_FALSE(main_->isMinimized());
    EXPECT_TRUE(main_->isVisible());
    // Window managers minimise a window with the one it belongs to, and a tool
    // window not at all: it is now a window of its own, so only it goes.
    EXPECT_EQ(wnd->windowType(), Qt::Window);
    // No transient parent, so the window manager does not minimise the main window with it.
    ASSERT_NE(wnd->windowHandle(), nullptr);
    EXPECT_EQ(wnd->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(wnd->objectName(), QStringLiteral("SetWnd"));  // its skin still finds it
    // A hidden modal window would lock the main window with nothing to answer.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The same button brings the minimised window back.
    ClickMain("setbtn");
    EXPECT_EQ(main_->SettingsWindow(), wnd.data());
    EXPECT_FALSE(wnd->isMinimized());
    EXPECT_TRUE(wnd->isVisible());
}

// A DPI change of the screen reaches an open settings window as well as the main one.
TEST_F(MainSetWndTest, AnOpenSettingsWindowFollowsADpiChange) {
    // Shown so the settings window opens as it would for a user.
    main_->show();
    ClickMain("setbtn");
    QPointer<CSetWnd> wnd = main_->SettingsWindow();
    ASSERT_NE(wnd, nullptr);
    // Picks a value different from the current one, 144 when it is 192 and 192 otherwise, so the
    // change is always seen.
    const int dpi = wnd->Dpi() == 192 ? 144 : 192;
    // The DPI goes to the main window, which passes it on.
    main_->HandleMessage(kMsgDpiChanged, static_cast<uintptr_t>(dpi), 0);
    QCoreApplication::processEvents();
    // The QPointer check keeps a deleted window from being read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd && wnd->Dpi() == dpi; }, 2000));
}

// Keeps the rules the settings window edits; a keyboard is connected.
struct RulesHost : IFocusRulesHost {
    // The window reads rules through Settings and writes them back through SetSettings.
    FocusRuleSettings Settings() const override { return settings; }
    // Each save is counted, so a refused add can be shown to save nothing.
    void SetSettings(const FocusRuleSettings& s) override {
        settings = s;
        ++saves;
    }
    // Only "keyboard" has profiles, standing for the connected device; other kinds get none and
    // their profile is typed.
    std::vector<std::string> ProfileNames(std::string_view kind) override {
        return kind == "keyboard" ? std::vector<std::string>{"Default", "Gaming"} : std::vector<std::string>{};
    }
    // The switch is off and one keyboard rule is kept.
    FocusRuleSettings settings{false, {{"firefox", "keyboard", "Gaming"}}};
    int saves = 0;
};

class FocusRulesSetWndTest : public SetWndTest {
protected:
    void SetUp() override {
        SetWndTest::SetUp();
        // Set before any Open, so every window built in these tests has the keeper.
        rulesHost_ = &host_;
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions can only be used in
    // functions returning void.
    template <class T = QWidget>
    T* Control(const char* name) {
        auto* c = ui::FindControl<T>(wnd_.get(), QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The list rows' texts, top to bottom.
    QStringList Rows() {
        QStringList rows;
        auto* list = Control<QListWidget>(focus_panel::kList);
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    QStringList Items(const char* combo) {
        QStringList items;
        auto* c = Control<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        return items;
    }
    void ChooseDevice(int index) {
        auto* device = Control<QComboBox>(focus_panel::kDevice);
        device->setCurrentIndex(index);
        // The notification a user's choice would send, so the panel reloads its profile list.
        ui::SendNotify(device, ui::event::kItemSelect, static_cast<uintptr_t>(index));
    }
    // Control's default type is QWidget, enough to read the enabled state.
    bool Enabled(const char* button) { return Control(button)->isEnabled(); }

    RulesHost host_;
};

// Switch, add, edit, save and remove all reach the keeper at once, and a new window shows what was
// kept.
TEST_F(FocusRulesSetWndTest, TheSwitchAndTheRulesAreEditedAndKept) {
    Open(UpdateTargetTable(), Service(""));
    auto* onOff = Control<QAbstractButton>(focus_panel::kSwitch);
    ASSERT_TRUE(onOff->isVisible());
    EXPECT_FALSE(onOff->isChecked());
    // Turning the switch on saves at once and leaves the one rule as it was.
    Click(focus_panel::kSwitch);
    EXPECT_TRUE(host_.settings.enabled);
    EXPECT_EQ(host_.settings.rules.size(), 1u);

    // The open button moves the panel to its rules page.
    Click(focus_panel::kOpenButton);
    EXPECT_EQ(Control<QStackedWidget>(focus_panel::kPages)->currentIndex(), 1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("firefox → Keyboard: Gaming")});
    // The connected keyboard's profiles are offered; nothing to save or remove before a row is chosen.
    EXPECT_EQ(Items(focus_panel::kProfile), (QStringList{QStringLiteral("Default"), QStringLiteral("Gaming")}));
    // Nothing is typed yet, so there is nothing to add.
    EXPECT_FALSE(Enabled(focus_panel::kAddButton));  // no application yet
    EXPECT_FALSE(Enabled(focus_panel::kSaveButton));
    EXPECT_FALSE(Enabled(focus_panel::kRemoveButton));

    // A headset that is not connected: its profile is typed.
    ChooseDevice(3);
    // This device has no listed profiles, so the profile box starts empty.
    EXPECT_TRUE(Items(focus_panel::kProfile).isEmpty());
    auto* profile = Control<QComboBox>(focus_panel::kProfile);
    // Emptied first so the typed name is the whole profile.
    profile->setEditText(QString());
    QTest::keyClicks(profile, QStringLiteral("Quiet"));
    auto* application = Control<QLineEdit>(focus_panel::kApplication);
    // Typed with surrounding spaces, which the added rule does not keep.
    QTest::keyClicks(application, QStringLiteral("  steam "));
    ASSERT_TRUE(Enabled(focus_panel::kAddButton));
    Click(focus_panel::kAddButton);
    ASSERT_EQ(host_.settings.rules.size(), 2u);
    // The new rule is added at the end, trimmed and keyed by device kind.
    EXPECT_EQ(host_.settings.rules[1], (FocusRule{"steam", "headset", "Quiet"}));
    EXPECT_TRUE(host_.settings.enabled);  // the switch stays as it was
    EXPECT_EQ(Rows().size(), 2);
    // The added row becomes the current one.
    EXPECT_EQ(Control<QListWidget>(focus_panel::kList)->currentRow(), 1);

    // Choosing a row puts it in the editor; saving replaces it.
    Control<QListWidget>(focus_panel::kList)->setCurrentRow(0);
    // Choosing a row loads its application, device and profile into the editor.
    EXPECT_EQ(application->text(), QStringLiteral("firefox"));
    EXPECT_EQ(Control<QComboBox>(focus_panel::kDevice)->currentIndex(), 0);
    EXPECT_EQ(profile->currentText(), QStringLiteral("Gaming"));
    // Profile index 0 differs from the row's profile, so saving changes the rule.
    profile->setCurrentIndex(0);
    ASSERT_TRUE(Enabled(focus_panel::kSaveButton));
    Click(focus_panel::kSaveButton);
    EXPECT_EQ(host_.settings.rules[0], (FocusRule{"firefox", "keyboard", "Default"}));
    EXPECT_EQ(Rows().first(), QStringLiteral("firefox → Keyboard: Default"));

    // A rule without an application cannot be saved or added.
    application->clear();
    // An empty application field disables both save and add.
    EXPECT_FALSE(Enabled(focus_panel::kSaveButton));
    EXPECT_FALSE(Enabled(focus_panel::kAddButton));
    // The field limit matches the largest text a rule may hold.
    EXPECT_EQ(application->maxLength(), static_cast<int>(kMaxFocusTextBytes));

    Control<QListWidget>(focus_panel::kList)->setCurrentRow(0);
    Click(focus_panel::kRemoveButton);
    // Only the second rule remains after row 0 is removed.
    EXPECT_EQ(host_.settings.rules, (std::vector<FocusRule>{{"steam", "headset", "Quiet"}}));
    EXPECT_EQ(Rows().size(), 1);

    // Every control of the page in view and no text cut.
    for (const ui::LayoutFault& f : ui::AuditLayout(wnd_.get()))
        ADD_FAILURE() << f.control.toStdString() << ": " << f.detail.toStdString();
    // The back button returns to the first page.
    Click(focus_panel::kBackButton);
    EXPECT_EQ(Control<QStackedWidget>(focus_panel::kPages)->currentIndex(), 0);

    // A window opened later shows what is kept.
    Open(UpdateTargetTable(), Service(""));
    // A new window shows the kept switch and the one remaining rule.
    EXPECT_TRUE(Control<QAbstractButton>(focus_panel::kSwitch)->isChecked());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("steam → Headset: Quiet")});
}

// At the largest rule count nothing more can be added, not even by a direct click notification.
TEST_F(FocusRulesSetWndTest, TheListIsFullAtTheLargestCount) {
    // The list is filled to the largest count it may hold.
    host_.settings.rules.assign(kMaxFocusRules, FocusRule{"app", "mouse", "P"});
    Open(UpdateTargetTable(), Service(""));
    Click(focus_panel::kOpenButton);
    QTest::keyClicks(Control<QLineEdit>(focus_panel::kApplication), QStringLiteral("one-more"));
    Control<QComboBox>(focus_panel::kProfile)->setEditText(QStringLiteral("P"));
    EXPECT_FALSE(Enabled(focus_panel::kAddButton));
    // The click notification goes straight to the disabled button, bypassing its enabled state.
    ui::SendNotify(Control(focus_panel::kAddButton), ui::event::kClick);
    // Nothing was saved.
    EXPECT_EQ(host_.saves, 0);
}

TEST_F(FocusRulesSetWndTest, WithoutARulesKeeperItsControlsAreHidden) {
    // Cleared after SetUp set it, so this window has no rules keeper.
    rulesHost_ = nullptr;
    Open(UpdateTargetTable(), Service(""));
    EXPECT_FALSE(Control(focus_panel::kSwitch)->isVisible());
    EXPECT_FALSE(Control(focus_panel::kOpenButton)->isVisible());
    // Without a keeper no rules panel is built at all.
    EXPECT_EQ(wnd_->FocusRulesPanel(), nullptr);
}

// Each session kind maps to one note identifier; both X11 desktops share one note.
TEST(FocusSessionNoteTest, EachSessionSaysWhatItAllows) {
    const struct {
        SessionKind session;
        const char* note;
    } cases[] = {
        {{SessionType::kX11, DesktopKind::kGnome}, "focus_note_x11"},
        {{SessionType::kX11, DesktopKind::kPlasma}, "focus_note_x11"},
        {{SessionType::kWayland, DesktopKind::kGnome}, "focus_note_gnome"},
        {{SessionType::kWayland, DesktopKind::kPlasma}, "focus_note_kwin"},
        {{SessionType::kWayland, DesktopKind::kOther}, "focus_note_wayland"},
        {{SessionType::kNone, DesktopKind::kOther}, "focus_note_none"},
    };
    // EXPECT_STREQ compares the identifiers' characters, not their pointers.
    for (const auto& c : cases) EXPECT_STREQ(FocusSessionNoteId(c.session), c.note);
}

}  // namespace
}  // namespace r88
