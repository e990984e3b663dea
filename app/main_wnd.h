#pragma once
// The one top-level window: title bar, device strip, device pages, power
// indicators, tray icon. It receives every notification of its controls and
// every window message, and routes them.
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/layout_tags.h"
#include "device/device_tables.h"
#include "platform/window_messages.h"
#include "ui/control_timers.h"
#include "ui/message_bridge.h"
#include "ui/notify.h"
#include "ui/skin_changed.h"

class QMenu;
class QScreen;

namespace r88 {

namespace ui {
class IDialogs;
}
class ILightControlBus;
class CDeviceManager;
class CSyncLighting;
class COrvaneUSBDevice;
class CMacroControlUI;
class CSetWnd;
namespace ui {
class CSkinFrame;
}
class CDeviceHook;
class CMacroRecordingHost;
class CFocusProfileSwitcher;
class CWindowFocusDevices;
class IFocusWatch;

// What message 1145 carries in lParam: the chosen menu item's command name.
// It lives while the message is handled.
struct MenuCommand {
    QString name;
};

// The message for a supported device this user may not open; %1 is the command that fixes it.
inline constexpr char kNoDeviceAccessText[] = "device_no_access";

class CMainWnd : public QWidget, public ui::INotifyHandler, public ui::ReceiverImpl<ui::SkinChangedParam> {
    Q_OBJECT
public:
    // Timers of the main window itself.
    static constexpr int kTimerRestoreLayout = 1011;
    static constexpr int kTimerHeartbeat = 1031;
    static constexpr int kTimerTrayMenu = 1032;
    // The tray icon's menu, in the skin.
    static constexpr char kTrayMenuLayout[] = "XML/Menus/menu.xml";

    CMainWnd(ui::IDialogs& dialogs, ILightControlBus& lightBus);
    ~CMainWnd() override;

    // Whether the desktop shows tray icons; asked each time the window is
    // closed. Qt's answer unless replaced (tests).
    using TrayProbe = std::function<bool()>;
    void SetTrayProbe(TrayProbe probe) { trayProbe_ = std::move(probe); }
    bool TrayAvailable() const;
    // Whether the window is drawn on a screen somebody looks at (not the
    // offscreen or minimal platform of a headless run). Qt's platform
    // unless replaced (tests).
    void SetDesktopProbe(TrayProbe probe) { desktopProbe_ = std::move(probe); }
    bool OnADesktop() const;
    // Before Create: start without showing the window (autostart). It stays
    // hidden through device connections until the tray icon or a second
    // start asks for it. On a desktop without a tray it is shown all the
    // same; a headless run has nothing to show it on and keeps it hidden.
    void SetStartHidden(bool hidden) { startHidden_ = hidden; }
    // Before Create: the device tables the device manager matches and builds
    // from. The program keeps the product's; tests give a mouse ids here.
    void SetDeviceTables(const DeviceTables& tables) { deviceTables_ = tables; }
    // Before Create: where profiles that follow the focused application
    // learn the focus. The session's own source unless replaced (tests).
    using FocusWatchFactory = std::function<std::unique_ptr<IFocusWatch>()>;
    void SetFocusWatches(FocusWatchFactory watches) { focusWatches_ = std::move(watches); }

    // Builds the window from "XML_MAIN". False (with Error()) when the main
    // layout cannot be built; the program cannot go on without it.
    bool Create();
    QString Error() const { return error_; }

    // Window operations used across the application.
    void ShowMainWindow();
    void RestoreLayout();
    void SetLanguage(int index);
    void SetLightControl(bool on);
    void ToggleLightControl();
    // The text of an identifier in the current language, read back through
    // the hidden label "str_test".
    QString ResolveTextId(const QString& id);

    // Every window message passes here; see the message table in the source.
    intptr_t HandleMessage(unsigned msg, uintptr_t wParam, intptr_t lParam);
    IMessageSink& Messages() { return *bridge_; }

    void Notify(const ui::Notification& n) override;

    // Skin changes: "root" shows the colour without a picture, or the
    // picture without a colour. A picture that cannot be shown keeps the
    // current skin (false).
    bool Receive(ui::SkinChangedParam param) override;
    const ui::SkinChangedParam& Skin() const { return skin_; }
    // The skin picker while it is open.
    ui::CSkinFrame* SkinFrame() const;
    // Opens the skin picker under "skinbtn", or closes it when it is open.
    void ToggleSkinFrame();

    // Ends the program: stops the workers and leaves the event loop.
    void Exit();
    bool Exiting() const { return exiting_; }

    // The device manager: pages, strip, discovery.
    CDeviceManager& Devices() { return *devices_; }
    // Synchronised lighting: the "deng_same_mode" action and its worker.
    CSyncLighting& SyncLighting() { return *syncLighting_; }
    // The input hook (key capture for an assignment).
    CDeviceHook& Hook() { return *hook_; }
    // Macro recording: the hook with a capture kind, the strip and profile
    // panel disabled meanwhile, the macro panel's row menu.
    CMacroRecordingHost& MacroHost() { return *macroHost_; }
    // Profiles that follow the focused application (after Create).
    CFocusProfileSwitcher& FocusProfiles() { return *focusProfiles_; }
    void SynchroniseLighting();
    // The device of the first visible, selected strip item, or nullptr.
    COrvaneUSBDevice* SelectedDevice();
    // Hands n to `selected` when one of its controls sent it and says whether
    // the page took it. A lighting notification from anywhere else is taken
    // and changes nothing: only the selected page's own panel changes lighting.
    static bool RouteToPage(const ui::Notification& n, COrvaneUSBDevice* selected);

    bool Awake() const { return awake_; }
    bool LightControl() const { return lightControl_; }
    int Language() const { return language_; }
    bool RelayoutPending() const { return relayout_; }
    QWidget* Root() const { return root_; }
    QMenu* TrayMenu() const { return trayMenu_.get(); }
    int RestoreLayoutCount() const { return restoreLayoutCount_; }
    // The settings window while it is open (at most one).
    CSetWnd* SettingsWindow() const;
    // Opens it unless it is open: centred over this window, or (message
    // 3093) 300 pixels further right and 300 pixels narrower.
    void OpenSettingsWindow(bool shifted);
    // Asks an open settings window to close; it refuses while it updates.
    void CloseSettingsWindow();

    // The DPI the window's screen asks for (96 until a DPI change says otherwise).
    int Dpi() const { return dpi_; }

    static constexpr QSize kInitialSize{800, 572};
    // The size the window first opens at, where the screen has room.
    static constexpr QSize kLayoutSize{1350, 810};
    // Every tab of every page fits this without scrolling; it leaves room for
    // the title bar and a panel on a 1366 x 768 screen.
    static constexpr QSize kMinimumSize{1200, 700};
    // Where RestoreLayout puts the window on a screen area: the design size
    // centred where it fits, else as much as the area holds, never off it.
    static QRect FitWindow(QSize design, const QRect& area);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void setVisible(bool visible) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnWindowInit();
    void OnClick(const ui::Notification& n);
    void OnSelectChanged(const ui::Notification& n);
    void OnItemSelect(const ui::Notification& n);
    // kMsgActiveProfile: the sending device's profile list selects the
    // device's active profile, as a user's choice would.
    void OnActiveProfile(uintptr_t profile, intptr_t sender);
    // Every device's flags that follow the window.
    void ApplySoftwareLighting(bool on);
    void ApplyPictureRefresh();
    void OnTimer(int id);
    void OnTrayIcon(intptr_t lParam);
    void OpenTrayMenu();
    void OnMenuCommand(const QString& name);
    // The selected page's macro panel, or nullptr.
    CMacroControlUI* SelectedMacroPanel();
    // kMsgHookKeySingleKey: a captured key (set-1 scan code and extended
    // flag) for the selected page's key-assignment panel.
    void OnCapturedKey(unsigned scanCode, bool extended);
    // The recording hook messages (keyboard and mouse, each capture kind) go
    // to the selected page's macro panel; other messages are left alone.
    void OnMacroHookMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    // Close button and the window manager's close: hide to the tray, or end
    // the program where no tray could bring the window back.
    void CloseToTray();
    void HideToTray();
    // Stops the workers and posts the quit message (the window then closes).
    void EndProgram();
    void UpdateNoDeviceLink();
    // kMsgDeviceNoAccess: says which command gives this user access to the devices.
    void ShowNoAccessMessage();
    void CreateTray();
    void WatchScreens();
    // The skin's style costs memory for every control (Qt keeps its rules
    // per widget, with the window's background picture): a window started
    // hidden or hidden to the tray goes without it until it is shown.
    void StyleOn();
    void StyleOff();
    // The stock background recorded in "main.ini", if any.
    void ApplyRecordedSkin();
    // The size to open at next time, in the user's settings file.
    void SaveWindowSize();
    // Maximise shown on a normal window, restore on a maximised one.
    void ShowTitleButtonsFor(Qt::WindowStates state);
    // Buttons of the title bar that have no action yet: found, kept, hidden.
    void HideIdleTitleButtons();

    ui::IDialogs& dialogs_;
    ILightControlBus& lightBus_;
    CLayoutTagTable tags_;
    std::unique_ptr<ui::CMessageBridge> bridge_;
    std::unique_ptr<ui::CControlTimers> timers_;
    std::unique_ptr<CDeviceManager> devices_;
    std::unique_ptr<CSyncLighting> syncLighting_;
    std::unique_ptr<CDeviceHook> hook_;
    std::unique_ptr<CMacroRecordingHost> macroHost_;
    FocusWatchFactory focusWatches_;
    std::unique_ptr<CWindowFocusDevices> focusDevices_;
    std::unique_ptr<CFocusProfileSwitcher> focusProfiles_;
    QWidget* root_ = nullptr;
    QString error_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> trayMenu_;
    TrayProbe trayProbe_;
    TrayProbe desktopProbe_;
    DeviceTables deviceTables_ = ProductDeviceTables();

    bool lightControl_ = true;
    bool awake_ = true;
    bool active_ = false;
    bool hovered_ = false;
    bool relayout_ = false;
    bool exiting_ = false;
    bool initialised_ = false;
    bool startHidden_ = false;
    bool keepHidden_ = false;  // started hidden and nobody has asked for the window yet
    int dpi_ = 96;
    int language_ = -1;
    // Kept: the design records both update states from the update buttons and
    // the progress message, though nothing here reads them back.
    int firstUpdateState_ = 0;
    int secondUpdateState_ = 0;
    int restoreLayoutCount_ = 0;
    QPointer<CSetWnd> setWnd_;
    QPointer<ui::CSkinFrame> skinFrame_;
    ui::SkinChangedParam skin_;
    QString rootSheet_;  // the chosen background, on the root while the style is on
    bool styleOn_ = false;
};

}  // namespace r88
