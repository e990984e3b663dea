#pragma once
// One recorded input event of a macro, as the event files hold it and as the
// device plays it back.
//
// An event file keeps "Delay" as decimal text. The editor shows, saves and
// the device image plays the same delay: the stored one clamped to 0..65535.
// "Button" is one byte on the device; a stored value outside 0..255 names no
// key and plays none, as an unknown key does.
#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace r88 {

// Values of "Type".
inline constexpr int kMacroTypeMouseButton = 1;
inline constexpr int kMacroTypeMoveX = 4;
inline constexpr int kMacroTypeMoveY = 5;
inline constexpr int kMacroTypeModifier = 9;
inline constexpr int kMacroTypeKey = 10;

inline constexpr char kMacroActionDown[] = "down";
inline constexpr char kMacroActionUp[] = "up";

inline constexpr int kMacroEventFileVersion = 64;
inline constexpr std::int64_t kMaxMacroDelay = 65535;

struct MacroEvent {
    std::string action;      // "down" or "up" (for moves the direction)
    int type = 0;            // kMacroType...
    int button = 0;          // key, button bit or distance
    std::int64_t delay = 0;  // ms as stored; see ShownDelay and ImageDelay
    bool operator==(const MacroEvent&) const = default;
};

// The delay the editor shows and saves and the device plays: 0..65535.
std::int64_t ShownDelay(std::int64_t delay);
std::uint16_t ImageDelay(std::int64_t delay);

// Whether a "Button" value is one the device's byte holds.
bool MacroButtonFits(std::int64_t button);

// The 4 bytes of one event in the device image: delay (little-endian), Type
// with bit 7 set for "down", Button (0, no key, for one that does not fit).
std::array<std::uint8_t, 4> EncodeMacroEvent(const MacroEvent& event);

// The events of an event file's "Events", in order, with delays as stored.
// Every event object keeps its place: a "Delay" that is not a decimal
// integer is read as far as it goes ("1.5" as 1, "12ms" as 12) or else as 0,
// with a trace line; a missing one reads 0. An element that is no object is
// no event and is left out with a trace line.
std::vector<MacroEvent> ReadMacroEvents(const Json::Value& document);

// Why a document is not an event file an import takes, or "" when it is:
// an object whose "Events", when present, is a list of event objects each
// with a "Delay" that starts with a number and a "Button" of 0..255.
std::string MacroEventFileProblem(const Json::Value& document);
inline bool IsMacroEventFile(const Json::Value& document) {
    return MacroEventFileProblem(document).empty();
}

// One event object as event files hold it; the delay is saved clamped.
Json::Value MacroEventToJson(const MacroEvent& event);

}  // namespace r88
