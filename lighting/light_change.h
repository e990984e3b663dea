#pragma once
// A change to a device's lighting made from outside the lighting panel
// (r88ctl light, the session bus): any subset of effect, brightness, speed,
// direction, multicolour flag and colour. It is checked against the device
// kind as the panel's controls bound it, and stored in the current profile's
// "LightInfo" as the panel stores it.
#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lighting/light_presets.h"
#include "profile/profile_records.h"

namespace r88 {

struct LightChange {
    std::optional<int> effect{};
    std::optional<int> brightness{};        // 0..kLightLevelMax
    std::optional<int> speed{};             // 0..kLightLevelMax
    std::optional<int> direction{};         // 0 or 1
    std::optional<int> multicolour{};       // 0 or 1
    std::optional<std::uint32_t> colour{};  // 0xRRGGBB

    bool Empty() const { return !effect && !brightness && !speed && !direction && !multicolour && !colour; }
};

// The effect ids the lighting panel of a device kind (1 keyboard, 2 or 6
// mouse, 3 mouse pad, 7 headset) offers: the built-in effects the lists mark
// as offered. User light sequences are not in the panel's effect list.
std::vector<int> OfferedLightEffects(const LightPresetLists& lists);
// The same from the shipped "default_light.json" of the factory data; none
// for a kind without lighting.
std::vector<int> OfferedLightEffects(int kind);

// "" when the change can be made on a device of `kind` whose panel offers
// `offered`; else a plain sentence saying why not (a value out of range, an
// effect the kind does not have). An empty change is no problem here.
std::string LightChangeProblem(const LightChange& change, int kind, const std::vector<int>& offered);
// With the kind's offered effects from the factory data.
std::string LightChangeProblem(const LightChange& change, int kind);

// The light state after the change, as the panel makes it: a colour ends
// the multicolour flag, unless the change sets that flag itself.
LightState ApplyLightChange(LightState state, const LightChange& change);

// Applies the change to "LightInfo" of "Device"[0] in the profile document
// at `path` and saves the document as the window's saves do (every other
// key kept, the file replaced whole). The light state now stored; none when
// the document has no device section or could not be written. A document
// without its section is completed from `defaultDocumentPath` first, as the
// window completes it when it loads the profile.
std::optional<LightState> ApplyLightChangeToDocument(const std::string& path, const LightChange& change,
                                                     const std::string& defaultDocumentPath = {});

// The light state "Device"[0]."LightInfo" of a profile document holds, read
// as the device reads it; none without a device section.
std::optional<LightState> LightStateOfDocument(const Json::Value& document);

// "light: effect E brightness B speed S direction D multicolour M colour R,G,B".
std::string LightSummaryLine(const LightState& state);

}  // namespace r88
