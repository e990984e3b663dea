#pragma once
// The command sequences the command_reply target runs on one device kind:
// shared by the target (replies from the input) and the seed capture
// (replies of the emulated devices).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hid_backend.h"
#include "platform/hid_report_descriptor.h"

namespace r88::fuzz {

enum class CommandScenario {
    kKeyboard,
    kMouse,
    kReceiverMouse,  // the slow channel: the link is asked before each step
    kMousePad,
    kHeadset,
    kRawCommands,  // every command function once, with sizes from the input
};
inline constexpr int kCommandScenarios = 6;

// The scenario of the input's first byte.
CommandScenario ScenarioOf(std::uint8_t selector);
// The interface's descriptor and the index of its command collection.
std::shared_ptr<const HidReportDescriptor> ScenarioDescriptor(CommandScenario scenario);
std::size_t ScenarioCollection(CommandScenario scenario);

// What kRawCommands takes from the input before its replies: buffer sizes,
// offsets and the key table length.
inline constexpr std::size_t kRawParameterBytes = 8;
using RawParameters = std::array<std::uint8_t, kRawParameterBytes>;

// Opens a channel on `path` of `backend` and runs the kind's reads (and the
// writes whose content depends on what was read). Never waits: CMD_END's
// pause is off.
void RunCommandScenario(CommandScenario scenario, const std::shared_ptr<IHidBackend>& backend,
                        const std::string& path, const RawParameters& raw = {});

}  // namespace r88::fuzz
