/*
 * Moves light settings between the device and its profile over CLightSettingsProtocol, and writes
 * a loaded profile's keys and settings back to the device. Reading copies the protocol's image
 * bytes into the device's LightState, then saves, applies and refreshes. Writing sends the
 * profile's current effect along with the profile number.
 */
#include "mouse/qt/light_settings_page.h"

#include <QScreen>

namespace r88 {

int ReadLightSettingsOnConnection(COrvaneUSBDevice& device, CLightSettingsProtocol& settings) {
    // Without an open command channel nothing is asked, and the caller gets kResultNoReply.
    if (!device.IsCommandOpen()) return kResultNoReply;
    return settings.ReadSettings();
}

void ReadDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings) {
    device.CommandChannel().SetSyncLighting(false);
    if (settings.ReadSettings() != kResultOk) return;
    const LightSettingsImage& image = settings.Image();
    LightState light = device.GetLightState();
    // The device holds the host's own effects (user sequences) as 0: a 0 read
    // back says nothing about them.
    const std::uint8_t effect = image[settings_byte::kEffect];
    // A profile with a host-only effect that reads back as 0 keeps its effect. A nonzero read, or
    // a stored effect below kFirstHostOnlyEffect, takes the read value.
    if (effect != 0 || light.effect < kFirstHostOnlyEffect) light.effect = effect;
    light.brightness = image[settings_byte::kBrightness];
    light.speed = image[settings_byte::kSpeed];
    light.multiColor = image[settings_byte::kMultiColor];
    light.red = image[settings_byte::kRed];
    light.green = image[settings_byte::kGreen];
    light.blue = image[settings_byte::kBlue];
    device.SetLightState(light);
    device.SaveProfile();
    device.ApplyLighting();
    device.RefreshControls();
}

int WriteDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings, int profile) {
    CBasicProfiledata* data = device.Profile();
    // With no profile loaded, effect 0 is sent.
    const std::uint8_t effect = data != nullptr ? data->ReadLightState().effect : 0;
    return settings.WriteSettings(profile, effect);
}

void WriteLoadedProfile(COrvaneUSBDevice& device, ProfileWrite occasion) {
    device.RefreshControls();
    // Only the defaults occasion rewrites profile 0's key assignments; every occasion writes the
    // settings.
    if (occasion == ProfileWrite::kDefaults) device.WriteProfileKeyAssignments(0);
    QSize screen;
    // Without a screen the size stays a default QSize, whose width and height are -1.
    if (const QScreen* s = device.screen()) screen = s->geometry().size();
    device.WriteSettings(0, 0, 1, screen.width(), screen.height());
}

}  // namespace r88
