/*
 * Computes the synchronised lighting output step by step from CommonLightParams. Advance feeds the
 * time to a ticker, and only when its count reaches the period for the kind and speed does it
 * reset the ticker and call Step; NextDue tells the caller when that will be. Step keeps the
 * phase, colour indices and flash state between calls, so one engine serves one continuous
 * sequence.
 */
#include "lighting/sync_light_engine.h"

namespace r88 {

CSyncLightEngine::CSyncLightEngine(Clock::time_point start) : ticker_(start) {}

int CSyncLightEngine::StepPeriod(const CommonLightParams& p) {
    const std::size_t speed = LevelIndex(p.speed);
    // Breathing has its own period table; every other kind uses SyncStepPeriod.
    return p.kind == CommonLightKind::kBreathing ? SyncBreathingPeriod[speed] : SyncStepPeriod[speed];
}

std::optional<SyncLightOutput> CSyncLightEngine::Advance(const CommonLightParams& p, Clock::time_point now) {
    ticker_.Advance(now);
    // Below the period nothing is produced and the effect state is untouched.
    if (ticker_.Count() < StepPeriod(p)) return std::nullopt;
    ticker_.Reset();
    return Step(p, now);
}

CSyncLightEngine::Clock::time_point CSyncLightEngine::NextDue(const CommonLightParams& p,
                                                              Clock::time_point now) const {
    const auto due = ticker_.When(StepPeriod(p));
    // A due time already past is replaced by one tick from now, so the caller never waits for a
    // time behind it.
    return due > now ? due : now + ticker_.TickLength();
}

SyncLightOutput CSyncLightEngine::Step(const CommonLightParams& p, Clock::time_point now) {
    const std::uint8_t level = BrightnessLevels[LevelIndex(p.brightness)];
    const Rgb common{p.red, p.green, p.blue};
    switch (p.kind) {
        case CommonLightKind::kBreathing: {
            phase_ = StepPhase(p.direction, 128, phase_, 1);
            // The multicolour breath changes colour only near the start of its phase, once per
            // breath, moving 16 entries through the 192-entry spectrum.
            if (p.multiColor != 0 && phase_ <= 1) colourIndex_ = StepPhase(1, 192, colourIndex_, 16);
            const Rgb colour = p.multiColor != 0 ? SpectrumTable[colourIndex_] : common;
            // The curve scales the level by value/256: level 200 with curve 128 gives (200*128)>>8
            // = 100.
            return {colour, static_cast<std::uint8_t>((level * BreathCurve[phase_ & 127]) >> 8)};
        }
        case CommonLightKind::kStatic:
            return {common, level};
        case CommonLightKind::kFlash: {
            const auto interval =
                std::chrono::milliseconds(SyncFlashInterval[LevelIndex(p.speed)] * kSyncFlashIntervalUnitMs);
            if (!lastFlash_ || now - *lastFlash_ >= interval) {
                flashOn_ = !flashOn_;
                lastFlash_ = now;
                // Each toggle moves the flash colour 14 entries and wraps at 192: 182 becomes 196,
                // which is reset to 0.
                flashColourIndex_ = static_cast<std::uint8_t>(flashColourIndex_ + 14);
                if (flashColourIndex_ >= 192) flashColourIndex_ = 0;
            }
            // The off half of a flash returns a default output.
            if (!flashOn_) return {};
            return {p.multiColor != 0 ? SpectrumTable[flashColourIndex_] : common, level};
        }
        case CommonLightKind::kSpectrum:
            colourIndex_ = StepPhase(1, 192, colourIndex_, 1);
            return {SpectrumTable[colourIndex_], level};
        case CommonLightKind::kOff:
            return {};
    }
    return {};
}

}  // namespace r88
