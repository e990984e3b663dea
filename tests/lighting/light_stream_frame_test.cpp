// The light stream's encoding of a frame: every channel scaled by its LED's
// alpha, and never more LEDs than the stream carries, however long the frame.
#include "lighting/light_stream_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace r88 {
namespace {

TEST(LightStreamFrameTest, ChannelsScaleByAlphaAndTheFrameEndsAtTheLastLedItCarries) {
    struct Case {
        std::size_t leds;
        std::size_t bytes;
    };
    for (const Case c : {Case{0, 0}, Case{15, 45}, Case{126, 378}, Case{127, 378}, Case{300, 378}}) {
        SCOPED_TRACE(c.leds);
        // LED i: red 0x10, green 0x80, blue 0xFF, alpha i (wrapping at 256).
        std::vector<std::uint32_t> frame(c.leds);
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = 0x00FF8010u | static_cast<std::uint32_t>(i & 0xFF) << 24;
        LightStreamBuffer out;
        out.fill(0xEE);
        ASSERT_EQ(EncodeLightStream(frame, out), c.bytes);
        for (std::size_t i = 0; i < c.bytes / 3; ++i) {
            const unsigned alpha = i & 0xFF;
            EXPECT_EQ(out[3 * i], (0x10 * alpha) >> 8) << i;
            EXPECT_EQ(out[3 * i + 1], (0x80 * alpha) >> 8) << i;
            EXPECT_EQ(out[3 * i + 2], (0xFF * alpha) >> 8) << i;
        }
        // Nothing past the frame is written.
        for (std::size_t b = c.bytes; b < out.size(); ++b) ASSERT_EQ(out[b], 0xEE) << b;
    }
}

}  // namespace
}  // namespace r88
