#pragma once
// The soak's command line: how long it runs, which device it replugs and how
// often.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace r88::bench {

// Which device the soak unplugs and plugs again. kCycle takes the keyboard,
// the pad and the headset in turn.
enum class ReplugTarget { kCycle, kKeyboard, kMouse, kPad, kHeadset };

struct SoakOptions {
    std::chrono::milliseconds duration = std::chrono::minutes(10);
    ReplugTarget target = ReplugTarget::kCycle;
    std::chrono::milliseconds period = std::chrono::milliseconds(2000);
    // Start-up settles this long before the first figures are taken.
    std::chrono::milliseconds settle = std::chrono::seconds(10);
    bool help = false;
};

// Nullopt, with `problem` saying why, for a command line it does not take.
std::optional<SoakOptions> ParseSoakOptions(const std::vector<std::string>& args, std::string& problem);

const char* ReplugTargetName(ReplugTarget target);

extern const char kSoakUsage[];

}  // namespace r88::bench
