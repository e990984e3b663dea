#include "macro/macro_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/trace.h"
#include "profile/json_access.h"

namespace r88 {
namespace {

// Every event of a file is taken (the reader's size cap bounds them); the
// image refuses a macro too long for its 16-bit fields before writing one.
constexpr Json::ArrayIndex kMaxEventsPerFile = std::numeric_limits<Json::ArrayIndex>::max();

int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Larger than any delay kept, small enough that one more digit cannot overflow.
constexpr std::int64_t kSaturatedDelay = std::int64_t{1} << 40;

struct StoredDelay {
    std::int64_t value = 0;
    bool number = false;  // the value starts with a number
    bool whole = false;   // and is nothing else
};

// "Delay" is decimal text; a number value stands for its own decimal text.
// Read as far as a number goes; huge values saturate (they clamp anyway).
StoredDelay ReadDelay(const Json::Value& v) {
    if (v.isNull()) return {0, true, true};
    if (v.isString()) {
        const std::string text = v.asString();
        std::size_t i = 0;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t digits = i;
        std::int64_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = std::min(value * 10 + (text[i] - '0'), kSaturatedDelay);
        if (i == digits) return {};
        return {negative ? -value : value, true, i == text.size()};
    }
    if (v.isInt64()) return {std::clamp(v.asInt64(), -kSaturatedDelay, kSaturatedDelay), true, true};
    if (v.isUInt64()) return {kSaturatedDelay, true, true};
    if (v.isDouble()) {
        const double d = v.asDouble();
        if (std::isnan(d)) return {};
        const double bound = static_cast<double>(kSaturatedDelay);
        const double cut = std::trunc(std::clamp(d, -bound, bound));
        return {static_cast<std::int64_t>(cut), true, cut == d};
    }
    return {};  // true, false, a list or an object
}

}  // namespace

std::int64_t ShownDelay(std::int64_t delay) {
    return std::clamp<std::int64_t>(delay, 0, kMaxMacroDelay);
}

std::uint16_t ImageDelay(std::int64_t delay) {
    return static_cast<std::uint16_t>(ShownDelay(delay));
}

bool MacroButtonFits(std::int64_t button) {
    return button >= 0 && button <= 0xFF;
}

std::array<std::uint8_t, 4> EncodeMacroEvent(const MacroEvent& event) {
    const std::uint16_t delay = ImageDelay(event.delay);
    std::uint8_t type = static_cast<std::uint8_t>(event.type);
    if (event.action == kMacroActionDown) type |= 0x80;
    return {static_cast<std::uint8_t>(delay & 0xFF), static_cast<std::uint8_t>(delay >> 8), type,
            static_cast<std::uint8_t>(MacroButtonFits(event.button) ? event.button : 0)};
}

std::vector<MacroEvent> ReadMacroEvents(const Json::Value& document) {
    const Json::Value& list = json::Get(document, "Events");
    const Json::ArrayIndex n = json::Count(list, kMaxEventsPerFile, "Events");
    std::vector<MacroEvent> events;
    events.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        const Json::Value& e = list[i];
        if (!e.isObject()) {
            TraceF("macro: event %u is not an event, left out\n", i);
            continue;
        }
        // The event keeps its place whatever its delay: a press without its
        // release would be a stuck key on playback.
        const StoredDelay delay = ReadDelay(json::Get(e, "Delay"));
        if (!delay.whole)
            TraceF("macro: event %u has no decimal \"Delay\", read as %lld\n", i,
                   static_cast<long long>(delay.value));
        events.push_back(MacroEvent{json::Text(json::Get(e, "Action"), "Action"),
                                    ClampToInt(json::Int(json::Get(e, "Type"), "Type")),
                                    ClampToInt(json::Int(json::Get(e, "Button"), "Button")), delay.value});
    }
    return events;
}

std::string MacroEventFileProblem(const Json::Value& document) {
    if (!document.isObject()) return "not a macro file (not a JSON object)";
    const Json::Value& list = json::Get(document, "Events");
    if (list.isNull()) return {};
    if (!list.isArray()) return "not a macro file (its \"Events\" is not a list)";
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& e = list[i];
        const std::string at = "not a macro file (event " + std::to_string(i);
        if (!e.isObject()) return at + " is not an event)";
        if (!ReadDelay(json::Get(e, "Delay")).number) return at + " has no number in \"Delay\")";
        const Json::Value& button = json::Get(e, "Button");
        if (button.isNumeric() && !(button.isInt64() && MacroButtonFits(button.asInt64())))
            return at + " has a \"Button\" outside 0..255)";
    }
    return {};
}

Json::Value MacroEventToJson(const MacroEvent& event) {
    Json::Value v(Json::objectValue);
    v["Action"] = event.action;
    v["Type"] = event.type;
    v["Button"] = event.button;
    v["Delay"] = std::to_string(ShownDelay(event.delay));
    return v;
}

}  // namespace r88
