// Profiles that follow the focused application on a real X desktop: two X
// clients of different classes (one known by its program's name only) are
// activated with xdotool, openbox announces each, and the switcher selects
// after the focus stayed 1 s, puts back, and holds still during a recording.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/device_hook.h"
#include "app/focus_profile_switcher.h"
#include "app/x11_desktop_input.h"
#include "macro/macro_recorder.h"
#include "tests/ui/wait.h"
#include "tests/x11/x_tester.h"
#include "ui/focus_rules_store.h"

namespace r88 {
namespace {

// A program of its own, with its window on the desktop.
class CXClient {
public:
    // WM_CLASS "instance\0class\0"; with `pid` its _NET_WM_PID.
    CXClient(const std::string& instance, const std::string& windowClass, pid_t pid = 0) {
        c_ = xcb_connect(test::XDesktop().display.c_str(), nullptr);
        if (xcb_connection_has_error(c_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 10, 10, 200, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::string value = instance + '\0' + windowClass + '\0';
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(value.size()), value.data());
        if (pid != 0) {
            const char name[] = "_NET_WM_PID";
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
            const auto value32 = static_cast<uint32_t>(pid);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &value32);
            free(atom);
        }
        xcb_map_window(c_, window_);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~CXClient() {
        if (c_ != nullptr) xcb_disconnect(c_);
    }
    CXClient(const CXClient&) = delete;
    CXClient& operator=(const CXClient&) = delete;
    std::uint32_t Window() const { return window_; }

private:
    xcb_connection_t* c_ = nullptr;
    std::uint32_t window_ = 0;
};

// A child process that only sleeps: the program a window names by its pid.
class CSleeper {
public:
    CSleeper() {
        char name[] = "sleep";
        char seconds[] = "120";
        char* argv[] = {name, seconds, nullptr};
        if (posix_spawnp(&pid_, "sleep", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    }
    ~CSleeper() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    CSleeper(const CSleeper&) = delete;
    CSleeper& operator=(const CSleeper&) = delete;
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

// Runs xdotool to the end; true when it succeeded.
bool XDoTool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // The event loop keeps running meanwhile: our own connection is read on time.
    test::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Activate(std::uint32_t window) {
    return XDoTool({"windowactivate", "--sync", std::to_string(window)});
}

// One keyboard whose profiles the switcher selects; busy while the hook is installed.
struct HookedKeyboard : IFocusProfileDevices {
    explicit HookedKeyboard(CDeviceHook& hook) : hook_(hook) {}
    std::optional<DeviceProfiles> Profiles(std::string_view kind) override {
        if (kind != "keyboard") return std::nullopt;
        return profiles;
    }
    void Select(std::string_view, int index) override { profiles.current = index; }
    bool Busy() override { return hook_.Installed(); }
    std::string Current() const { return profiles.CurrentName(); }

    CDeviceHook& hook_;
    DeviceProfiles profiles{{"Default", "Alpha", "Sleeper"}, 0};
};

class X11FocusRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::XDesktop().display.empty()) GTEST_SKIP() << test::XDesktop().why;
        ASSERT_TRUE(test::XDesktop().windowManager);
        ASSERT_GT(sleeper_.Pid(), 0);
        window_.setGeometry(400, 300, 200, 100);
        window_.show();
        // Mapped is enough: the other windows may cover it.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&window_, 1000);
        hook_ = std::make_unique<CDeviceHook>([](unsigned, std::uintptr_t, std::intptr_t) {},
                                              std::make_unique<CX11DesktopInput>());
        devices_ = std::make_unique<HookedKeyboard>(*hook_);
        ui::CFocusRulesStore(dir_.filePath(QStringLiteral("settings.ini")))
            .Save({true, {{"R88-ALPHA", "keyboard", "alpha"}, {"sleep", "keyboard", "Sleeper"}}});
        switcher_ = std::make_unique<CFocusProfileSwitcher>(
            *devices_, dir_.filePath(QStringLiteral("settings.ini")), CFocusProfileSwitcher::SessionWatch());
        QObject::connect(hook_.get(), &CDeviceHook::Uninstalled, switcher_.get(),
                         &CFocusProfileSwitcher::BusyEnded, Qt::QueuedConnection);
        ASSERT_TRUE(switcher_->WatchRunning());
    }

    // Activates the window; the profile is `profile` only after the focus stayed a second.
    void ExpectSwitch(std::uint32_t window, const char* profile) {
        const std::string before = devices_->Current();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Activate(window));
        QTest::qWait(600);
        if (before != profile) {
            EXPECT_EQ(devices_->Current(), before) << "switched before a second passed";
        }
        ASSERT_TRUE(test::WaitUntil([&] { return devices_->Current() == profile; }, 5000))
            << "still " << devices_->Current();
        if (before != profile) {
            EXPECT_GE(clock.elapsed(), CFocusProfileSwitcher::kSettleMs - 50);
        }
    }

    QTemporaryDir dir_;
    CSleeper sleeper_;
    CXClient alpha_{"r88-alpha", "R88-Alpha"};
    CXClient sleeping_{"r88-beta", "R88-Beta", sleeper_.Pid()};  // named by its program only
    CXClient other_{"r88-gamma", "R88-Gamma"};
    QWidget window_;  // the program's own window
    std::unique_ptr<CDeviceHook> hook_;
    std::unique_ptr<HookedKeyboard> devices_;
    std::unique_ptr<CFocusProfileSwitcher> switcher_;
};

TEST_F(X11FocusRulesTest, FocusingEachClientSwitchesAfterASecondAndBack) {
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        ExpectSwitch(alpha_.Window(), "Alpha");
        ExpectSwitch(sleeping_.Window(), "Sleeper");
        ExpectSwitch(other_.Window(), "Default");
    }
    // The program's own window is no change of focus: what a rule chose stays in view.
    ExpectSwitch(alpha_.Window(), "Alpha");
    window_.activateWindow();
    ASSERT_TRUE(Activate(static_cast<std::uint32_t>(window_.winId())));
    QTest::qWait(CFocusProfileSwitcher::kSettleMs + 500);
    EXPECT_EQ(devices_->Current(), "Alpha");
    EXPECT_FALSE(switcher_->SwitchDue());
    // A desktop script is not heard while the X server is watched.
    switcher_->ReportFromScript("r88-gamma");
    EXPECT_FALSE(switcher_->SwitchDue());
}

TEST_F(X11FocusRulesTest, NoSwitchWhileAMacroIsRecorded) {
    ExpectSwitch(other_.Window(), "Default");
    ASSERT_TRUE(hook_->Install(kMacroCaptureAppend, &window_, true, true));
    ASSERT_TRUE(Activate(alpha_.Window()));
    QTest::qWait(CFocusProfileSwitcher::kSettleMs + 800);
    EXPECT_EQ(devices_->Current(), "Default");
    EXPECT_TRUE(switcher_->SwitchDue());
    hook_->Uninstall();
    ASSERT_TRUE(test::WaitUntil([&] { return devices_->Current() == "Alpha"; }, 3000));
}

}  // namespace
}  // namespace r88
