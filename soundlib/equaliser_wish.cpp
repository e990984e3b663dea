/*
 * Reads the kept enable flag and the ten slider values into an EqStageWish, and recognises
 * property names that change the stage.
 */
#include "soundlib/equaliser_wish.h"

#include <string>

#include "soundlib/sound_library_api.h"

namespace r88 {

namespace {
constexpr std::string_view kEnableKey = "Enable_EQ_GFX";
constexpr std::string_view kBandKeyPrefix = "EQ_Slider";
}  // namespace

bool IsEqualiserProperty(std::u16string_view name) {
    return name == kPropEnableEqGfx || name.starts_with(kPropEqSliderPrefix);
}

EqStageWish EqualiserWish(const SoundStateStore& state, const EqSinkMatch& sink) {
    EqStageWish wish;
    wish.on = state.Get(kEnableKey) != 0;
    for (int band = 0; band < kEqStageBands; ++band)
        wish.gains[static_cast<std::size_t>(band)] =
            state.Get(std::string(kBandKeyPrefix) + std::to_string(band + 1));
    wish.sink = sink;
    return wish;
}

}  // namespace r88
