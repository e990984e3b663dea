// Time of one frame of each of the keyboard's effect ids, multicolour (the
// random hues of the wavefronts make it the heavier side): its own
// renderers, the shared ones and the user light sequence. A key goes down
// every eighth frame and up four frames later, so the reacting effects
// always have a press in flight (a ripple or splash front, a held or fading
// key, the sequence ids' ripples, darkened keys and crosses).
// allocs_per_frame: a frame is drawn every few milliseconds on the light
// thread, so it must allocate nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_counter.h"
#include "bench/lighting/wave_step.h"
#include "device/usb_device_core.h"
#include "lighting/keyboard_effects.h"
#include "lighting/light_effect_runner.h"
#include "lighting/light_effect_tables.h"
#include "lighting/light_engine.h"

namespace r88 {
namespace {

using bench::WaveStep;

const char* KindOf(const LightEffectEntry& e) {
    switch (e.effect) {
        case LightEffect::kKindOwn:
            return "own";
        case LightEffect::kSequence:
            return "sequence";
        default:
            return "shared";
    }
}

void BM_KeyboardFrame(benchmark::State& state, std::uint8_t effect) {
    CUsbDeviceCore frame(nullptr);
    frame.SetLightCount(126);
    CLightEngine engine(&kKeyboardLightKind);
    engine.Sequence().Load({WaveStep(), WaveStep()});
    CKeyboardEffectShared shared;
    shared.Seed(1);
    CKeyboardEffects effects(frame, engine.State(), shared);
    CLightEffectRunner runner(frame, engine);
    runner.SetKeyboardEffects(&effects);
    LightState light;
    light.effect = effect;
    light.brightness = 4;
    light.speed = 4;
    light.direction = 1;
    light.multiColor = 1;
    runner.SetLight(light);
    effects.ApplyLight(light);
    std::uint32_t now = 0;
    const std::uint64_t allocatedBefore = bench::ThreadAllocations();
    for (auto _ : state) {
        if ((now & 7) == 0) effects.DispatchKeyReaction(51, 1, light);
        if ((now & 7) == 4) effects.DispatchKeyReaction(51, 2, light);
        runner.RenderFrame(now++);
        benchmark::DoNotOptimize(frame.GetLedValue(0));
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::ThreadAllocations() - allocatedBefore),
                           benchmark::Counter::kAvgIterations);
}

const bool kRegistered = [] {
    for (std::uint8_t id = 0; id < kKeyboardLightKind.effects.size(); ++id)
        benchmark::RegisterBenchmark(
            ("BM_KeyboardFrame/" + std::to_string(id) + "_" + KindOf(EffectEntry(kKeyboardLightKind, id)))
                .c_str(),
            BM_KeyboardFrame, id);
    return true;
}();

}  // namespace
}  // namespace r88
