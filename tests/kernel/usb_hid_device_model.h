#pragma once
// A full-speed USB device whose one HID interface carries an interrupt-IN and
// an interrupt-OUT endpoint, as the mouse pad shows itself: the HID interface
// has a number of its own (the pad's is 1), and the numbers below it are
// vendor interfaces without endpoints that no driver takes. This answers the
// standard requests; the HID class requests belong to the firmware.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace r88::kernel {

inline constexpr uint8_t kHidDeviceInEndpoint = 0x81;
inline constexpr uint8_t kHidDeviceOutEndpoint = 0x02;

class UsbHidDeviceModel {
public:
    UsbHidDeviceModel(uint16_t vendorId, uint16_t productId, uint16_t version, std::string serial,
                      uint8_t hidInterface, std::span<const uint8_t> hidReport);

    // The reply to a standard request (cut to wLength), or nothing for a stall.
    std::optional<std::vector<uint8_t>> Standard(std::span<const uint8_t, 8> setup);
    // Whether the request is a class request to the HID interface.
    bool ForHidInterface(std::span<const uint8_t, 8> setup) const;
    uint8_t HidInterface() const { return hidInterface_; }

private:
    std::vector<uint8_t> DeviceDescriptor() const;
    std::vector<uint8_t> ConfigurationDescriptor() const;
    std::vector<uint8_t> StringDescriptor(int index) const;

    uint16_t vendorId_, productId_, version_;
    std::string serial_;
    uint8_t hidInterface_;
    std::vector<uint8_t> hidReport_;
    std::mutex mutex_;
    std::map<int, int> altSettings_;  // by interface
};

}  // namespace r88::kernel
