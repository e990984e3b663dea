#pragma once
// The headset as the USB bus shows it: a full-speed device with a USB Audio
// Class 1 function (control interface 0, playback stream 1, capture stream 2)
// and the HID interface 3 with an interrupt-IN endpoint only (output reports
// come as SET_REPORT on the control pipe). The audio topology has a speaker
// path (stream -> mixer -> feature unit -> headphones), a side-tone path
// (microphone -> feature unit -> mixer) and a capture path (microphone ->
// feature unit -> stream); each feature unit has a master mute and volume.
// A model made without the side-tone path has neither its feature unit nor
// the mixer: the stream goes straight to the headphones' feature unit.
// This answers the standard and audio-class requests; the HID interface's
// class requests belong to the firmware.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace r88::kernel {

inline constexpr uint8_t kHeadsetHidInterface = 3;
inline constexpr uint8_t kHeadsetPlaybackEndpoint = 0x01;
inline constexpr uint8_t kHeadsetCaptureEndpoint = 0x82;
inline constexpr uint8_t kHeadsetHidEndpoint = 0x83;

class UsbHeadsetModel {
public:
    UsbHeadsetModel(uint16_t vendorId, uint16_t productId, uint16_t version,
                    std::span<const uint8_t> hidReport, bool sideTone = true);

    // The reply to a control request (cut to wLength), or nothing for a stall.
    std::optional<std::vector<uint8_t>> Control(std::span<const uint8_t, 8> setup,
                                                std::span<const uint8_t> outData);
    // Whether the request is a class request to the HID interface.
    static bool ForHidInterface(std::span<const uint8_t, 8> setup);

private:
    struct FeatureUnit {
        int16_t min, max, resolution, current;
        uint8_t mute;
    };
    std::vector<uint8_t> DeviceDescriptor() const;
    std::vector<uint8_t> ConfigurationDescriptor() const;
    static std::vector<uint8_t> StringDescriptor(int index);
    std::optional<std::vector<uint8_t>> Standard(std::span<const uint8_t, 8> setup);
    std::optional<std::vector<uint8_t>> AudioClass(std::span<const uint8_t, 8> setup,
                                                   std::span<const uint8_t> outData);

    uint16_t vendorId_, productId_, version_;
    std::vector<uint8_t> hidReport_;
    bool sideTone_;
    std::mutex mutex_;
    std::map<int, FeatureUnit> units_;
    std::map<int, uint32_t> sampleRates_;  // by endpoint
    std::map<int, int> altSettings_;       // by interface
};

}  // namespace r88::kernel
