// What a device answers to commands: the command channel's judging of every
// reply (echo, status, length, stray replies, failed transfers) and each
// kind's decoding of what it read (information block, key block, LED table,
// settings records, power record), then what the decoded light state draws.
// The replies come from the input through a scripted interface
// (fuzz/fuzz_hid.h); byte 0 chooses the device kind.
#include <algorithm>
#include <span>

#include "device/hid_command_channel.h"
#include "fuzz/command_scenarios.h"
#include "fuzz/fuzz_hid.h"
#include "fuzz/fuzz_targets.h"

namespace r88::fuzz {

void FuzzCommandReply(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const CommandScenario scenario = ScenarioOf(data[0]);
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    RawParameters raw{};
    if (scenario == CommandScenario::kRawCommands) {
        const std::size_t n = std::min(raw.size(), rest.size());
        std::copy_n(rest.begin(), n, raw.begin());
        rest = rest.subspan(n);
    }
    // Parsed once: the descriptors are the emulated devices' own.
    static const auto gaming = ScenarioDescriptor(CommandScenario::kKeyboard);
    static const auto headset = ScenarioDescriptor(CommandScenario::kHeadset);
    const bool onHeadset = scenario == CommandScenario::kHeadset;
    auto backend = std::make_shared<ScriptedHidBackend>(onHeadset ? headset : gaming,
                                                        ScenarioCollection(scenario), rest);
    RunCommandScenario(scenario, backend, "fuzz", raw);
}

}  // namespace r88::fuzz
