/*
 * Reads and writes the mouse pad's light settings through `settings_`, which shares the base's
 * command channel. On first contact the connection info is read (only while the command channel is
 * open), then the light settings, the profile and the page's controls, and only then does the
 * light thread start.
 */
#include "mouse/qt/orvane_mouse_pad_device.h"

#include "lighting/light_effect_tables.h"
#include "lighting/qt/light_settings_page.h"

namespace r88 {

COrvaneMousePadDevice::COrvaneMousePadDevice(QWidget* parent) : COrvaneUSBDevice(parent) {
    SetLightKind(&kMousePadLightKind);
}

COrvaneMousePadDevice::~COrvaneMousePadDevice() {
    StopWorkers();
}

// ---- the pad's settings ----

void COrvaneMousePadDevice::ReadAllFromDevice() {
    if (IsCommandOpen()) settings_.ReadConnectionInfo();
    ReadLightSettingsOnConnection(*this, settings_);
    LoadProfile();
    RefreshControls();
    StartLightThread();
}

void COrvaneMousePadDevice::ReadSettingsFromDevice() {
    ReadDeviceLightSettings(*this, settings_);
}

int COrvaneMousePadDevice::ApplyLighting() {
    const int result = COrvaneUSBDevice::ApplyLighting();
    // The base applies the light state first; its result is returned unchanged after the state is
    // copied into `settings_`.
    settings_.ApplyLightState(GetLightState());
    return result;
}

int COrvaneMousePadDevice::WriteSettings(int profile, int, int, int, int) {
    return WriteDeviceLightSettings(*this, settings_, profile);
}

void COrvaneMousePadDevice::WriteProfileToDevice(ProfileWrite occasion) {
    WriteLoadedProfile(*this, occasion);
}

}  // namespace r88
