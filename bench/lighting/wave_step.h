#pragma once
// The step of the light sequences the benchmarks play: a fast multicolour wave.
#include "profile/profile_records.h"

namespace r88::bench {

inline LightStep WaveStep() {
    LightStep s;
    s.mode = 4;
    s.brightness = 4;
    s.speed = 4;
    s.multiColor = 1;
    s.time = 1000;
    return s;
}

}  // namespace r88::bench
