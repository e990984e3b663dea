// Desktop-wide capture through the X server: a private Xvfb, events made
// with XTEST as a keyboard and a mouse would make them.
#include "platform/x11_input_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/private_x_server.h"

// Last: the X headers' macros clash with common names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace r88 {
namespace {

using namespace std::chrono_literals;

TEST(X11ButtonMapTest, RawButtonsGoThroughThePointersMap) {
    const unsigned char rightHanded[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const unsigned char leftHanded[] = {3, 2, 1, 4, 5, 6, 7, 8, 9};
    const unsigned char disabledMiddle[] = {1, 0, 3};
    struct Case {
        const unsigned char* map;
        int length;
        unsigned physical;
        InputMouseButton button;
    } cases[] = {
        {rightHanded, 9, 1, InputMouseButton::kLeft},
        {leftHanded, 9, 3, InputMouseButton::kLeft},  // a left-hander's primary button
        {leftHanded, 9, 1, InputMouseButton::kRight},
        {leftHanded, 9, 2, InputMouseButton::kMiddle},
        {leftHanded, 9, 4, InputMouseButton::kNone},  // the wheel
        {leftHanded, 9, 8, InputMouseButton::kX1},
        {leftHanded, 9, 9, InputMouseButton::kX2},
        {disabledMiddle, 3, 2, InputMouseButton::kNone},
        {rightHanded, 9, 12, InputMouseButton::kNone},  // beyond the map: itself, not one we use
        {nullptr, 0, 3, InputMouseButton::kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "physical " << c.physical);
        EXPECT_EQ(InputButtonOfX11(LogicalButton(c.physical, c.map, c.length)), c.button);
    }
}

// What the capture's thread delivered.
class Collected {
public:
    void Add(const InputDeviceEvent& e) {
        const std::lock_guard lock(mutex_);
        events_.push_back(e);
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 3s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    }
    std::vector<InputDeviceEvent> Events() {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<InputDeviceEvent> events_;
};

class X11InputCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (server_.Display().empty()) GTEST_SKIP() << server_.Why();
        tester_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(tester_, nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(tester_, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTEST";
    }
    void TearDown() override {
        if (tester_ != nullptr) XCloseDisplay(tester_);
    }
    void Key(unsigned keycode, bool down) {
        XTestFakeKeyEvent(tester_, keycode, down ? True : False, CurrentTime);
        XSync(tester_, False);
    }
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(tester_, button, down ? True : False, CurrentTime);
        XSync(tester_, False);
    }

    CPrivateXServer server_;
    Display* tester_ = nullptr;
    Collected got_;
};

constexpr unsigned kKeycodeA = 38;
constexpr unsigned kKeycodeRightCtrl = 105;

TEST_F(X11InputCaptureTest, KeysAndMappedButtonsWithTheServersTimeStamps) {
    CX11InputCapture capture(server_.Display(), 0, [this](const InputDeviceEvent& e) { got_.Add(e); });
    ASSERT_TRUE(capture.Start());
    EXPECT_FALSE(capture.KeyboardGrabbed());  // no window given: nothing taken

    Key(kKeycodeRightCtrl, true);
    Key(kKeycodeRightCtrl, false);
    // Left-handed: the physical right button is the primary one.
    unsigned char map[32];
    const int length = XGetPointerMapping(tester_, map, sizeof map);
    ASSERT_GE(length, 3);
    std::swap(map[0], map[2]);
    ASSERT_EQ(XSetPointerMapping(tester_, map, length), MappingSuccess);
    XSync(tester_, False);
    std::this_thread::sleep_for(100ms);  // the mapping change reaches the capture first
    Button(3, true);
    Button(3, false);
    Button(1, true);
    Button(4, true);  // the wheel: not a button for macros
    Button(4, false);
    Button(1, false);
    ASSERT_TRUE(got_.WaitFor(6));
    std::vector<InputDeviceEvent> events = got_.Events();
    ASSERT_EQ(events.size(), 6u);
    struct Want {
        InputEventKind kind;
        ScanCode scan;
        InputMouseButton button;
    } want[] = {
        {InputEventKind::kKeyDown, {0x1D, true}, InputMouseButton::kNone},
        {InputEventKind::kKeyUp, {0x1D, true}, InputMouseButton::kNone},
        {InputEventKind::kButtonDown, {}, InputMouseButton::kLeft},
        {InputEventKind::kButtonUp, {}, InputMouseButton::kLeft},
        {InputEventKind::kButtonDown, {}, InputMouseButton::kRight},
        {InputEventKind::kButtonUp, {}, InputMouseButton::kRight},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_EQ(events[i].scan, want[i].scan);
        EXPECT_EQ(events[i].button, want[i].button);
        EXPECT_NE(events[i].timeMs, 0u);
        if (i > 0) {
            EXPECT_GE(events[i].timeMs, events[i - 1].timeMs);
        }
    }
}

TEST_F(X11InputCaptureTest, TheServerGoingAwayEndsTheCaptureNotTheProgram) {
    auto server = std::make_unique<CPrivateXServer>();
    ASSERT_FALSE(server->Display().empty());
    CX11InputCapture capture(server->Display(), 0, [this](const InputDeviceEvent& e) { got_.Add(e); });
    ASSERT_TRUE(capture.Start());
    EXPECT_TRUE(capture.Connected());
    server.reset();
    ASSERT_TRUE(got_.WaitFor(1));
    EXPECT_EQ(got_.Events().back().kind, InputEventKind::kEnded);
    EXPECT_FALSE(capture.Connected());
    capture.Stop();

    // No server at all: nothing starts. A display number no server listens
    // on (the socket folder holds the live ones).
    int n = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    const std::string nowhere = ":" + std::to_string(n);
    CX11InputCapture none(nowhere, 0, [](const InputDeviceEvent&) {});
    EXPECT_FALSE(none.Start());
    EXPECT_FALSE(CX11InputCapture::Available(nowhere));
}

}  // namespace
}  // namespace r88
