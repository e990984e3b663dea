/*
 * Answers and sets a card's named properties, as UTF-16 text or raw buffers, over a mixer and a
 * kept-state store. The constructor declares each property that has a state key in the store and
 * loads the store, so kept values are ready before the first Get. Get and Set look a property up
 * by name and flow and refuse it when the card is absent. They then dispatch on its source: mixer
 * ranges, volumes and switches go to the mixer, kept values to the store. After a failed mixer
 * call, Failed tells a vanished card from a device error.
 */
#include "soundlib/sound_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "soundlib/sound_library_api.h"
#include "soundlib/sound_properties.h"

namespace r88 {

namespace {

std::u16string Widen(std::string_view text) {
    // Each char becomes one char16_t; the text passed here comes from to_string and snprintf
    // numbers.
    return std::u16string(text.begin(), text.end());
}

std::int32_t ReadInt32(const void* buffer) {
    // memcpy reads the caller's buffer whatever its alignment.
    std::int32_t value = 0;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

float ReadFloat(const void* buffer) {
    float value = 0;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

// The surround's second buffer chooses which of its settings is meant.
bool SurroundSelectorOk(const void* second) {
    // A null second buffer is accepted as the enabling selector.
    return second == nullptr || ReadInt32(second) == kSurroundEnableSelector;
}

// The volume position nearest to `value`, counted in steps from the minimum.
std::int32_t Snap(const MixerRange& range, double value) {
    // A non-positive step counts as 1. With min 0 and step 3, 10 rounds to 3 steps, giving 9; 11
    // rounds to 4 steps, giving 12, which a max of 11 clamps to 11. Only the top is clamped.
    const double step = range.step > 0 ? range.step : 1;
    const double steps = std::round((value - range.min) / step);
    const double snapped = range.min + steps * step;
    return static_cast<std::int32_t>(std::min<double>(snapped, range.max));
}

}  // namespace

std::u16string SoundIntegerText(std::int64_t value) {
    return Widen(std::to_string(value));
}

std::u16string SoundScalarText(double value) {
    char text[32];
    // Six decimals are printed, then trailing zeros and a bare point are dropped. So 0.5 gives
    // "0.5", 1.0 gives "1", and -0.0000001 goes "-0.000000", then "-0", then "0".
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s(text);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s.erase(0, 1);  // no negative zero
    return Widen(s);
}

SoundCard::SoundCard(std::unique_ptr<SoundStateStore> state, std::unique_ptr<SoundMixer> mixer)
    : state_(std::move(state)), mixer_(std::move(mixer)) {
    for (const auto& p : SoundProperties()) {
        if (!p.stateKey.empty()) state_->Declare(p.stateKey, p.min, p.max, p.fallback);
    }
    state_->Load();
}

std::u16string SoundCard::Features(std::int32_t flow) const {
    const bool playback = flow == kSoundFlowPlayback;
    const std::int32_t items[kSoundFeatureCount] = {
        1,
        mixer_->HasVolume(MixerLine::Capture) ? 1 : 0,
        mixer_->HasSwitch(MixerLine::Capture) ? 1 : 0,
        mixer_->HasVolume(MixerLine::Monitor) ? 1 : 0,
        playback ? 10 : 0,
        playback ? 0 : 4,
        state_->Path().empty() ? 0 : 1,
    };
    std::u16string text;
    for (int i = 0; i < kSoundFeatureCount; ++i) {
        // The items are joined with commas; for example, 1, 0 and 10 give "1,0,10".
        if (i != 0) text += u',';
        text += SoundIntegerText(items[i]);
    }
    return text;
}

bool SoundCard::SetFails(std::u16string_view name) const {
    for (const auto& failing : failingSets_) {
        // A "*" entry makes every set fail, whatever its name.
        if (failing == u"*" || failing == name) return true;
    }
    return false;
}

int SoundCard::Failed() {
    // Called after a mixer call failed: if the card is no longer present, that is reported instead
    // of a device failure.
    return mixer_->Present() ? kSoundDeviceFailed : kSoundCardGone;
}

int SoundCard::Get(std::int32_t flow, std::u16string_view name, const void* second, std::u16string& text) {
    const SoundProperty* p = FindSoundProperty(name, flow);
    // Unknown, wrong-flow and write-only names all give kSoundUnknownProperty.
    if (p == nullptr || !p->canGet) return kSoundUnknownProperty;
    // Nothing is answered for a card that is gone, not even what we keep.
    if (!mixer_->Present()) return kSoundCardGone;
    const MixerLine line = p->line;
    MixerRange range;
    switch (p->source) {
        case PropertySource::Features:
            text = Features(flow);
            return kSoundOk;
        case PropertySource::MixerMax:
        case PropertySource::MixerMin:
        case PropertySource::MixerStep:
            if (!mixer_->HasVolume(line)) return kSoundNoControl;
            if (!mixer_->Range(line, range)) return Failed();
            text = SoundIntegerText(p->source == PropertySource::MixerMax   ? range.max
                                    : p->source == PropertySource::MixerMin ? range.min
                                                                            : range.step);
            return kSoundOk;
        case PropertySource::MixerVolume:
        case PropertySource::MixerScalar: {
            if (!mixer_->HasVolume(line)) return kSoundNoControl;
            std::int32_t raw = 0;
            if (!mixer_->Range(line, range) || !mixer_->Volume(line, raw)) return Failed();
            if (p->source == PropertySource::MixerVolume) {
                text = SoundIntegerText(raw);
            } else {
                const double span = static_cast<double>(range.max) - range.min;
                // The raw volume is given as a fraction of the span. Range -10..20 with raw 5
                // gives 15/30, "0.5"; an empty span gives "0".
                text = SoundScalarText(span > 0 ? std::clamp((raw - range.min) / span, 0.0, 1.0) : 0.0);
            }
            return kSoundOk;
        }
        case PropertySource::MixerMute: {
            if (!mixer_->HasSwitch(line)) return kSoundNoControl;
            bool on = true;
            if (!mixer_->Switch(line, on)) return Failed();
            // A switch that is on lets sound pass, so mute reads 0 when on and 1 when off.
            text = SoundIntegerText(on ? 0 : 1);
            return kSoundOk;
        }
        case PropertySource::KeptSurround:
            // A wrong selector is a bad value; with the right one, the surround is read like any
            // other kept value.
            if (!SurroundSelectorOk(second)) return kSoundBadValue;
            [[fallthrough]];
        case PropertySource::Kept:
            text = SoundIntegerText(state_->Get(p->stateKey));
            return kSoundOk;
    }
    return kSoundUnknownProperty;
}

int SoundCard::Set(std::int32_t flow, std::u16string_view name, const void* value, const void* second) {
    const SoundProperty* p = FindSoundProperty(name, flow);
    if (p == nullptr || !p->canSet) return kSoundUnknownProperty;
    if (!mixer_->Present()) return kSoundCardGone;
    const MixerLine line = p->line;
    MixerRange range;
    switch (p->source) {
        case PropertySource::MixerVolume:
        case PropertySource::MixerScalar: {
            if (!mixer_->HasVolume(line)) return kSoundNoControl;
            if (!mixer_->Range(line, range)) return Failed();
            std::int32_t raw = 0;
            if (p->source == PropertySource::MixerVolume) {
                const std::int32_t v = ReadInt32(value);
                // Out-of-range volumes are refused rather than clamped; in-range ones are snapped
                // to a step.
                if (v < range.min || v > range.max) return kSoundBadValue;
                raw = Snap(range, v);
            } else {
                const float f = ReadFloat(value);
                // Only finite fractions from 0 to 1 are accepted; with range 0..100, 0.5 gives 50
                // before snapping.
                if (!std::isfinite(f) || f < 0.0f || f > 1.0f) return kSoundBadValue;
                raw = Snap(range,
                           range.min + static_cast<double>(f) * (static_cast<double>(range.max) - range.min));
            }
            // Checked after the value is validated, so a bad value is still reported as such for a
            // failing name.
            if (SetFails(name)) return kSoundDeviceFailed;
            return mixer_->SetVolume(line, raw) ? kSoundOk : Failed();
        }
        case PropertySource::MixerMute: {
            if (!mixer_->HasSwitch(line)) return kSoundNoControl;
            const std::int32_t v = ReadInt32(value);
            if (v != 0 && v != 1) return kSoundBadValue;
            if (SetFails(name)) return kSoundDeviceFailed;
            // Mute 1 turns the switch off; mute 0 turns it on.
            return mixer_->SetSwitch(line, v == 0) ? kSoundOk : Failed();
        }
        case PropertySource::KeptSurround:
            if (!SurroundSelectorOk(second)) return kSoundBadValue;
            [[fallthrough]];
        case PropertySource::Kept: {
            const std::int32_t v = ReadInt32(value);
            // Checked before SetFails, so an out-of-range value is a bad value rather than a
            // device failure.
            if (!state_->InRange(p->stateKey, v)) return kSoundBadValue;
            if (SetFails(name)) return kSoundDeviceFailed;
            // The store changes its memory only; the file is written when the store's owner calls
            // SaveIfChanged.
            return state_->Set(p->stateKey, v) ? kSoundOk : kSoundBadValue;
        }
        default:
            return kSoundUnknownProperty;
    }
}

}  // namespace r88
