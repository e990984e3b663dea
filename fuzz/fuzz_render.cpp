/*
 * Draws a few frames of a light state on a freshly built device state of the chosen kind, along
 * the engine, runner and keyboard-effect path. RowOf picks the kind's light kind table and its row
 * in kDevicePages. The frame takes that row's light count, the engine resets its trail on it, and
 * the runner takes the light. Only the keyboard kind applies the light to its own effects, hands
 * them to the runner and feeds them every key event before each frame.
 */
#include "fuzz/fuzz_render.h"

#include <algorithm>
#include <array>

#include "device/device_tables.h"
#include "device/usb_device_core.h"
#include "lighting/keyboard_effects.h"
#include "lighting/light_effect_runner.h"
#include "lighting/light_engine.h"
#include "lighting/light_ticker.h"

namespace r88::fuzz {

namespace {
constexpr int kFrames = 3;

struct KindRow {
    const LightKindTable* table;
    std::size_t pageRow;  // in kDevicePages
};

KindRow RowOf(RenderKind kind) {
    switch (kind) {
        case RenderKind::kMouse:
            return {&kMouseLightKind, 0};
        case RenderKind::kKeyboard:
            return {&kKeyboardLightKind, 1};
        case RenderKind::kMousePad:
            return {&kMousePadLightKind, 2};
        case RenderKind::kHeadset:
            return {&kHeadsetLightKind, 3};
    }
    // Reached only for a value outside the four enumerators, such as a cast integer, which falls
    // back to the mouse row.
    return {&kMouseLightKind, 0};
}
}  // namespace

void RenderLight(RenderKind kind, const LightState& light, std::span<const std::uint8_t> slotMap,
                 std::span<const RenderKey> keys) {
    const KindRow row = RowOf(kind);
    CUsbDeviceCore frame(nullptr);
    frame.SetLightCount(kDevicePages[row.pageRow].lightCount);
    CLightEngine engine(row.table);
    engine.ResetTrail(frame);
    CLightEffectRunner runner(frame, engine);
    runner.SetLight(light);
    CKeyboardEffectShared shared;
    CKeyboardEffects keyboard(frame, engine.State(), shared);
    const bool ownEffects = kind == RenderKind::kKeyboard;
    if (ownEffects) {
        keyboard.ApplyLight(light);
        runner.SetKeyboardEffects(&keyboard);
    }
    const LightEffectEntry& entry = EffectEntry(*row.table, light.effect);
    // The period is raised to at least 1 so the step is never zero and frame times keep advancing;
    // e.g. a period of 0 becomes 1, and with t as kLightTick's count the frames land at t, 2t and
    // 3t.
    const auto step =
        static_cast<std::uint32_t>(std::max(FramePeriod(entry, light.speed), 1) * static_cast<int>(kLightTick.count()));
    // k starts at 1 so the first frame's time is one step rather than zero.
    for (int k = 1; k <= kFrames; ++k) {
        if (ownEffects)
            for (const RenderKey& key : keys) keyboard.OnKeyEvent(slotMap, key.slot, key.action, light);
        runner.RenderFrame(static_cast<std::uint32_t>(k) * step);
    }
}

}  // namespace r88::fuzz
