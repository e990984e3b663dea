// Profiles that follow the focused application in the window, on an
// emulated keyboard: the switch goes through the page's selection flow
// (saved, written, the drop-down follows) and waits for a recording or a
// key capture to end.
#include <QComboBox>
#include <QTest>
#include <memory>

#include "app/device_hook.h"
#include "app/focus_profile_switcher.h"
#include "app/macro_recording_host.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "platform/window_messages.h"
#include "profile/device_profile_list.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

constexpr int kWaitMs = 5000;
constexpr int kSettleMs = 60;

class FocusProfilesWindowTest : public test::EmulatedWindowTest {
protected:
    void SetUp() override {
        test::EmulatedWindowTest::SetUp();
        bus_->Plug(board_);
        ASSERT_TRUE(test::WaitUntil(
            [&] { return Item(kKeyboardRow).TimerActive(CDeviceOptionUI::kTimerLightFrame); }, kWaitMs));
        ASSERT_TRUE(Bar().NewProfile().done);
        ASSERT_TRUE(Bar().RenameProfile(QStringLiteral("Gaming")).done);
        Bar().Select(0, true);
        ASSERT_EQ(Bar().List().GetCurrentName(), "Profile1");
        Switcher().SetSettleTime(kSettleMs);
        // The focus comes from the test: the session's own watch is not started.
        Switcher().SetSettings({false, {{"game", "keyboard", "GAMING"}}});
        Switcher().SetSettings({true, Switcher().Settings().rules});
    }

    CFocusProfileSwitcher& Switcher() { return wnd_->FocusProfiles(); }
    CDeviceProfileUI& Bar() { return *Device(kKeyboardRow).ProfileBar(); }
    QString Shown() {
        auto* combo = ui::FindControl<QComboBox>(&Bar(), QString::fromLatin1(profile_bar::kCombo));
        return combo != nullptr ? combo->currentText() : QString();
    }
    // The selection as the next start reads it from the device's folder.
    std::string Recorded() {
        CDeviceProfileList list;
        list.SetKind(Bar().GetKind());
        list.SetPaths(FolderOf(Bar().List().GetListPath()), {});
        list.Init();
        return list.GetCurrentName();
    }
    static std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
    void Focus(const char* application) {
        FocusedApplication focused;
        if (*application != '\0') focused.names.push_back(application);
        Switcher().ReportFocus(focused);
    }
    bool SwitchedTo(const char* name) {
        return test::WaitUntil([&] { return Bar().List().GetCurrentName() == name; }, kWaitMs);
    }

    std::shared_ptr<sim::EmulatedDevice> board_ = sim::MakeEmulatedKeyboard();
};

TEST_F(FocusProfilesWindowTest, TheSwitchIsTheUsersChoiceAndComesBack) {
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        const std::size_t sent = board_->Log().Received().size();
        Focus("game");
        ASSERT_TRUE(SwitchedTo("Gaming"));
        EXPECT_EQ(Shown(), QStringLiteral("Gaming"));
        EXPECT_EQ(Recorded(), "Gaming");
        EXPECT_GT(board_->Log().Received().size(), sent);  // written to the keyboard
        Focus("terminal");
        ASSERT_TRUE(SwitchedTo("Profile1"));
        EXPECT_EQ(Shown(), QStringLiteral("Profile1"));
        EXPECT_EQ(Recorded(), "Profile1");
    }
}

TEST_F(FocusProfilesWindowTest, ASwitchDueDuringARecordingOrACaptureWaitsForItsEnd) {
    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"macro recording", [&] { ASSERT_TRUE(wnd_->MacroHost().BeginCapture(4)); },
         [&] { wnd_->MacroHost().EndCapture(); }},
        // The key box of an assignment takes and gives back the keys as the window's message says.
        {"key capture",
         [&] {
             wnd_->HandleMessage(kMsgHookControl, 1, 0);
             ASSERT_TRUE(wnd_->Hook().Installed());
         },
         [&] { wnd_->HandleMessage(kMsgHookControl, 0, 0); }},
    };
    const char* focus[] = {"game", "terminal"};
    const char* expected[] = {"Gaming", "Profile1"};
    int n = 0;
    for (const Case& c : cases) {
        for (int k = 0; k < 2; ++k, ++n) {
            SCOPED_TRACE(std::string(c.what) + " " + focus[n % 2]);
            c.begin();
            Focus(focus[n % 2]);
            QTest::qWait(5 * kSettleMs);
            EXPECT_EQ(Bar().List().GetCurrentName(), expected[(n + 1) % 2]);  // unchanged
            EXPECT_TRUE(Switcher().SwitchDue());
            c.end();
            ASSERT_TRUE(SwitchedTo(expected[n % 2]));
            EXPECT_EQ(Shown(), QString::fromLatin1(expected[n % 2]));
        }
    }
}

}  // namespace
}  // namespace r88
