// The input hook: which events of our window and of the desktop reach the
// receiver as which message, and what the widgets still get.
#include "app/device_hook.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <optional>
#include <vector>

#include "app/desktop_input_source.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

// One receiver call as the test keeps it; the receiver copies the record that lParam points at by
// value, so the copy outlives the call.
struct Message {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::optional<HookKeyRecord> key;
    std::optional<HookMouseRecord> mouse;
};

// Takes the key and mouse events it gets and lets them go on to its parent.
class Probe : public QWidget {
public:
    using QWidget::QWidget;
    // These are the keys and buttons the probe itself received; SendKey compares their count
    // before and after an event to tell whether a widget got it.
    std::vector<int> keys;
    std::vector<Qt::MouseButton> presses;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        keys.push_back(e->key());
        // ignore() lets the event go on to the window, so the tests can check that a passed-on
        // event is still reported only once.
        e->ignore();
    }
    void mousePressEvent(QMouseEvent* e) override {
        presses.push_back(e->button());
        e->ignore();
    }
    // A double click is logged as a press, so the double-click case below expects one press entry.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
};

// A desktop the test plays events from. Stopped, it keeps the callback so
// that an event already on its way can still be played.
class ScriptedDesktop : public IDesktopInputSource {
public:
    // The test shares this state through a shared_ptr, so it can change availability and reach
    // after the hook has taken ownership of the source.
    struct State {
        bool available = false;
        bool running = false;
        int starts = 0;
        std::vector<Callback> callbacks;  // one per start
        DesktopReach reach{true, true, true};
    };
    explicit ScriptedDesktop(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool Available() override { return state_->available; }
    bool Start(Callback onEvent) override {
        // Every attempt is counted, including refused ones, so a test can see whether the hook
        // tried the desktop at all; a refused start keeps no callback.
        ++state_->starts;
        if (!state_->available) return false;
        state_->running = true;
        state_->callbacks.push_back(std::move(onEvent));
        return true;
    }
    void Stop() override { state_->running = false; }
    // While stopped, the source reports an all-false DesktopReach, so nothing is reachable through
    // it.
    DesktopReach Reach() const override { return state_->running ? state_->reach : DesktopReach{}; }

private:
    std::shared_ptr<State> state_;
};

// Only the kind and scan are set and the other fields keep their defaults, which matters where
// whole events are compared with ==.
InputDeviceEvent DesktopKey(InputEventKind kind, std::uint8_t scan, bool extended) {
    InputDeviceEvent e;
    e.kind = kind;
    e.scan = {scan, extended};
    return e;
}

// xButton is passed on its own, so a case can pair kX2 with 2, the value XButton() is expected to
// return.
InputDeviceEvent DesktopButton(InputEventKind kind, InputMouseButton button, int xButton) {
    InputDeviceEvent e;
    e.kind = kind;
    e.button = button;
    e.xButton = xButton;
    return e;
}

class DeviceHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window holds the edit and a 40x40 probe, so there are targets for both keys and
        // clicks, and it is shown before the hook is made.
        auto* layout = new QVBoxLayout(&window_);
        edit_ = new QLineEdit(&window_);
        probe_ = new Probe(&window_);
        probe_->setMinimumSize(40, 40);
        layout->addWidget(edit_);
        layout->addWidget(probe_);
        window_.show();
        // The tests check got_ right after sendEvent or a played event, so they expect the
        // receiver to be called before those return.
        hook_ = std::make_unique<CDeviceHook>(
            [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
                Message m{message, wParam, {}, {}};
                // Mouse messages carry a HookMouseRecord and all others a HookKeyRecord;
                // HookCaptureOf decides which one lParam is read as.
                if (HookCaptureOf(message).mouse)
                    m.mouse = *reinterpret_cast<const HookMouseRecord*>(lParam);
                else
                    m.key = *reinterpret_cast<const HookKeyRecord*>(lParam);
                got_.push_back(m);
            },
            std::make_unique<ScriptedDesktop>(desktop_));
    }

    // Sends a key event to `target`; true when a widget got it.
    bool SendKey(QWidget* target, QEvent::Type type, int key, bool autoRepeat = false) const {
        // Letter keys get lowercase text, so an edit that did receive one would change; other keys
        // send no text.
        const QString text =
            key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar('a' + (key - Qt::Key_A))) : QString();
        QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
        // A key counts as delivered when the probe logged it or the edit's text changed.
        const std::size_t before = probe_->keys.size();
        const QString typed = edit_->text();
        QApplication::sendEvent(target, &e);
        return probe_->keys.size() != before || edit_->text() != typed;
    }

    // This state is made before the hook, and the ScriptedDesktop built in SetUp shares it.
    std::shared_ptr<ScriptedDesktop::State> desktop_ = std::make_shared<ScriptedDesktop::State>();
    QWidget window_;
    QLineEdit* edit_ = nullptr;
    Probe* probe_ = nullptr;
    // Declared after window_, so it is destroyed first and never outlives the window it watches.
    std::unique_ptr<CDeviceHook> hook_;
    std::vector<Message> got_;
};

// Message numbers are registered by name and come out consecutive; every recording mode maps to
// messages that decode back to it.
TEST(HookMessagesTest, RegistrationOrderNamesAndCaptureKinds) {
    // Registering by name in this order gives consecutive messages; a name
    // registered again gives the message it got the first time.
    const char* const order[] = {
        "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_HITKEY_MSG",        "WM_HOOK_KEY_KBMACRO_MSG",
        "WM_HOOK_KEY_MSMACRO_MSG",         "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
        "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_MOU_SINGLEKEY_MSG",     "WM_HOOK_MOU_HITKEY_MSG",
        "WM_HOOK_MOU_KBMACRO_MSG",         "WM_HOOK_MOU_MSMACRO_MSG",       "WM_HOOK_KEY_MSMACROSINGLE_MSG",
        "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",  "UWM_MOUSERBUTTONDOWN_USER_MSG",
        "UWM_MOUSELBUTTONUP_USER_MSG",     "UWM_MOUSELBUTTONDOWN_USER_MSG", "UWM_MOUSERBUTTONUP_USER_MSG",
        "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSEMOVE_USER_MSG",
    };
    // next is the first number not yet seen. A new name must get exactly next, and the repeated
    // UWM_MOUSERBUTTONDOWN must get an earlier number. Twenty names with one repeat leave next at
    // kMsgHookKeySingleKey + 19, which must equal kMsgUserMouseMove + 1.
    unsigned next = kMsgHookKeySingleKey;
    for (const char* name : order) {
        const unsigned message = HookMessageOfName(name);
        if (message == next) ++next;
        // This catches a number beyond next, that is, a gap or a new number handed to a repeated
        // name.
        EXPECT_LT(message, next) << name;
        EXPECT_GE(message, kMsgHookKeySingleKey) << name;
        EXPECT_STREQ(HookMessageName(message), name);
    }
    EXPECT_EQ(next, kMsgUserMouseMove + 1);
    EXPECT_EQ(HookMessageOfName("WM_HOOK_KEY_MSMACROLATER_MSG"), kMsgHookKeyMsMacroLater);
    // Only the registered range has names; one below it or one past it gives nullptr.
    EXPECT_EQ(HookMessageName(kMsgHookKeySingleKey - 1), nullptr);
    EXPECT_EQ(HookMessageName(kMsgUserMouseMove + 1), nullptr);
    // 0 stands for a name that is not registered.
    EXPECT_EQ(HookMessageOfName("WM_HOOK_KEY_NOTHING_MSG"), 0u);

    // Each recording mode's key and mouse message lead back to the mode.
    for (const int kind : {4, 8, 16, 32}) {
        // Modes 4, 8, 16 and 32 each have a key message and a mouse message, and both decode back
        // to the mode, with the mouse flag set only on the second.
        const HookCapture key = HookCaptureOf(HookMessageForMode(kind));
        const HookCapture mouse = HookCaptureOf(HookMouseMessageForMode(kind));
        EXPECT_EQ(key.kind, kind);
        EXPECT_FALSE(key.mouse);
        EXPECT_EQ(mouse.kind, kind);
        EXPECT_TRUE(mouse.mouse);
    }
    // The mouse messages of modes 8 and 32 are the KEY_MSMACRO ones, so a name's prefix does not
    // tell which device it is for.
    EXPECT_EQ(HookMouseMessageForMode(8), kMsgHookKeyMsMacroPrevious);
    EXPECT_EQ(HookMouseMessageForMode(32), kMsgHookKeyMsMacroSingle);
    for (const int mode : {1, 2, 64, 256, 1024}) EXPECT_EQ(HookMouseMessageForMode(mode), 0u) << mode;
    // Messages that belong to no recording mode decode to kind 0.
    for (const unsigned message : {unsigned{kMsgHookKeySingleKey}, unsigned{kMsgHookMouKbMacro},
                                   unsigned{kMsgHookMouMsMacro}, unsigned{kMsgUserMouseMove}})
        EXPECT_EQ(HookCaptureOf(message).kind, 0) << HookMessageName(message);
}

// In mode 4 without a desktop source, every window key event becomes one kMsgHookKeyKbMacro
// message carrying its scan code and flags, and only the lock keys go on to widgets.
TEST_F(DeviceHookTest, OurWindowsKeysGoOutAsTheModesMessageAndOnlyLockKeysReachTheWidgets) {
    ASSERT_TRUE(hook_->Install(4, &window_, true, true));
    // The desktop is unavailable in this test, so capture falls back to the window.
    EXPECT_FALSE(hook_->DesktopCapture());
    struct Case {
        const char* name;
        QWidget* target;
        QEvent::Type type;
        int key;
        bool autoRepeat;
        std::optional<std::uintptr_t> wParam;  // none: no message
        std::uint32_t scan;
        std::uint32_t flags;
        bool delivered;
    };
    // Flags 1 marks the extended keys here, Right and Num Lock. A repeated press is reported again
    // as key down, while a release between repeats gives no message.
    const Case cases[] = {
        {"A into the edit", edit_, QEvent::KeyPress, Qt::Key_A, false, kHookKeyDown, 0x1E, 0, false},
        {"extended key up", edit_, QEvent::KeyRelease, Qt::Key_Right, false, kHookKeyUp, 0x4D, 1, false},
        {"held key repeats", edit_, QEvent::KeyPress, Qt::Key_A, true, kHookKeyDown, 0x1E, 0, false},
        {"no release between repeats", edit_, QEvent::KeyRelease, Qt::Key_A, true, std::nullopt, 0, 0, false},
        {"caps lock", probe_, QEvent::KeyPress, Qt::Key_CapsLock, false, kHookKeyDown, 0x3A, 0, true},
        {"num lock", probe_, QEvent::KeyPress, Qt::Key_NumLock, false, kHookKeyDown, 0x45, 1, true},
        {"another key", probe_, QEvent::KeyPress, Qt::Key_B, false, kHookKeyDown, 0x30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // got_ is cleared for each case, so each case expects only the messages its own event
        // produced.
        got_.clear();
        // The probe passes the lock keys on to the window: reported once all the same.
        EXPECT_EQ(SendKey(c.target, c.type, c.key, c.autoRepeat), c.delivered);
        if (!c.wParam) {
            EXPECT_TRUE(got_.empty());
            continue;
        }
        ASSERT_EQ(got_.size(), 1u);
        EXPECT_EQ(got_[0].message, kMsgHookKeyKbMacro);
        EXPECT_EQ(got_[0].wParam, *c.wParam);
        ASSERT_TRUE(got_[0].key.has_value());
        EXPECT_EQ(got_[0].key->scanCode, c.scan);
        EXPECT_EQ(got_[0].key->flags, c.flags);
    }
    // Every letter was withheld, so the edit stays empty.
    EXPECT_TRUE(edit_->text().isEmpty());

    // A mode without a message sends nothing and still withholds the keys
    // but the lock keys; a desktop source that cannot take keys is not started.
    ASSERT_TRUE(hook_->Install(64, &window_, true, true));
    got_.clear();
    EXPECT_FALSE(SendKey(edit_, QEvent::KeyPress, Qt::Key_A));
    EXPECT_TRUE(SendKey(probe_, QEvent::KeyPress, Qt::Key_CapsLock));
    QTest::mouseClick(probe_, Qt::LeftButton);
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(desktop_->starts, 1);  // only for mode 4

    // After Uninstall nothing is reported and keys reach the edit again.
    hook_->Uninstall();
    EXPECT_TRUE(SendKey(edit_, QEvent::KeyPress, Qt::Key_B));
    EXPECT_TRUE(got_.empty());
}

// In mode 16, window clicks become kMsgHookKeyMsMacroLater messages with screen coordinates, and
// presses still reach the probe.
TEST_F(DeviceHookTest, OurWindowsClicksGoOutAsTheMouseMessageAndStillReachTheWidgets) {
    ASSERT_TRUE(hook_->Install(16, &window_, true, true));
    struct Case {
        Qt::MouseButton button;
        bool release;
        bool doubleClick;
        std::uintptr_t wParam;
        unsigned xButton;
    };
    // Back and Forward map to X buttons 1 and 2; a double click is reported as a plain button
    // down.
    const Case cases[] = {
        {Qt::LeftButton, false, false, macro_msg::kLButtonDown, 0},
        {Qt::LeftButton, true, false, macro_msg::kLButtonUp, 0},
        {Qt::LeftButton, false, true, macro_msg::kLButtonDown, 0},
        {Qt::RightButton, true, false, macro_msg::kRButtonUp, 0},
        {Qt::MiddleButton, false, false, macro_msg::kMButtonDown, 0},
        {Qt::BackButton, false, false, macro_msg::kXButtonDown, 1},
        {Qt::ForwardButton, true, false, macro_msg::kXButtonUp, 2},
    };
    const QPoint at(7, 9);
    // The record is expected to hold screen coordinates, so the local click point is mapped
    // through the probe.
    const QPoint global = probe_->mapToGlobal(at);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.button) << (c.release ? " up" : " down"));
        got_.clear();
        probe_->presses.clear();
        if (c.release)
            QTest::mouseRelease(probe_, c.button, {}, at);
        else if (c.doubleClick)
            QTest::mouseDClick(probe_, c.button, {}, at);
        else
            QTest::mousePress(probe_, c.button, {}, at);
        // The probe passes the click on to the window: reported once all the same.
        ASSERT_EQ(got_.size(), 1u);
        EXPECT_EQ(got_[0].message, kMsgHookKeyMsMacroLater);
        EXPECT_EQ(got_[0].wParam, c.wParam);
        ASSERT_TRUE(got_[0].mouse.has_value());
        EXPECT_EQ(got_[0].mouse->XButton(), c.xButton);
        EXPECT_EQ(QPoint(got_[0].mouse->x, got_[0].mouse->y), global);
        // The probe logs only presses and double clicks, so a release expects no entry.
        EXPECT_EQ(probe_->presses.size(), c.release ? 0u : 1u);
    }

    // Single-key capture takes keys only.
    ASSERT_TRUE(hook_->Install(kHookModeSingleKey, &window_, true, true));
    got_.clear();
    QTest::mouseClick(probe_, Qt::BackButton);
    EXPECT_TRUE(got_.empty());
}

// With the desktop available, mode 4 reads from it: keys come out as kMsgHookKeyKbMacro and
// buttons as kMsgHookKeyMsMacro, and a repeat counts as key down.
TEST_F(DeviceHookTest, WhileTheDesktopIsReadItIsTheOnlySourceUntilUninstalled) {
    desktop_->available = true;
    EXPECT_TRUE(hook_->DesktopCaptureAvailable());
    ASSERT_TRUE(hook_->Install(4, &window_, true, true));
    ASSERT_TRUE(hook_->DesktopCapture());
    ASSERT_TRUE(desktop_->running);
    // The callback is copied so that later steps can replay through this start's callback after
    // the hook is installed again.
    const IDesktopInputSource::Callback play = desktop_->callbacks.back();

    struct Case {
        InputDeviceEvent event;
        unsigned message;
        std::uintptr_t wParam;
    };
    const Case cases[] = {
        {DesktopKey(InputEventKind::kKeyDown, 0x1D, true), kMsgHookKeyKbMacro, kHookKeyDown},
        {DesktopKey(InputEventKind::kKeyRepeat, 0x1D, true), kMsgHookKeyKbMacro, kHookKeyDown},
        {DesktopKey(InputEventKind::kKeyUp, 0x1D, true), kMsgHookKeyKbMacro, kHookKeyUp},
        {DesktopButton(InputEventKind::kButtonDown, InputMouseButton::kX2, 2), kMsgHookKeyMsMacro,
         macro_msg::kXButtonDown},
        {DesktopButton(InputEventKind::kButtonUp, InputMouseButton::kLeft, 0), kMsgHookKeyMsMacro,
         macro_msg::kLButtonUp},
    };
    for (const Case& c : cases) play(c.event);
    // kEnded with an unchanged reach adds no message, so got_ holds exactly one message per case.
    play(DesktopKey(InputEventKind::kEnded, 0, false));
    ASSERT_EQ(got_.size(), std::size(cases));
    for (std::size_t i = 0; i < got_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got_[i].message, cases[i].message);
        EXPECT_EQ(got_[i].wParam, cases[i].wParam);
    }
    EXPECT_EQ(got_[0].key->scanCode, 0x1Du);
    EXPECT_EQ(got_[0].key->flags, HookKeyRecord::kExtended);
    // Desktop keys carry only the scan code and the extended flag, with no virtual key.
    EXPECT_EQ(got_[0].key->virtualKey, 0u);
    EXPECT_EQ(got_[3].mouse->XButton(), 2u);
    // The played button event sets no position, so the record is expected to hold the cursor
    // position.
    EXPECT_EQ(QPoint(got_[3].mouse->x, got_[3].mouse->y), QCursor::pos());
    EXPECT_EQ(got_[4].mouse->XButton(), 0u);

    // Our window's keys come from the desktop as well: not sent twice, and
    // withheld. Its clicks come from the toolkit, which knows the widget
    // under them, and still work.
    got_.clear();
    EXPECT_FALSE(SendKey(edit_, QEvent::KeyPress, Qt::Key_A));
    EXPECT_TRUE(SendKey(probe_, QEvent::KeyPress, Qt::Key_CapsLock));
    EXPECT_TRUE(got_.empty());
    QTest::mousePress(probe_, Qt::LeftButton);
    EXPECT_EQ(probe_->presses.size(), 1u);
    // A toolkit click during desktop capture gives exactly one message.
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].wParam, macro_msg::kLButtonDown);
    got_.clear();

    // Installed again, events of the earlier start are dropped.
    ASSERT_TRUE(hook_->Install(32, &window_, true, true));
    // This is the callback from the earlier start, so its event is dropped; only the newest
    // callback delivers, under mode 32's message.
    play(DesktopKey(InputEventKind::kKeyDown, 0x1E, false));
    EXPECT_TRUE(got_.empty());
    desktop_->callbacks.back()(DesktopKey(InputEventKind::kKeyDown, 0x1E, false));
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].message, kMsgHookKeyKbMacroSingle);

    // Removed, the source stops and what it still delivers is dropped; our
    // window's keys are its own again.
    hook_->Uninstall();
    EXPECT_FALSE(desktop_->running);
    EXPECT_FALSE(hook_->DesktopCapture());
    got_.clear();
    desktop_->callbacks.back()(DesktopKey(InputEventKind::kKeyDown, 0x1E, false));
    EXPECT_TRUE(got_.empty());
    // After Uninstall, the edit takes typed keys again.
    EXPECT_TRUE(SendKey(edit_, QEvent::KeyPress, Qt::Key_A));
}

// Install fails only when neither a window nor the desktop can supply events; a null window with
// an unavailable desktop is that case.
TEST_F(DeviceHookTest, InstallFailsOnlyWithoutAnySourceAndThenNothingArrives) {
    EXPECT_FALSE(hook_->Install(4, nullptr, true, true));
    EXPECT_FALSE(hook_->Installed());

    desktop_->available = true;
    // With a null window the desktop is the only source, and its key is still reported.
    ASSERT_TRUE(hook_->Install(4, nullptr, true, true));  // the desktop alone
    EXPECT_TRUE(hook_->DesktopCapture());
    desktop_->callbacks.back()(DesktopKey(InputEventKind::kKeyDown, 0x1E, false));
    EXPECT_EQ(got_.size(), 1u);

    // The desktop source going away changes an installed hook over to our window.
    hook_->Install(4, &window_, true, true);
    // Taking the source away mid-capture stops it and switches to window capture, where a key is
    // reported and withheld.
    hook_->SetDesktopSource(nullptr);
    EXPECT_FALSE(desktop_->running);
    EXPECT_FALSE(hook_->DesktopCapture());
    EXPECT_TRUE(hook_->Installed());
    got_.clear();
    EXPECT_FALSE(SendKey(edit_, QEvent::KeyPress, Qt::Key_A));
    EXPECT_EQ(got_.size(), 1u);
}

// Each step changes the desktop's reach and plays an event so the hook reads it again. Desktop
// capture holds only when all three reach flags are set, and our window supplies keys only while
// the desktop cannot read them.
TEST_F(DeviceHookTest, WhatTheDesktopCannotGiveComesFromOurWindowAndEveryChangeIsTold) {
    desktop_->available = true;
    int told = 0;
    QObject::connect(hook_.get(), &CDeviceHook::CaptureChanged, [&] { ++told; });
    struct Step {
        const char* name;
        DesktopReach reach;
        bool desktopCapture;
        bool keyFromWindow;
    };
    const Step steps[] = {
        {"only a mouse is readable", {false, true, true}, false, true},
        {"a keyboard was plugged in", {true, true, true}, true, false},
        {"the mouse went away", {true, false, true}, false, false},
        {"every device went away", {}, false, true},
    };
    desktop_->reach = steps[0].reach;
    ASSERT_TRUE(hook_->Install(4, &window_, true, true));
    const IDesktopInputSource::Callback play = desktop_->callbacks.back();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.name);
        if (i > 0) {
            desktop_->reach = step.reach;
            InputDeviceEvent change;
            // kAdded is played when keys become readable and kEnded otherwise; told must go up by
            // exactly one for each step.
            change.kind = step.reach.keys && !steps[i - 1].reach.keys ? InputEventKind::kAdded : InputEventKind::kEnded;
            play(change);
            EXPECT_EQ(told, static_cast<int>(i));
        }
        EXPECT_TRUE(hook_->Installed());
        EXPECT_EQ(hook_->DesktopCapture(), step.desktopCapture);
        // KeysReachOtherPrograms is expected to follow the keys flag of the current reach.
        EXPECT_EQ(hook_->KeysReachOtherPrograms(), step.reach.keys);
        got_.clear();
        // Our window's key: withheld either way, reported only when the desktop does not give it.
        EXPECT_FALSE(SendKey(edit_, QEvent::KeyPress, Qt::Key_A));
        EXPECT_EQ(got_.size(), step.keyFromWindow ? 1u : 0u);
        if (step.keyFromWindow && !got_.empty()) {
            EXPECT_EQ(got_[0].key->scanCode, 0x1Eu);
        }
    }
    // Nothing changed: nothing told.
    play(DesktopKey(InputEventKind::kEnded, 0, false));
    EXPECT_EQ(told, static_cast<int>(std::size(steps)) - 1);
}

// A desktop event keeps the time it carries, which the hook copies into the key or mouse record
// unchanged.
TEST_F(DeviceHookTest, DesktopEventsCarryTheirOwnTimeStamps) {
    desktop_->available = true;
    ASSERT_TRUE(hook_->Install(4, &window_, true, true));
    InputDeviceEvent key = DesktopKey(InputEventKind::kKeyDown, 0x1E, false);
    key.timeMs = 123456;
    InputDeviceEvent button = DesktopButton(InputEventKind::kButtonUp, InputMouseButton::kRight, 0);
    button.timeMs = 123470;
    desktop_->callbacks.back()(key);
    desktop_->callbacks.back()(button);
    ASSERT_EQ(got_.size(), 2u);
    EXPECT_EQ(got_[0].key->time, 123456u);
    EXPECT_EQ(got_[1].mouse->time, 123470u);
}

// A stream socket pair standing for an input event node.
struct FakeNode {
    FakeNode() {
        int fds[2];
        // If socketpair fails, both ends stay -1, which callers check before use.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0) {
            readEnd = fds[0];
            writeEnd = fds[1];
        }
    }
    ~FakeNode() {
        // Only the write end is closed here; closing it gives the reader end of stream, which the
        // folder test uses to end a node.
        if (writeEnd >= 0) ::close(writeEnd);
    }
    // One key or button change and the report end after it.
    void Report(std::uint16_t code, std::int32_t value) const {
        // The change is followed by an EV_SYN/SYN_REPORT, so the reader sees a complete report;
        // the nonblocking write must send both records at once.
        input_event records[2]{};
        records[0].type = EV_KEY;
        records[0].code = code;
        records[0].value = value;
        records[1].type = EV_SYN;
        records[1].code = SYN_REPORT;
        ASSERT_EQ(::write(writeEnd, records, sizeof records), ssize_t(sizeof records));
    }
    int readEnd = -1;
    int writeEnd = -1;
};

// The source must hand events over on the thread that called Start, and a report still queued at
// Stop must never be delivered.
TEST(EvdevDesktopInputTest, EventsArriveOnTheStartingThreadAndNoneAfterStop) {
    FakeNode node;
    ASSERT_GE(node.readEnd, 0);
    // A fixed list with one descriptor takes the place of a device folder here.
    CEvdevDesktopInput source([fd = node.readEnd] { return std::vector<int>{fd}; });
    std::vector<InputDeviceEvent> got;
    bool onUiThread = true;
    ASSERT_TRUE(source.Start([&](const InputDeviceEvent& e) {
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        got.push_back(e);
    }));
    node.Report(KEY_RIGHTCTRL, 1);
    node.Report(BTN_EXTRA, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(onUiThread);
    // KEY_RIGHTCTRL comes out as extended scan 0x1D, and a BTN_EXTRA release as X button 2 up.
    EXPECT_EQ(got[0], DesktopKey(InputEventKind::kKeyDown, 0x1D, true));
    EXPECT_EQ(got[1], DesktopButton(InputEventKind::kButtonUp, InputMouseButton::kX2, 2));

    // Read and queued before the stop, but not yet handed over: dropped.
    node.Report(KEY_A, 1);
    // msleep blocks this thread, so the reader can read and queue the report while the event loop
    // cannot deliver it.
    QThread::msleep(100);
    source.Stop();
    EXPECT_FALSE(source.Running());
    // qWait runs the event loop, so any delivery still queued would arrive here.
    QTest::qWait(20);
    EXPECT_EQ(got.size(), 2u);
}

// A folder whose devices the test hands out: some at the start, more when
// it says so through the watch pipe.
class ScriptedFolder : public IInputDeviceFolder {
public:
    // The mutex guards added and closed, which the reader thread uses while the test writes them.
    struct State {
        std::vector<OpenedInputDevice> atStart;
        std::vector<OpenedInputDevice> added;  // handed out at the next wake
        std::vector<std::string> closed;
        int wakeRead = -1;
        int wakeWrite = -1;
        std::mutex mutex;
    };
    explicit ScriptedFolder(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // The start list is handed out once; later calls get nothing.
    std::vector<OpenedInputDevice> OpenAll() override { return std::exchange(state_->atStart, {}); }
    int StartWatching() override { return state_->wakeRead; }
    void StopWatching() override {}
    std::vector<OpenedInputDevice> OpenAdded() override {
        char drained[16];
        // The nonblocking wake pipe is drained first, so one write wakes the source once.
        while (::read(state_->wakeRead, drained, sizeof drained) > 0) {
        }
        const std::lock_guard lock(state_->mutex);
        return std::exchange(state_->added, {});
    }
    void Closed(const std::string& path) override {
        const std::lock_guard lock(state_->mutex);
        state_->closed.push_back(path);
    }

private:
    std::shared_ptr<State> state_;
};

// Reach follows the kinds of nodes open: nodes added while running are read from then on, and
// nodes ending are reported and passed to Closed.
TEST(EvdevDesktopInputTest, ReadsOnlyTheKindsItHasAndPicksUpNodesAddedWhileRunning) {
    FakeNode mouse;
    FakeNode keyboard;
    auto folder = std::make_shared<ScriptedFolder::State>();
    int wake[2];
    ASSERT_EQ(::pipe2(wake, O_NONBLOCK | O_CLOEXEC), 0);
    folder->wakeRead = wake[0];
    folder->wakeWrite = wake[1];
    // The two flags differ between this mouse node and the keyboard node below, and Reach is
    // expected to reflect them.
    folder->atStart.push_back({mouse.readEnd, "/dev/input/event3", false, true});
    CEvdevDesktopInput source(std::make_unique<ScriptedFolder>(folder));
    std::vector<InputDeviceEvent> got;
    ASSERT_TRUE(source.Start([&](const InputDeviceEvent& e) { got.push_back(e); }));
    // Only a mouse can be read: keys are not the desktop's.
    EXPECT_EQ(source.Reach(), (DesktopReach{false, true, false}));

    // A keyboard plugged in mid-capture is read from then on.
    {
        const std::lock_guard lock(folder->mutex);
        folder->added.push_back({keyboard.readEnd, "/dev/input/event7", true, false});
    }
    // One byte on the wake pipe makes the source call OpenAdded.
    ASSERT_EQ(::write(folder->wakeWrite, "x", 1), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].kind, InputEventKind::kAdded);
    // Events from the added node are tagged with source 1.
    EXPECT_EQ(got[0].source, 1u);
    EXPECT_EQ(source.Reach(), (DesktopReach{true, true, true}));
    keyboard.Report(KEY_A, 1);
    ASSERT_TRUE(test::WaitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[1].kind, InputEventKind::kKeyDown);
    EXPECT_EQ(got[1].source, 1u);

    // Every node going away leaves nothing read; the folder may hand them out again.
    ::close(mouse.writeEnd);
    mouse.writeEnd = -1;
    ::close(keyboard.writeEnd);
    keyboard.writeEnd = -1;
    ASSERT_TRUE(test::WaitUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got[2].kind, InputEventKind::kEnded);
    EXPECT_EQ(got[3].kind, InputEventKind::kEnded);
    EXPECT_EQ(source.Reach(), DesktopReach{});
    EXPECT_TRUE(source.Running());  // still watching for devices to come
    {
        const std::lock_guard lock(folder->mutex);
        std::vector<std::string> closed = folder->closed;
        // The list is sorted because the two nodes may end in either order.
        std::sort(closed.begin(), closed.end());
        EXPECT_EQ(closed, (std::vector<std::string>{"/dev/input/event3", "/dev/input/event7"}));
    }
    source.Stop();
    ::close(wake[0]);
    ::close(wake[1]);
}

TEST(EvdevDesktopInputTest, KernelEventTimesAreKept) {
    FakeNode node;
    CEvdevDesktopInput source([fd = node.readEnd] { return std::vector<int>{fd}; });
    std::vector<InputDeviceEvent> got;
    ASSERT_TRUE(source.Start([&](const InputDeviceEvent& e) { got.push_back(e); }));
    input_event records[2]{};
    records[0].type = EV_KEY;
    records[0].code = KEY_B;
    records[0].value = 1;
    records[0].input_event_sec = 4000;
    records[0].input_event_usec = 250999;
    records[1].type = EV_SYN;
    records[1].code = SYN_REPORT;
    ASSERT_EQ(::write(node.writeEnd, records, sizeof records), ssize_t(sizeof records));
    ASSERT_TRUE(test::WaitUntil([&] { return got.size() == 1; }));
    // 4000 s and 250999 us give 4000 * 1000 + 250 = 4000250 ms; the leftover microseconds are
    // dropped.
    EXPECT_EQ(got[0].timeMs, 4000250u);
}

}  // namespace
}  // namespace r88
