#pragma once
// The command packets an emulated device received, as the protocol tests
// compare them: command id, payload length and memory offset.
#include <cstdint>
#include <ostream>
#include <vector>

#include "device/hid_command_set.h"
#include "sim/packet_log.h"

namespace r88::test {

struct SentCommand {
    std::uint8_t command;
    std::uint8_t length;
    std::uint16_t offset;
    bool operator==(const SentCommand&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SentCommand& s) {
    return os << "{" << int(s.command) << ", " << int(s.length) << ", " << s.offset << "}";
}

inline std::vector<SentCommand> SentCommands(const sim::PacketLog& log) {
    std::vector<SentCommand> out;
    for (const sim::SimPacket& p : log.Received())
        if (p.bytes.size() > kPacketPayload && p.bytes[0] == kCommandReportId)
            out.push_back(
                {p.bytes[kPacketCommand], p.bytes[kPacketLength],
                 static_cast<std::uint16_t>(p.bytes[kPacketOffset] | p.bytes[kPacketOffset + 1] << 8)});
    return out;
}

}  // namespace r88::test
