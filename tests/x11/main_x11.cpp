// The tests of capture on a real X desktop: a private Xvfb with a window
// manager, and the program's windows on it through Qt's X11 platform.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/private_x_server.h"
#include "tests/x11/x_tester.h"

namespace {

// The window manager, until the tests are done.
class CWindowManager {
public:
    CWindowManager() {
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "openbox", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CWindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list", 12) == 0;
    std::unique_ptr<r88::CPrivateXServer> server;
    std::unique_ptr<CWindowManager> wm;
    if (!listing) {
        server = std::make_unique<r88::CPrivateXServer>();
        if (!server->Display().empty()) {
            setenv("DISPLAY", server->Display().c_str(), 1);
            setenv("XDG_SESSION_TYPE", "x11", 1);
            unsetenv("WAYLAND_DISPLAY");
            wm = std::make_unique<CWindowManager>();
            r88::test::XDesktop().display = server->Display();
            r88::test::XDesktop().windowManager = wm->Running() && r88::test::WaitForWindowManager();
        } else {
            r88::test::XDesktop().why = server->Why();
        }
    }
    setenv("QT_QPA_PLATFORM", r88::test::XDesktop().display.empty() ? "offscreen" : "xcb", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
