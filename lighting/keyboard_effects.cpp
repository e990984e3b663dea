/*
 * Implements the keyboard's per-key effects. ApplyLight notices a new effect id; ChangeEffect then
 * clears levels, press states and planes before it runs the row's set-up. Render calls the row's
 * renderer once per frame, and each renderer writes every key's LED record into the device frame.
 * A key's level lives in the device's trail intensity, and its hue and press state live in relaxed
 * atomics. state_.phase and frameCounter_ carry each animation from one frame to the next.
 */
#include "lighting/keyboard_effects.h"

#include "lighting/led_value.h"
#include "lighting/light_tables.h"

namespace r88 {
namespace {

// Truncates to 8 bits, so sums wrap modulo 256; many hue and wave steps below rely on this wrap to
// jump back into range.
constexpr std::uint8_t U8(unsigned v) {
    return static_cast<std::uint8_t>(v);
}

Rgb LightColour(const LightState& light) {
    return {light.red, light.green, light.blue};
}

}  // namespace

// A function-local static, built once on first use, so every keyboard that takes the default
// shares one random state and one bloom hue.
CKeyboardEffectShared& CKeyboardEffectShared::Process() {
    static CKeyboardEffectShared shared;
    return shared;
}

unsigned CKeyboardEffectShared::Random() {
    // The load and the store are separate, so two threads that draw at once can both compute from
    // the same old value.
    const std::uint32_t next = random_.load(std::memory_order_relaxed) * 1103515245u + 12345u;
    random_.store(next, std::memory_order_relaxed);
    // Keeps bits 16 to 30 of the new state, giving 0..32767.
    return (next >> 16) & 0x7FFF;
}

std::uint8_t CKeyboardEffectShared::NextBloomHue() {
    // fetch_add returns the old value, so adding 10 again gives the new one; on the byte it wraps,
    // for example 250 gives 4.
    return U8(bloomHue_.fetch_add(10, std::memory_order_relaxed) + 10u);
}

// ---- effect change ----

void CKeyboardEffects::ApplyLight(const LightState& light) {
    // appliedEffect_ starts at -1, which no byte equals, so the first call always runs
    // ChangeEffect.
    if (appliedEffect_ != light.effect) ChangeEffect(light.effect);
}

void CKeyboardEffects::ChangeEffect(std::uint8_t effect) {
    appliedEffect_ = effect;
    // Reset comes before the set-up so that levels, hues and planes the set-up seeds are not
    // cleared again.
    ResetKeyEffects();
    SetUpEffect(effect);
}

void CKeyboardEffects::ResetKeyEffects() {
    state_.phase = 0;
    frameCounter_ = 0;
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        SetLevel(k, 0);
        // A key still held under the old effect would otherwise come back lit.
        keyPress_[k].store(0, std::memory_order_relaxed);
    }
    // Clears the wave planes, so set-ups such as SeedCentreColumn start from empty planes.
    planes_.Clear();
}

void CKeyboardEffects::SetUpEffect(std::uint8_t effect) {
    // Ids with no set-up, such as 9, keep the hues the previous effect left.
    if (const KeyboardEffectRow::SetUp setUp = KeyboardEffect(effect).setUp) (this->*setUp)();
}

void CKeyboardEffects::SeedHueStagger() {
    std::uint8_t s = 0;
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        // Steps by 33, or by 97 once s lies in 160..222. The first keys get 33, 66, 99, 132 and
        // 165; from 165, 165 + 97 = 262 wraps to 6.
        s = U8(s + (s < 160 || s > 222 ? 33u : 97u));
        SetHue(k, s);
    }
}

void CKeyboardEffects::SeedCentreColumn() {
    planes_.SetBitAll(9, 6);
}

void CKeyboardEffects::SeedEdgeColumn() {
    planes_.SetBitAll(1, 0);
}

void CKeyboardEffects::SeedTwinkle() {
    for (std::size_t c = 0; c < kMatrixColumns; ++c)
        for (std::size_t r = 0; r < kMatrixRows; ++r) {
            const std::uint8_t led = KeyMatrix[c][r];
            if (led == kNoKey) continue;
            // Starts each key partway through its twinkle, using the level as the twinkle's phase,
            // and gives each column a hue 7 apart.
            SetLevel(led, TwinkleSeed[c][r]);
            SetHue(led, U8(7 * c));
        }
}

void CKeyboardEffects::SeedColumnBloom() {
    for (std::size_t i = 0; i < kMatrixColumns; ++i) {
        std::uint8_t a = U8(192 - 8 * i);
        for (std::size_t j = 0; j < kMatrixRows; ++j) {
            // Steps back 35, and when that would wrap past 191 takes 98 off instead. Column 0
            // starts at 192 and gives 157, 122, 87, 52, 17, and then 175 because 17 - 35 wraps.
            const std::uint8_t b = U8(a - 35u) >= 192 ? U8(a - 98u) : U8(a - 35u);
            const std::uint8_t led = KeyMatrix[i][j];
            if (led != kNoKey) {
                keyPhase_[led] = b;
                SetHue(led, U8(7 * i));
            }
            // The phase carries on even past gaps, so keys keep their spacing across a missing
            // position.
            a = b;
        }
    }
}

void CKeyboardEffects::SeedLevelsOne() {
    // Row 21's set-up; each snake key starts at level 1 instead of dark.
    for (const std::uint8_t led : KeySnake)
        if (led != kNoKey) SetLevel(led, 1);
}

// ---- drawing helpers ----

Rgb CKeyboardEffects::KeyedColour(std::size_t led, const LightState& light) const {
    // With multi-colour on, each key shows its own hue from the spectrum; without it, every key
    // shows the light state's single colour.
    return light.multiColor != 0 ? SpectrumAt(KeyHue(led)) : LightColour(light);
}

void CKeyboardEffects::DrawKeyed(std::size_t led, const LightState& light) {
    // The key's trail level, scaled by the brightness, is the alpha of its record.
    frame_.SetLedValue(static_cast<int>(led),
                       PackLed(KeyedColour(led, light), ScaledLevel(light.brightness, KeyLevel(led))));
}

void CKeyboardEffects::DecayAndDrawAll(const LightState& light) {
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        // Decays each trail first, then draws the key at its new level, so keys lit this frame
        // fade on later frames.
        frame_.DecayTrail(k, true);
        DrawKeyed(k, light);
    }
}

void CKeyboardEffects::DecayAndDrawSnake(const LightState& light) {
    for (const std::uint8_t led : KeySnake) {
        if (led == kNoKey) continue;
        frame_.DecayTrail(led, true);
        DrawKeyed(led, light);
    }
}

void CKeyboardEffects::LightKey(std::uint8_t led) {
    // Any index past the LEDs is ignored, which covers 255 and kNoKey entries in the showcase
    // tables.
    if (led >= kKeyboardLeds) return;
    SetLevel(led, 255);
    SetHue(led, RandomHue());
}

// ---- renderers ----

void CKeyboardEffects::Render(std::uint8_t renderer, const LightState& light) {
    // The renderer number is the effect id, so shared and sequence rows and ids past the table
    // have no renderer and draw nothing here.
    if (const KeyboardEffectRow::Renderer draw = KeyboardEffect(renderer).renderer) (this->*draw)(light);
}

void CKeyboardEffects::RenderColumnWave(const LightState& light) {
    RenderLineWave(light, false);
}

void CKeyboardEffects::RenderRowWave(const LightState& light) {
    RenderLineWave(light, true);
}

// The column wave, or with `rows` the row wave: one step of the wave per
// column (row), every key of it alike.
void CKeyboardEffects::RenderLineWave(const LightState& light, bool rows) {
    // The lambda paints every key of one line, a column or a row, with the same record, skipping
    // gaps.
    const std::size_t lines = rows ? kMatrixRows : kMatrixColumns;
    const auto drawLine = [&](std::size_t line, std::uint32_t record) {
        for (std::size_t other = 0; other < (rows ? kMatrixColumns : kMatrixRows); ++other) {
            const std::uint8_t led = rows ? KeyMatrix[other][line] : KeyMatrix[line][other];
            if (led != kNoKey) frame_.SetLedValue(led, record);
        }
    };
    const std::uint8_t full = LevelAlpha(light.brightness);
    if (light.multiColor != 0) {
        const std::uint8_t phase = state_.phase = StepPhase(light.direction, 192, state_.phase, 1);
        // Gives (phase + 1) modulo 192 for a phase below 192; for example 191 + 65 wraps to 0, and
        // 10 gives 11.
        std::uint8_t h = U8(phase + 65u) < 64 ? U8(phase + 65u) : U8(phase + 1u);
        for (std::size_t i = 0; i < lines; ++i) {
            drawLine(i, PackLed(SpectrumAt(h), full));
            // Adds 7 modulo 192: from 185 the step h + 71 wraps to 0, which is 185 + 7 - 192.
            h = h >= 185 && h <= 248 ? U8(h + 71u) : U8(h + 7u);
        }
        return;
    }
    const std::uint8_t phase = state_.phase = StepPhase(light.direction, 96, state_.phase, 3);
    // Gives (phase + 1) modulo 96; for example 95 gives 0.
    std::uint8_t w = phase + 1u >= 96 ? U8(phase - 95u) : U8(phase + 1u);
    for (std::size_t i = 0; i < lines; ++i) {
        drawLine(i, PackLed(LightColour(light), ScaleByAlpha(full, WaveCurve[w % WaveCurve.size()])));
        // Adds 7 modulo 96: 89 becomes 0 and 90 becomes 1.
        w = w >= 89 && w <= 248 ? U8(w - 89u) : U8(w + 7u);
    }
}

void CKeyboardEffects::RenderColumnSweep(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    const auto drawColumn = [&](std::size_t c, std::uint32_t record) {
        for (const std::uint8_t led : KeyMatrix[c])
            if (led != kNoKey) frame_.SetLedValue(led, record);
    };
    if (light.multiColor != 0) {
        // Here the phase is the first column's hue itself, with no offset.
        std::uint8_t h = state_.phase = StepPhase(light.direction, 192, state_.phase, 1);
        for (std::size_t c = 0; c < kMatrixColumns; ++c) {
            drawColumn(c, PackLed(SpectrumAt(h), full));
            // Adds 2 modulo 192: from 190, h + 66 wraps to 0.
            h = h >= 190 && h <= 253 ? U8(h + 66u) : U8(h + 2u);
        }
        return;
    }
    std::uint8_t w = state_.phase = StepPhase(light.direction, 96, state_.phase, 1);
    for (std::size_t c = 0; c < kMatrixColumns; ++c) {
        drawColumn(c, PackLed(LightColour(light), ScaleByAlpha(full, BloomCurve[w % BloomCurve.size()])));
        // Adds 1 modulo 96: from 95, w - 95 gives 0.
        w = w >= 95 && w <= 254 ? U8(w - 95u) : U8(w + 1u);
    }
}

void CKeyboardEffects::RenderSnakeWave(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    if (light.multiColor != 0) {
        std::uint8_t h = state_.phase = StepPhase(light.direction, 192, state_.phase, 1);
        for (const std::uint8_t led : KeySnake) {
            if (led == kNoKey) continue;
            frame_.SetLedValue(led, PackLed(SpectrumAt(h), full));
            // Adds 5 modulo 192 along the snake: from 190, h + 69 wraps to 3.
            h = h + 5u >= 192 ? U8(h + 69u) : U8(h + 5u);
        }
        return;
    }
    std::uint8_t w = state_.phase = StepPhase(light.direction, 96, state_.phase, 3);
    for (const std::uint8_t led : KeySnake) {
        if (led == kNoKey) continue;
        frame_.SetLedValue(led,
                           PackLed(LightColour(light), ScaleByAlpha(full, WaveCurve[w % WaveCurve.size()])));
        // Adds 5 modulo 96: from 93, w - 91 gives 2.
        w = w + 5u >= 96 ? U8(w - 91u) : U8(w + 5u);
    }
}

void CKeyboardEffects::RenderSnakeTrail(const LightState& light) {
    // The head index runs 0..126; 126 and beyond mark no key (the path has
    // 126 entries, so the head's rest position is never read).
    const auto lightHead = [&](std::uint8_t at) {
        if (at < KeySnakeRows.size() && KeySnakeRows[at] != kNoKey) SetLevel(KeySnakeRows[at], 254);
    };
    if (light.direction != 0) {
        // After the head passes 125 there is one frame with no head before it restarts at 0.
        if (state_.phase > 125) {
            state_.phase = 0;
        } else {
            lightHead(state_.phase);
            state_.phase = U8(state_.phase + 1u);
        }
    } else if (state_.phase == 0) {
        // Going backwards the head restarts at 126; lightHead ignores that position, so one frame
        // passes unlit.
        state_.phase = 126;
    } else {
        lightHead(state_.phase);
        state_.phase = U8(state_.phase - 1u);
    }
    DecayAndDrawSnake(light);
}

void CKeyboardEffects::RenderColumnBloom(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    for (const std::uint8_t led : KeySnake) {
        if (led == kNoKey) continue;
        std::uint8_t p = U8(keyPhase_[led] + 3u);
        // Each key runs its own phase through 0..191 in steps of 3; at the wrap it takes the next
        // shared bloom hue, so blooms change colour one after another.
        if (p >= 192) {
            p = 0;
            SetHue(led, shared_.NextBloomHue());
        }
        keyPhase_[led] = p;
        frame_.SetLedValue(led, PackLed(KeyedColour(led, light), ScaleByAlpha(full, BloomCurve[p])));
    }
}

void CKeyboardEffects::RenderTwinkle(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    for (const std::uint8_t led : KeySnake) {
        if (led == kNoKey) continue;
        // The level serves as the twinkle phase, so it stays within 0..191 in steps of 3, and each
        // restart draws a new random hue.
        std::uint8_t p = U8(KeyLevel(led) + 3u);
        if (p >= 192) {
            p = 0;
            SetHue(led, RandomHue());
        }
        SetLevel(led, p);
        frame_.SetLedValue(led, PackLed(KeyedColour(led, light), ScaleByAlpha(full, BloomCurve[p])));
    }
}

void CKeyboardEffects::RenderSparkle(const LightState& light) {
    for (int n = 0; n < 6; ++n) {
        // Six keys a frame are picked among the first 104 snake entries and lit at full level with
        // random hues; the decay below fades them.
        const std::uint8_t led = KeySnake[shared_.Random() % 104];
        SetHue(led, RandomHue());
        SetLevel(led, 255);
    }
    DecayAndDrawAll(light);
}

void CKeyboardEffects::RenderRainbowKeys(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        // Every key moves its own hue on by one spectrum step each frame, keeping the offsets
        // SeedHueStagger gave them.
        const std::uint8_t hue = NextSpectrumIndex(KeyHue(k));
        SetHue(k, hue);
        frame_.SetLedValue(static_cast<int>(k), PackLed(SpectrumAt(hue), full));
    }
}

void CKeyboardEffects::RenderRingRainbow(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    std::uint8_t h = state_.phase = StepPhase(light.direction, 192, state_.phase, 1);
    for (const KeyRing& ring : KeyRings) {
        // The hue is stepped before the first ring, so ring 0 gets phase + 7 and each later ring 7
        // more, modulo 192.
        h = h + 7u >= 192 ? U8(h + 71u) : U8(h + 7u);
        for (const std::uint8_t key : ring) {
            const std::uint8_t led = SnakeFilter(key);
            if (led != kNoKey) frame_.SetLedValue(led, PackLed(SpectrumAt(h), full));
        }
    }
}

void CKeyboardEffects::RenderRipple(const LightState& light) {
    // Both ripple renderers mark the wavefront first and then advance the planes; only the plane
    // step differs.
    MarkWavefront(light, 255);
    planes_.Advance();
    DecayAndDrawAll(light);
}

void CKeyboardEffects::RenderRowSplash(const LightState& light) {
    MarkWavefront(light, 255);
    planes_.AdvanceRowSplash();
    DecayAndDrawAll(light);
}

void CKeyboardEffects::RenderReactiveFade(const LightState& light) {
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        const std::uint8_t level = KeyLevel(k);
        // Press state 1 raises a held key by 15 a frame up to 255; state 2 lowers a released key
        // by 5 a frame, so from 255 it goes dark after 51 frames.
        switch (KeyPress(k)) {
            case 1:
                SetLevel(k, level > 240 ? 255 : U8(level + 15u));
                break;
            case 2:
                SetLevel(k, level > 5 ? U8(level - 5u) : 0);
                break;
            default:
                break;
        }
        DrawKeyed(k, light);
    }
}

void CKeyboardEffects::RenderCentreSweep(const LightState& light) {
    // When the plane bits of column 9 read 1 or 64, the bit at the other end is set on the whole
    // column, so the sweep turns back.
    const std::uint8_t centre = planes_.AnyPlane(9);
    if (centre == 1) planes_.SetBitAll(9, 0);
    if (centre == 64) planes_.SetBitAll(9, 6);
    // The planes move every second frame: counters run 0, 1, 2, and at 2 the step happens and the
    // counter goes back to 0 and then up to 1.
    if (frameCounter_ > 1) {
        frameCounter_ = 0;
        MarkWavefront(light, 255);
        planes_.Advance();
    }
    frameCounter_ = U8(frameCounter_ + 1u);
    DecayAndDrawAll(light);
}

void CKeyboardEffects::RenderEdgeSweep(const LightState& light) {
    if (planes_.AnyPlane(1) == 1) planes_.SetBitAll(1, 0);
    if (planes_.AnyPlane(22) == 64) planes_.SetBitAll(22, 6);
    MarkWavefront(light, 255);
    planes_.Advance();
    DecayAndDrawSnake(light);
}

void CKeyboardEffects::RenderPathBurst(const LightState& light) {
    // The phase stays within the path's length, and the modulo keeps the index in range on every
    // frame.
    state_.phase = StepPhase(light.direction, static_cast<std::uint8_t>(BurstPath.size()), state_.phase, 1);
    for (const std::uint8_t led : BurstPath[state_.phase % BurstPath.size()]) {
        if (led == kNoKey) continue;
        SetLevel(led, 255);
        SetHue(led, 0);
    }
    const std::uint8_t full = LevelAlpha(light.brightness);
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        const std::uint8_t level = KeyLevel(k);
        // Stops at 0 rather than wrapping round to a bright key.
        if (level != 0) SetLevel(k, level > 5 ? U8(level - 5u) : 0);
        const std::uint8_t hue = KeyHue(k);
        // Hue 255 is left as it is; other hues step by 3, so one reset to 0 by the burst reaches
        // 255 after 85 frames and stays there.
        if (hue != 255) SetHue(k, U8(hue + 3u));
        if (light.multiColor != 0)
            frame_.SetLedValue(static_cast<int>(k), PackLed(SpectrumAt(KeyHue(k)), full));
        else
            DrawKeyed(k, light);
    }
}

void CKeyboardEffects::RenderShowcase(const LightState& light) {
    // frameCounter_ is the stage here: 0 plays the opening, 1 the pairs, 2 starts a ripple at key
    // 52, 3 runs it until key 124 lights, and 4 waits for key 124 to go dark before starting over.
    switch (frameCounter_) {
        case 0:
            for (const std::uint8_t led : ShowcaseOpening[state_.phase % ShowcaseOpening.size()])
                LightKey(led);
            state_.phase = U8(state_.phase + 1u);
            if (state_.phase >= ShowcaseOpening.size()) {
                state_.phase = 0;
                frameCounter_ = 1;
            }
            break;
        case 1:
            // Phases 0..30 light one pair set each, and then the stage waits until key 72 has
            // faded out.
            if (state_.phase <= 30) {
                for (const std::uint8_t led : ShowcasePairs[state_.phase % ShowcasePairs.size()])
                    LightKey(led);
                state_.phase = U8(state_.phase + 1u);
            } else if (KeyLevel(72) == 0) {
                frameCounter_ = 2;
                state_.phase = 0;
            }
            break;
        case 2:
            ReactRipple(52, 1, light);
            frameCounter_ = 3;
            break;
        case 3:
            MarkWavefront(light, 255);
            planes_.Advance();
            if (KeyLevel(124) != 0) frameCounter_ = 4;
            break;
        default:
            if (KeyLevel(124) == 0) {
                frameCounter_ = 0;
                state_.phase = 0;
            }
            break;
    }
    DecayAndDrawAll(light);
}

void CKeyboardEffects::RenderRedMask(const LightState& light) {
    const std::uint8_t full = LevelAlpha(light.brightness);
    for (std::size_t k = 0; k < kKeyboardLeds; ++k) {
        const std::uint32_t v = frame_.GetLedValue(static_cast<int>(k));
        const Rgb colour = LedColour(v);
        // Reads back each key's current record and keeps it at full alpha only when its red
        // channel is 255; every other key gets alpha 0.
        frame_.SetLedValue(static_cast<int>(k), PackLed(colour, colour.red == 255 ? full : 0));
    }
}

}  // namespace r88
