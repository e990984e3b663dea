/*
 * Answers the standard USB control requests for a HID device model, building its device,
 * configuration and string descriptors from the constructor's fields on each request. Standard
 * reads the 8-byte setup packet, picks a descriptor builder or a fixed reply, and cuts the reply
 * to wLength. ForHidInterface lets the caller route HID class requests elsewhere before calling
 * Standard. The only state that changes after construction is the per-interface alternate setting,
 * kept under mutex_.
 */
#include "tests/kernel/usb_hid_device_model.h"

namespace r88::kernel {
namespace {

// Lo and Hi split a value into its little-endian bytes, as USB descriptors need them: 0x1234 gives
// 0x34, then 0x12.
uint8_t Lo(size_t v) {
    return static_cast<uint8_t>(v & 0xff);
}
uint8_t Hi(size_t v) {
    return static_cast<uint8_t>((v >> 8) & 0xff);
}

}  // namespace

UsbHidDeviceModel::UsbHidDeviceModel(uint16_t vendorId, uint16_t productId, uint16_t version,
                                     std::string serial, uint8_t hidInterface,
                                     std::span<const uint8_t> hidReport)
    : vendorId_(vendorId),
      productId_(productId),
      version_(version),
      serial_(std::move(serial)),
      hidInterface_(hidInterface),
      hidReport_(hidReport.begin(), hidReport.end()) {}

bool UsbHidDeviceModel::ForHidInterface(std::span<const uint8_t, 8> setup) const {
    // Class type (bits 5 and 6 equal to 1), interface recipient, and the low byte of wIndex naming
    // the HID interface.
    return (setup[0] & 0x60) == 0x20 && (setup[0] & 0x1f) == 1 && setup[4] == hidInterface_;
}

// Laid out as a USB device descriptor: bcdUSB 1.10 and a control packet size of 64. String indices
// are 1 and 2, and the serial index is 3 only when a serial is set, otherwise 0 for none.
std::vector<uint8_t> UsbHidDeviceModel::DeviceDescriptor() const {
    // clang-format off
    return {18, 1, 0x10, 0x01, 0, 0, 0, 64, Lo(vendorId_), Hi(vendorId_), Lo(productId_), Hi(productId_),
            Lo(version_), Hi(version_), 1, 2, static_cast<uint8_t>(serial_.empty() ? 0 : 3), 1};
    // clang-format on
}

std::vector<uint8_t> UsbHidDeviceModel::ConfigurationDescriptor() const {
    // wTotalLength (bytes 2 and 3) is patched at the end, once all parts are appended; for
    // hidInterface_ 1 that is 9 + 9 + 9 + 9 + 7 + 7 = 50.
    std::vector<uint8_t> d = {9, 2, 0, 0, static_cast<uint8_t>(hidInterface_ + 1), 1, 0, 0x80, 50};
    const auto add = [&d](std::initializer_list<uint8_t> bytes) { d.insert(d.end(), bytes); };
    for (uint8_t n = 0; n < hidInterface_; ++n) add({9, 4, n, 0, 0, 0xFF, 0, 0, 0});
    add({9, 4, hidInterface_, 0, 2, 3, 0, 0, 0});
    // The HID class descriptor announces one report descriptor of hidReport_'s size, which the
    // host then fetches with an interface GET_DESCRIPTOR.
    add({9, 0x21, 0x11, 0x01, 0, 1, 0x22, Lo(hidReport_.size()), Hi(hidReport_.size())});
    add({7, 5, kHidDeviceInEndpoint, 0x03, 64, 0, 1});
    add({7, 5, kHidDeviceOutEndpoint, 0x03, 64, 0, 1});
    d[2] = Lo(d.size());
    d[3] = Hi(d.size());
    return d;
}

std::vector<uint8_t> UsbHidDeviceModel::StringDescriptor(int index) const {
    if (index == 0) return {4, 3, 0x09, 0x04};
    const std::string text = index == 1 ? "VANTIRO kernel test" : index == 2 ? "R88 USB/IP device" : serial_;
    std::vector<uint8_t> d = {0, 3};
    // Each char becomes a UTF-16LE unit with a zero high byte, so a serial "AB" gives {6, 3, 'A',
    // 0, 'B', 0}.
    for (char c : text) d.insert(d.end(), {static_cast<uint8_t>(c), 0});
    d[0] = Lo(d.size());
    return d;
}

std::optional<std::vector<uint8_t>> UsbHidDeviceModel::Standard(std::span<const uint8_t, 8> setup) {
    const uint8_t request = setup[1];
    const int value = setup[2] | setup[3] << 8, index = setup[4] | setup[5] << 8;
    const size_t length = static_cast<size_t>(setup[6] | setup[7] << 8);
    std::optional<std::vector<uint8_t>> reply;
    std::lock_guard lock(mutex_);
    switch (request) {
        case 0x06: {  // GET_DESCRIPTOR
            const int kind = value >> 8, which = value & 0xff;
            // Recipient bits equal to 1 mean an interface; only type 0x22 for the HID interface
            // gets a reply, and anything else stalls.
            if ((setup[0] & 0x1f) == 1) {  // to an interface: the HID report descriptor
                if (kind == 0x22 && index == hidInterface_) reply = hidReport_;
            } else if (kind == 1) {
                reply = DeviceDescriptor();
            } else if (kind == 2) {
                reply = ConfigurationDescriptor();
            } else if (kind == 3 && which <= (serial_.empty() ? 2 : 3)) {
                // Indices past the last string (2 without a serial, 3 with one) leave reply empty,
                // which stalls.
                reply = StringDescriptor(which);
            }
            break;  // a full-speed USB 1.1 device has no qualifier and no BOS
        }
        case 0x00:
            reply = std::vector<uint8_t>{0, 0};  // GET_STATUS
            break;
        case 0x08:
            reply = std::vector<uint8_t>{1};  // GET_CONFIGURATION
            break;
        case 0x0A:
            // operator[] gives 0 for an interface never set, and records it.
            reply = std::vector<uint8_t>{static_cast<uint8_t>(altSettings_[index])};
            break;
        case 0x0B:
            altSettings_[index] = value;
            reply = std::vector<uint8_t>{};
            break;
        default:
            reply = std::vector<uint8_t>{};  // SET_CONFIGURATION, CLEAR_FEATURE, SET_FEATURE
    }
    // Only a present reply is cut to wLength; an empty optional stays a stall.
    if (reply && reply->size() > length) reply->resize(length);
    return reply;
}

}  // namespace r88::kernel
