/*
 * Runs the settings commands on a shared command channel and keeps the latest image, the one
 * before it, the active profile and the information block. Worst folds a sequence's results so
 * that the first failure is the one returned.
 */
#include "lighting/light_settings_protocol.h"

#include <array>

namespace r88 {

namespace {
// The first result of a sequence that is not success.
int Worst(int sofar, int next) {
    return sofar != kResultOk ? sofar : next;
}
}  // namespace

int CLightSettingsProtocol::ReadConnectionInfo() {
    if (!channel_.IsOpen()) return kResultNoReply;
    // END follows whatever BEGIN and the read returned.
    int result = channel_.CMD_BEGIN();
    std::array<std::uint8_t, kInfoBlockSize> info{};
    const int read = channel_.CMD_READ_INFO(info);
    if (read == kResultOk) info_ = info;
    result = Worst(result, read);
    return Worst(result, channel_.CMD_END());
}

int CLightSettingsProtocol::ReadSettings() {
    // Saved before any check, so after a failed read the previous image equals the current one.
    previous_ = image_;
    if (!channel_.IsOpen()) return kResultNoReply;
    std::uint8_t active = 0;
    int result = channel_.CMD_READ_DATA(std::span(&active, 1), 0);
    if (result != kResultOk) return result;
    // At most 255 x 25 + 25 bytes: always inside the 16-bit offsets.
    std::array<std::uint8_t, kLightSettingsReadStride> record{};
    // The settings reads are sent without BEGIN and END.
    result = channel_.CMD_READ_DATA(record, static_cast<std::uint16_t>(active * kLightSettingsReadStride));
    if (result != kResultOk) return result;
    activeProfile_ = active;
    image_ = DecodeLightSettings(record.data());
    return kResultOk;
}

int CLightSettingsProtocol::WriteSettings(int profile, std::uint8_t profileEffect) {
    constexpr int kLastProfile =
        static_cast<int>((0x10000 - kLightSettingsImageSize) / kLightSettingsWriteStride);
    if (!channel_.IsOpen() || profile < 0 || profile > kLastProfile) return kResultNoReply;
    const LightSettingsImage bytes = EncodeLightSettings(image_, profileEffect);
    int result = channel_.CMD_BEGIN();
    result = Worst(result, channel_.CMD_WRITE_DATA(
                               bytes, static_cast<std::uint16_t>(profile * kLightSettingsWriteStride)));
    return Worst(result, channel_.CMD_END());
}

int CLightSettingsProtocol::WriteLightState(const LightState& light) {
    // The read's result is not used: if the read fails, the state goes into the image as it was.
    ReadSettings();
    ApplyLightState(light);
    return WriteSettings(0, light.effect);
}

}  // namespace r88
