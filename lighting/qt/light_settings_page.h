#pragma once
// What the mouse pad's and the headset's pages do alike with the settings
// image they keep (lighting/light_settings_protocol.h): reading it when the
// device asks for it, writing it, and writing the current profile after a
// profile change.
#include "device/qt/orvane_usb_device.h"
#include "lighting/light_settings_protocol.h"
#include "profile/device_profile_list.h"

namespace r88 {

// At the connection: the image the device holds, so that the first write
// keeps the bytes the host does not own. Nothing else changes (no profile is
// selected, the synchronised lighting goes on).
int ReadLightSettingsOnConnection(COrvaneUSBDevice& device, CLightSettingsProtocol& settings);

// The device asked to be read again: its own light settings win over the
// synchronised lighting; the image is read and its effect, brightness,
// speed, multicolour flag and colour go into the current profile, which is
// saved and shown. The profile the user chose stays selected (the device's
// onboard index is no position in the profile list) and nothing is written
// back. A failed read changes nothing.
void ReadDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings);

// The image for profile p with the profile's effect id ("LightInfo").
int WriteDeviceLightSettings(COrvaneUSBDevice& device, CLightSettingsProtocol& settings, int profile);

// The profile list loaded a profile (selected, reset or restored): the page
// shows it and its settings go to profile 0 of the device; after restoring
// the defaults the key assignments go too.
void WriteLoadedProfile(COrvaneUSBDevice& device, ProfileWrite occasion);

}  // namespace r88
