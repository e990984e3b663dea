#pragma once
// The lines r88ctl prints about a write to a device, made in one place so
// that r88ctl and the running program's session-bus calls print the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "device/hid_command_channel.h"

namespace r88 {

// Bytes as lower-case hex pairs separated by blanks ("0a ff 00").
std::string HexBytes(std::span<const std::uint8_t> bytes);

// The first line: "DEVICE  PATH" (two blanks).
void PrintDeviceLine(const std::string& device, const std::string& path, std::ostream& out);

// What a profile write put on a device.
struct ApplyFacts {
    std::optional<std::size_t> keySlots;    // keyboard and mouse: slots written (0 without a slot map)
    std::optional<std::size_t> macroCount;  // keyboard and mouse: macros in the kind's folder
    std::size_t macroBytes = 0;             // the size of the image built from them
    std::vector<std::uint8_t> settings;     // the settings block as sent
};
// "key slots: N", "macros: N (B bytes)", "settings: <hex>", each when the kind has it.
void PrintApplyFacts(const ApplyFacts& facts, std::ostream& out);

// What a macro write to a keyboard or mouse did.
struct MacroWriteFacts {
    std::string device;          // "keyboard" or "mouse"
    std::size_t macroCount = 0;  // macros in the kind's folder
    std::size_t imageBytes = 0;  // the size of the image built from them
    std::size_t capacity = 0;    // the device's macro memory in bytes
    int result = 0;              // the protocol's: 0 written, -1 not built or not sent, n > 0 events too many
};
// The macro line on `out` (and the note when there was nothing to send),
// the reason on `err` ("r88ctl: ..."); 0 written, 1 not. `channel`: the
// first command function that failed, if any, is named.
int ReportMacroWrite(const MacroWriteFacts& facts, const CHidCommandChannel& channel, std::ostream& out,
                     std::ostream& err);

}  // namespace r88
