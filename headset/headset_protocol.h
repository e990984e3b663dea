#pragma once
// The headset's command sequences: on its command channel the settings
// image it keeps (the same image and memory layout as the mouse pad's, with
// no information block to read), and its light frames as twelve output
// reports (headset_light_reports.h) instead of a light stream. The headset
// page owns one of these; r88ctl and the tests run the same object on a
// channel of their own. Its sound goes through the sound library, not here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/hid_command_channel.h"
#include "headset/headset_light_reports.h"
#include "lighting/light_settings_protocol.h"

namespace r88 {

// The bytes of one light frame: its reports back to back.
inline constexpr std::size_t kHeadsetLightFrameSize = kHeadsetLightReportCount * kHeadsetLightReportSize;

class CHeadsetProtocol {
public:
    explicit CHeadsetProtocol(CHidCommandChannel& channel) : channel_(channel), settings_(channel) {}

    // The settings image's reads and writes (CLightSettingsProtocol).
    CLightSettingsProtocol& Settings() { return settings_; }
    const CLightSettingsProtocol& Settings() const { return settings_; }

    // A profile's light state written to onboard profile 0 with the state's
    // effect, the bytes the profile does not own kept as the headset holds
    // them (CLightSettingsProtocol::WriteLightState).
    int WriteLightState(const LightState& light) { return settings_.WriteLightState(light); }

    // The reports of one frame (BuildHeadsetLightReports) back to back into
    // `out`; returns kHeadsetLightFrameSize, or 0 and nothing written when
    // `out` is shorter than that.
    static std::size_t PackLightFrame(std::span<const std::uint32_t> ledFrame, std::span<std::uint8_t> out);

    // A packed frame handed to the connection: it goes out on the
    // connection's own thread, and a frame the headset cannot take yet is
    // dropped whole (CHidDevice::SubmitOutputReports).
    HidBatchResult SendLightFrame(std::span<const std::uint8_t> frame);

private:
    CHidCommandChannel& channel_;
    CLightSettingsProtocol settings_;
};

}  // namespace r88
