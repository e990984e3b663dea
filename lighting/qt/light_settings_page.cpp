/*
 * Links a page's device to its CLightSettingsProtocol image. Reading goes through ReadSettings,
 * and only on kResultOk are the image's values taken into the device's light state, saved, applied
 * and shown. Writing sends the profile's stored effect id along with the image, and
 * WriteLoadedProfile writes the current settings after a profile load.
 */
#include "lighting/qt/light_settings_page.h"

#include <QScreen>

#include "keyboard/keyboard_sync_effect.h"

namespace r88 {

int ReadLightSettingsOnConnection(COrvaneUSBDevice& device, CLightSettingsProtocol& settings) {
    // Without an open command channel nothing is read and the caller gets kResultNoReply.
    if (!device.IsCommandOpen()) return kResultNoReply;
    return settings.ReadSettings();
}

void ReadDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings) {
    // Synchronised lighting is switched off before the read, so it stays off even when the read
    // fails.
    device.CommandChannel().SetSyncLighting(false);
    if (settings.ReadSettings() != kResultOk) return;
    const LightState host = device.GetLightState();
    LightState light = LightStateOfImage(settings.Image());
    // The direction stays the panel's; a user sequence is held as effect 0.
    light.direction = host.direction;
    light.effect = EffectAfterSync(host.effect, light.effect, kFirstHostOnlyEffect);
    device.SetLightState(light);
    device.SaveProfile();
    device.ApplyLighting();
    device.RefreshControls();
}

int WriteDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings, int profile) {
    CBasicProfiledata* data = device.Profile();
    // With no profile data the effect id written is 0.
    const std::uint8_t effect = data != nullptr ? data->ReadLightState().effect : 0;
    return settings.WriteSettings(profile, effect);
}

void WriteLoadedProfile(COrvaneUSBDevice& device, ProfileWrite occasion) {
    device.RefreshControls();
    if (occasion == ProfileWrite::kDefaults) device.WriteProfileKeyAssignments(0);
    QSize screen;
    // With no screen the size stays a default QSize, which is -1 by -1.
    if (const QScreen* s = device.screen()) screen = s->geometry().size();
    device.WriteSettings(0, 0, 1, screen.width(), screen.height());
}

}  // namespace r88
