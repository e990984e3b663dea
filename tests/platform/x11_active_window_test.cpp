// The focused window on a private Xvfb: this test plays the window manager,
// announcing windows of its own in the root's _NET_ACTIVE_WINDOW.
#include "platform/x11_active_window.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process_name.h"
#include "tests/platform/private_x_server.h"

namespace r88 {
namespace {

class X11ActiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (server_.Display().empty()) GTEST_SKIP() << server_.Why();
        c_ = xcb_connect(server_.Display().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        active_ = Atom("_NET_ACTIVE_WINDOW");
        pid_ = Atom("_NET_WM_PID");
    }
    void TearDown() override {
        if (c_ != nullptr) xcb_disconnect(c_);
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply->atom;
        free(reply);
        return atom;
    }
    // A window with WM_CLASS "instance\0class\0" (nothing when both are null) and a pid (0: none).
    xcb_window_t Window(const char* instance, const char* windowClass, uint32_t pid) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (instance != nullptr) {
            std::string value = std::string(instance) + '\0' + windowClass + '\0';
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                static_cast<uint32_t>(value.size()), value.data());
        }
        if (pid != 0)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, pid_, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_flush(c_);
        return w;
    }
    void Activate(xcb_window_t w) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, active_, XCB_ATOM_WINDOW, 32, 1, &w);
        Sync();
    }
    // A round trip: the change has reached the server (and its events were sent).
    void Sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Waits (event-driven) for the watch's descriptor, then takes what came.
    static bool Changed(CX11ActiveWindow& watch, int timeoutMs = 2000) {
        pollfd p{watch.Descriptor(), POLLIN, 0};
        if (watch.TakeChanges()) return true;
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        return watch.TakeChanges();
    }

    CPrivateXServer server_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t active_ = 0;
    xcb_atom_t pid_ = 0;
};

TEST_F(X11ActiveWindowTest, EachAnnouncedWindowIsToldWithItsClassAndProcess) {
    const xcb_window_t browser = Window("Navigator", "firefox", static_cast<uint32_t>(getpid()));
    const xcb_window_t term = Window("xterm", "XTerm", 0);
    const xcb_window_t bare = Window(nullptr, nullptr, 0);
    const xcb_window_t odd = Window("only", "", 7);

    CX11ActiveWindow watch(server_.Display());
    ASSERT_TRUE(watch.Open());
    EXPECT_TRUE(watch.Active().none);  // nothing announced yet
    EXPECT_FALSE(watch.TakeChanges());

    const struct {
        xcb_window_t window;
        X11WindowIdentity expected;
    } steps[] = {
        {browser, {"Navigator", "firefox", static_cast<uint32_t>(getpid()), false}},
        {term, {"xterm", "XTerm", 0, false}},
        {bare, {"", "", 0, false}},
        {odd, {"only", "", 7, false}},
        {XCB_WINDOW_NONE, {"", "", 0, true}},
        {browser, {"Navigator", "firefox", static_cast<uint32_t>(getpid()), false}},  // again
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.window);
        Activate(step.window);
        ASSERT_TRUE(Changed(watch));
        const X11WindowIdentity id = watch.Active();
        EXPECT_EQ(id.instance, step.expected.instance);
        EXPECT_EQ(id.windowClass, step.expected.windowClass);
        EXPECT_EQ(id.pid, step.expected.pid);
        EXPECT_EQ(id.none, step.expected.none);
    }

    // Other properties of the root are no change of the focus.
    const xcb_atom_t other = Atom("_R88_TEST_OTHER");
    const uint32_t value = 1;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, other, XCB_ATOM_CARDINAL, 32, 1, &value);
    Sync();
    EXPECT_FALSE(Changed(watch, 200));

    // A window destroyed while announced reads as one without names.
    xcb_destroy_window(c_, term);
    Activate(term);
    ASSERT_TRUE(Changed(watch));
    const X11WindowIdentity gone = watch.Active();
    EXPECT_FALSE(gone.none);
    EXPECT_EQ(gone.instance, "");
    EXPECT_TRUE(watch.Connected());
}

TEST_F(X11ActiveWindowTest, TheWatchEndsWithTheServer) {
    CX11ActiveWindow none(":987654");
    EXPECT_FALSE(none.Open());
    EXPECT_EQ(none.Descriptor(), -1);
    EXPECT_FALSE(none.TakeChanges());
    EXPECT_TRUE(none.Active().none);
}

TEST(ProcessNameTest, TheCommandNameOfAProcessOrNothing) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("r88-proc-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "42");
    std::filesystem::create_directories(root / "43");
    std::ofstream(root / "42" / "comm") << "steam\n";
    std::ofstream(root / "43" / "comm") << std::string(100, 'x');
    EXPECT_EQ(ProcessName(42, root.string()), "steam");
    EXPECT_EQ(ProcessName(43, root.string()), "");  // no name the kernel would write
    EXPECT_EQ(ProcessName(44, root.string()), "");  // gone
    EXPECT_EQ(ProcessName(0, root.string()), "");
    std::filesystem::remove_all(root);
    // This process, as the kernel names it (at most 15 bytes of the program's name).
    EXPECT_EQ(ProcessName(static_cast<uint32_t>(getpid())), std::string("core_tests").substr(0, 15));
}

}  // namespace
}  // namespace r88
