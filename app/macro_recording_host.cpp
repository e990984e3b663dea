/*
 * Starts and stops the input capture of a macro recording for the main window, and disables the
 * window's strip and the selected device's profile bar while one runs. BeginCapture installs the
 * hook and greys the controls on the first capture. EndCapture and EndRecording remove the hook
 * and bring those same controls back. It also opens the row menu and relays the chosen command to
 * the window as a menu-command message.
 */
#include "app/macro_recording_host.h"

#include <QMenu>

#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/qt/orvane_usb_device.h"
#include "macro/qt/macro_control_ui.h"
#include "platform/trace.h"
#include "profile/qt/device_profile_ui.h"
#include "ui/find_control.h"
#include "ui/menu_layout.h"
#include "ui/skin_resources.h"

namespace r88 {

CMacroRecordingHost::CMacroRecordingHost(CMainWnd& wnd) : wnd_(wnd) {
    // A capture that loses or gains a source mid-way says so beside its stop button.
    QObject::connect(&wnd_.Hook(), &CDeviceHook::CaptureChanged, &wnd_, [this] {
        if (!recording_) return;
        for (const CDeviceManager::Page& p : wnd_.Devices().Pages())
            if (CMacroControlUI* panel = p.device ? p.device->MacroPanel() : nullptr;
                panel != nullptr && panel->Recording())
                panel->ShowCaptureHint();
    });
}

CMacroRecordingHost::~CMacroRecordingHost() = default;

bool CMacroRecordingHost::BeginCapture(int kind) {
    // If the hook cannot be installed, nothing changes and the recording state stays as it was.
    if (!wnd_.Hook().Install(kind, &wnd_, true, true)) return false;
    // Only the first capture disables controls, so a repeated BeginCapture does not overwrite the
    // saved profile bar.
    if (!recording_) EnableControls(false);
    recording_ = true;
    return true;
}

void CMacroRecordingHost::EndCapture() {
    wnd_.Hook().Uninstall();
    if (recording_) EnableControls(true);
    recording_ = false;
}

bool CMacroRecordingHost::DesktopCapture() const {
    return wnd_.Hook().DesktopCapture();
}

bool CMacroRecordingHost::KeysReachOtherPrograms() const {
    return wnd_.Hook().KeysReachOtherPrograms();
}

void CMacroRecordingHost::EndRecording() {
    for (const CDeviceManager::Page& p : wnd_.Devices().Pages())
        if (CMacroControlUI* panel = p.device ? p.device->MacroPanel() : nullptr;
            panel != nullptr && panel->Recording())
            panel->StopRecording();
    if (recording_) EndCapture();
}

void CMacroRecordingHost::EnableControls(bool enabled) {
    if (QWidget* strip = ui::FindControl(&wnd_, QString::fromLatin1(strip::kStripLayout)))
        strip->setEnabled(enabled);
    if (!enabled) {
        COrvaneUSBDevice* device = wnd_.SelectedDevice();
        // The bar is remembered when controls are disabled, so re-enabling reaches that same bar
        // even if the selection changed meanwhile.
        disabledBar_ = device != nullptr ? device->ProfileBar() : nullptr;
    }
    if (QWidget* bar = disabledBar_.data()) bar->setEnabled(enabled);
    if (enabled) disabledBar_.clear();
}

void CMacroRecordingHost::OpenRowMenu(QPoint globalPos) {
    if (menu_) menu_->close();
    QString error;
    menu_ = ui::LoadMenuLayout(QString::fromLatin1(kRowMenuLayout), &error);
    if (!menu_) {
        TraceF("%s\n", error.toUtf8().constData());
        return;
    }
    menu_->setObjectName(QStringLiteral("macro_action_menu"));
    const QString style = ui::CSkinResources::Instance().StyleSheet();
    // An empty style sheet is not applied, which leaves the menu's own look.
    if (!style.isEmpty()) menu_->setStyleSheet(style);
    // The chosen item's command name reaches the window as its menu command,
    // once the menu has finished with the click.
    QObject::connect(menu_.get(), &QMenu::triggered, &wnd_, [this](QAction* action) {
        QMetaObject::invokeMethod(
            &wnd_,
            [this, name = action->objectName()] {
                MenuCommand command{name};
                // The command lives on this lambda's stack and is passed by address, so
                // HandleMessage must use it before it returns.
                wnd_.HandleMessage(kMsgMenuCommand, 0, reinterpret_cast<intptr_t>(&command));
            },
            Qt::QueuedConnection);
    });
    menu_->popup(globalPos);
}

}  // namespace r88
