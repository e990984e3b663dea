/*
 * Turns the soak's arguments into SoakOptions. Every option except --help takes the next argument
 * as its value: --device takes a name, and the rest take a positive number that is converted to
 * milliseconds. The first bad argument stops parsing and fills `problem`. ReplugTargetName maps
 * the enum back to the same names, for messages and the report.
 */
#include "bench/soak/soak_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace r88::bench {

const char kSoakUsage[] =
    "usage: soak [--minutes N | --hours N] [--device keyboard|mouse|pad|headset|cycle] [--period-ms N]\n"
    "            [--settle-seconds N]\n"
    "Runs the main window offscreen on emulated devices with their lighting animated and replugs one\n"
    "device every period (default: 10 minutes, the keyboard, pad and headset in turn, every 2000 ms).\n"
    "Exit 0 when every check passed, 1 when one failed, 2 for a bad command line.\n";

namespace {

// A positive number, fractions allowed ("--hours 0.5").
std::optional<double> PositiveNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // strtod must consume the whole text and must not set errno, and the value must be finite and
    // above zero. So "5x", "inf", "nan", "0" and "-1" are all refused.
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

std::optional<ReplugTarget> TargetNamed(const std::string& name) {
    if (name == "cycle") return ReplugTarget::kCycle;
    if (name == "keyboard") return ReplugTarget::kKeyboard;
    if (name == "mouse") return ReplugTarget::kMouse;
    if (name == "pad") return ReplugTarget::kPad;
    if (name == "headset") return ReplugTarget::kHeadset;
    return std::nullopt;
}

}  // namespace

const char* ReplugTargetName(ReplugTarget target) {
    switch (target) {
        case ReplugTarget::kCycle:
            return "cycle";
        case ReplugTarget::kKeyboard:
            return "keyboard";
        case ReplugTarget::kMouse:
            return "mouse";
        case ReplugTarget::kPad:
            return "pad";
        case ReplugTarget::kHeadset:
            return "headset";
    }
    return "";
}

std::optional<SoakOptions> ParseSoakOptions(const std::vector<std::string>& args, std::string& problem) {
    SoakOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // A lone last argument that starts with "--" is reported as missing its value, and
        // anything else as unknown. So "--hours" at the end gives "--hours needs a value".
        if (i + 1 >= args.size()) {
            problem = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (a == "--device") {
            const std::optional<ReplugTarget> t = TargetNamed(value);
            if (!t) {
                problem = "unknown device " + value;
                return std::nullopt;
            }
            o.target = *t;
            continue;
        }
        // This check runs before the option name is matched, so "--foo x" is reported as "--foo
        // takes a positive number, not x" rather than as an unknown argument.
        const std::optional<double> n = PositiveNumber(value);
        if (!n) {
            problem = a + " takes a positive number, not " + value;
            return std::nullopt;
        }
        using Ms = std::chrono::duration<double, std::milli>;
        // Fractions go through a double-valued millisecond duration and are then truncated:
        // --hours 0.5 gives 1,800,000 ms and --minutes 0.001 gives 60 ms.
        if (a == "--minutes")
            o.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Ms(*n * 60'000));
        else if (a == "--hours")
            o.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Ms(*n * 3'600'000));
        else if (a == "--period-ms")
            o.period = std::chrono::milliseconds(std::llround(*n));
        else if (a == "--settle-seconds")
            o.settle = std::chrono::duration_cast<std::chrono::milliseconds>(Ms(*n * 1000));
        else {
            problem = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // Checked after every argument is read, so the order of options does not matter. --period-ms
    // 99.4 rounds to 99 and is refused, while 99.5 rounds to 100 and passes.
    if (o.period < std::chrono::milliseconds(100)) {
        problem = "--period-ms must be at least 100";
        return std::nullopt;
    }
    return o;
}

}  // namespace r88::bench
