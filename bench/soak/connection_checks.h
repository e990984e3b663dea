#pragma once
// What a device page writes to its device when it connects, checked on the
// emulated device after every replug: the keyboard and the mouse write their
// settings from the current profile (the keyboard its 25-byte record at
// offset 0, the mouse its settings block), the pad and the headset write
// nothing (their first read only reads; light frames are not settings).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/soak/soak_options.h"

namespace r88 {
class COrvaneUSBDevice;
class CDeviceOptionUI;
namespace sim {
class EmulatedDevice;
}
}  // namespace r88

namespace r88::bench {

class CConnectionCheck {
public:
    CConnectionCheck(ReplugTarget kind, std::shared_ptr<sim::EmulatedDevice> device);

    ReplugTarget Kind() const { return kind_; }
    sim::EmulatedDevice& Device() { return *device_; }
    const std::shared_ptr<sim::EmulatedDevice>& Shared() const { return device_; }
    // Whether the kind has a notification interface the page opens too.
    bool HasNotifications() const { return kind_ != ReplugTarget::kHeadset; }

    // The page holds the device: its interfaces open and its first read done
    // (the strip item's light-frame cadence runs only after it).
    bool Connected(COrvaneUSBDevice& page, CDeviceOptionUI& item);
    // The page let go of both interfaces.
    bool Disconnected(COrvaneUSBDevice& page);

    // While the device is unplugged: keeps what its settings memory holds and
    // empties its packet log, so that what the log holds afterwards is what
    // this connection sent. The keyboard's record is overwritten with a
    // pattern (as if changed on another computer): only a write from this
    // connection brings the profile's record back.
    void BeforePlug();
    // After the page's first read: "" when the connection wrote what it
    // should, else what went wrong. Clears the packet log.
    std::string AfterConnection(COrvaneUSBDevice& page);

private:
    std::string CheckKeyboard(COrvaneUSBDevice& page);
    std::string CheckMouse(COrvaneUSBDevice& page);
    std::string CheckNothingWritten();

    ReplugTarget kind_;
    std::shared_ptr<sim::EmulatedDevice> device_;
    std::vector<std::uint8_t> dataBefore_;
};

}  // namespace r88::bench
