#pragma once
// The input hook of the main window. While it is installed, every key event
// and, in the macro recording modes, every mouse-button press and release
// is handed to the receiver as the hook message of the installed mode.
//
// The desktop's keys and buttons come from the session's desktop source:
// the X server on X11, which takes the keys from the other programs while a
// recording runs; elsewhere the kernel's input event nodes where this user
// may read them, which take nothing away. What the source cannot read (keys
// when no keyboard is readable, everything once its last device has gone)
// comes from our own window. Our window's key events are withheld from its
// widgets while the hook is installed, except the three lock keys; its
// mouse clicks are always taken from the toolkit and still reach the
// widgets (the button that stops a recording must work). The maker's hook
// library has no counterpart here: its entry points do nothing.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/desktop_input_source.h"
#include "macro/macro_messages.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace r88 {


// The keyboard message a hook message carries in wParam; mouse messages
// carry the button messages of macro_msg (kLButtonDown ... kXButtonUp).
inline constexpr std::uintptr_t kHookKeyDown = 0x0100;
inline constexpr std::uintptr_t kHookKeyUp = 0x0101;
inline constexpr std::uintptr_t kHookSysKeyDown = 0x0104;
inline constexpr std::uintptr_t kHookSysKeyUp = 0x0105;

// What a key message carries in lParam; valid while the message is handled.
struct HookKeyRecord {
    std::uint32_t virtualKey = 0;  // the toolkit's key code; 0 for the desktop's keys
    std::uint32_t scanCode = 0;    // set-1 scan code, 0 when the key has none
    std::uint32_t flags = 0;       // bit 0: extended key
    std::uint32_t time = 0;        // the event's time stamp in ms
    std::uintptr_t extra = 0;
    static constexpr std::uint32_t kExtended = 1;
};

// What a mouse message carries in lParam; valid while the message is handled.
// Laid out as its readers expect: the cursor first, the mouse data at byte
// 20 on 64-bit systems.
struct HookMouseRecord {
    std::int32_t x = 0;  // the cursor on the desktop
    std::int32_t y = 0;
    std::uintptr_t window = 0;    // our window's native handle, 0 when not ours or unknown
    std::uint32_t hitTest = 0;    // always 0 here
    std::uint32_t mouseData = 0;  // high word: the X-button number (1 back, 2 forward)
    std::uint32_t time = 0;       // the event's time stamp in ms; 0 when not known
    unsigned XButton() const { return mouseData >> 16; }
};
static_assert(offsetof(HookMouseRecord, x) == 0 && offsetof(HookMouseRecord, y) == 4);
static_assert(sizeof(void*) != 8 || offsetof(HookMouseRecord, mouseData) == 20);

// The registered hook messages, in their registration order.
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
    kMsgHookMouMsMacro,             // "WM_HOOK_MOU_MSMACRO_MSG"
    kMsgHookKeyMsMacroSingle,       // "WM_HOOK_KEY_MSMACROSINGLE_MSG"
    kMsgHookKeyMsMacroPrevious,     // "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"
    kMsgHookKeyMsMacroLater,        // "WM_HOOK_KEY_MSMACROLATER_MSG"
    // Registered a second time after kMsgUserMouseRButtonUp; the same name
    // gives the same message.
    kMsgUserMouseRButtonDown,  // "UWM_MOUSERBUTTONDOWN_USER_MSG"
    kMsgUserMouseLButtonUp,    // "UWM_MOUSELBUTTONUP_USER_MSG"
    kMsgUserMouseLButtonDown,  // "UWM_MOUSELBUTTONDOWN_USER_MSG"
    kMsgUserMouseRButtonUp,    // "UWM_MOUSERBUTTONUP_USER_MSG"
    kMsgUserMouseMove,         // "UWM_MOUSEMOVE_USER_MSG"
};

// The name a hook message is registered by; nullptr for any other message.
const char* HookMessageName(unsigned message);
// The hook message registered by `name`; 0 for an unknown name.
unsigned HookMessageOfName(const char* name);

// The message a mode sends for a key event and for a mouse-button event
// (0 for a mode without one).
unsigned HookMessageForMode(int mode);
unsigned HookMouseMessageForMode(int mode);

// Which macro capture a recording message belongs to.
struct HookCapture {
    int kind = 0;        // 4, 8, 16 or 32; 0 when the message is not a recording message
    bool mouse = false;  // the mouse-button message of the kind, else the key message
};
HookCapture HookCaptureOf(unsigned message);

// Hook mode of key capture for an assignment.
inline constexpr int kHookModeSingleKey = 1;

// The set-1 scan code and extended flag of a key event of our window.
HookKeyRecord HookRecordOf(const QKeyEvent& e);

class CDeviceHook : public QObject {
    Q_OBJECT
public:
    // lParam is the address of a HookKeyRecord (key messages) or a
    // HookMouseRecord (mouse messages), valid during the call.
    using Receiver = std::function<void(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

    // The desktop is read through the session's desktop source.
    explicit CDeviceHook(Receiver receiver, QObject* parent = nullptr);
    // The desktop's events come from `desktop`; nullptr: only our window's.
    CDeviceHook(Receiver receiver, std::unique_ptr<IDesktopInputSource> desktop, QObject* parent = nullptr);
    ~CDeviceHook() override;

    // Replaces an installed hook. With useSystemHook the events of the
    // desktop, or else of `window`'s windows, go to the receiver while
    // installed; false when neither can be captured (then nothing is
    // installed and the library is not called). With useLibrary the
    // library's InstallHook is called (it does nothing here).
    bool Install(int mode, QWidget* window, bool useSystemHook, bool useLibrary);
    // Removes the hook (the library's UnInstallHook in every case). No
    // message arrives after it returns.
    void Uninstall();
    bool Installed() const { return installed_; }
    int Mode() const { return mode_; }
    // The desktop's keys and buttons are both the source of the installed
    // hook; when false while installed, some or all of them come from our
    // window only.
    bool DesktopCapture() const;
    // The desktop's keys are read and still reach the other programs.
    bool KeysReachOtherPrograms() const;
    // Whether the desktop's input could be read now.
    bool DesktopCaptureAvailable();
    // Replaces the desktop source (nullptr: none); an installed hook
    // changes over to it.
    void SetDesktopSource(std::unique_ptr<IDesktopInputSource> desktop);

signals:
    // An installed hook was removed.
    void Uninstalled();
    // What the installed hook reads changed while it ran (a device went
    // away or came, the desktop source ended).
    void CaptureChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RemoveCapture();
    bool StartDesktop();
    void StopDesktop();
    void OnDesktopEvent(const InputDeviceEvent& event);
    void UpdateReach();
    bool DesktopKeys() const;
    bool DesktopButtons() const;
    bool FilterKey(QWidget& widget, QKeyEvent& e);
    void FilterMouse(QWidget& widget, const QMouseEvent& e);
    void SendKey(std::uintptr_t wParam, const HookKeyRecord& record);
    void SendMouse(std::uintptr_t wParam, const HookMouseRecord& record);
    bool OurWidget(const QWidget* widget) const;

    // The lock key last passed on to a widget: on its way up the parent
    // chain it is not reported again.
    struct PassedKey {
        const QEvent* event = nullptr;
        int type = 0;
        int key = 0;
        QPointer<QWidget> widget;
    };

    Receiver receiver_;
    std::unique_ptr<IDesktopInputSource> desktop_;
    QPointer<QWidget> window_;
    int mode_ = 0;
    bool installed_ = false;
    bool filtering_ = false;  // the application's events pass eventFilter
    bool desktopRunning_ = false;
    DesktopReach reach_;  // of the running desktop source
    // Counts the starts and stops of the desktop source: an event it still
    // delivers from an earlier start is dropped.
    std::uint64_t generation_ = 0;
    PassedKey passedKey_;
};

}  // namespace r88
