#include "app/device_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "keyboard/qt/key_event_scan_code.h"

namespace r88 {

namespace {
// The library stand-ins: there is no hook library on this system.
int InstallHook(QWidget*, int) {
    return 0;
}
int UnInstallHook(QWidget*) {
    return 0;
}

bool IsLockKey(int key) {
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

bool IsSystemKey(const QKeyEvent& e) {
    return (e.modifiers() & Qt::AltModifier) != 0 || e.key() == Qt::Key_Alt || e.key() == Qt::Key_AltGr;
}
}  // namespace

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

CDeviceHook::CDeviceHook(Receiver receiver, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver)) {}

CDeviceHook::~CDeviceHook() {
    Uninstall();
}

bool CDeviceHook::Install(int mode, QWidget* window, bool useSystemHook, bool useLibrary) {
    if (installed_) {
        qApp->removeEventFilter(this);
        installed_ = false;
    }
    if (useSystemHook) {
        if (qApp == nullptr || window == nullptr) return false;
        qApp->installEventFilter(this);
        installed_ = true;
    }
    if (useLibrary) InstallHook(window, mode);
    window_ = window;
    mode_ = mode;
    return true;
}

void CDeviceHook::Uninstall() {
    if (installed_ && qApp != nullptr) qApp->removeEventFilter(this);
    installed_ = false;
    UnInstallHook(window_.data());
}

bool CDeviceHook::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // Only the key events of our own windows reach us.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || window_.isNull() || widget->window() != window_->window()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const bool lockKey = IsLockKey(key->key());
    if (type == QEvent::ShortcutOverride) {
        if (lockKey) return false;
        // Accepted here, the key is not taken by a shortcut and arrives as a key press.
        e->accept();
        return true;
    }
    const unsigned message = HookMessageForMode(mode_);
    if (message != 0 && receiver_) {
        const bool down = type == QEvent::KeyPress;
        const std::uintptr_t wParam =
            IsSystemKey(*key) ? (down ? kHookSysKeyDown : kHookSysKeyUp) : (down ? kHookKeyDown : kHookKeyUp);
        receiver_(message, wParam, HookRecordOf(*key));
    }
    // Withheld from the widgets; the lock keys keep working.
    return !lockKey;
}

}  // namespace r88
