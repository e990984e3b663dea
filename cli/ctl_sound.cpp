/*
 * Runs r88ctl sound. The arguments are parsed and checked before anything is loaded. Then the
 * library environment is set, the sound library is loaded once per process, and a binding is
 * started read-only. After that, either one property is set and Finish tells whether it was kept,
 * or the current values are read and printed as one JSON object. On any failure a read still
 * prints an empty JSON object, so its output always parses.
 */
#include "cli/ctl_sound.h"

#include <json/json.h>

#include <charconv>
#include <cstdint>
#include <string_view>

#include "headset/sound_binding.h"
#include "headset/sound_library_environment.h"
#include "headset/sound_library_loader.h"

namespace r88 {

namespace {

using enum SoundRecordKind;

// Passes the sound library's messages to `err`, one line each, with the r88ctl prefix.
class CErrMessages : public ISoundMessages {
public:
    explicit CErrMessages(std::ostream& err) : err_(err) {}
    void Show(const char* text) override { err_ << "r88ctl: sound library: " << text << '\n'; }

private:
    std::ostream& err_;
};

struct Settable {
    std::u16string name;
    SoundRecordKind kind;
    bool scalar;  // a float 0..1
};

// Looks the name up in a fixed order: capture flags and selections, the two capture scalars, the
// playback equaliser switch, then the slider of each band 1..kSoundEqBands. The first match gives
// the kind and whether the value is a 0..1 float; an unknown name gives nullopt.
std::optional<Settable> FindSettable(std::string_view name) {
    // Each byte becomes one UTF-16 unit, so "abc" compares equal to u"abc"; the names matched here
    // are written in that form.
    const auto wide = [](std::string_view s) { return std::u16string(s.begin(), s.end()); };
    for (const auto* p : {kPropMuteControl, kPropAAMuteControl, kPropEnableMagicVoice,
                          kPropMagicVoiceSelection, kPropEnableMicEcho})
        if (std::u16string_view(p) == wide(name)) return Settable{p, kCapture, false};
    for (const auto* p : {kPropVolumeScalarControl, kPropAAVolumeScalarControl})
        if (std::u16string_view(p) == wide(name)) return Settable{p, kCapture, true};
    if (wide(name) == kPropEnableEqGfx) return Settable{kPropEnableEqGfx, kPlayback, false};
    for (int band = 1; band <= kSoundEqBands; ++band)
        if (EqSliderProperty(band) == wide(name)) return Settable{EqSliderProperty(band), kPlayback, false};
    return std::nullopt;
}

// A value the library could not read becomes JSON null instead of a number.
Json::Value Number(const std::optional<std::int32_t>& v) {
    return v ? Json::Value(*v) : Json::Value();
}

Json::Value Line(const SoundVolumeValues& line) {
    Json::Value v(Json::objectValue);
    v["Max"] = Number(line.max);
    v["Min"] = Number(line.min);
    v["Step"] = Number(line.step);
    v["Volume"] = Number(line.volume);
    v["Muted"] = Number(line.muted);
    v["Percent"] = Number(line.scalarPercent);
    return v;
}

Json::Value ValuesJson(const HeadsetSoundValues& values) {
    Json::Value root(Json::objectValue);
    root["Microphone"] = Line(values.microphone);
    root["Monitoring"] = Line(values.monitoring);
    Json::Value eq(Json::objectValue);
    eq["Enabled"] = Number(values.eqEnabled);
    eq["Bands"] = Json::Value(Json::arrayValue);
    // A missing band becomes null in its place, so array positions stay band numbers.
    for (const auto& band : values.eqBands) eq["Bands"].append(Number(band));
    root["Equaliser"] = eq;
    Json::Value voice(Json::objectValue);
    voice["Enabled"] = Number(values.magicEnabled);
    // The stored selection counts from 0 and Preset from 1: selection 0 prints as 1.
    voice["Preset"] = values.magicSelection ? Json::Value(*values.magicSelection + 1) : Json::Value();
    root["VoiceChanger"] = voice;
    return root;
}

// A property and its value as typed, checked before anything is loaded.
struct SetRequest {
    Settable property;
    // Only one of `whole` and `scalar` is filled, chosen by property.scalar.
    std::int32_t whole = 0;
    float scalar = 0;
};

std::optional<SetRequest> ParseSet(const std::string& name, const std::string& text, std::ostream& err) {
    const std::optional<Settable> property = FindSettable(name);
    if (!property) {
        err << "r88ctl: " << name << " is not a property the headset page sets\n";
        return std::nullopt;
    }
    SetRequest request{*property};
    const char* end = text.data() + text.size();
    if (property->scalar) {
        const auto [at, ec] = std::from_chars(text.data(), end, request.scalar);
        // The whole text must be used: "0.5" passes, while "0.5x" stops before the end and "1.5"
        // fails the range. The negated range test also rejects NaN, because every comparison with
        // NaN is false.
        if (ec != std::errc() || at != end || !(request.scalar >= 0.0f && request.scalar <= 1.0f)) {
            err << "r88ctl: " << name << " takes a number from 0 to 1\n";
            return std::nullopt;
        }
    } else {
        // std::from_chars takes no leading '+', so "+5" is rejected, and a value outside int32
        // gives result_out_of_range.
        const auto [at, ec] = std::from_chars(text.data(), end, request.whole);
        if (ec != std::errc() || at != end) {
            err << "r88ctl: " << name << " takes a whole number\n";
            return std::nullopt;
        }
    }
    return request;
}

int Set(CSoundBinding& binding, const SetRequest& request) {
    const Settable& p = request.property;
    if (!p.scalar) return binding.SetInteger(p.kind, p.name.c_str(), request.whole);
    // The page's own second values: -1 for the microphone, 0 for monitoring.
    const std::int32_t second[] = {p.name == kPropVolumeScalarControl ? -1 : 0};
    return binding.SetScalar(p.kind, p.name.c_str(), request.scalar, second);
}

}  // namespace

int SoundCommand(const std::vector<std::string>& args, bool simulate,
                 const std::optional<std::string>& stateFolder, std::ostream& out, std::ostream& err) {
    // No arguments means read, and exactly "set NAME VALUE" means set. Any other shape, or a set
    // that fails to parse, returns 2 before the library is touched.
    const bool read = args.empty();
    const bool set = args.size() == 3 && args[0] == "set";
    if (!read && !set) return 2;
    std::optional<SetRequest> request;
    if (set && !(request = ParseSet(args[1], args[2], err))) return 2;

    // Both environment changes come before Load. The stage setting is applied after the general
    // environment.
    ApplySoundLibraryEnvironment(
        SoundLibraryEnvironment(ProductDeviceTables(), simulate, stateFolder.value_or(std::string())));
    // Our stage would live only as long as this command: moving the user's
    // sound to it and straight back helps nobody. The window makes it heard.
    ApplySoundLibraryEnvironment({{kSoundEqStageEnv, std::string(kSoundEqStageOff)}});
    static CSoundLibraryLoader loader;  // a loaded library stays for the process
    const std::string path = SoundLibraryPathOfProgram();
    // An empty path is reported as kSoundLoadFailed without calling Load.
    const int loaded = path.empty() ? kSoundLoadFailed : loader.Load(path);
    if (loaded != kSoundLoadOk) {
        err << "r88ctl: the sound library " << (path.empty() ? std::string("(no SDK folder)") : path)
            << " cannot be loaded (" << loaded << ")\n";
        if (read) out << Json::StyledWriter().write(Json::Value(Json::objectValue));
        return 1;
    }
    CErrMessages messages(err);
    CSoundBinding binding(&loader.Entries(), messages);
    // Nothing but the set asked for reaches the card: a read writes nothing,
    // and the window's start-up settings are the window's.
    if (!binding.Start(SoundStart::kReadOnly)) {
        // Finish is called even though Start failed.
        binding.Finish();
        err << "r88ctl: no sound card of a headset was found\n";
        if (read) out << Json::StyledWriter().write(Json::Value(Json::objectValue));
        return 1;
    }
    if (set) {
        const int rc = Set(binding, *request);
        // Finish runs before rc is checked, so the binding is finished on both outcomes. A refused
        // set is reported first; a nonzero `kept` means the set took effect but was not kept.
        const int kept = binding.Finish();
        if (rc != 0) {
            err << "r88ctl: the sound library refused " << args[1] << " = " << args[2] << " (" << rc << ")\n";
            return 1;
        }
        if (kept != 0) {
            err << "r88ctl: " << args[1] << " = " << args[2] << " was set but could not be kept (" << kept << ")\n";
            return 1;
        }
        out << args[1] << " = " << args[2] << '\n';
        return 0;
    }
    // The values are read while the binding is still started, and Finish comes only after.
    const Json::Value values = ValuesJson(binding.ReadCurrentValues());
    binding.Finish();
    out << Json::StyledWriter().write(values);
    return 0;
}

}  // namespace r88
