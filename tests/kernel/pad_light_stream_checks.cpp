// The mouse pad's light stream at its real rate: CLightStreamSender on the
// command channel, frames counted where sim/'s firmware received them (the
// pad program's light statistics file).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "device/hid_command_channel.h"
#include "device/light_stream_sender.h"
#include "platform/hidraw_backend.h"
#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

using Clock = std::chrono::steady_clock;

struct DeviceFrames {
    long long atUs = -1;  // the steady clock when the file was written
    unsigned long long frames = 0;
};

DeviceFrames PadFrames() {
    std::ifstream in(RigValue("KERNEL_TEST_PAD_LIGHT_STATS"));
    DeviceFrames seen;
    for (std::string line; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "pad now_us=%lld frames=%llu", &seen.atUs, &seen.frames) == 2) break;
    return seen;
}

long long NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The counts as the file gives them once it was written after `sinceUs`.
std::optional<DeviceFrames> PadFramesAfter(long long sinceUs) {
    DeviceFrames seen;
    if (!WaitUntil([&] { return (seen = PadFrames()).atUs > sinceUs; }, std::chrono::seconds(3))) return {};
    return seen;
}

TEST(KernelPadLightStream, TheDeviceReceivesTheStreamAtItsRate) {
    KERNEL_CHECK_NEEDS_GUEST();
    constexpr auto kStreamFor = std::chrono::seconds(3);
    constexpr auto kCadence = std::chrono::milliseconds(5);  // the light timer's
    constexpr size_t kFrameBytes = 45;                       // one chunk
    const auto backend = std::make_shared<HidrawBackend>();
    const auto command = FindConnected(ScanSlots(backend), kDeviceMousePad, kSubTypeCommand);
    ASSERT_TRUE(command) << "the mouse pad is not there";
    CHidCommandChannel channel(backend);
    ASSERT_TRUE(channel.OpenHid(command->path));

    const auto before = PadFramesAfter(NowUs());
    ASSERT_TRUE(before) << "the pad program writes no light statistics";
    CLightStreamSender sender(
        [&](std::span<const uint8_t> frame) { return channel.CMD_STREAM_LIGHT(frame); });
    std::vector<uint8_t> frame(kFrameBytes);
    const auto start = Clock::now();
    uint64_t submitted = 0;
    for (auto next = start; Clock::now() - start < kStreamFor; next += kCadence) {
        frame[0] = static_cast<uint8_t>(submitted++);
        sender.Submit(frame);
        std::this_thread::sleep_until(next + kCadence);
    }
    sender.Stop();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const CLightStreamSender::Counters totals = sender.Totals();
    channel.CloseHid();
    const auto after = PadFramesAfter(NowUs());
    ASSERT_TRUE(after);

    const double received = static_cast<double>(after->frames - before->frames) / seconds;
    std::cout << "light stream: " << received << " frames/s received by the pad, " << totals.sent << " sent, "
              << totals.replaced << " replaced, " << totals.failed << " failed, " << totals.paused
              << " paused of " << submitted << " submitted in " << seconds << " s\n";
    RecordProperty("pad_frames_per_second", static_cast<int>(received));
    EXPECT_EQ(totals.failed, 0u);
    // A frame the channel dropped counts as sent but never reached the device.
    EXPECT_LE(after->frames - before->frames, totals.sent);
    EXPECT_GE(received, 50.0);
}

}  // namespace
}  // namespace r88::kernel
