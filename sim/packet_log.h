#pragma once
// What an emulated device received and sent, oldest first, bounded so that a
// long run of light frames cannot grow it without end. Once full, the oldest
// entry's storage takes the newest packet, so a device streaming light frames
// for hours allocates nothing per packet.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace r88::sim {

struct SimPacket {
    enum class Direction { kToDevice, kToHost };
    Direction direction = Direction::kToDevice;
    uint16_t interfaceNumber = 0;
    bool controlPipe = false;  // sent with the synchronous output-report call
    std::vector<uint8_t> bytes;
};

class PacketLog {
public:
    explicit PacketLog(size_t capacity = 4096) : capacity_(capacity) {}

    void Append(SimPacket::Direction direction, uint16_t interfaceNumber, bool controlPipe,
                std::span<const uint8_t> bytes);
    std::vector<SimPacket> Snapshot() const;
    std::vector<SimPacket> Received() const;  // host to device only
    std::optional<SimPacket> LastReceived() const;
    size_t Size() const;
    void Clear();

private:
    // The i-th packet, oldest first; mutex_ held.
    const SimPacket& At(size_t i) const { return ring_[(oldest_ + i) % ring_.size()]; }

    mutable std::mutex mutex_;
    std::vector<SimPacket> ring_;  // grows to capacity_, then is reused in turn
    size_t oldest_ = 0;
    size_t size_ = 0;
    size_t capacity_;
};

}  // namespace r88::sim
