#include "app/main_wnd.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/close_button_tip.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/light_control_bus.h"
#include "app/macro_recording_host.h"
#include "app/sync_lighting.h"
#include "device/qt/orvane_usb_device.h"
#include "headset/qt/orvane_hs6533_device.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "lighting/qt/light_panel_changes.h"
#include "macro/qt/macro_control_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/app_identity.h"
#include "platform/freed_memory.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "platform/udev_rule.h"
#include "profile/qt/device_profile_ui.h"
#include "profile/qt/profile_bar_commands.h"
#include "ui/control_names.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/font_set.h"
#include "ui/language_config.h"
#include "ui/language_settings.h"
#include "ui/menu_layout.h"
#include "ui/primary_screen.h"
#include "ui/skin_frame.h"
#include "ui/skin_image_file.h"
#include "ui/skin_loader.h"
#include "ui/skin_resources.h"
#include "ui/texts.h"
#include "ui/window_caption.h"
#include "ui/window_edges.h"
#include "ui/window_size_store.h"
#include "app/focus_profile_switcher.h"
#include "update/qt/set_wnd.h"

namespace r88 {

namespace {
const QString kStrTest = QStringLiteral("str_test");
const QString kLightStatus = QStringLiteral("control_light_status");
// The edit box that captures a key for an assignment while it has the focus.
const QString kCaptureEdit = QStringLiteral("keyset_keyboard_text_edit");
constexpr char kLightOnText[] = "light_control_on";
constexpr char kLightOffText[] = "light_control_off";

QByteArray Utf8(const QString& s) {
    return s.toUtf8();
}
}  // namespace

CMainWnd::CMainWnd(ui::IDialogs& dialogs, ILightControlBus& lightBus)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), dialogs_(dialogs), lightBus_(lightBus) {
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(QString::fromUtf8(kAppName));
    bridge_ = std::make_unique<ui::CMessageBridge>(
        [this](unsigned msg, uintptr_t w, intptr_t l) { return HandleMessage(msg, w, l); }, this);
    timers_ = std::make_unique<ui::CControlTimers>(
        [this](QWidget*, int id) { HandleMessage(kMsgTimer, static_cast<uintptr_t>(id), 0); }, this);
    // The hook's messages are handled before the key event is released or withheld.
    hook_ = std::make_unique<CDeviceHook>(
        [this](unsigned msg, uintptr_t w, intptr_t l) { HandleMessage(msg, w, l); });
    macroHost_ = std::make_unique<CMacroRecordingHost>(*this);
    focusWatches_ = CFocusProfileSwitcher::SessionWatch();
}

CMainWnd::~CMainWnd() {
    // The settings window's workers report to this window: it goes first.
    delete setWnd_.data();
    // A worker waiting on a sent message is released before the workers are
    // stopped, and the workers end before the pages they use go.
    bridge_->Close();
    focusProfiles_.reset();  // it selects on the pages
    syncLighting_.reset();  // it lights the device objects
    devices_.reset();
    timers_->KillAll();
    if (tray_) tray_->hide();
}

bool CMainWnd::Create() {
    Trace("InitWindow");
    ui::CSkinLoader loader(&tags_);
    root_ = loader.LoadLayout(QStringLiteral("XML_MAIN"), this);
    if (root_ == nullptr) {
        error_ = loader.Error();
        return false;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window starts smaller than its content and is then laid out at full size.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(root_);
    devices_ = std::make_unique<CDeviceManager>(this, tags_, *bridge_, deviceTables_);
    syncLighting_ = std::make_unique<CSyncLighting>(*devices_);
    focusDevices_ = std::make_unique<CWindowFocusDevices>(*this);
    focusProfiles_ =
        std::make_unique<CFocusProfileSwitcher>(*focusDevices_, ui::SettingsFilePath(), focusWatches_);
    // A switch held back by a recording or a capture is made once the hook
    // is gone (and the recording's state has been cleared after it).
    connect(hook_.get(), &CDeviceHook::Uninstalled, focusProfiles_.get(), &CFocusProfileSwitcher::BusyEnded,
            Qt::QueuedConnection);
    if (!startHidden_) StyleOn();
    HideIdleTitleButtons();
    ui::SkinChangedObserver().Register(this);
    ApplyRecordedSkin();
    new ui::CNotifyDispatcher(this, this);
    setProperty(ui::CWindowCaption::kResizable, true);
    ui::CWindowCaption::Install(this);
    ui::CWindowEdges::Install(this);
    resize(kInitialSize);
    setWindowIcon(QIcon(ui::CSkinResources::Instance().Folder() + QStringLiteral("common/logo.svg")));
    CreateTray();
    WatchScreens();
    // Ctrl+Q ends the program from the window, tray or not.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &CMainWnd::Exit);
    initialised_ = true;
    ui::CNotifyDispatcher::For(this)->Send(ui::event::kWindowInit, this);
    return true;
}

void CMainWnd::StyleOn() {
    if (styleOn_) return;
    styleOn_ = true;
    const QString style = ui::CSkinResources::Instance().StyleSheet();
    if (!style.isEmpty()) setStyleSheet(style);
    if (root_ != nullptr && !rootSheet_.isEmpty()) root_->setStyleSheet(rootSheet_);
}

void CMainWnd::StyleOff() {
    if (!styleOn_) return;
    styleOn_ = false;
    if (root_ != nullptr) root_->setStyleSheet(QString());
    setStyleSheet(QString());
    ReturnFreedMemory();
}

void CMainWnd::setVisible(bool visible) {
    // Before the window is laid out and drawn.
    if (visible) StyleOn();
    QWidget::setVisible(visible);
}

void CMainWnd::HideIdleTitleButtons() {
    for (const char* name : {"gamemodebtn", "cloudbtn", "smarteyesbtn"}) {
        if (QWidget* b = ui::FindControl(this, QString::fromLatin1(name))) b->hide();
    }
}

void CMainWnd::ApplyRecordedSkin() {
    const std::optional<ui::SkinImageRecord> record = ui::ReadSkinIni(ui::SkinIniPath());
    if (record && !record->image.empty())
        Receive(ui::SkinChangedParam{false, 0, QString::fromStdString(record->image)});
}

bool CMainWnd::Receive(ui::SkinChangedParam param) {
    QWidget* root = ui::FindControl(this, QStringLiteral("root"));
    if (root == nullptr) return false;
    if (!param.isColour && !ui::SkinPictureReadable(param.picture)) {
        Trace("skin picture not shown: " + param.picture.toStdString());
        return false;
    }
    // The root's own sheet wins over the skin's background for it alone.
    QString sheet;
    if (param.isColour) {
        param.picture.clear();
        const QColor c = QColor::fromRgba(param.colour);
        sheet = QStringLiteral("QWidget#root { background-color: rgba(%1, %2, %3, %4); border-image: none; }")
                    .arg(c.red())
                    .arg(c.green())
                    .arg(c.blue())
                    .arg(c.alpha());
    } else {
        param.colour = 0;
        // A quoted url: a user's file name may hold blanks and brackets.
        QString url = ui::SkinPicturePath(param.picture);
        url.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        sheet = QStringLiteral(
                    "QWidget#root { background-color: transparent; "
                    "border-image: url(\"%1\") 0 0 0 0 stretch stretch; }")
                    .arg(url);
    }
    root->setProperty("bkcolor", param.colour);
    root->setProperty("bkimage", param.picture);
    rootSheet_ = sheet;
    if (styleOn_) root->setStyleSheet(sheet);
    skin_ = param;
    return true;
}

ui::CSkinFrame* CMainWnd::SkinFrame() const {
    // A closed pop-up is on its way out (deleted on close).
    return skinFrame_ && skinFrame_->isVisible() ? skinFrame_.data() : nullptr;
}

void CMainWnd::ToggleSkinFrame() {
    if (ui::CSkinFrame* open = SkinFrame()) {
        open->close();
        return;
    }
    skinFrame_ = new ui::CSkinFrame(this, ui::FindControl(this, QStringLiteral("skinbtn")), dialogs_);
}

void CMainWnd::CreateTray() {
    tray_ = std::make_unique<QSystemTrayIcon>(windowIcon());
    tray_->setToolTip(QString::fromUtf8(kAppName));
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            bridge_->PostMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
        else if (reason == QSystemTrayIcon::Context)
            bridge_->PostMessage(kMsgTrayIcon, 0, kTrayRightButtonUp);
    });
    if (TrayAvailable()) tray_->show();
    CCloseButtonTip::Install(ui::FindControl(this, QStringLiteral("closebtn")),
                             [this] { return TrayAvailable(); });
}

bool CMainWnd::TrayAvailable() const {
    return trayProbe_ ? trayProbe_() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool CMainWnd::OnADesktop() const {
    if (desktopProbe_) return desktopProbe_();
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CMainWnd::WatchScreens() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    connect(screen, &QScreen::geometryChanged, this,
            [this] { bridge_->PostMessage(kMsgDisplayChange, 0, 0); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this](qreal dpi) {
        bridge_->PostMessage(kMsgDpiChanged, static_cast<uintptr_t>(qRound(dpi)), 0);
    });
}

void CMainWnd::OnWindowInit() {
    // The system drives the lighting from the start and says so.
    lightBus_.Announce(1, 1);
    SetLanguage(ui::StoredLanguageIndex());
    devices_->BuildDevicePages();
    for (const CDeviceManager::Page& p : devices_->Pages()) {
        if (auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(p.device.data()))
            keyboard->SetDialogs(&dialogs_);
        if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(p.device.data())) mouse->SetDialogs(&dialogs_);
        if (auto* headset = qobject_cast<COrvaneHS6533Device*>(p.device.data())) {
            headset->SetDialogs(&dialogs_);
            headset->BindSoundLibrary(SoundLibraryPathOfProgram());
        }
        if (CKeySetControlUI* keys = p.device ? p.device->KeySetPanel() : nullptr)
            keys->SetDialogs(&dialogs_);
        if (CMacroControlUI* macros = p.device ? p.device->MacroPanel() : nullptr) {
            macros->SetHost(macroHost_.get());
            macros->SetDialogs(&dialogs_);
        }
    }
    // The pages came after the language's fonts were handed out.
    ui::CFontSet::Instance().ApplyTo(this);
    ApplySoftwareLighting(lightControl_);
    UpdateNoDeviceLink();
    // Without a tray nothing on screen could bring a hidden window back; a
    // headless run (a service, the at-rest measurements) has no screen at all.
    keepHidden_ = startHidden_ && (TrayAvailable() || !OnADesktop());
    if (startHidden_ && !keepHidden_) Trace("no tray: the window started hidden is shown");
    if (!keepHidden_) show();
    devices_->Start();
    syncLighting_->Start();
    // A window started hidden is laid out when it is first shown.
    if (!keepHidden_) timers_->SetTimer(this, kTimerRestoreLayout, 100);
}

void CMainWnd::Notify(const ui::Notification& n) {
    if (n.type != ui::event::kTimer) {
        Trace(Utf8(n.type).constData());
        Trace(Utf8(n.SenderName()).constData());
    }
    // Removing or editing a wallpaper from its picture button means nothing here.
    if (n.type == QLatin1String("click_wpremove") || n.type == QLatin1String("click_wpedit")) return;
    // Key capture runs while the capture box has the focus (it sends nothing
    // a page's lighting panel takes, so it may come before the pages).
    if (ui::IsControl(n.SenderName(), kCaptureEdit)) {
        if (n.type == ui::event::kSetFocus) HandleMessage(kMsgHookControl, 1, 0);
        if (n.type == ui::event::kKillFocus) HandleMessage(kMsgHookControl, 0, 0);
    }
    if (RouteToPage(n, SelectedDevice())) return;
    if (n.type == ui::event::kWindowInit) {
        OnWindowInit();
    } else if (n.type == ui::event::kWindowSize) {
        if (n.sender == root_ && relayout_) {
            relayout_ = false;
            RestoreLayout();
        }
    } else if (n.type == ui::event::kClick) {
        OnClick(n);
    } else if (n.type == ui::event::kSelectChanged) {
        OnSelectChanged(n);
    } else if (n.type == ui::event::kItemSelect) {
        OnItemSelect(n);
    }
}

bool CMainWnd::RouteToPage(const ui::Notification& n, COrvaneUSBDevice* selected) {
    if (selected != nullptr && COrvaneUSBDevice::PageOf(n.sender) == selected)
        return selected->HandlePageNotification(n);
    // Lighting controls of a page not shown, or with none shown, change nothing.
    return IsLightPanelNotification(n);
}

COrvaneUSBDevice* CMainWnd::SelectedDevice() {
    return devices_ ? devices_->SelectedDevice() : nullptr;
}

CMacroControlUI* CMainWnd::SelectedMacroPanel() {
    COrvaneUSBDevice* device = SelectedDevice();
    return device != nullptr ? device->MacroPanel() : nullptr;
}

void CMainWnd::OnSelectChanged(const ui::Notification& n) {
    const QString name = n.SenderName();
    if (ui::IsControl(name, strip::kSelector)) {
        devices_->OnSelectorChosen(n.sender);
        return;
    }
    if (const int tab = FunctionTabNumber(name); tab != 0) {
        COrvaneUSBDevice* device = SelectedDevice();
        if (device == nullptr) return;
        device->SetFunctionTab(tab);
        // The profile bar shows the same tab.
        if (CDeviceProfileUI* bar = device->ProfileBar()) bar->SelectTab(tab);
    }
}

void CMainWnd::OnActiveProfile(uintptr_t profile, intptr_t sender) {
    // Only a page of this window is taken at its word, and only a profile it lists.
    for (const CDeviceManager::Page& p : devices_->Pages()) {
        if (!p.device || reinterpret_cast<intptr_t>(p.device.data()) != sender) continue;
        CDeviceProfileUI* bar = p.device->ProfileBar();
        if (bar == nullptr || profile >= static_cast<uintptr_t>(bar->List().GetCount())) return;
        // The profile shown already: nothing to choose.
        if (static_cast<int>(profile) == bar->GetCurrentIndex()) return;
        bar->Select(static_cast<int>(profile), true);
        return;
    }
}

void CMainWnd::OnItemSelect(const ui::Notification& n) {
    // A choice belongs to the page that holds the control: a device that is
    // not shown may announce a profile of its own.
    COrvaneUSBDevice* device = COrvaneUSBDevice::PageOf(n.sender);
    if (device == nullptr) device = SelectedDevice();
    if (device == nullptr) return;
    if (CDeviceProfileUI* bar = device->ProfileBar()) HandleProfileBarItemSelect(*bar, n.SenderName());
}

void CMainWnd::ApplySoftwareLighting(bool on) {
    for (const CDeviceManager::Page& p : devices_->Pages())
        if (p.device) p.device->SetSoftwareLighting(on);
}

void CMainWnd::ApplyPictureRefresh() {
    for (const CDeviceManager::Page& p : devices_->Pages())
        if (p.device) p.device->SetPictureRefresh(hovered_);
}

void CMainWnd::OnClick(const ui::Notification& n) {
    const QString name = n.SenderName();
    // The defaults end a recording first: the profile is rewritten under it.
    if (ui::IsControl(name, profile_bar::kDefaultButton)) macroHost_->EndRecording();
    // The profile bar of the selected device's page first.
    if (COrvaneUSBDevice* device = SelectedDevice()) {
        if (CDeviceProfileUI* bar = device->ProfileBar())
            if (HandleProfileBarClick(*bar, dialogs_, this, name)) return;
    }
    auto is = [&name](const char* candidate) { return ui::IsControl(name, candidate); };
    if (is("deng_same_mode")) {
        SynchroniseLighting();
    } else if (is("closebtn")) {
        CloseSettingsWindow();
        CloseToTray();
    } else if (is("nodevice_ok_btn")) {
        // The notice has been read; the window goes to a tray where there is
        // one and stays where there is none (closing it would end the program).
        devices_->HideNoDeviceLink();
        if (TrayAvailable()) HideToTray();
    } else if (is("control_light_status")) {
        ToggleLightControl();
    } else if (is("minbtn")) {
        showMinimized();
    } else if (is("maxbtn")) {
        showMaximized();
    } else if (is("restorebtn")) {
        showNormal();
    } else if (is("setbtn")) {
        OpenSettingsWindow(false);
    } else if (is("skinbtn")) {
        ToggleSkinFrame();
    } else if (is("update_ok_btn") || is("re_update_btn")) {
        firstUpdateState_ = 3;
        if (auto* sw = ui::FindControl<QStackedWidget>(this, QStringLiteral("device_updata_switch")))
            sw->setCurrentIndex(1);
    } else if (is("update_cancel_btn")) {
        firstUpdateState_ = 0;
        if (QWidget* w = ui::FindControl(this, QStringLiteral("device_updata_layout"))) w->hide();
    } else if (is("update_close_btn")) {
        if (QWidget* w = ui::FindControl(this, QStringLiteral("no_close_software_layout"))) w->hide();
    } else if (is("finish_update_btn")) {
        if (QWidget* w = ui::FindControl(this, QStringLiteral("device_updata_layout"))) w->hide();
    }
}

intptr_t CMainWnd::HandleMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case kMsgActivate:
            active_ = wParam != 0;
            hovered_ = active_;
            ApplyPictureRefresh();
            return 0;
        case kMsgMouseLeave:
            Trace("鼠标移出");
            if (!active_) {
                hovered_ = false;
                ApplyPictureRefresh();
            }
            return 0;
        case kMsgMouseHover:
            Trace("鼠标移入");
            if (!active_) {
                hovered_ = true;
                ApplyPictureRefresh();
            }
            return 0;
        case kMsgApplication:
            TraceF("软件标示 %d，%xd%xd", static_cast<int>(msg), static_cast<unsigned>(wParam),
                   static_cast<unsigned>(lParam));
            // The discovery thread's message (lParam 0) leaves a window started hidden alone.
            if (lParam != 0 || !keepHidden_) ShowMainWindow();
            return 0;
        case kMsgUpdateProgress:
            if (setWnd_) setWnd_->Messages().PostMessage(msg, wParam, lParam);
            switch (wParam) {
                case 1:
                    secondUpdateState_ = 7;
                    break;
                case 2:
                case 3:
                    secondUpdateState_ = 8;
                    break;
                case 4:
                    secondUpdateState_ = 6;
                    firstUpdateState_ = 3;
                    break;
                case 5:
                    firstUpdateState_ = 4;
                    break;
                default:
                    break;
            }
            return 0;
        case kMsgLightControlRequest:
            if (wParam == 1 && (lParam == 0 || lParam == 1)) {
                lightControl_ = lParam == 1;
                ui::SetTextId(ui::FindControl(this, kLightStatus),
                              QString::fromLatin1(lightControl_ ? kLightOnText : kLightOffText));
                ApplySoftwareLighting(lightControl_);
            }
            return 0;
        case kMsgDestroy:
            Trace("退出测试");
            hide();
            bridge_->Close();  // no worker may wait on the window while it stops them
            devices_->Stop();
            syncLighting_->Stop();
            timers_->KillAll();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return 0;
        case kMsgPowerBroadcast:
            if (wParam == kPowerResume) {
                awake_ = true;
                ApplySoftwareLighting(lightControl_);
                devices_->Resync();  // devices that came or went while asleep
            } else if (wParam == kPowerSuspend) {
                awake_ = false;
                ApplySoftwareLighting(false);
                devices_->Suspend();
            }
            return 0;
        default:
            break;
    }

    // While the machine sleeps nothing else is handled.
    if (!awake_) return 0;

    switch (msg) {
        case kMsgDisplayChange:
            Trace("显示器分辨率发生变化");
            relayout_ = true;
            RestoreLayout();
            return 0;
        case kMsgKeyDown:
        case kMsgSysKeyDown:
            return 0;
        case kMsgTimer:
            OnTimer(static_cast<int>(wParam));
            return 0;
        case kMsgDpiChanged:
            ui::CToolkitDpi::SetAll(static_cast<int>(wParam));
            dpi_ = ui::CToolkitDpi::Current();  // the value RestoreLayout returns to
            RestoreLayout();
            Trace("界面 DPI 发生变化");
            // An open settings window follows the screen too.
            if (setWnd_) setWnd_->Messages().PostMessage(kMsgDpiChanged, wParam, 0);
            return 0;
        case kMsgTrayIcon:
            OnTrayIcon(lParam);
            return 0;
        case kMsgMenuCommand:
            if (const auto* command = reinterpret_cast<const MenuCommand*>(lParam))
                OnMenuCommand(command->name);
            return 1;
        case kMsgDpiTrace:
            Trace("界面 DPI 1发生变化");
            return 0;
        case kMsgShowSettingProgress:
            if (QWidget* w = ui::FindControl(this, QStringLiteral("setting_progress"))) w->show();
            return 0;
        case kMsgLanguageChanged:
            SetLanguage(static_cast<int>(wParam));
            // The key names of every keyboard and every mouse in the new language.
            for (const CDeviceManager::Page& p : devices_->Pages()) {
                if (auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(p.device.data()))
                    keyboard->RebuildKeyTexts();
                if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(p.device.data()))
                    mouse->RebuildKeyTexts();
            }
            return 0;
        case kMsgHookControl:
            // A recording holds the hook until it is stopped.
            if (macroHost_->Recording()) return 0;
            if (wParam == 1)
                hook_->Install(kHookModeSingleKey, this, true, true);
            else if (wParam == 0)
                hook_->Uninstall();
            return 0;
        case kMsgHookKeySingleKey:
            // A key goes to the selected device's assignment panel as it goes down.
            if (const auto* record = reinterpret_cast<const HookKeyRecord*>(lParam);
                record != nullptr && (wParam == kHookKeyDown || wParam == kHookSysKeyDown))
                OnCapturedKey(record->scanCode, (record->flags & HookKeyRecord::kExtended) != 0);
            return 0;
        case kMsgDeviceFound:
            devices_->ConnectSlot(static_cast<std::size_t>(wParam));
            syncLighting_->Wake();  // a device that takes part may be back
            if (!devices_->Stopping() && !keepHidden_) ShowMainWindow();
            CloseSettingsWindow();
            return 0;
        case kMsgDeviceGone:
            devices_->DisconnectSlot(static_cast<std::size_t>(wParam));
            // A recording ends with the device it records for.
            if (macroHost_->Recording()) {
                const CMacroControlUI* panel = SelectedMacroPanel();
                if (panel == nullptr || !panel->Recording()) macroHost_->EndRecording();
            }
            CloseSettingsWindow();
            return 0;
        case kMsgOpenSettingsShifted:
            OpenSettingsWindow(true);
            return 0;
        case kMsgDeviceNoAccess:
            ShowNoAccessMessage();
            return 0;
        case kMsgActiveProfile:
            OnActiveProfile(wParam, lParam);
            return 0;
        case kMsgClearUpdateBadge:
            if (auto* b = ui::FindControl<QAbstractButton>(this, QStringLiteral("setbtn")))
                b->setIcon(QIcon());
            return 0;
        default:
            // The recording messages of the hook go to the selected device's macro panel.
            OnMacroHookMessage(msg, wParam, lParam);
            return 0;
    }
}

void CMainWnd::OnCapturedKey(unsigned scanCode, bool extended) {
    if (scanCode > 0xFF) return;
    // The mouse's panel takes keyboard keys as the keyboard's does.
    COrvaneUSBDevice* device = SelectedDevice();
    if (CKeySetControlUI* panel = device != nullptr ? device->KeySetPanel() : nullptr)
        panel->OnCapturedKey(static_cast<std::uint8_t>(scanCode), extended);
}

void CMainWnd::OnMacroHookMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    const HookCapture capture = HookCaptureOf(message);
    if (capture.kind == 0) return;
    if (message == kMsgHookKeyMsMacro) Trace("WM_HOOK_KEY_MSMACRO");
    CMacroControlUI* panel = SelectedMacroPanel();
    if (panel == nullptr || lParam == 0) return;
    const auto w = static_cast<unsigned>(wParam);
    if (capture.mouse) {
        const auto* record = reinterpret_cast<const HookMouseRecord*>(lParam);
        panel->OnMouseMessage(capture.kind, w, record->XButton(), QPoint(record->x, record->y), record->time);
    } else {
        const auto* record = reinterpret_cast<const HookKeyRecord*>(lParam);
        const bool extended = (record->flags & HookKeyRecord::kExtended) != 0;
        panel->OnKeyMessage(capture.kind, w, record->scanCode, extended, record->time);
    }
}

void CMainWnd::OnTimer(int id) {
    timers_->KillTimer(this, id);
    switch (id) {
        case kTimerRestoreLayout:
            RestoreLayout();
            update();
            break;
        case kTimerTrayMenu:
            OpenTrayMenu();
            break;
        case kTimerHeartbeat:
            timers_->SetTimer(this, kTimerHeartbeat, 5000);
            break;
        default:
            break;
    }
}

void CMainWnd::OnTrayIcon(intptr_t lParam) {
    if (lParam == kTrayLeftButtonUp) {
        UpdateNoDeviceLink();
        CloseSettingsWindow();
        if (isVisible() && !isMinimized()) {
            hide();
        } else {
            keepHidden_ = false;
            RestoreLayout();
            showNormal();
            raise();
            activateWindow();
            update();
        }
    } else if (lParam == kTrayRightButtonUp) {
        timers_->SetTimer(this, kTimerTrayMenu, 10);
    }
}

void CMainWnd::OpenTrayMenu() {
    if (trayMenu_) trayMenu_->close();
    QString error;
    trayMenu_ = ui::LoadMenuLayout(QString::fromLatin1(kTrayMenuLayout), &error);
    if (!trayMenu_) {
        // Without its layout the menu still offers the one way out of the program.
        TraceF("%s\n", error.toUtf8().constData());
        trayMenu_ = std::make_unique<QMenu>();
        trayMenu_->addAction(ui::TextOf(QStringLiteral("menu_show_window")))
            ->setObjectName(QStringLiteral("show"));
        trayMenu_->addAction(ui::TextOf(QStringLiteral("menu_exit")))->setObjectName(QStringLiteral("exit"));
    }
    trayMenu_->setObjectName(QStringLiteral("tray_menu"));
    const QString style = ui::CSkinResources::Instance().StyleSheet();
    if (!style.isEmpty()) trayMenu_->setStyleSheet(style);
    // An item is known by its command name, whatever its place in the menu;
    // the command runs once the menu has finished with the click.
    connect(trayMenu_.get(), &QMenu::triggered, this, [this](QAction* action) {
        QMetaObject::invokeMethod(
            this,
            [this, name = action->objectName()] {
                MenuCommand command{name};
                HandleMessage(kMsgMenuCommand, 0, reinterpret_cast<intptr_t>(&command));
            },
            Qt::QueuedConnection);
    });
    trayMenu_->popup(QCursor::pos() - QPoint(0, 50));
}

void CMainWnd::OnMenuCommand(const QString& name) {
    if (name == QLatin1String("exit")) {
        Exit();
        return;
    }
    if (name == QLatin1String("show")) {
        ShowMainWindow();
        return;
    }
    // Any other name is a command of the macro panel's row menu.
    if (CMacroControlUI* panel = SelectedMacroPanel()) panel->HandleMenuCommand(name);
}

void CMainWnd::SynchroniseLighting() {
    syncLighting_->SynchroniseLighting(ui::PrimaryScreenSize());
}

void CMainWnd::UpdateNoDeviceLink() {
    devices_->UpdateNoDeviceLink();
}

void CMainWnd::ShowMainWindow() {
    keepHidden_ = false;
    UpdateNoDeviceLink();
    // A window started hidden has not been laid out yet.
    if (restoreLayoutCount_ == 0) RestoreLayout();
    // Restored from minimised as well as from hidden; raising and activating
    // brings it to the front without moving it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QRect CMainWnd::FitWindow(QSize design, const QRect& area) {
    if (!area.isValid()) return QRect(QPoint(0, 0), design);
    const QSize size = design.boundedTo(area.size());
    return QRect(
        area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
        size);
}

void CMainWnd::RestoreLayout() {
    ++restoreLayoutCount_;
    const bool wasVisible = isVisible();
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    // Laid out at 96 DPI, then back at the screen's own.
    ui::CToolkitDpi::SetAll(96);
    const QRect area = screen() != nullptr ? screen()->availableGeometry() : QRect();
    // Never larger than the screen, even where the screen is smaller than the minimum.
    setMinimumSize(area.isValid() ? kMinimumSize.boundedTo(area.size()) : kMinimumSize);
    // The first layout brings back the size the user left; later ones keep
    // the size the window has and only fit it to the screen.
    QSize wanted = kLayoutSize;
    bool maximise = false;
    if (restoreLayoutCount_ == 1) {
        if (const auto stored = ui::CWindowSizeStore(ui::SettingsFilePath()).Load()) {
            wanted = stored->size;
            maximise = stored->maximised;
        }
    } else {
        wanted = isMaximized() ? normalGeometry().size() : size();
    }
    if (!isMaximized()) setGeometry(FitWindow(wanted.expandedTo(minimumSize()), area));
    if (maximise) setWindowState(windowState() | Qt::WindowMaximized);
    ui::CToolkitDpi::SetAll(dpi_);
    setVisible(wasVisible);
}

void CMainWnd::SaveWindowSize() {
    // A window never laid out has no size of the user's to keep.
    if (restoreLayoutCount_ == 0) return;
    const bool maximised = isMaximized();
    const QSize normal = maximised ? normalGeometry().size() : size();
    ui::CWindowSizeStore(ui::SettingsFilePath()).Save({normal, maximised});
}

void CMainWnd::ShowTitleButtonsFor(Qt::WindowStates state) {
    const bool maximised = state & Qt::WindowMaximized;
    if (QWidget* b = ui::FindControl(this, QStringLiteral("maxbtn"))) b->setVisible(!maximised);
    if (QWidget* b = ui::FindControl(this, QStringLiteral("restorebtn"))) b->setVisible(maximised);
}

void CMainWnd::SetLanguage(int index) {
    if (index == language_) return;
    const auto entries = ReadLanguageConfig(ui::LanguageConfigPath().toStdString());
    const bool hasEntry = index >= 0 && static_cast<size_t>(index) < entries.size();
    const QString family = ui::CFontSet::FamilyForLanguage(index);
    if (!family.isEmpty()) {
        const QString name =
            hasEntry ? QString::fromStdString(entries[static_cast<size_t>(index)].name) : QString();
        ui::CFontSet::Instance().Install(family, ui::CFontSet::FallbacksForLanguage(name));
        ui::CFontSet::Instance().ApplyTo(this);
    }
    language_ = index;
    if (hasEntry) {
        const LanguageEntry& entry = entries[static_cast<size_t>(index)];
        ui::CLanguage::Instance().Load(ui::LanguageFilePath(QString::fromStdString(entry.file)));
        ui::SaveLanguageId(entry.id);
    }
    update();
    if (setWnd_) setWnd_->Messages().SendMessage(kMsgLanguageChanged, static_cast<uintptr_t>(index), 0);
}

CSetWnd* CMainWnd::SettingsWindow() const {
    return setWnd_.data();
}

void CMainWnd::OpenSettingsWindow(bool shifted) {
    if (setWnd_) {
        // Left open (minimised, or behind us during a download): bring it back.
        setWnd_->showNormal();
        setWnd_->raise();
        setWnd_->activateWindow();
        return;
    }
    // Row k of the firmware targets is the k-th device of the strip.
    std::vector<UpdateTarget> targets = UpdateTargetTable();
    const auto& pages = devices_->Pages();
    for (std::size_t k = 0; k < kFirmwareTargetCount && k < targets.size(); ++k) {
        COrvaneUSBDevice* device = k < pages.size() ? pages[k].device.data() : nullptr;
        const bool open = device != nullptr && device->IsCommandOpen();
        targets[k].currentVersion = open ? device->CommandChannel().Hid().Attributes().versionNumber : 0;
    }
    auto* wnd = new CSetWnd(this);
    wnd->setAttribute(Qt::WA_DeleteOnClose);
    wnd->SetDpi(dpi_);
    wnd->SetOwner(bridge_.get(), language_);
    wnd->SetTargets(std::move(targets));
    wnd->SetService(ReadUpdateServiceConfig());
    wnd->SetDialogs(&dialogs_);
    wnd->SetFocusRules(focusProfiles_.get());
    if (!wnd->Build()) {
        delete wnd;
        return;
    }
    setWnd_ = wnd;
    QRect r(QPoint(0, 0), CSetWnd::kSize);
    const QRect over = isVisible() ? frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isValid()) r.moveCenter(over.center());
    if (shifted) r.adjust(300, 0, 0, 0);  // 300 px right, the right edge kept: 300 px narrower
    wnd->setGeometry(r);
    wnd->setWindowModality(Qt::ApplicationModal);
    wnd->show();
}

void CMainWnd::CloseSettingsWindow() {
    if (setWnd_) setWnd_->close();
}

void CMainWnd::SetLightControl(bool on) {
    lightControl_ = on;
    lightBus_.Announce(1, on ? 1 : 0);
    ui::SetTextId(ui::FindControl(this, kLightStatus),
                  QString::fromLatin1(on ? kLightOnText : kLightOffText));
    ApplySoftwareLighting(on);
}

void CMainWnd::ToggleLightControl() {
    SetLightControl(!lightControl_);
}

void CMainWnd::ShowNoAccessMessage() {
    // The discovery tells once per run; the device stays unused until its node may be opened.
    const QString command = QString::fromStdString(UdevRuleInstallCommand(UdevRulePath()));
    dialogs_.ShowMessage(this, QString(), ResolveTextId(QLatin1String(kNoDeviceAccessText)).arg(command),
                         ui::kMessageDpi, false, ui::kConfirmOnly);
}

QString CMainWnd::ResolveTextId(const QString& id) {
    auto* label = ui::FindControl<QLabel>(this, kStrTest);
    if (label == nullptr) return ui::TextOf(id);
    ui::SetTextId(label, id);
    return label->text();
}

void CMainWnd::Exit() {
    if (exiting_) return;
    // A recording in progress keeps what it recorded.
    macroHost_->EndRecording();
    EndProgram();
    close();
}

void CMainWnd::EndProgram() {
    if (!exiting_) SaveWindowSize();
    exiting_ = true;
    HandleMessage(kMsgDestroy, 0, 0);
}

void CMainWnd::CloseToTray() {
    if (!TrayAvailable()) {
        // A hidden window without a tray icon could be neither found nor ended.
        Exit();
        return;
    }
    HideToTray();
}

void CMainWnd::HideToTray() {
    if (tray_ && !tray_->isVisible()) tray_->show();  // the tray may have come after us
    if (ui::CSkinFrame* frame = SkinFrame()) frame->close();
    if (isVisible()) SaveWindowSize();
    hide();
    StyleOff();
}

void CMainWnd::closeEvent(QCloseEvent* e) {
    if (exiting_) {
        e->accept();
        return;
    }
    if (!TrayAvailable()) {
        EndProgram();
        e->accept();
        return;
    }
    // Closing only hides the window; the program stays in the tray.
    e->ignore();
    HideToTray();
}

void CMainWnd::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) HandleMessage(kMsgActivate, isActiveWindow() ? 1 : 0, 0);
    if (e->type() == QEvent::WindowStateChange) ShowTitleButtonsFor(windowState());
    QWidget::changeEvent(e);
}

void CMainWnd::enterEvent(QEnterEvent* e) {
    HandleMessage(kMsgMouseHover, 0, 0);
    QWidget::enterEvent(e);
}

void CMainWnd::leaveEvent(QEvent* e) {
    HandleMessage(kMsgMouseLeave, 0, 0);
    QWidget::leaveEvent(e);
}

void CMainWnd::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (initialised_ && root_ != nullptr) ui::SendNotify(root_, ui::event::kWindowSize);
}

}  // namespace r88
