#pragma once
// What the equaliser stage is to do, read from a card's kept equaliser
// settings ("Enable_EQ_GFX" and "EQ_Slider1".."EQ_Slider10").
#include <string_view>

#include "soundlib/kept_state.h"
#include "soundlib/pipewire_eq_stage.h"

namespace r88 {

// The properties whose change the stage follows.
bool IsEqualiserProperty(std::u16string_view name);

EqStageWish EqualiserWish(const SoundStateStore& state, const EqSinkMatch& sink);

}  // namespace r88
