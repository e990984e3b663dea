#include "app/device_hook.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/x11_desktop_input.h"
#include "keyboard/qt/key_event_scan_code.h"
#include "platform/session_kind.h"

namespace r88 {

namespace {
// The library stand-ins: there is no hook library on this system.
int InstallHook(QWidget*, int) {
    return 0;
}
int UnInstallHook(QWidget*) {
    return 0;
}

// In the order of HookMessage.
constexpr const char* kHookMessageNames[] = {
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_HITKEY_MSG",        "WM_HOOK_KEY_KBMACRO_MSG",
    "WM_HOOK_KEY_MSMACRO_MSG",         "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_MOU_SINGLEKEY_MSG",     "WM_HOOK_MOU_HITKEY_MSG",
    "WM_HOOK_MOU_KBMACRO_MSG",         "WM_HOOK_MOU_MSMACRO_MSG",       "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",  "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSELBUTTONUP_USER_MSG",     "UWM_MOUSELBUTTONDOWN_USER_MSG", "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSEMOVE_USER_MSG",
};
static_assert(std::size(kHookMessageNames) == kMsgUserMouseMove - kMsgHookKeySingleKey + 1);

bool IsLockKey(int key) {
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

bool IsSystemKey(const QKeyEvent& e) {
    return (e.modifiers() & Qt::AltModifier) != 0 || e.key() == Qt::Key_Alt || e.key() == Qt::Key_AltGr;
}

// The button message of a press or release; 0 for a button without one.
std::uintptr_t ButtonMessage(InputMouseButton button, bool down) {
    switch (button) {
        case InputMouseButton::kLeft:
            return down ? macro_msg::kLButtonDown : macro_msg::kLButtonUp;
        case InputMouseButton::kRight:
            return down ? macro_msg::kRButtonDown : macro_msg::kRButtonUp;
        case InputMouseButton::kMiddle:
            return down ? macro_msg::kMButtonDown : macro_msg::kMButtonUp;
        case InputMouseButton::kX1:
        case InputMouseButton::kX2:
            return down ? macro_msg::kXButtonDown : macro_msg::kXButtonUp;
        case InputMouseButton::kNone:
            break;
    }
    return 0;
}

InputMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return InputMouseButton::kLeft;
        case Qt::RightButton:
            return InputMouseButton::kRight;
        case Qt::MiddleButton:
            return InputMouseButton::kMiddle;
        case Qt::BackButton:
            return InputMouseButton::kX1;
        case Qt::ForwardButton:
            return InputMouseButton::kX2;
        default:
            return InputMouseButton::kNone;
    }
}

int XButtonOf(InputMouseButton button) {
    return button == InputMouseButton::kX1 ? 1 : button == InputMouseButton::kX2 ? 2 : 0;
}

// The X server where the session is X11 and our windows are on it; the
// kernel's input event nodes otherwise.
std::unique_ptr<IDesktopInputSource> SessionDesktopSource() {
    if (CurrentSessionKind().type == SessionType::kX11 && QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<CX11DesktopInput>();
    return std::make_unique<CEvdevDesktopInput>();
}

// Whether the pointer is on one of our windows: a click there comes from
// the toolkit, which knows the widget it lands on.
bool PointerOnOurWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* w) { return w->isVisible() && w->underMouse(); });
}
}  // namespace

const char* HookMessageName(unsigned message) {
    if (message < kMsgHookKeySingleKey || message > kMsgUserMouseMove) return nullptr;
    return kHookMessageNames[message - kMsgHookKeySingleKey];
}

unsigned HookMessageOfName(const char* name) {
    if (name == nullptr) return 0;
    for (std::size_t i = 0; i < std::size(kHookMessageNames); ++i)
        if (std::strcmp(kHookMessageNames[i], name) == 0)
            return kMsgHookKeySingleKey + static_cast<unsigned>(i);
    return 0;
}

HookKeyRecord HookRecordOf(const QKeyEvent& e) {
    HookKeyRecord record;
    record.virtualKey = static_cast<std::uint32_t>(e.key());
    record.time = static_cast<std::uint32_t>(e.timestamp());
    if (const std::optional<ScanCode> scan = ScanCodeOfKeyEvent(e)) {
        record.scanCode = scan->code;
        if (scan->extended) record.flags |= HookKeyRecord::kExtended;
    }
    return record;
}

unsigned HookMessageForMode(int mode) {
    switch (mode) {
        case 1:
            return kMsgHookKeySingleKey;
        case 2:
            return kMsgHookKeyHitKey;
        case 4:
            return kMsgHookKeyKbMacro;
        case 8:
            return kMsgHookKeyKbMacroPrevious;
        case 16:
            return kMsgHookKeyKbMacroLater;
        case 32:
            return kMsgHookKeyKbMacroSingle;
        case 256:
            return kMsgHookMouSingleKey;
        case 512:
            return kMsgHookMouHitKey;
        case 1024:
            return kMsgHookMouKbMacro;
        default:
            return 0;
    }
}

unsigned HookMouseMessageForMode(int mode) {
    switch (mode) {
        case 4:
            return kMsgHookKeyMsMacro;
        case 8:
            return kMsgHookKeyMsMacroPrevious;
        case 16:
            return kMsgHookKeyMsMacroLater;
        case 32:
            return kMsgHookKeyMsMacroSingle;
        default:
            return 0;
    }
}

HookCapture HookCaptureOf(unsigned message) {
    switch (message) {
        case kMsgHookKeyKbMacro:
            return {4, false};
        case kMsgHookKeyKbMacroPrevious:
            return {8, false};
        case kMsgHookKeyKbMacroLater:
            return {16, false};
        case kMsgHookKeyKbMacroSingle:
            return {32, false};
        case kMsgHookKeyMsMacro:
            return {4, true};
        case kMsgHookKeyMsMacroPrevious:
            return {8, true};
        case kMsgHookKeyMsMacroLater:
            return {16, true};
        case kMsgHookKeyMsMacroSingle:
            return {32, true};
        default:
            return {};
    }
}

CDeviceHook::CDeviceHook(Receiver receiver, QObject* parent)
    : CDeviceHook(std::move(receiver), SessionDesktopSource(), parent) {}

CDeviceHook::CDeviceHook(Receiver receiver, std::unique_ptr<IDesktopInputSource> desktop, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver)), desktop_(std::move(desktop)) {}

CDeviceHook::~CDeviceHook() {
    Uninstall();
}

bool CDeviceHook::Install(int mode, QWidget* window, bool useSystemHook, bool useLibrary) {
    RemoveCapture();
    installed_ = false;
    if (useSystemHook) {
        const int previousMode = mode_;
        const QPointer<QWidget> previousWindow = window_;
        mode_ = mode;
        window_ = window;  // the desktop source takes the keys on it
        const bool desktop = StartDesktop();
        const bool ownWindow = window != nullptr && qApp != nullptr;
        if (!desktop && !ownWindow) {
            mode_ = previousMode;
            window_ = previousWindow;
            return false;
        }
        if (ownWindow) {
            qApp->installEventFilter(this);
            filtering_ = true;
        }
        installed_ = true;
    }
    if (useLibrary) InstallHook(window, mode);
    window_ = window;
    mode_ = mode;
    return true;
}

void CDeviceHook::Uninstall() {
    const bool was = installed_;
    RemoveCapture();
    installed_ = false;
    UnInstallHook(window_.data());
    if (was) emit Uninstalled();
}

bool CDeviceHook::DesktopCapture() const {
    return DesktopKeys() && DesktopButtons();
}

bool CDeviceHook::KeysReachOtherPrograms() const {
    return DesktopKeys() && reach_.keysReachOthers;
}

bool CDeviceHook::DesktopKeys() const {
    return desktopRunning_ && reach_.keys;
}

bool CDeviceHook::DesktopButtons() const {
    return desktopRunning_ && reach_.buttons;
}

bool CDeviceHook::DesktopCaptureAvailable() {
    return desktopRunning_ || (desktop_ != nullptr && desktop_->Available());
}

void CDeviceHook::SetDesktopSource(std::unique_ptr<IDesktopInputSource> desktop) {
    StopDesktop();
    desktop_ = std::move(desktop);
    if (installed_) StartDesktop();
}

void CDeviceHook::RemoveCapture() {
    if (filtering_ && qApp != nullptr) qApp->removeEventFilter(this);
    filtering_ = false;
    StopDesktop();
    passedKey_ = {};
}

bool CDeviceHook::StartDesktop() {
    if (desktop_ == nullptr) return false;
    const bool sends = HookMessageForMode(mode_) != 0 || HookMouseMessageForMode(mode_) != 0;
    // Keys are taken from the other programs while a recording runs and in a
    // mode that sends nothing; an assignment's key capture leaves them.
    const bool swallow = HookMouseMessageForMode(mode_) != 0 || !sends;
    // A mode without a message reads the desktop only to take its keys.
    if (!sends && !desktop_->CanSwallowKeys()) return false;
    const QWidget* window = window_.isNull() ? nullptr : window_->window();
    desktop_->SetKeyGrab(window != nullptr && window->testAttribute(Qt::WA_WState_Created)
                             ? static_cast<std::uintptr_t>(window->winId())
                             : 0,
                         swallow);
    const std::uint64_t generation = generation_;
    desktopRunning_ = desktop_->Start([this, generation](const InputDeviceEvent& event) {
        if (generation == generation_ && desktopRunning_) OnDesktopEvent(event);
    });
    reach_ = desktopRunning_ ? desktop_->Reach() : DesktopReach{};
    return desktopRunning_;
}

void CDeviceHook::StopDesktop() {
    // Whatever the source still delivers belongs to a capture that is over.
    ++generation_;
    if (desktopRunning_) desktop_->Stop();
    desktopRunning_ = false;
    reach_ = {};
}

void CDeviceHook::UpdateReach() {
    const DesktopReach reach = desktop_->Reach();
    if (reach == reach_) return;
    // From here on, what the desktop no longer gives comes from our window.
    reach_ = reach;
    emit CaptureChanged();
}

void CDeviceHook::OnDesktopEvent(const InputDeviceEvent& event) {
    switch (event.kind) {
        case InputEventKind::kKeyDown:
        case InputEventKind::kKeyRepeat:  // the recorder drops repeats itself
        case InputEventKind::kKeyUp: {
            HookKeyRecord record;
            record.scanCode = event.scan.code;
            if (event.scan.extended) record.flags |= HookKeyRecord::kExtended;
            record.time = event.timeMs;
            SendKey(event.kind == InputEventKind::kKeyUp ? kHookKeyUp : kHookKeyDown, record);
            return;
        }
        case InputEventKind::kButtonDown:
        case InputEventKind::kButtonUp: {
            const std::uintptr_t wParam =
                ButtonMessage(event.button, event.kind == InputEventKind::kButtonDown);
            // Clicks on our windows come from the toolkit.
            if (wParam == 0 || (!window_.isNull() && PointerOnOurWindows())) return;
            HookMouseRecord record;
            const QPoint cursor = QCursor::pos();
            record.x = cursor.x();
            record.y = cursor.y();
            record.mouseData = static_cast<std::uint32_t>(XButtonOf(event.button)) << 16;
            record.time = event.timeMs;
            SendMouse(wParam, record);
            return;
        }
        case InputEventKind::kEnded:  // a device or the whole source stops sending
        case InputEventKind::kAdded:
            UpdateReach();
            return;
    }
}

bool CDeviceHook::OurWidget(const QWidget* widget) const {
    return widget != nullptr && !window_.isNull() && widget->window() == window_->window();
}

bool CDeviceHook::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool key =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (!key && !mouse) return false;
    // Only the events of our own windows reach us.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!OurWidget(widget)) return false;
    if (key) return FilterKey(*widget, *static_cast<QKeyEvent*>(e));
    FilterMouse(*widget, *static_cast<QMouseEvent*>(e));
    return false;  // clicks keep working: the capture is stopped by one
}

bool CDeviceHook::FilterKey(QWidget& widget, QKeyEvent& e) {
    const bool lockKey = IsLockKey(e.key());
    if (e.type() == QEvent::ShortcutOverride) {
        if (lockKey) return false;
        // Accepted here, the key is not taken by a shortcut and arrives as a key press.
        e.accept();
        return true;
    }
    const bool down = e.type() == QEvent::KeyPress;
    if (lockKey) {
        // A lock key the widget ignores goes on to its parents: it was reported already.
        const bool passedOnBefore = passedKey_.event == &e && passedKey_.type == static_cast<int>(e.type()) &&
                                    passedKey_.key == e.key() && passedKey_.widget != nullptr &&
                                    widget.isAncestorOf(passedKey_.widget);
        passedKey_ = {&e, static_cast<int>(e.type()), e.key(), &widget};
        if (passedOnBefore) return false;
    }
    // While the desktop's keys are read, our window's keys arrive from there.
    // The auto-repeat of a held key comes as presses only, as from the desktop.
    if (!DesktopKeys() && !(e.isAutoRepeat() && !down)) {
        const std::uintptr_t wParam =
            IsSystemKey(e) ? (down ? kHookSysKeyDown : kHookSysKeyUp) : (down ? kHookKeyDown : kHookKeyUp);
        SendKey(wParam, HookRecordOf(e));
    }
    // Withheld from the widgets; the lock keys keep working.
    return !lockKey;
}

void CDeviceHook::FilterMouse(QWidget& widget, const QMouseEvent& e) {
    // A click a widget ignores goes on to its parents as copies that are no
    // longer spontaneous: only the first delivery counts.
    if (!e.spontaneous()) return;
    const InputMouseButton button = ButtonOf(e.button());
    const std::uintptr_t wParam = ButtonMessage(button, e.type() != QEvent::MouseButtonRelease);
    if (wParam == 0) return;
    HookMouseRecord record;
    const QPoint global = e.globalPosition().toPoint();
    record.x = global.x();
    record.y = global.y();
    record.window = static_cast<std::uintptr_t>(widget.window()->effectiveWinId());
    record.mouseData = static_cast<std::uint32_t>(XButtonOf(button)) << 16;
    record.time = static_cast<std::uint32_t>(e.timestamp());
    SendMouse(wParam, record);
}

void CDeviceHook::SendKey(std::uintptr_t wParam, const HookKeyRecord& record) {
    const unsigned message = HookMessageForMode(mode_);
    if (message != 0 && receiver_) receiver_(message, wParam, reinterpret_cast<std::intptr_t>(&record));
}

void CDeviceHook::SendMouse(std::uintptr_t wParam, const HookMouseRecord& record) {
    const unsigned message = HookMouseMessageForMode(mode_);
    if (message != 0 && receiver_) receiver_(message, wParam, reinterpret_cast<std::intptr_t>(&record));
}

}  // namespace r88
