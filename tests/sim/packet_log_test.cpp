/*
 * Checks that a PacketLog of fixed size keeps only its newest packets in arrival order, that Clear
 * empties it whether or not it had wrapped, and that Received and LastReceived pick out only the
 * packets going to the device.
 */
#include "sim/packet_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace r88::sim {
namespace {

using Dir = SimPacket::Direction;

// One marker per packet, its first byte; at() throws on an empty packet rather than reading past
// it.
std::vector<uint8_t> FirstBytes(const std::vector<SimPacket>& packets) {
    std::vector<uint8_t> out;
    for (const SimPacket& p : packets) out.push_back(p.bytes.at(0));
    return out;
}

void AppendByte(PacketLog& log, uint8_t b, Dir d = Dir::kToDevice) {
    const uint8_t bytes[] = {b, 0xAA};
    log.Append(d, 1, false, bytes);
}

TEST(PacketLogTest, KeepsTheNewestPacketsInOrderOnceFullAndAfterAClear) {
    PacketLog log(3);
    // Five packets into three slots: 1 and 2 are dropped, so the snapshot is 3, 4, 5.
    for (uint8_t b = 1; b <= 5; ++b) AppendByte(log, b);
    EXPECT_EQ(FirstBytes(log.Snapshot()), (std::vector<uint8_t>{3, 4, 5}));

    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(log.LastReceived().has_value());
    AppendByte(log, 6);
    AppendByte(log, 7, Dir::kToHost);
    EXPECT_EQ(FirstBytes(log.Snapshot()), (std::vector<uint8_t>{6, 7}));
    EXPECT_EQ(FirstBytes(log.Received()), (std::vector<uint8_t>{6}));
    EXPECT_EQ(log.LastReceived()->bytes, (std::vector<uint8_t>{6, 0xAA}));

    // A clear before the log was ever full reuses the slots from the start.
    PacketLog partial(8);
    for (uint8_t b = 1; b <= 3; ++b) AppendByte(partial, b);
    partial.Clear();
    for (uint8_t b = 4; b <= 7; ++b) AppendByte(partial, b);
    EXPECT_EQ(FirstBytes(partial.Snapshot()), (std::vector<uint8_t>{4, 5, 6, 7}));
}

}  // namespace
}  // namespace r88::sim
