/*
 * Turns packed LED values into the three alpha-scaled bytes per LED that a device takes.
 */
#include "lighting/light_stream_frame.h"

#include <algorithm>

#include "lighting/led_value.h"

namespace r88 {

// 126 LEDs fill 378 of the 512 bytes.
static_assert(3 * kLightStreamMaxLeds <= kLightStreamMaxBytes);

std::size_t EncodeLightStream(std::span<const std::uint32_t> ledFrame, std::span<std::uint8_t> out) {
    // For example, a 100-byte buffer takes 33 LEDs, which is 99 bytes, however long the frame is.
    const std::size_t count = std::min({ledFrame.size(), kLightStreamMaxLeds, out.size() / 3});
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb colour = LedColour(ledFrame[i]);
        const std::uint8_t alpha = LedAlpha(ledFrame[i]);
        out[3 * i] = ScaleByAlpha(colour.red, alpha);
        out[3 * i + 1] = ScaleByAlpha(colour.green, alpha);
        out[3 * i + 2] = ScaleByAlpha(colour.blue, alpha);
    }
    return 3 * count;
}

}  // namespace r88
