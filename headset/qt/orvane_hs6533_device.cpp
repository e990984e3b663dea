#include "headset/qt/orvane_hs6533_device.h"

#include <array>

#include "lighting/light_effect_tables.h"
#include "lighting/qt/light_settings_page.h"

namespace r88 {

COrvaneHS6533Device::COrvaneHS6533Device(QWidget* parent)
    : COrvaneUSBDevice(parent), sound_(profile_, *this, [this] { SaveProfile(); }) {
    SetLightKind(&kHeadsetLightKind);
}

COrvaneHS6533Device::~COrvaneHS6533Device() {
    // No event of the library's reaches this page from here on.
    if (binding_ && loader_.Loaded()) loader_.Entries().registerCallbackFunction(nullptr, nullptr);
    StopWorkers();
}

void COrvaneHS6533Device::StartLightStream(std::chrono::milliseconds interval) {
    Core().LightStream().StreamEvery(
        interval,
        [this](std::span<std::uint8_t> out) -> std::size_t {
            if (!SoftwareLighting() || !IsCommandOpen() || out.size() < kHeadsetLightFrameSize) return 0;
            std::array<std::uint32_t, kHeadsetLedCount> leds{};
            for (std::size_t i = 0; i < leds.size(); ++i) leds[i] = GetLedValue(static_cast<int>(i));
            return CHeadsetProtocol::PackLightFrame(leds, out);
        },
        [this](std::span<const std::uint8_t> batch) {
            // Twelve output reports take a full-speed headset longer than a
            // frame lasts: they go out on the connection's own thread, and a
            // frame the headset cannot take yet is dropped whole for the next one.
            protocol_.SendLightFrame(batch);
            return static_cast<int>(kResultOk);
        });
}

// ---- the headset's HID settings ----

void COrvaneHS6533Device::ReadAllFromDevice() {
    ReadLightSettingsOnConnection(*this, protocol_.Settings());
    LoadProfile();
    // The headset's sound card comes and goes with it: a card the library
    // did not find at start, or no longer reaches, is looked for again, and
    // while it is missing, again until it appears.
    if (!sound_.Connect()) WatchForSoundCard();
    RefreshControls();
    StartLightThread();
}

void COrvaneHS6533Device::ReadSettingsFromDevice() {
    ReadDeviceLightSettings(*this, protocol_.Settings());
}

int COrvaneHS6533Device::LoadProfile() {
    const int loaded = COrvaneUSBDevice::LoadProfile();
    if (loaded != 0) sound_.Load();
    return loaded;
}

bool COrvaneHS6533Device::RestoreDefaults() {
    if (!RestoreFactorySection()) return false;
    ApplyLighting();
    sound_.Load();  // before the panels show them
    SaveProfile();
    RefreshControls();
    return true;
}

int COrvaneHS6533Device::ApplyLighting() {
    const int result = COrvaneUSBDevice::ApplyLighting();
    protocol_.Settings().ApplyLightState(GetLightState());
    return result;
}

int COrvaneHS6533Device::WriteSettings(int profile, int, int, int, int) {
    return WriteDeviceLightSettings(*this, protocol_.Settings(), profile);
}

void COrvaneHS6533Device::WriteProfileToDevice(ProfileWrite occasion) {
    WriteLoadedProfile(*this, occasion);
    // Every occasion is another profile's settings: the card takes them too.
    sound_.SendToCard();
    ShowSoundAvailable();
}

}  // namespace r88
