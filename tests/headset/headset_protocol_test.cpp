// The headset's protocol object: its light frames packed as the headset
// takes them, and its settings and frames on one channel of the emulated
// headset, as the page and r88ctl run it.
#include "headset/headset_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"

namespace r88 {
namespace {

using sim::SimMemory;

// Gives every LED different bytes so a misplaced byte shows: LED 2 is 0xFF067E20, from i*3 in the
// third byte, 0x80-i in the second and i*0x10 in the lowest.
std::array<uint32_t, kHeadsetLedCount> RampFrame() {
    std::array<uint32_t, kHeadsetLedCount> leds{};
    for (size_t i = 0; i < leds.size(); ++i)
        leds[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x10) | static_cast<uint32_t>(0x80 - i) << 8 |
                  static_cast<uint32_t>(i * 3) << 16;
    return leds;
}

TEST(HeadsetProtocolTest, AFrameIsItsTwelveReportsBackToBackAndNeedsRoomForAll) {
    const auto leds = RampFrame();
    const HeadsetLightReports reports = BuildHeadsetLightReports(leds);
    // Three guard bytes past the frame, preset to 0xEE, show any write beyond
    // kHeadsetLightFrameSize.
    std::vector<uint8_t> out(kHeadsetLightFrameSize + 3, 0xEE);
    ASSERT_EQ(CHeadsetProtocol::PackLightFrame(leds, out), kHeadsetLightFrameSize);
    // Each slice must equal the matching report from BuildHeadsetLightReports, so the reports have
    // to lie back to back in report order.
    for (size_t r = 0; r < reports.size(); ++r) {
        const auto at = out.begin() + static_cast<long>(r * kHeadsetLightReportSize);
        EXPECT_EQ(std::vector<uint8_t>(at, at + kHeadsetLightReportSize),
                  std::vector<uint8_t>(reports[r].begin(), reports[r].end()))
            << r;
    }
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 3, out.end()), std::vector<uint8_t>(3, 0xEE));

    // One byte short: nothing packed, nothing touched.
    std::vector<uint8_t> shortOut(kHeadsetLightFrameSize - 1, 0xEE);
    EXPECT_EQ(CHeadsetProtocol::PackLightFrame(leds, shortOut), 0u);
    EXPECT_EQ(shortOut, std::vector<uint8_t>(kHeadsetLightFrameSize - 1, 0xEE));
}

TEST(HeadsetProtocolTest, SettingsAndLightFramesGoThroughTheOneChannel) {
    auto bus = std::make_shared<sim::SimHidBus>();
    auto headset = sim::MakeEmulatedHeadset();
    bus->Plug(headset);
    ASSERT_EQ(bus->Paths().size(), 1u);
    CHidCommandChannel channel{bus};
    ASSERT_TRUE(channel.OpenHid(bus->Paths()[0]));
    CHeadsetProtocol protocol{channel};

    const LightState light{
        .effect = 2, .brightness = 4, .speed = 0, .red = 0x12, .green = 0x34, .blue = 0x56};
    ASSERT_EQ(protocol.WriteLightState(light), kResultOk);
    // Checks both the emulated headset's memory and the protocol's own settings image, so the
    // write reached the device and was kept locally.
    const std::vector<uint8_t> data = headset->Memory(SimMemory::kData);
    EXPECT_EQ(data[settings_byte::kEffect], 2);
    EXPECT_EQ(data[settings_byte::kBrightness], 4);
    EXPECT_EQ(protocol.Settings().Image()[settings_byte::kBrightness], 4);

    std::array<uint8_t, kHeadsetLightFrameSize> frame{};
    std::array<uint32_t, kHeadsetLedCount> leds{};
    leds.fill(0xFF000000u | 0x40);
    ASSERT_EQ(CHeadsetProtocol::PackLightFrame(leds, frame), kHeadsetLightFrameSize);
    ASSERT_EQ(protocol.SendLightFrame(frame), HidBatchResult::kAccepted);
    // SendLightFrame returns before the reports are applied, so the test polls for up to five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (headset->Lights().ReportsApplied() < kHeadsetLightReportCount &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(headset->Lights().ReportsApplied(), kHeadsetLightReportCount);
    for (const uint8_t zone : {0x22, 0x44}) {
        const std::vector<uint8_t> lit = headset->Lights().Frame(zone);
        for (size_t led = 0; led < kHeadsetLedCount; ++led) {
            // The emulated headset scales each channel by 255/256 in integer math: 0x40 gives
            // 16320/256, which is 63, and the blue byte at offset 2 stays 0.
            EXPECT_EQ(lit[led * 3], 0x40 * 255 / 256) << int(zone) << " " << led;
            EXPECT_EQ(lit[led * 3 + 2], 0) << int(zone) << " " << led;
        }
    }
}

}  // namespace
}  // namespace r88
