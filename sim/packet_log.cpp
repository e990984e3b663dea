/*
 * Keeps the latest packets in a ring that grows up to capacity_ slots and then overwrites its
 * oldest. oldest_ and size_ locate the live packets, and every reader copies them out under the
 * lock.
 */
#include "sim/packet_log.h"

namespace r88::sim {

void PacketLog::Append(SimPacket::Direction direction, uint16_t interfaceNumber, bool controlPipe,
                       std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (capacity_ == 0) return;
    SimPacket* slot = nullptr;
    // After Clear, ring_ keeps its slots, so new packets refill them from index oldest_ + size_
    // before the ring grows or wraps.
    if (size_ < ring_.size()) {  // a slot left by Clear
        slot = &ring_[(oldest_ + size_) % ring_.size()];
        ++size_;
    } else if (ring_.size() < capacity_) {  // not full yet: oldest_ is still 0
        slot = &ring_.emplace_back();
        ++size_;
    } else {
        // The ring is full: with capacity 3, a fourth packet overwrites slot 0 and oldest_ moves
        // to 1.
        slot = &ring_[oldest_];
        oldest_ = (oldest_ + 1) % ring_.size();
    }
    slot->direction = direction;
    slot->interfaceNumber = interfaceNumber;
    slot->controlPipe = controlPipe;
    slot->bytes.assign(bytes.begin(), bytes.end());
}

std::vector<SimPacket> PacketLog::Snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<SimPacket> out;
    out.reserve(size_);
    for (size_t i = 0; i < size_; ++i) out.push_back(At(i));
    return out;
}

std::vector<SimPacket> PacketLog::Received() const {
    std::lock_guard lock(mutex_);
    std::vector<SimPacket> out;
    for (size_t i = 0; i < size_; ++i)
        if (At(i).direction == SimPacket::Direction::kToDevice) out.push_back(At(i));
    return out;
}

std::optional<SimPacket> PacketLog::LastReceived() const {
    std::lock_guard lock(mutex_);
    // Walks i from size_ - 1 down to 0 and returns the first packet sent to the device that it
    // meets.
    for (size_t i = size_; i-- > 0;)
        if (At(i).direction == SimPacket::Direction::kToDevice) return At(i);
    return std::nullopt;
}

size_t PacketLog::Size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

// The slots stay, with their storage, for the packets to come.
void PacketLog::Clear() {
    std::lock_guard lock(mutex_);
    oldest_ = 0;
    size_ = 0;
}

}  // namespace r88::sim
