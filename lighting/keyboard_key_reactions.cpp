// The keyboard effects' reactions to key events and the wavefront marking
// they share with the renderers.
#include "lighting/keyboard_effects.h"

namespace r88 {

// Walks the matrix column by column. AnyPlane gives a column's marked rows as bits, where bit r
// stands for row r. For example, bits 0b101 marks rows 0 and 2. Every marked cell that has a key
// is set to `level` and, with multicolour on, is given a fresh random hue.
void CKeyboardEffects::MarkWavefront(const LightState& light, std::uint8_t level) {
    for (std::size_t c = 0; c < kMatrixColumns; ++c) {
        const std::uint8_t bits = planes_.AnyPlane(c);
        if (bits == 0) continue;
        for (std::size_t r = 0; r < kMatrixRows; ++r) {
            const std::uint8_t led = KeyMatrix[c][r];
            // Cells that map to kNoKey are skipped, so gaps in the matrix never address an LED.
            if ((bits & (1u << r)) == 0 || led == kNoKey) continue;
            SetLevel(led, level);
            if (light.multiColor != 0) SetHue(led, RandomHue());
        }
    }
}

void CKeyboardEffects::OnKeyEvent(std::span<const std::uint8_t> slotMap, std::uint8_t keySlot,
                                  std::uint8_t action, const LightState& light) {
    // Only actions 1 and 2 reach a reaction. Any other action is dropped here.
    if (action != 1 && action != 2) return;
    // The search is bounded by both the map size and kKeyboardLeds. Only the first LED whose slot
    // matches is dispatched; when nothing matches, the event does nothing.
    for (std::size_t i = 0; i < slotMap.size() && i < kKeyboardLeds; ++i)
        if (slotMap[i] == keySlot) return DispatchKeyReaction(i, action, light);
}

void CKeyboardEffects::DispatchKeyReaction(std::size_t led, std::uint8_t action, const LightState& light) {
    // The reaction comes from the effect row of `light.effect`. A null member pointer means the
    // effect ignores keys.
    if (led >= kKeyboardLeds) return;
    if (const KeyboardEffectRow::Reaction react = KeyboardEffect(light.effect).reaction)
        (this->*react)(led, action, light);
}

void CKeyboardEffects::ReactRipple(std::size_t led, std::uint8_t action, const LightState& light) {
    // Ripple reacts to action 1 only, while ReactRippleAny reacts to both actions.
    if (action == 1) ReactRippleAny(led, action, light);
}

void CKeyboardEffects::ReactRippleAny(std::size_t led, std::uint8_t action, const LightState&) {
    if (action == 0) return;
    const MatrixCell cell = CellOfLed[led];
    // Only seeds the planes at the key's cell; the renderers spread the wave from there.
    planes_.Seed(cell.column, cell.row);
}

void CKeyboardEffects::ReactLight(std::size_t led, std::uint8_t action, const LightState&) {
    keyPress_[led].store(action, std::memory_order_relaxed);
    SetLevel(led, 255);
}

void CKeyboardEffects::ReactDarken(std::size_t led, std::uint8_t action, const LightState&) {
    keyPress_[led].store(action, std::memory_order_relaxed);
    SetLevel(led, 0);
}

void CKeyboardEffects::ReactCross(std::size_t led, std::uint8_t action, const LightState& light) {
    const MatrixCell cell = CellOfLed[led];
    if (action == 0 || cell.column >= kMatrixColumns) return;
    // Rows outside the matrix give no bit, so r - 1 on row 0 and r + 1 on the last row add
    // nothing.
    const auto bit = [](int row) -> std::uint8_t {
        return row >= 0 && row < static_cast<int>(kMatrixRows) ? static_cast<std::uint8_t>(1u << row) : 0;
    };
    const int r = cell.row;
    const std::size_t c = cell.column;
    const auto orInto = [&](std::size_t column, std::uint8_t bits) {
        planes_.SetColumn(WavePlane::kUpLeft, column, planes_.Column(WavePlane::kUpLeft, column) | bits);
    };
    // Traced for r = 2, c = 3: column 3 gets rows 1 to 3 (0b1110), column 2 gets rows 2 and 3
    // (0b1100), and column 4 gets rows 1 and 2 (0b0110).
    orInto(c, bit(r) | bit(r - 1) | bit(r + 1));
    if (c > 0) orInto(c - 1, bit(r) | bit(r + 1));
    if (c + 1 < kMatrixColumns) orInto(c + 1, bit(r) | bit(r - 1));
    // The cross is lit at full level at once. kUpLeft is then cleared, so later wavefront marks do
    // not relight it.
    MarkWavefront(light, 255);
    planes_.ClearPlane(WavePlane::kUpLeft);
}

}  // namespace r88
