// Profiles that follow the focused application: the switcher between a
// focus source and the devices, with a short settle time, fake devices and
// a focus source the test drives.
#include "app/focus_profile_switcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/wait.h"
#include "ui/focus_rules_store.h"

namespace r88 {
namespace {

constexpr int kSettleMs = 80;

struct FakeDevices : IFocusProfileDevices {
    std::optional<DeviceProfiles> Profiles(std::string_view kind) override {
        const auto d = devices.find(std::string(kind));
        return d == devices.end() ? std::nullopt : std::optional(d->second);
    }
    void Select(std::string_view kind, int index) override {
        devices[std::string(kind)].current = index;
        selections.push_back(std::string(kind) + " " + devices[std::string(kind)].CurrentName());
    }
    bool Busy() override { return busy; }
    std::string Current(const std::string& kind) { return devices[kind].CurrentName(); }

    std::map<std::string, DeviceProfiles> devices;
    std::vector<std::string> selections;
    bool busy = false;
};

// The focus source the test speaks for; counts how often it was started.
struct FakeWatch : IFocusWatch {
    explicit FakeWatch(FakeWatch** live, int* starts) : live_(live), starts_(starts) {}
    ~FakeWatch() override { *live_ = nullptr; }
    bool Start(Report report) override {
        report_ = std::move(report);
        *live_ = this;
        ++*starts_;
        return true;
    }
    void Focus(std::vector<std::string> names) { report_(FocusedApplication{std::move(names)}); }

    FakeWatch** live_;
    int* starts_;
    Report report_;
};

class FocusProfileSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices_.devices["keyboard"] = {{"Default", "Gaming", "Typing"}, 0};
        devices_.devices["mouse"] = {{"Office", "Aim"}, 0};
    }
    // A switcher on the settings file; with `watches` the program sees the focus itself.
    void Make(bool enabled, bool watches = true) {
        ui::CFocusRulesStore(path_).Save({enabled, rules_});
        CFocusProfileSwitcher::WatchFactory factory;
        if (watches)
            factory = [this] { return std::make_unique<FakeWatch>(&watch_, &starts_); };
        switcher_ = std::make_unique<CFocusProfileSwitcher>(devices_, path_, factory);
        switcher_->SetSettleTime(kSettleMs);
    }
    void Focus(std::vector<std::string> names) {
        ASSERT_NE(watch_, nullptr);
        watch_->Focus(std::move(names));
    }
    bool Settled() {
        return test::WaitUntil([&] { return !switcher_->SwitchDue(); }, 5 * kSettleMs + 2000);
    }
    // Focus, then the settle time runs out.
    void FocusAndSettle(std::vector<std::string> names) {
        Focus(std::move(names));
        ASSERT_TRUE(Settled());
    }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("settings.ini"));
    std::vector<FocusRule> rules_ = {
        {"game", "keyboard", "Gaming"},
        {"game", "mouse", "Aim"},
        {"editor", "keyboard", "typing"},
        {"viewer", "keyboard", "Deleted"},
    };
    FakeDevices devices_;
    FakeWatch* watch_ = nullptr;
    int starts_ = 0;
    std::unique_ptr<CFocusProfileSwitcher> switcher_;
};

TEST_F(FocusProfileSwitcherTest, ASwitchWaitsUntilTheFocusStayedForTheSettleTime) {
    Make(true);
    Focus({"game"});
    EXPECT_TRUE(switcher_->SwitchDue());
    QTest::qWait(kSettleMs / 2);
    EXPECT_TRUE(devices_.selections.empty());
    // Each change starts the time again: the game never had the focus long enough.
    Focus({"editor"});
    QTest::qWait(kSettleMs * 3 / 4);
    EXPECT_TRUE(devices_.selections.empty());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(devices_.selections, std::vector<std::string>{"keyboard Typing"});

    // The same application reported again and again costs nothing and delays nothing.
    devices_.selections.clear();
    Focus({"game"});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSettleMs / 2) Focus({"game"});
    ASSERT_TRUE(Settled());
    EXPECT_LT(clock.elapsed(), 4 * kSettleMs);
    EXPECT_EQ(devices_.selections, (std::vector<std::string>{"keyboard Gaming", "mouse Aim"}));

    // Away and back before the time was up: the devices stay as they are.
    devices_.selections.clear();
    Focus({"terminal"});
    Focus({"game"});
    EXPECT_FALSE(switcher_->SwitchDue());
    QTest::qWait(2 * kSettleMs);
    EXPECT_TRUE(devices_.selections.empty());
}

TEST_F(FocusProfileSwitcherTest, RulesSwitchAndPutBackOnEachUse) {
    Make(true);
    const struct {
        std::vector<std::string> focus;
        const char* keyboard;
        const char* mouse;
    } steps[] = {
        {{"game"}, "Gaming", "Aim"},         {{"terminal"}, "Default", "Office"}, {{"editor"}, "Typing", "Office"},
        {{"game"}, "Gaming", "Aim"},         {{"editor"}, "Typing", "Office"},    {{}, "Default", "Office"},
        {{"viewer"}, "Default", "Office"},  // its profile is gone: nothing
        {{"game"}, "Gaming", "Aim"},         {{"viewer"}, "Gaming", "Office"},     {{"terminal"}, "Default", "Office"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focus.empty() ? std::string("(none)") : step.focus.front());
        FocusAndSettle(step.focus);
        EXPECT_EQ(devices_.Current("keyboard"), step.keyboard);
        EXPECT_EQ(devices_.Current("mouse"), step.mouse);
    }
}

TEST_F(FocusProfileSwitcherTest, NothingSwitchesWhileARecordingOrCaptureHoldsTheKeys) {
    Make(true);
    devices_.busy = true;
    Focus({"game"});
    QTest::qWait(3 * kSettleMs);
    EXPECT_TRUE(devices_.selections.empty());
    EXPECT_TRUE(switcher_->SwitchDue());
    // Still busy: the end of another capture changes nothing.
    switcher_->BusyEnded();
    EXPECT_TRUE(devices_.selections.empty());
    // The focus moved on meanwhile: the switch is made for where it is now.
    Focus({"editor"});
    QTest::qWait(2 * kSettleMs);
    EXPECT_TRUE(devices_.selections.empty());
    devices_.busy = false;
    switcher_->BusyEnded();
    EXPECT_EQ(devices_.selections, std::vector<std::string>{"keyboard Typing"});
    EXPECT_FALSE(switcher_->SwitchDue());
    // Nothing was held back: the end of a capture switches nothing.
    switcher_->BusyEnded();
    EXPECT_EQ(devices_.selections.size(), 1u);
}

TEST_F(FocusProfileSwitcherTest, TheProgramsOwnWindowChangesNothing) {
    Make(true);
    FocusAndSettle({"game"});
    // On the way to our window the window manager may announce none at all.
    Focus({});
    switcher_->ReportFocus(std::nullopt);
    EXPECT_FALSE(switcher_->SwitchDue());
    QTest::qWait(2 * kSettleMs);
    EXPECT_EQ(devices_.Current("keyboard"), "Gaming");
    // Leaving it for another application is a change as any other.
    FocusAndSettle({"terminal"});
    EXPECT_EQ(devices_.Current("keyboard"), "Default");
    // Before any application settled, our window changes nothing either.
    switcher_->SetSettings({false, rules_});
    switcher_->SetSettings({true, rules_});
    switcher_->ReportFocus(std::nullopt);
    QTest::qWait(2 * kSettleMs);
    EXPECT_EQ(devices_.Current("keyboard"), "Default");
}

TEST_F(FocusProfileSwitcherTest, AProfilePickedByHandIsNotFoughtOver) {
    Make(true);
    FocusAndSettle({"game"});
    devices_.devices["keyboard"].current = 2;  // the user picks "Typing" while the game has the focus
    FocusAndSettle({"terminal"});
    EXPECT_EQ(devices_.Current("keyboard"), "Typing");
    EXPECT_EQ(devices_.Current("mouse"), "Office");  // the mouse was left alone: put back
}

TEST_F(FocusProfileSwitcherTest, TheSwitchStartsAndStopsTheFocusWatchAndIsKept) {
    Make(false);
    EXPECT_EQ(watch_, nullptr);  // off: nothing is watched
    switcher_->ReportFromScript("game");
    QTest::qWait(2 * kSettleMs);
    EXPECT_TRUE(devices_.selections.empty());

    switcher_->SetSettings({true, rules_});
    ASSERT_NE(watch_, nullptr);
    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(ui::CFocusRulesStore(path_).Load().enabled);
    // The program's own watch runs: scripts are not heard.
    switcher_->ReportFromScript("game");
    EXPECT_FALSE(switcher_->SwitchDue());
    Focus({"game"});
    // Off before the time is up: nothing happens, nothing is put back later.
    switcher_->SetSettings({false, rules_});
    EXPECT_EQ(watch_, nullptr);
    EXPECT_FALSE(switcher_->SwitchDue());
    QTest::qWait(2 * kSettleMs);
    EXPECT_TRUE(devices_.selections.empty());
    EXPECT_FALSE(ui::CFocusRulesStore(path_).Load().enabled);

    // On at the next start; the rules as saved.
    switcher_.reset();
    ui::CFocusRulesStore(path_).Save({true, rules_});
    switcher_ = std::make_unique<CFocusProfileSwitcher>(devices_, path_, [this] {
        return std::make_unique<FakeWatch>(&watch_, &starts_);
    });
    EXPECT_NE(watch_, nullptr);
    EXPECT_EQ(switcher_->Settings().rules, rules_);
}

TEST_F(FocusProfileSwitcherTest, WithoutAWatchDesktopScriptsReportTheFocus) {
    Make(true, false);
    EXPECT_FALSE(switcher_->WatchRunning());
    switcher_->ReportFromScript("GAME");  // as the window class may spell it
    ASSERT_TRUE(Settled());
    EXPECT_EQ(devices_.Current("keyboard"), "Gaming");
    switcher_->ReportFromScript("");  // no window has the focus
    ASSERT_TRUE(Settled());
    EXPECT_EQ(devices_.Current("keyboard"), "Default");
}

}  // namespace
}  // namespace r88
