// r88ctl render: the light frames a device kind's renderer draws, as the
// bytes the application would send, on a counted clock so every run prints
// the same lines.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ctl.h"
#include "cli/ctl_arguments.h"
#include "device/device_tables.h"
#include "device/usb_device_core.h"
#include "headset/headset_light_reports.h"
#include "lighting/light_effect_runner.h"
#include "lighting/light_effect_tables.h"
#include "lighting/light_engine.h"
#include "lighting/light_stream_frame.h"
#include "lighting/light_ticker.h"
#include "platform/json_file.h"
#include "profile/profile_data.h"

namespace r88 {
namespace {

// The upper bound for both --frames and the frame number of a --key event.
constexpr long kMaxFrames = 1000000;
// The keyboard effects' random numbers start here on every run.
constexpr std::uint32_t kKeyboardRandomSeed = 1;

// `descriptionRow` indexes both kDeviceDescriptions and kDevicePages. `table` selects the effect
// table and marks the keyboard. `headsetReports` chooses headset reports over the light stream
// encoding.
struct RenderKind {
    std::string_view name;  // as r88ctl takes it
    std::size_t descriptionRow;
    const LightKindTable* table;
    bool headsetReports;
};

// Each row's name is matched exactly against the first argument.
constexpr std::array<RenderKind, 4> kRenderKinds = {{
    {"mouse", 0, &kMouseLightKind, false},
    {"keyboard", 1, &kKeyboardLightKind, false},
    {"mousepad", 2, &kMousePadLightKind, false},
    {"headset", 3, &kHeadsetLightKind, true},
}};

// A key event handed to the keyboard's reactions before frame `frame`.
struct KeyEvent {
    // The 1-based frame before whose rendering the event is dispatched.
    long frame = 0;
    std::uint8_t led = 0;
    std::uint8_t action = 0;  // 1 down, 2 up
};

// "down:N@F" or "up:N@F".
std::optional<KeyEvent> ParseKeyEvent(const std::string& text) {
    // Example: "down:12@3" gives LED 12, action 1 and frame 3. Text without ':' or '@', with '@'
    // before ':', or with an action other than down or up is refused. So is an LED outside 0..125
    // or a frame outside 1..kMaxFrames.
    const std::size_t colon = text.find(':');
    const std::size_t at = text.find('@');
    if (colon == std::string::npos || at == std::string::npos || at < colon) return std::nullopt;
    const std::string action = text.substr(0, colon);
    if (action != "down" && action != "up") return std::nullopt;
    const auto led = ParseNumber(text.substr(colon + 1, at - colon - 1), 0, 125);
    const auto frame = ParseNumber(text.substr(at + 1), 1, kMaxFrames);
    if (!led || !frame) return std::nullopt;
    return KeyEvent{*frame, static_cast<std::uint8_t>(*led),
                    static_cast<std::uint8_t>(action == "down" ? 1 : 2)};
}

// Appends two lowercase hex digits, with a space before them unless the line is empty or already
// ends in a space. This keeps " | " separators from doubling the space.
void Hex(std::string& line, std::uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", byte);
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += text;
}

}  // namespace

// Returns 2 for a usage error and 1 when the kind has no factory profile. Otherwise it prints one
// line per frame and returns 0.
int RenderFrames(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return 2;
    const auto kind = std::find_if(kRenderKinds.begin(), kRenderKinds.end(),
                                   [&](const RenderKind& k) { return k.name == args[0]; });
    if (kind == kRenderKinds.end()) return 2;

    // Unset options come from the kind's factory profile, read as the application reads it.
    const std::string deviceName(kDeviceDescriptions[kind->descriptionRow].deviceName);
    CBasicProfiledata profile;
    profile.SetDefaultDocumentPath(DefaultDocumentPath(deviceName));
    if (!profile.LoadFactorySection()) {
        err << "r88ctl: no factory profile for " << kind->name << '\n';
        return 1;
    }
    LightState light = profile.ReadLightState();

    long frames = 0;
    std::vector<KeyEvent> keys;
    const bool keyboard = kind->table == &kKeyboardLightKind;
    // Options come in option and value pairs. A trailing option without a value, an unknown
    // option, --key for a kind other than the keyboard, or a value out of range leaves `n` empty,
    // and the function returns 2.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return 2;
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        std::optional<long> n;
        if (option == "--frames") {
            n = ParseNumber(value, 1, kMaxFrames);
            if (n) frames = *n;
        } else if (option == "--effect") {
            n = ParseNumber(value, 0, 255);
            if (n) light.effect = static_cast<std::uint8_t>(*n);
        } else if (option == "--brightness") {
            n = ParseNumber(value, 0, 4);
            if (n) light.brightness = static_cast<std::uint8_t>(*n);
        } else if (option == "--speed") {
            n = ParseNumber(value, 0, 4);
            if (n) light.speed = static_cast<std::uint8_t>(*n);
        } else if (option == "--direction") {
            n = ParseNumber(value, 0, 1);
            if (n) light.direction = static_cast<std::uint8_t>(*n);
        } else if (option == "--multicolour") {
            n = ParseNumber(value, 0, 1);
            if (n) light.multiColor = static_cast<std::uint8_t>(*n);
        } else if (option == "--key" && keyboard) {
            const auto event = ParseKeyEvent(value);
            if (event) {
                keys.push_back(*event);
                // `n` is set to 0 only to mark the value as accepted. The number itself is unused.
                n = 0;
            }
        } else if (option == "--colour") {
            const auto colour = ParseColour(value);
            if (colour) {
                light.red = colour->red;
                light.green = colour->green;
                light.blue = colour->blue;
                n = 0;
            }
        }
        if (!n) return 2;
    }
    // --frames has no default, so leaving it out is a usage error.
    if (frames == 0) return 2;
    const LightEffectEntry& entry = EffectEntry(*kind->table, light.effect);
    // A user light sequence depends on the user's files, not on the kind.
    if (entry.effect == LightEffect::kSequence) return 2;

    // A fresh device state, as after the lighting was applied.
    CUsbDeviceCore frame(nullptr);
    // The LED count comes from the page row of the same index as the description row.
    frame.SetLightCount(kDevicePages[kind->descriptionRow].lightCount);
    CLightEngine engine(kind->table);
    engine.ResetTrail(frame);
    CLightEffectRunner runner(frame, engine);
    runner.SetLight(light);
    CKeyboardEffectShared keyboardShared;
    keyboardShared.Seed(kKeyboardRandomSeed);
    CKeyboardEffects keyboardEffects(frame, engine.State(), keyboardShared);
    if (keyboard) {
        keyboardEffects.ChangeEffect(light.effect);
        runner.SetKeyboardEffects(&keyboardEffects);
    }
    // Events of one frame in the order given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    auto nextKey = keys.begin();

    // Frame `k` is rendered at time `k` times step. The effect's frame period at this speed is at
    // least 1, and it is scaled by the tick's count. For example, a period of 3 and a tick count
    // of 10 give 30, 60, 90 for frames 1, 2, 3.
    const auto step = static_cast<std::uint32_t>(std::max(FramePeriod(entry, light.speed), 1) *
                                                 static_cast<int>(kLightTick.count()));
    const int count = frame.LightCount();
    std::vector<std::uint32_t> records(static_cast<std::size_t>(count));
    LightStreamBuffer stream{};
    std::string line;
    for (long k = 1; k <= frames; ++k) {
        // The events are sorted by frame, so one iterator passes over them once, and each event is
        // dispatched just before the frame it names.
        for (; nextKey != keys.end() && nextKey->frame == k; ++nextKey)
            keyboardEffects.DispatchKeyReaction(nextKey->led, nextKey->action, light);
        runner.RenderFrame(static_cast<std::uint32_t>(k) * step);
        // The device state's LED values are copied after each render, before they are encoded.
        for (int i = 0; i < count; ++i) records[static_cast<std::size_t>(i)] = frame.GetLedValue(i);
        line.clear();
        // A headset frame can span several reports. They are printed on one line, separated by " |
        // ".
        if (kind->headsetReports) {
            const HeadsetLightReports reports = BuildHeadsetLightReports(records);
            for (std::size_t r = 0; r < reports.size(); ++r) {
                if (r != 0) line += " | ";
                for (const std::uint8_t byte : reports[r]) Hex(line, byte);
            }
        } else {
            // Only the first `bytes` bytes of the stream buffer belong to this frame, and only
            // those are printed.
            const std::size_t bytes = EncodeLightStream(records, stream);
            for (std::size_t b = 0; b < bytes; ++b) Hex(line, stream[b]);
        }
        line += '\n';
        out << line;
    }
    return 0;
}

}  // namespace r88
