// The focus reports of desktop scripts on a private session bus: the
// object's method and property, its errors, and the switch it drives.
#include "app/focus_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "app/focus_profile_switcher.h"
#include "tests/platform/private_session_bus.h"
#include "tests/ui/wait.h"
#include "ui/focus_rules_store.h"

namespace r88 {
namespace {

// Kept short so the tests run fast; each wait for a switch allows 2000 ms plus ten settle times,
// 2600 ms here.
constexpr int kSettleMs = 60;

// Offers only the "keyboard" kind, with two profiles; any other kind gets nullopt. Select moves
// `current`, so "Gaming" becoming current reads as 1.
struct OneKeyboard : IFocusProfileDevices {
    std::optional<DeviceProfiles> Profiles(std::string_view kind) override {
        if (kind != "keyboard") return std::nullopt;
        return profiles;
    }
    void Select(std::string_view, int index) override { profiles.current = index; }
    bool Busy() override { return false; }
    DeviceProfiles profiles{{"Default", "Gaming"}, 0};
};

// Starts and then never reports, so the switcher has a watch of its own running and ignores what
// scripts report.
struct NoticedWatch : IFocusWatch {
    bool Start(Report) override { return true; }
};

class FocusBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a private session bus the tests are skipped, with the reason the bus gives.
        if (bus_.Address().empty()) GTEST_SKIP() << bus_.Why();
        // Two named connections, so each call travels over the bus. TearDown disconnects by these
        // same names.
        server_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), QStringLiteral("r88-focus-server")));
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), QStringLiteral("r88-focus-client")));
        ASSERT_TRUE(server_->isConnected());
        ASSERT_TRUE(client_->isConnected());
        // The program's name on the bus, as it holds it while it runs.
        ASSERT_TRUE(server_->registerService(QStringLiteral("com.vantiro.r88")));
    }
    // The bus object goes first, then the switcher it holds a reference to, and only then the
    // connections it was registered on.
    void TearDown() override {
        object_.reset();
        switcher_.reset();
        server_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("r88-focus-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("r88-focus-client"));
    }
    // Saves the on/off flag and the one rule (game → keyboard "Gaming") before the switcher is
    // built, because the switcher reads them from path_. With `watch` false the factory stays
    // empty, so no watch runs and script reports count.
    void Make(bool enabled, bool watch) {
        ui::CFocusRulesStore(path_).Save({enabled, {{"game", "keyboard", "Gaming"}}});
        CFocusProfileSwitcher::WatchFactory factory;
        if (watch) factory = [] { return std::make_unique<NoticedWatch>(); };
        switcher_ = std::make_unique<CFocusProfileSwitcher>(devices_, path_, factory);
        switcher_->SetSettleTime(kSettleMs);
        object_ = std::make_unique<CFocusBus>(*switcher_);
        ASSERT_TRUE(object_->Register(*server_));
    }
    // Calls the object from the client and waits (the event loop runs) for the reply.
    QDBusMessage Call(const QString& method, const QVariantList& args, const QString& interface =
                                                                           QStringLiteral("com.vantiro.r88.Focus")) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("com.vantiro.r88"),
                                                           QString::fromLatin1(CFocusBus::kPath), interface, method);
        call.setArguments(args);
        // The call's 5000 ms timeout ends before the 6000 ms wait does. A silent server therefore
        // yields a timeout error reply rather than a failed wait.
        QDBusPendingCall pending = client_->asyncCall(call, 5000);
        QDBusPendingCallWatcher watcher(pending);
        // WaitUntil runs the event loop, which lets the server, on this same thread, answer the
        // call.
        EXPECT_TRUE(test::WaitUntil([&] { return watcher.isFinished(); }, 6000));
        return watcher.reply();
    }
    QDBusMessage Report(const QString& application) {
        return Call(QStringLiteral("ReportFocus"), {application});
    }
    bool Enabled() {
        const QDBusMessage reply = Call(QStringLiteral("Get"), {QStringLiteral("com.vantiro.r88.Focus"),
                                                                QStringLiteral("Enabled")},
                                        QStringLiteral("org.freedesktop.DBus.Properties"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // Properties.Get replies with a variant that wraps the bool.
        return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }

    CPrivateSessionBus bus_;
    std::unique_ptr<QDBusConnection> server_;
    std::unique_ptr<QDBusConnection> client_;
    QTemporaryDir dir_;
    // Initialised after dir_, which is declared above it.
    QString path_ = dir_.filePath(QStringLiteral("settings.ini"));
    OneKeyboard devices_;
    std::unique_ptr<CFocusProfileSwitcher> switcher_;
    std::unique_ptr<CFocusBus> object_;
};

TEST_F(FocusBusTest, AScriptsReportSwitchesOnceTheFocusSettled) {
    Make(true, false);
    EXPECT_TRUE(Enabled());
    EXPECT_EQ(Report(QStringLiteral("Game")).type(), QDBusMessage::ReplyMessage);
    // The reply comes at once, but the switch waits out the settle time.
    EXPECT_EQ(devices_.profiles.current, 0);  // not before the focus settled
    ASSERT_TRUE(test::WaitUntil([&] { return devices_.profiles.current == 1; }, 2000 + 10 * kSettleMs));
    EXPECT_EQ(Report(QString()).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::WaitUntil([&] { return devices_.profiles.current == 0; }, 2000 + 10 * kSettleMs));

    // A flood of reports: each answered, the timer restarted, one switch at the end.
    for (int i = 0; i < 200; ++i)
        client_->call(QDBusMessage::createMethodCall(QStringLiteral("com.vantiro.r88"),
                                                     QString::fromLatin1(CFocusBus::kPath),
                                                     QStringLiteral("com.vantiro.r88.Focus"),
                                                     QStringLiteral("ReportFocus"))
                          << QStringLiteral("game%1").arg(i % 2 == 0 ? QString() : QString::number(i)),
                      QDBus::NoBlock);
    // In the flood, even i gives "game" (an empty argument) and odd i gives names such as "game1".
    // This last report ends on "game", so the keyboard settles on index 1.
    EXPECT_EQ(Report(QStringLiteral("game")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::WaitUntil([&] { return devices_.profiles.current == 1; }, 2000 + 10 * kSettleMs));
}

TEST_F(FocusBusTest, BadReportsAreRefusedAndNothingSwitches) {
    Make(true, false);
    const struct {
        QVariantList args;
        const char* error;
    } cases[] = {
        {{QString(257, QLatin1Char('a'))}, "com.vantiro.r88.Error.InvalidArgument"},
        {{QString(129, QChar(0x00E9))}, "com.vantiro.r88.Error.InvalidArgument"},  // 258 bytes in UTF-8
        {{QStringLiteral("ga\nme")}, "com.vantiro.r88.Error.InvalidArgument"},
        {{42}, "org.freedesktop.DBus.Error.UnknownMethod"},  // another signature
        {{}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const QDBusMessage reply = Call(QStringLiteral("ReportFocus"), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), c.error);
    }
    EXPECT_EQ(Report(QString(256, QLatin1Char('a'))).type(), QDBusMessage::ReplyMessage);  // the longest
    // Waits past the settle time to show the accepted 256-character name matched no rule.
    QTest::qWait(3 * kSettleMs);
    EXPECT_EQ(devices_.profiles.current, 0);
    // Only what the interface offers.
    EXPECT_EQ(Call(QStringLiteral("deleteLater"), {}).type(), QDBusMessage::ErrorMessage);
}

TEST_F(FocusBusTest, ReportsAreIgnoredWhileOffOrWhileTheProgramWatchesTheFocusItself) {
    // false: switching is off and no watch runs. true: switching is on, but the program's own
    // watch runs.
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch);
        // The old bus object is dropped before Make replaces the switcher it refers to and
        // registers a new object at the same path.
        object_.reset();
        Make(watch, watch);  // off without a watch; on with one
        EXPECT_EQ(Enabled(), watch);
        EXPECT_EQ(Report(QStringLiteral("game")).type(), QDBusMessage::ReplyMessage);  // no error
        // Nothing is pending, so the report was dropped, not just delayed.
        EXPECT_FALSE(switcher_->SwitchDue());
        QTest::qWait(3 * kSettleMs);
        EXPECT_EQ(devices_.profiles.current, 0);
    }
    // The property follows the switch.
    switcher_->SetSettings({false, {}});
    // The property reads the switcher's current settings, so SetSettings shows up at once.
    EXPECT_FALSE(Enabled());
}

}  // namespace
}  // namespace r88
