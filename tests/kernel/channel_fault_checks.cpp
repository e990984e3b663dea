// Faults of the mouse pad as the kernel delivers them to the command channel:
// a device that stops reading its OUT endpoint (usbhid gives a stuck output
// report 5 s), a reply that never comes, and an unplug in the middle of a
// multi-packet write. The pad program makes each on command (TellPad).
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "device/hid_command_channel.h"
#include "platform/hidraw_backend.h"
#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Slack on a time-out under QEMU's emulated CPU.
constexpr milliseconds kSlack{400};
// What "at once" means for a command on a marked channel.
constexpr milliseconds kAtOnce{100};

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

class KernelChannelFaults : public ::testing::Test {
protected:
    void SetUp() override {
        KERNEL_CHECK_NEEDS_GUEST();
        ASSERT_TRUE(OpenPad(channel_));
    }
    void TearDown() override { channel_.CloseHid(); }

    bool OpenPad(CHidCommandChannel& channel) {
        const auto command = FindConnected(ScanSlots(backend_), kDeviceMousePad, kSubTypeCommand);
        return command && channel.OpenHid(command->path);
    }

    std::shared_ptr<IHidBackend> backend_ = std::make_shared<HidrawBackend>();
    CHidCommandChannel channel_{backend_};
};

struct SilenceCase {
    const char* what;
    const char* start;  // the pad program's command that makes the fault
    const char* end;    // and the one that ends it
    int firstResult;    // what the first command gives
    int lastsMs;        // how long the fault stays after the first command
};

TEST_F(KernelChannelFaults, ASilentDeviceCostsOneTimeOutThenCommandsReturnAtOnce) {
    constexpr SilenceCase kCases[] = {
        {"the device stops reading its OUT endpoint", "hold", "release", kResultWriteFailed, 0},
        // usbhid gives up on the stuck report after 5 s and unlinks it; probes meanwhile fail.
        {"the device stops reading for longer than usbhid waits", "hold", "release", kResultWriteFailed,
         6000},
        {"the reply never comes", "mute", "unmute", kResultNoReply, 0},
    };
    // Probes start soon, so that the recovery below does not wait 5 s for the first.
    channel_.SetProbeIntervalMs(300);
    for (const SilenceCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(channel_.CMD_BEGIN(), kResultOk);
        ASSERT_TRUE(TellPad(c.start));
        std::this_thread::sleep_for(milliseconds(50));  // the program reads its commands every 5 ms

        const auto start = Clock::now();
        const int first = channel_.CMD_END();
        const milliseconds took = Since(start);
        EXPECT_EQ(first, c.firstResult);
        EXPECT_LT(took, milliseconds(kCommandTimeoutMs) + kSlack);
        EXPECT_TRUE(channel_.IsUnresponsive());
        // The rest of a sequence is skipped, not waited for.
        std::array<uint8_t, kInfoBlockSize> info{};
        for (int later = 0; later < 3; ++later) {
            const auto at = Clock::now();
            EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultNoReply);
            EXPECT_LT(Since(at), kAtOnce) << "command " << later;
        }

        std::this_thread::sleep_for(milliseconds(c.lastsMs));
        EXPECT_TRUE(channel_.IsUnresponsive()) << "a probe was answered while the device was silent";
        ASSERT_TRUE(TellPad(c.end));
        // usbhid lets go of a stuck report after 5 s; the next probe then clears the mark.
        const auto recovered =
            WaitUntil([&] { return !channel_.IsUnresponsive(); }, std::chrono::seconds(12));
        EXPECT_TRUE(recovered) << "the mark stayed after the device answered again";
        std::cout << c.what << ": first command " << took.count() << " ms, mark cleared "
                  << (recovered ? recovered->count() : -1) << " ms after the fault ended\n";
        EXPECT_EQ(channel_.CMD_BEGIN(), kResultOk);
        EXPECT_EQ(channel_.CMD_END(), kResultOk);
    }
}

TEST_F(KernelChannelFaults, AnUnplugInTheMiddleOfAKeymapWriteFailsItAndNothingHangs) {
    constexpr int kTakenPackets = 3;  // begin and two chunks; the third chunk finds the device gone
    ASSERT_EQ(channel_.CMD_BEGIN(), kResultOk);
    ASSERT_TRUE(TellPad("unplug-after " + std::to_string(kTakenPackets)));
    std::this_thread::sleep_for(milliseconds(50));
    const std::vector<uint8_t> keymap(channel_.DataLength(), 0x11);
    ASSERT_GT(keymap.size(), 2 * CHidCommandChannel::ChunkSize());

    const auto start = Clock::now();
    const int written = channel_.CMD_WRITE_KEYMAP(keymap, 0);
    const milliseconds took = Since(start);
    EXPECT_NE(written, kResultOk);
    EXPECT_LT(took, milliseconds(kCommandTimeoutMs) + kSlack);
    const auto end = Clock::now();
    EXPECT_NE(channel_.CMD_END(), kResultOk);
    EXPECT_LT(Since(end), milliseconds(kCommandTimeoutMs) + kSlack);
    const auto close = Clock::now();
    channel_.CloseHid();
    EXPECT_LT(Since(close), milliseconds(kCommandTimeoutMs));
    std::cout << "keymap write ended " << written << " after " << took.count() << " ms\n";

    // The pad comes back for the checks after this one, and answers.
    ASSERT_TRUE(TellPad("plug"));
    ASSERT_TRUE(WaitUntil(
        [&] { return FindConnected(ScanSlots(backend_), kDeviceMousePad, kSubTypeCommand).has_value(); },
        std::chrono::seconds(10)))
        << "the pad did not come back";
    CHidCommandChannel again(backend_);
    ASSERT_TRUE(WaitUntil([&] { return OpenPad(again); }, std::chrono::seconds(5)));
    EXPECT_EQ(again.CMD_BEGIN(), kResultOk);
    EXPECT_EQ(again.CMD_END(), kResultOk);
    again.CloseHid();
}

}  // namespace
}  // namespace r88::kernel
