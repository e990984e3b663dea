/*
 * Checks and applies lighting changes made outside the panel. LightNamesIndex maps a device kind
 * to its element of the light names documents, and -1 marks a kind without lighting.
 * OfferedLightEffects reads the shipped default light file and keeps the ids marked visible.
 * LightChangeProblem checks the fields in a fixed order and returns the first problem it finds.
 * ApplyLightChange merges the change into a state. ApplyLightChangeToDocument and
 * LightStateOfDocument read and write that state through CBasicProfiledata, so both use the
 * device's own reader.
 */
#include "lighting/light_change.h"

#include "platform/json_file.h"
#include "profile/device_profile_list.h"
#include "profile/profile_data.h"

namespace r88 {

namespace {

// The element of the light names documents that holds a device kind's names.
int LightNamesIndex(int kind) {
    switch (kind) {
        case kDeviceKeyboard:
            return 0;
        case kDeviceMouse:
        // Mice by cable and by receiver share element 1.
        case kDeviceMouseReceiver:
            return 1;
        case kDeviceMousePad:
            return 2;
        case kDeviceHeadset:
            return 3;
        default:
            return -1;
    }
}

const char* KindName(int kind) {
    switch (kind) {
        case kDeviceKeyboard:
            return "keyboard";
        case kDeviceMouse:
        case kDeviceMouseReceiver:
            return "mouse";
        case kDeviceMousePad:
            return "mouse pad";
        case kDeviceHeadset:
            return "headset";
        default:
            return "device";
    }
}

// "0-17, 25, 27": the ids in runs.
std::string IdRuns(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size();) {
        // The run grows while the next id is exactly one more. For example, {0, 1, 2, 5} gives
        // "0-2, 5". Descending neighbours are not joined: {3, 2} gives "3, 2".
        std::size_t end = i;
        while (end + 1 < ids.size() && ids[end + 1] == ids[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(ids[i]);
        if (end > i) text += "-" + std::to_string(ids[end]);
        // Resumes after the last id of the run just written.
        i = end + 1;
    }
    return text;
}

std::string OutOfRange(const char* what, int value, const char* range) {
    return std::string(what) + " " + std::to_string(value) + " is not " + range;
}

// A profile data object whose section comes from a document in memory, so
// that the light state is read by the same reader as the device's.
class DocumentSection : public CBasicProfiledata {
public:
    explicit DocumentSection(const Json::Value& document) {
        // Only the first element of "Device" is used. A non-object document, or a missing or empty
        // array, leaves section_ unset by this constructor.
        const Json::Value& devices = document.isObject() ? document["Device"] : Json::Value::nullSingleton();
        if (devices.isArray() && !devices.empty()) section_ = devices[0];
    }
    bool HasSection() const { return section_.isObject(); }
};

}  // namespace

std::vector<int> OfferedLightEffects(const LightPresetLists& lists) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < lists.effectVisible.size(); ++i)
        if (lists.effectVisible[i] != 0) ids.push_back(static_cast<int>(i));
    return ids;
}

std::vector<int> OfferedLightEffects(int kind) {
    const int index = LightNamesIndex(kind);
    // A kind without lighting returns no ids without reading the file.
    if (index < 0) return {};
    LightPresetLists lists;
    LoadLightPresetLists(DefaultDataFolder() + kDefaultLightFileName, "", index, lists);
    return OfferedLightEffects(lists);
}

std::string LightChangeProblem(const LightChange& change, int kind, const std::vector<int>& offered) {
    if (LightNamesIndex(kind) < 0) return "this device has no lighting";
    // Both checks are true only for a field that is present and out of range. Absent fields always
    // pass.
    const auto level = [](const std::optional<int>& v) { return v && (*v < 0 || *v > kLightLevelMax); };
    const auto flag = [](const std::optional<int>& v) { return v && *v != 0 && *v != 1; };
    if (change.effect) {
        bool found = false;
        // The effect is checked before the ranges, so an unknown effect is reported first. For
        // example, offered {0, 1, 2, 4} with effect 9 gives "the keyboard has no effect 9 (its
        // effects: 0-2, 4)".
        for (int id : offered) found = found || id == *change.effect;
        if (!found)
            return std::string("the ") + KindName(kind) + " has no effect " + std::to_string(*change.effect) +
                   (offered.empty() ? std::string() : " (its effects: " + IdRuns(offered) + ")");
    }
    // Only the first failing field is reported.
    if (level(change.brightness)) return OutOfRange("brightness", *change.brightness, "0..4");
    if (level(change.speed)) return OutOfRange("speed", *change.speed, "0..4");
    if (flag(change.direction)) return OutOfRange("direction", *change.direction, "0 or 1");
    if (flag(change.multicolour)) return OutOfRange("multicolour", *change.multicolour, "0 or 1");
    // Bits above 24 would be lost by the byte split in ApplyLightChange.
    if (change.colour && *change.colour > 0xFFFFFFu) return "the colour is not an RGB value";
    return {};
}

std::string LightChangeProblem(const LightChange& change, int kind) {
    return LightChangeProblem(change, kind, OfferedLightEffects(kind));
}

LightState ApplyLightChange(LightState state, const LightChange& change) {
    // There is no range check here, and the cast keeps only the low 8 bits (300 becomes 44). The
    // change is expected to pass LightChangeProblem first.
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    if (change.effect) state.effect = byte(*change.effect);
    if (change.brightness) state.brightness = byte(*change.brightness);
    if (change.speed) state.speed = byte(*change.speed);
    if (change.direction) state.direction = byte(*change.direction);
    if (change.colour) {
        // For example, 0x12AB05 splits into red 18, green 171 and blue 5.
        state.red = byte(static_cast<int>((*change.colour >> 16) & 0xFFu));
        state.green = byte(static_cast<int>((*change.colour >> 8) & 0xFFu));
        state.blue = byte(static_cast<int>(*change.colour & 0xFFu));
        // Choosing a colour on the panel clears the multicolour check.
        state.multiColor = 0;
    }
    // This is applied after the colour, so a change that carries both keeps the flag it asks for.
    if (change.multicolour) state.multiColor = byte(*change.multicolour);
    return state;
}

std::optional<LightState> ApplyLightChangeToDocument(const std::string& path, const LightChange& change,
                                                     const std::string& defaultDocumentPath) {
    CBasicProfiledata profile;
    // Section 0 matches "Device"[0]. The default path is set before Load so that Load can complete
    // a missing section.
    profile.SetSectionIndex(0);
    profile.SetDocumentPath(path);
    profile.SetDefaultDocumentPath(defaultDocumentPath);
    if (!profile.Load(path).isObject()) return std::nullopt;
    const LightState state = ApplyLightChange(profile.ReadLightState(), change);
    profile.WriteLightState(state);
    // A failed save returns none, even though the merged state was already computed.
    if (profile.Save() != 0) return std::nullopt;
    return state;
}

std::optional<LightState> LightStateOfDocument(const Json::Value& document) {
    DocumentSection section(document);
    if (!section.HasSection()) return std::nullopt;
    return section.ReadLightState();
}

// The uint8_t fields are promoted to int by std::to_string, so they print as numbers. For example:
// "light: effect 3 brightness 4 speed 2 direction 0 multicolour 1 colour 255,0,0".
std::string LightSummaryLine(const LightState& s) {
    return "light: effect " + std::to_string(s.effect) + " brightness " + std::to_string(s.brightness) +
           " speed " + std::to_string(s.speed) + " direction " + std::to_string(s.direction) +
           " multicolour " + std::to_string(s.multiColor) + " colour " + std::to_string(s.red) + "," +
           std::to_string(s.green) + "," + std::to_string(s.blue);
}

}  // namespace r88
