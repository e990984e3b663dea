/*
 * Turns the values of --sim-latency and --sim-fault into a reply delay and a list of per-device
 * faults. A fault value is split at commas. Each item may begin with a device word and a colon,
 * and items without one use the device named before them. Each fault word is looked up in a table
 * that fixes its fault kind, its repeat count and whether it needs a millisecond value. Items are
 * gathered in a local list, and the caller's list is extended only once every item has passed.
 */
#include "sim/sim_options.h"

#include <algorithm>
#include <utility>

namespace r88::sim {
namespace {

// Maps the word before a colon to a device kind. Words are matched exactly, so "Keyboard" or "
// mouse" is refused.
constexpr std::pair<std::string_view, SimDeviceKind> kKinds[] = {
    {"keyboard", SimDeviceKind::kKeyboard},
    {"mouse", SimDeviceKind::kMouse},
    {"mousepad", SimDeviceKind::kMousePad},
    {"headset", SimDeviceKind::kHeadset},
};

// One accepted fault word: the fault kind it arms, the `times` it is armed with, and whether it
// needs "=MS".
struct FaultName {
    std::string_view name;
    FaultKind kind;
    unsigned times;
    bool takesMs;
};

// "no-reply" and "silent" arm the same kind and differ only in `times`: 1 against kEveryPacket.
// "late" is the only word that takes a value.
constexpr FaultName kFaults[] = {
    {"no-reply", FaultKind::kNoReply, 1, false},
    {"silent", FaultKind::kNoReply, kEveryPacket, false},
    {"late", FaultKind::kLateReply, kEveryPacket, true},
    {"stall", FaultKind::kStallWrite, kEveryPacket, false},
    {"unplug", FaultKind::kUnplug, 1, false},
    {"wrong-echo", FaultKind::kWrongEcho, kEveryPacket, false},
};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Decimal digits only, no sign, no blanks, at most `most`.
std::optional<unsigned> Milliseconds(std::string_view text, unsigned most) {
    // The 9-digit limit keeps the value at or below 999999999, which fits in 32-bit unsigned
    // before the range check. For example, "007" gives 7, "10001" with `most` 10000 is refused,
    // and "+5", " 5" and "" are refused.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > most) return std::nullopt;
    return value;
}

}  // namespace

// Accepts 0, unlike late=MS. On refusal `ms` is left as it was.
bool ParseSimLatency(std::string_view text, unsigned& ms, std::string& problem) {
    const std::optional<unsigned> value = Milliseconds(text, kMaxSimLatencyMs);
    if (!value) {
        problem = "--sim-latency: " + Quoted(text) + " is no number of milliseconds from 0 to " +
                  std::to_string(kMaxSimLatencyMs);
        return false;
    }
    ms = *value;
    return true;
}

bool ParseSimFaults(std::string_view text, std::vector<SimFaultOption>& faults, std::string& problem) {
    std::vector<SimFaultOption> parsed;
    // Stays set from one item to the next, so "keyboard:late=5,wrong-echo" yields two keyboard
    // faults.
    std::optional<SimDeviceKind> kind;
    std::string_view rest = text;
    for (;;) {
        const size_t comma = rest.find(',');
        // With no comma left, substr(0, npos) takes the whole remainder as the last item.
        std::string_view item = rest.substr(0, comma);
        // Kept before the device prefix is removed, so the error messages quote the item as the
        // user typed it.
        const std::string_view whole = item;
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            const std::string_view name = item.substr(0, colon);
            const auto known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                            [&](const auto& k) { return k.first == name; });
            if (known == std::end(kKinds)) {
                problem =
                    "--sim-fault: unknown device " + Quoted(name) + " (keyboard, mouse, mousepad or headset)";
                return false;
            }
            kind = known->second;
            item.remove_prefix(colon + 1);
        }
        // Only the first item can reach this: once any item names a device, `kind` stays set.
        if (!kind) {
            problem = "--sim-fault: " + Quoted(whole) + " names no device (KIND:FAULT)";
            return false;
        }
        const size_t equals = item.find('=');
        // An empty item, such as the one after a trailing comma or after "keyboard:", gives the
        // name "" and is refused as an unknown fault.
        const std::string_view name = item.substr(0, equals);
        const auto known = std::find_if(std::begin(kFaults), std::end(kFaults),
                                        [&](const FaultName& f) { return f.name == name; });
        if (known == std::end(kFaults)) {
            problem = "--sim-fault: unknown fault " + Quoted(name) +
                      " (no-reply, silent, late=MS, stall, unplug or wrong-echo)";
            return false;
        }
        // Fields not named here, such as delayMs, keep their defaults unless a value sets them
        // below.
        Fault fault{.kind = known->kind, .times = known->times};
        if (known->takesMs) {
            const std::optional<unsigned> ms = equals == std::string_view::npos
                                                   ? std::nullopt
                                                   : Milliseconds(item.substr(equals + 1), kMaxSimLatencyMs);
            // A missing "=", a non-numeric value and 0 are all refused. For example, "late" and
            // "late=0" fail, and "late=10000" passes.
            if (!ms || *ms == 0) {
                problem = "--sim-fault: " + Quoted(whole) + " needs =MS, 1 to " +
                          std::to_string(kMaxSimLatencyMs) + " milliseconds";
                return false;
            }
            fault.delayMs = *ms;
        } else if (equals != std::string_view::npos) {
            problem = "--sim-fault: " + Quoted(whole) + " takes no value";
            return false;
        }
        parsed.push_back({*kind, fault});
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Reached only when every item parsed. An earlier return leaves `faults` untouched, even when
    // some items before the bad one were valid.
    faults.insert(faults.end(), parsed.begin(), parsed.end());
    return true;
}

}  // namespace r88::sim
