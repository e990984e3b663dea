#pragma once
// The input hook of the main window: while it is installed, every key event
// of our own windows is handed to the receiver as the hook message of the
// installed mode and withheld from the widgets, except the three lock keys.
// It serves key capture for an assignment (mode 1); the macro recorder's
// modes take the same path. The maker's hook library has no counterpart
// here: its entry points do nothing.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

namespace r88 {

// The keyboard message a hook message carries in wParam.
inline constexpr std::uintptr_t kHookKeyDown = 0x0100;
inline constexpr std::uintptr_t kHookKeyUp = 0x0101;
inline constexpr std::uintptr_t kHookSysKeyDown = 0x0104;
inline constexpr std::uintptr_t kHookSysKeyUp = 0x0105;

// What a hook message carries in lParam; valid while the message is handled.
struct HookKeyRecord {
    std::uint32_t virtualKey = 0;  // the toolkit's key code
    std::uint32_t scanCode = 0;    // set-1 scan code, 0 when the key has none
    std::uint32_t flags = 0;       // bit 0: extended key
    std::uint32_t time = 0;        // the event's time stamp in ms
    std::uintptr_t extra = 0;
    static constexpr std::uint32_t kExtended = 1;
};

// The registered hook messages, in their registration order, and the one a
// hook mode sends (0 for a mode without one).
enum HookMessage : unsigned {
    kMsgHookKeySingleKey = 0xC100,  // "WM_HOOK_KEY_SINGLEKEY_MSG"
    kMsgHookKeyHitKey,              // "WM_HOOK_KEY_HITKEY_MSG"
    kMsgHookKeyKbMacro,             // "WM_HOOK_KEY_KBMACRO_MSG"
    kMsgHookKeyMsMacro,             // "WM_HOOK_KEY_MSMACRO_MSG"
    kMsgHookKeyKbMacroSingle,       // "WM_HOOK_KEY_KBMACROSINGLE_MSG"
    kMsgHookKeyKbMacroPrevious,     // "WM_HOOK_KEY_KBMACROPREVIOUS_MSG"
    kMsgHookKeyKbMacroLater,        // "WM_HOOK_KEY_KBMACROLATER_MSG"
    kMsgHookMouSingleKey,           // "WM_HOOK_MOU_SINGLEKEY_MSG"
    kMsgHookMouHitKey,              // "WM_HOOK_MOU_HITKEY_MSG"
    kMsgHookMouKbMacro,             // "WM_HOOK_MOU_KBMACRO_MSG"
};
unsigned HookMessageForMode(int mode);

// Hook mode of key capture for an assignment.
inline constexpr int kHookModeSingleKey = 1;

// The set-1 scan code and extended flag of a key event of our window.
HookKeyRecord HookRecordOf(const QKeyEvent& e);

class CDeviceHook : public QObject {
    Q_OBJECT
public:
    using Receiver =
        std::function<void(unsigned message, std::uintptr_t wParam, const HookKeyRecord& record)>;

    explicit CDeviceHook(Receiver receiver, QObject* parent = nullptr);
    ~CDeviceHook() override;

    // Replaces an installed hook. With useSystemHook the key events of
    // `window`'s windows go to the receiver while installed; with useLibrary
    // the library's InstallHook is called (it does nothing here).
    bool Install(int mode, QWidget* window, bool useSystemHook, bool useLibrary);
    // Removes the hook (the library's UnInstallHook in every case).
    void Uninstall();
    bool Installed() const { return installed_; }
    int Mode() const { return mode_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Receiver receiver_;
    QPointer<QWidget> window_;
    int mode_ = 0;
    bool installed_ = false;
};

}  // namespace r88
