/*
 * Draws per-LED overrides on top of the current frame. Load copies at most kMaxLightListLeds
 * entries under the lock and flags the list as fresh. Apply takes the same lock, restarts the
 * working state of every LED on its first call after a load, and then writes each set entry to the
 * frame LED of the same index according to its mode. Breathing and spectrum advance by counting
 * calls against FramePeriodSlow. Flash toggles by elapsed time from `nowMs`. Working state
 * persists between Apply calls.
 */
#include "lighting/led_light_list.h"

#include <algorithm>

#include "lighting/led_value.h"
#include "lighting/light_tables.h"
#include "lighting/shared_renderers.h"

namespace r88 {
namespace {

enum EntryMode : std::uint8_t { kBreathing = 0, kStatic = 1, kFlash = 2, kSpectrum = 3, kOff = 4 };

}  // namespace

void CLedLightList::Load(const std::vector<LedLightEntry>& entries) {
    std::lock_guard guard(lock_);
    count_ = std::min(entries.size(), kMaxLightListLeds);
    // Filling before the copy stops slots past count_ from keeping entries of an earlier, longer
    // load.
    entries_.fill(LedLightEntry{});
    std::copy_n(entries.begin(), count_, entries_.begin());
    fresh_ = true;
    // The value is computed over the copied entries only. Because it is atomic, HasEntries reads
    // it without taking the lock.
    hasEntries_.store(std::any_of(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count_),
                                  [](const LedLightEntry& e) { return e.set != 0; }),
                      std::memory_order_relaxed);
}

void CLedLightList::Apply(CUsbDeviceCore& frame, std::uint32_t nowMs) {
    std::lock_guard guard(lock_);
    if (fresh_) {
        fresh_ = false;
        // The reset happens lazily here, so every LED restarts at phase 0, colour 0 and an
        // unstarted flash.
        working_.fill(Working{});
    }
    // The count is clamped to the frame's LightCount, and a negative count becomes 0. For example,
    // with count_ 20 and LightCount 12, only LEDs 0 to 11 are written.
    const std::size_t count = std::min(count_, static_cast<std::size_t>(std::max(frame.LightCount(), 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const LedLightEntry& e = entries_[i];
        if (e.set == 0) continue;
        Working& w = working_[i];
        const int led = static_cast<int>(i);
        const std::uint8_t level = LevelAlpha(e.brightness);
        const std::size_t speed = LevelIndex(e.speed);
        const Rgb own{e.red, e.green, e.blue};
        switch (e.mode) {
            case kBreathing:
                // Its own breath, paced like the pad's effects.
                if (++w.passes >= FramePeriodSlow[speed]) {
                    w.passes = 0;
                    // Each time the phase returns to 0, one breath is complete. The colour then
                    // moves on by 16 and restarts at 0 once it passes kSpectrumSteps.
                    w.phase = StepPhase(e.direction, 128, w.phase, 1);
                    if (w.phase == 0) {
                        w.colour = static_cast<std::uint8_t>(w.colour + 16);
                        if (w.colour > kSpectrumSteps) w.colour = 0;
                    }
                }
                frame.SetLedValue(led, PackLed(e.multiColor != 0 ? SpectrumAt(w.colour) : own,
                                               ScaleByAlpha(level, BreathCurve[w.phase & 127])));
                break;
            case kStatic:
                frame.SetLedValue(led, PackLed(own, level));
                break;
            case kSpectrum:
                if (++w.passes >= FramePeriodSlow[speed]) {
                    w.passes = 0;
                    w.colour = NextSpectrumIndex(w.colour);
                }
                frame.SetLedValue(led, PackLed(SpectrumAt(w.colour), level));
                break;
            case kFlash:
                // Lit from the first pass after a load, as the main flash is.
                if (!w.flashStarted || FlashDue(nowMs, w.lastFlashMs, e.speed)) {
                    w.flashStarted = true;
                    w.flashOn = w.flashOn != 0 ? 0 : 1;
                    w.lastFlashMs = nowMs;
                    w.colour = static_cast<std::uint8_t>(w.colour + 14);
                    if (w.colour >= kSpectrumSteps) w.colour = 0;
                }
                frame.SetLedValue(
                    led, w.flashOn != 0 ? PackLed(e.multiColor != 0 ? SpectrumAt(w.colour) : own, level) : 0);
                break;
            case kOff:
                // Off writes 0 whatever the current effect drew.
                frame.SetLedValue(led, 0);
                break;
            default:
                // An unknown mode leaves the LED to the current effect.
                break;
        }
    }
}

}  // namespace r88
