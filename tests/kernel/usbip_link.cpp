/*
 * Speaks the device side of USB/IP over a Unix socket pair, one end of which is handed to the
 * kernel's vhci-hcd through sysfs. Next reads one 48-byte big-endian command header, plus an OUT
 * transfer's data and any isochronous packet descriptors, into a UsbipRequest. Complete and
 * CompleteUnlink write the matching reply headers. Send holds sendMutex_, so several threads may
 * reply while one thread reads. Close shuts the socket down to end a blocked Next.
 */
#include "tests/kernel/usbip_link.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace r88::kernel {
namespace {

constexpr uint32_t kUsbipRetSubmit = 3;
constexpr uint32_t kUsbipRetUnlink = 4;
// Ten 32-bit header words (40 bytes) followed by the 8-byte setup packet.
constexpr size_t kHeaderBytes = 48;
constexpr char kVhciAttach[] = "/sys/devices/platform/vhci_hcd.0/attach";
constexpr char kVhciDetach[] = "/sys/devices/platform/vhci_hcd.0/detach";
constexpr int kFullSpeed = 2;

// A stream socket may return fewer bytes than asked for, so reads repeat until n bytes arrive.
// EINTR retries, while end of stream or an error gives false.
bool ReadFull(int fd, void* buffer, size_t n) {
    auto* at = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        const ssize_t got = ::read(fd, at, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    const uint32_t wire = htonl(value);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&wire);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

UsbipLink::~UsbipLink() {
    if (socket_ >= 0) ::close(socket_);
}

bool UsbipLink::Attach(int port, std::string& problem) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    socket_ = pair[1];
    // "port sockfd devid speed": the kernel takes the socket over.
    std::ofstream attach(kVhciAttach);
    // The kernel takes the socket by the number of pair[0] in this process, so pair[0] is closed
    // only after the write; this side keeps pair[1].
    attach << port << ' ' << pair[0] << ' ' << 0x00010002u << ' ' << kFullSpeed;
    attach.flush();
    // The flush carries the write to sysfs, so a refused attach shows as a failed stream state.
    const bool attached = static_cast<bool>(attach);
    ::close(pair[0]);
    if (!attached) problem = std::string("the write to ") + kVhciAttach + " failed (vhci-hcd loaded?)";
    return attached;
}

std::optional<UsbipRequest> UsbipLink::Next() {
    uint8_t raw[kHeaderBytes];
    if (socket_ < 0 || !ReadFull(socket_, raw, sizeof raw)) return std::nullopt;
    uint32_t words[10];
    std::memcpy(words, raw, sizeof words);
    for (uint32_t& w : words) w = ntohl(w);
    UsbipRequest r;
    r.command = words[0];
    r.seqnum = words[1];
    r.devid = words[2];
    r.direction = words[3];
    r.endpoint = words[4];
    r.flagsOrVictim = words[5];
    // words[5] holds the transfer flags for a submit and the victim seqnum for an unlink.
    r.length = static_cast<int32_t>(words[6]);
    r.startFrame = static_cast<int32_t>(words[7]);
    r.packets = static_cast<int32_t>(words[8]);
    r.interval = static_cast<int32_t>(words[9]);
    std::memcpy(r.setup, raw + 40, 8);
    if (r.command != kUsbipCmdSubmit) return r;
    // Only OUT submits carry data: request.length bytes follow the header.
    if (!r.In() && r.length > 0) {
        r.outData.resize(static_cast<size_t>(r.length));
        if (!ReadFull(socket_, r.outData.data(), r.outData.size())) return std::nullopt;
    }
    // Isochronous transfers carry their packet descriptors after the data.
    if (r.packets > 0 && r.packets != -1) {
        // A packet count of 0 or -1 means no descriptors; each descriptor has four words: offset,
        // length, actual and status.
        r.iso.resize(static_cast<size_t>(r.packets));
        for (UsbipIsoPacket& p : r.iso) {
            uint32_t d[4];
            if (!ReadFull(socket_, d, sizeof d)) return std::nullopt;
            p = {ntohl(d[0]), ntohl(d[1]), ntohl(d[2]), ntohl(d[3])};
        }
    }
    return r;
}

void UsbipLink::Complete(const UsbipRequest& request, int32_t status, const std::vector<uint8_t>& inData,
                         const std::vector<UsbipIsoPacket>& iso) {
    // For IN, actual is the size of the returned data. For a successful OUT it is the requested
    // length, or for isochronous the sum of the packet actuals: 8 packets of 192 bytes give 1536.
    uint32_t actual = static_cast<uint32_t>(inData.size());
    if (!request.In() && status == 0) {
        actual = static_cast<uint32_t>(std::max(0, request.length));
        if (!iso.empty()) {
            actual = 0;
            for (const UsbipIsoPacket& p : iso) actual += p.actual;
        }
    }
    std::vector<uint8_t> out;
    Put32(out, kUsbipRetSubmit);
    Put32(out, request.seqnum);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // A negative errno goes out in two's complement, so -EPIPE (-32) becomes 0xffffffe0.
    Put32(out, static_cast<uint32_t>(status));
    Put32(out, actual);
    Put32(out, static_cast<uint32_t>(request.startFrame));
    Put32(out, iso.empty() ? static_cast<uint32_t>(request.packets) : static_cast<uint32_t>(iso.size()));
    Put32(out, 0);
    out.resize(kHeaderBytes, 0);
    // Data follows the header only for IN, and the packet descriptors come after it.
    if (request.In()) out.insert(out.end(), inData.begin(), inData.end());
    for (const UsbipIsoPacket& p : iso) {
        Put32(out, p.offset);
        Put32(out, p.length);
        Put32(out, p.actual);
        Put32(out, p.status);
    }
    Send(out);
}

void UsbipLink::CompleteUnlink(const UsbipRequest& request, int32_t status) {
    std::vector<uint8_t> out;
    Put32(out, kUsbipRetUnlink);
    Put32(out, request.seqnum);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(status));
    out.resize(kHeaderBytes, 0);
    Send(out);
}

bool UsbipLink::Detach(int port, std::string& problem) {
    std::ofstream detach(kVhciDetach);
    detach << port;
    detach.flush();
    if (!detach) problem = std::string("the write to ") + kVhciDetach + " failed";
    return static_cast<bool>(detach);
}

// shutdown rather than close keeps the descriptor number valid while another thread may be reading
// it; the destructor closes it.
void UsbipLink::Close() {
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

bool UsbipLink::Send(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(sendMutex_);
    // Loops over partial writes under sendMutex_, so replies from different threads never
    // interleave; it returns false on an error or a zero-byte write.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t sent = ::write(socket_, bytes.data() + done, bytes.size() - done);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace r88::kernel
