#pragma once
// The command packets an emulated device received, as the protocol tests
// compare them: command id, payload length and memory offset; and which
// commands arrived, one id per command.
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

// The ids of the commands the device received, in order, one per command: a
// packet of the same command as the one before it, at a later offset, is the
// next chunk of the same transfer.
inline std::vector<std::uint8_t> CommandIds(const sim::PacketLog& log) {
    std::vector<std::uint8_t> ids;
    const std::vector<SentCommand> sent = SentCommands(log);
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (i == 0 || sent[i - 1].command != sent[i].command || sent[i].offset <= sent[i - 1].offset)
            ids.push_back(sent[i].command);
    return ids;
}

}  // namespace r88::test
