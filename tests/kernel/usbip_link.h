#pragma once
// The device side of one USB/IP connection to the kernel's virtual host
// controller (vhci_hcd): the 48-byte request headers, the replies, and the
// attach through sysfs. Big-endian on the wire.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace r88::kernel {

inline constexpr uint32_t kUsbipCmdSubmit = 1;
inline constexpr uint32_t kUsbipCmdUnlink = 2;

struct UsbipIsoPacket {
    uint32_t offset = 0, length = 0, actual = 0, status = 0;
};

// One request from the host: a transfer to submit, or the unlink of one.
struct UsbipRequest {
    uint32_t command = 0, seqnum = 0, devid = 0, direction = 0, endpoint = 0;
    uint32_t flagsOrVictim = 0;  // submit: transfer flags; unlink: seqnum to unlink
    int32_t length = 0, startFrame = 0, packets = 0, interval = 0;
    uint8_t setup[8] = {};
    std::vector<uint8_t> outData;  // OUT transfers
    std::vector<UsbipIsoPacket> iso;

    bool In() const { return direction == 1; }
    uint16_t SetupValue() const { return static_cast<uint16_t>(setup[2] | setup[3] << 8); }
    uint16_t SetupIndex() const { return static_cast<uint16_t>(setup[4] | setup[5] << 8); }
    uint16_t SetupLength() const { return static_cast<uint16_t>(setup[6] | setup[7] << 8); }
};

class UsbipLink {
public:
    UsbipLink() = default;
    ~UsbipLink();
    UsbipLink(const UsbipLink&) = delete;
    UsbipLink& operator=(const UsbipLink&) = delete;

    // Plugs the device into vhci port `port` at full speed; `problem` says why not.
    bool Attach(int port, std::string& problem);
    // The next request; nothing once the host let go (detach) or Close() was called.
    std::optional<UsbipRequest> Next();
    // Completes a submitted transfer: IN data, or how much of an OUT transfer was taken.
    void Complete(const UsbipRequest& request, int32_t status, const std::vector<uint8_t>& inData,
                  const std::vector<UsbipIsoPacket>& iso = {});
    void CompleteUnlink(const UsbipRequest& request, int32_t status);
    // Ends Next() from another thread.
    void Close();
    // The host lets go of the device on `port`, as usbip detach does.
    static bool Detach(int port, std::string& problem);

private:
    bool Send(const std::vector<uint8_t>& bytes);

    int socket_ = -1;
    std::mutex sendMutex_;
};

}  // namespace r88::kernel
