// What the window's frame timer sends: the LED frame of a device, as the
// emulated device receives it, byte for byte (the mouse pad's light stream,
// the headset's light reports).
#include <functional>

#include "sim/emulated_devices.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

class LightFrameSendTest : public test::EmulatedWindowTest {};

TEST_F(LightFrameSendTest, TheDeviceReceivesEveryLedsColourScaledByItsAlphaInRedGreenBlueOrder) {
    struct Case {
        int row;
        std::shared_ptr<sim::EmulatedDevice> device;
        // The bytes the emulated device holds from the last frame.
        std::function<std::vector<std::uint8_t>(sim::EmulatedDevice&)> received;
    };
    const Case cases[] = {
        {kPadRow, sim::MakeEmulatedMousePad(),
         [](sim::EmulatedDevice& d) { return d.Memory(sim::SimMemory::kFrame); }},
        {kHeadsetRow, sim::MakeEmulatedHeadset(),
         [](sim::EmulatedDevice& d) { return d.Lights().Frame(sim::kHeadsetZones[0]); }},
        {kHeadsetRow, nullptr,  // the second zone of the same headset
         [](sim::EmulatedDevice& d) { return d.Lights().Frame(sim::kHeadsetZones[1]); }},
    };
    std::shared_ptr<sim::EmulatedDevice> plugged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        COrvaneUSBDevice& device = Device(c.row);
        if (c.device) {
            plugged = c.device;
            bus_->Plug(plugged);
            ASSERT_TRUE(test::WaitUntil([&] { return device.LightThreadRunning(); }, 5000));
            // Only the test writes the frame from now on.
            device.StopLightThread();
            ASSERT_TRUE(test::WaitUntil([&] { return !device.LightThreadRunning(); }, 2000));
        }

        // Each LED its own colour, every channel a different value, alpha full or half.
        const int count = device.GetLightCount();
        ASSERT_GT(count, 1);
        std::vector<std::uint8_t> expected;
        for (int i = 0; i < count; ++i) {
            const unsigned red = 20 + i, green = 100 + i, blue = 180 + i;
            const unsigned alpha = i % 2 == 0 ? 255 : 128;
            device.SetLedValue(i, red | green << 8 | blue << 16 | alpha << 24);
            for (const unsigned channel : {red, green, blue})
                expected.push_back(static_cast<std::uint8_t>((channel * alpha) >> 8));
        }
        std::vector<std::uint8_t> got;
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                got = c.received(*plugged);
                got.resize(std::min(got.size(), expected.size()));
                return got == expected;
            },
            3000));
        EXPECT_EQ(got, expected);
    }
}

}  // namespace
}  // namespace r88
