#include "mouse/qt/orvane_mouse_device.h"

#include "lighting/light_effect_tables.h"
#include "mouse/qt/shoot_control_ui.h"
#include "profile/json_file.h"
#include "ui/find_control.h"

namespace r88 {

COrvaneMouseDevice::COrvaneMouseDevice(QWidget* parent) : COrvaneUSBDevice(parent) {
    SetLightKind(&kMouseLightKind);
}

COrvaneMouseDevice::~COrvaneMouseDevice() {
    StopWorkers();
}

void COrvaneMouseDevice::ReadAllFromDevice() {
    // The reads of the settings memory come with the mouse protocol.
    LoadProfile();
    StartLightThread();
}

void COrvaneMouseDevice::BindPictureButtons() {
    COrvaneUSBDevice::BindPictureButtons();
    BindShootPanel();
}

void COrvaneMouseDevice::BindShootPanel() {
    auto* panel = ui::FindControl<CShootControlUI>(this, QLatin1String(CShootControlUI::kPanelName));
    if (panel == nullptr) panel = findChild<CShootControlUI*>();
    if (panel == nullptr) return;
    panel->BindControls();
    panel->SetDialogs(&shootDialogs_);
    panel->SetFolder(DeviceDataFolder(GetDeviceName()));
}

}  // namespace r88
