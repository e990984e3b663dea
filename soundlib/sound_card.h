#pragma once
// One headset card as the library presents it: a playback and a capture
// device whose properties are answered from the card's mixer or from the
// library's kept state (see sound_properties.h for which is which).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "soundlib/kept_state.h"
#include "soundlib/sound_mixer.h"

namespace r88 {

class SoundCard {
public:
    // Declares the kept properties in `state` and loads it; declare the
    // mixer's own values (the emulated headset's) before handing it over.
    SoundCard(std::unique_ptr<SoundStateStore> state, std::unique_ptr<SoundMixer> mixer);

    // Gets a property of the card's device of `flow` as decimal text.
    // `second` is the caller's second buffer or null. Returns a result code
    // of sound_library_api.h; every call on a card that is gone fails with
    // kSoundCardGone.
    int Get(std::int32_t flow, std::u16string_view name, const void* second, std::u16string& text);
    // Sets a property from the first 4 bytes of `value`.
    int Set(std::int32_t flow, std::u16string_view name, const void* value, const void* second);

    // Sets of these properties fail without changing anything ("*": all).
    void FailSets(std::vector<std::u16string> names) { failingSets_ = std::move(names); }

    SoundStateStore& State() { return *state_; }

private:
    bool SetFails(std::u16string_view name) const;
    // The result of a mixer call that failed: the card refused, or is gone.
    int Failed();
    std::u16string Features(std::int32_t flow) const;

    std::unique_ptr<SoundStateStore> state_;
    std::unique_ptr<SoundMixer> mixer_;
    std::vector<std::u16string> failingSets_;
};

// Decimal texts of the values a get answers.
std::u16string SoundIntegerText(std::int64_t value);
// A float 0..1 with at most six decimals, no trailing zeros ("0.375", "1").
std::u16string SoundScalarText(double value);

}  // namespace r88
