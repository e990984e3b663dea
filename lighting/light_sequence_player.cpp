/*
 * Renders one pass of the current step of a user light sequence into a device's LED frame, and
 * moves to the next step once the step's time has passed. Play copies the step under the lock and
 * renders outside it, so Load can replace the list during a render. RenderStep drives each mode
 * from the pass counter, the shared phase and the colour counter.
 */
#include "lighting/light_sequence_player.h"

#include "lighting/led_value.h"
#include "lighting/light_tables.h"
#include "lighting/shared_renderers.h"

namespace r88 {
namespace {

enum StepMode : std::uint8_t {
    kBreathing = 0,
    kStatic = 1,
    kFlash = 2,
    kUnchanged = 3,
    kWave = 4,
    kSpectrum = 5
};

constexpr unsigned kWaveSpacing = 12;  // spectrum or curve entries between neighbouring LEDs

}  // namespace

void CLightSequencePlayer::Load(std::vector<LightStep> steps) {
    std::lock_guard guard(lock_);
    steps_ = std::move(steps);
    current_ = 0;
    restart_ = true;
}

std::size_t CLightSequencePlayer::CurrentStep() const {
    std::lock_guard guard(lock_);
    return current_;
}

void CLightSequencePlayer::Play(CUsbDeviceCore& frame, std::uint32_t nowMs) {
    LightStep step;
    {
        std::lock_guard guard(lock_);
        if (current_ >= steps_.size()) current_ = 0;
        if (steps_.empty()) {
            RenderOff(frame);
            return;
        }
        step = steps_[current_];
        // The step timer starts at the first pass after Load, so the first step gets its full
        // time.
        if (restart_) {
            restart_ = false;
            stepStartMs_ = nowMs;
        }
    }
    ++passes_;
    RenderStep(frame, step, nowMs);
    // The pass counter wraps at 255 to stay in its byte; the modes reset it sooner whenever they
    // advance their phase.
    if (passes_ == 255) passes_ = 0;
    // This is an unsigned difference. For example, a 1000 ms step started at 5000 moves on at
    // 6001, not at 6000, and its timer restarts there; after the last step the sequence wraps to
    // step 0.
    if (nowMs - stepStartMs_ > step.time) {
        std::lock_guard guard(lock_);
        // Checked again because Load may have emptied the list since the copy.
        if (!steps_.empty()) current_ = (current_ + 1) % steps_.size();
        stepStartMs_ = nowMs;
    }
}

void CLightSequencePlayer::RenderStep(CUsbDeviceCore& frame, const LightStep& step, std::uint32_t nowMs) {
    const int count = frame.LightCount();
    const std::uint8_t level = LevelAlpha(step.brightness);
    const std::size_t speed = LevelIndex(step.speed);
    const Rgb stepColour{step.red, step.green, step.blue};
    // Multicolour breathing and flash steps show red, green and blue in turn.
    const Rgb colour = step.multiColor != 0 ? SpectrumAt(colourCounter_ * 64u) : stepColour;
    switch (step.mode) {
        case kBreathing:
            // The breath moves one entry along the 128-entry curve every FramePeriodSlow[speed]
            // passes; the colour moves on each time the phase wraps to 0, which is once per full
            // breath.
            if (passes_ >= FramePeriodSlow[speed]) {
                phase_ = static_cast<std::uint8_t>((phase_ + 1) & 127);
                passes_ = 0;
                if (phase_ == 0) colourCounter_ = static_cast<std::uint8_t>((colourCounter_ + 1) % 3);
            }
            FillFrame(frame, PackLed(colour, ScaleByAlpha(level, BreathCurve[phase_ & 127])));
            break;
        case kStatic:
            FillFrame(frame, PackLed(stepColour, level));
            break;
        case kFlash:
            if (FlashDue(nowMs, lastFlashMs_, step.speed)) {
                // The colour moves on as the light goes off, so each on-phase shows the next
                // colour.
                flashOn_ = flashOn_ != 0 ? 0 : 1;
                lastFlashMs_ = nowMs;
                if (flashOn_ == 0) colourCounter_ = static_cast<std::uint8_t>((colourCounter_ + 1) % 3);
            }
            FillFrame(frame, flashOn_ != 0 ? PackLed(colour, level) : 0);
            break;
        case kWave: {
            // phase_ is shared by every mode, so a value a breathing step left beyond the spectrum
            // table starts again at 0.
            if (phase_ >= kSpectrumSteps) phase_ = 0;
            if (passes_ >= FramePeriodSlow[speed]) {
                phase_ = NextSpectrumIndex(phase_);
                passes_ = 0;
            }
            unsigned start = 0;
            if (step.direction == 0)
                start = phase_ + 1u >= kSpectrumSteps ? 0 : phase_ + 1u;
            else
                start = phase_ == 0 ? 191u : static_cast<unsigned>(kSpectrumSteps) - phase_;
            // Each LED sits kWaveSpacing entries further on than the one before: LED 0 at start,
            // LED 1 at start + 12, wrapping round the spectrum.
            if (step.multiColor != 0) {
                for (int i = 0; i < count; ++i)
                    frame.SetLedValue(
                        i,
                        PackLed(
                            SpectrumTable[(start + kWaveSpacing * static_cast<unsigned>(i)) % kSpectrumSteps],
                            level));
            } else {
                // In single colour every LED has the step's colour, at a brightness taken from the
                // wave curve; LED 0 starts one spacing past start.
                unsigned index = (start + kWaveSpacing) % WaveCurve.size();
                for (int i = 0; i < count; ++i) {
                    frame.SetLedValue(i, PackLed(stepColour, ScaleByAlpha(level, WaveCurve[index])));
                    index = (index + kWaveSpacing) % WaveCurve.size();
                }
            }
            break;
        }
        case kSpectrum:
            if (phase_ >= kSpectrumSteps) phase_ = 0;
            if (passes_ >= FramePeriodFast[speed]) {
                phase_ = NextSpectrumIndex(phase_);
                passes_ = 0;
            }
            FillFrame(frame, PackLed(SpectrumTable[phase_], level));
            break;
        case kUnchanged:
        default:
            // Unknown modes leave the frame as it is, like mode 3.
            break;
    }
}

}  // namespace r88
