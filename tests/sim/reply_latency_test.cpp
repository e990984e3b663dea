/*
 * Checks when a command's reply becomes readable on the emulated bus. ReplyFrameTime puts a reply
 * on a whole-millisecond frame boundary. The fixture opens the keyboard's command interface in
 * SetUp, and Exchange and MicrosToReply time one kCmdBegin request against the start of its frame.
 * The tests set the latency on the bus, on the device and through a late-reply fault, and check
 * that notifications and MakeSimulatedSetup's options follow their own rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "device/hid_command_set.h"
#include "device/hid_device.h"
#include "sim/emulated_devices.h"
#include "sim/report_descriptors.h"
#include "sim/sim_bus.h"
#include "sim/simulated_setup.h"
#include "sim/usb_frame_clock.h"
#include "tests/sim/fresh_host_fixture.h"

namespace r88::sim {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Start of the millisecond frame that holds t: 5000.3 ms since the clock's epoch floors to 5000
// ms.
SimClock::time_point FrameStart(SimClock::time_point t) {
    return SimClock::time_point(std::chrono::floor<milliseconds>(t.time_since_epoch()));
}

TEST(ReplyFrameTime, IsTheNthWholeMillisecondAfterTheRequest) {
    const SimClock::time_point frame{milliseconds(5000)};
    struct Case {
        microseconds into;  // the request, this far into its frame
        unsigned latencyMs;
        microseconds reply;  // from the start of that frame
    };
    const Case cases[] = {
        {0us, 2, 2000us},   {300us, 2, 2000us},   {999us, 2, 2000us}, {1000us, 2, 3000us},
        {300us, 1, 1000us}, {300us, 10, 10000us}, {300us, 0, 300us},  // 0: no frame to wait for
    };
    // A request 999 us in with latency 2 still belongs to the frame at 5000 ms and is answered at
    // 5002 ms; at 1000 us it is in the next frame, so 5001 + 2 gives 3000 us.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.into.count() << "us, latency " << c.latencyMs);
        EXPECT_EQ(ReplyFrameTime(frame + c.into, c.latencyMs), frame + c.reply);
    }
}

class ReplyLatencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus_->Plug(keyboard_);
        ASSERT_TRUE(channel_.Open(test::CommandInterfacePath(*bus_), true, true, true, false));
    }

    // One command; false when its reply did not come within `timeoutMs`.
    bool Exchange(int timeoutMs, SimClock::time_point* sentAt = nullptr) {
        CommandPacket request{};
        request[kPacketReportId] = kCommandReportId;
        request[kPacketCommand] = kCmdBegin;
        SealCommandPacket(request);
        // Taken before Write, so the time spent writing counts toward the measured delay.
        if (sentAt) *sentAt = SimClock::now();
        if (!channel_.Write(request.data(), request.size(), 1000)) return false;
        CommandPacket reply{};
        // Only an answer to this request counts: the reply must echo kCmdBegin.
        return channel_.Read(reply.data(), reply.size(), timeoutMs) && reply[kPacketCommand] == kCmdBegin;
    }
    // Microseconds from the start of the request's frame until its reply was read.
    long long MicrosToReply() {
        SimClock::time_point sent;
        EXPECT_TRUE(Exchange(1000, &sent));
        // Counted from the frame start, as ReplyFrameTime counts, so latency 2 means at least 2000
        // us however late in its frame the request went.
        return std::chrono::duration_cast<microseconds>(SimClock::now() - FrameStart(sent)).count();
    }

    std::shared_ptr<SimHidBus> bus_ = std::make_shared<SimHidBus>();
    std::shared_ptr<EmulatedDevice> keyboard_ = MakeEmulatedKeyboard();
    CHidDevice channel_{bus_};
};

TEST_F(ReplyLatencyTest, ABusAnswersAtOnceUntilToldOtherwise) {
    EXPECT_EQ(bus_->ReplyLatencyMs(), 0u);
    EXPECT_TRUE(Exchange(0));  // there when the write returns
}

TEST_F(ReplyLatencyTest, TheReplyWaitsForTheSecondFrameBoundary) {
    bus_->SetReplyLatency(2);  // set after the keyboard was plugged in: it takes it too
    long long quickest = 1 << 30;
    for (int i = 0; i < 10; ++i) {
        const long long us = MicrosToReply();
        EXPECT_GE(us, 2000) << "exchange " << i;
        quickest = std::min(quickest, us);
    }
    EXPECT_LT(quickest, 6000);  // a frame clock, not a sleep per packet
}

TEST_F(ReplyLatencyTest, TheDevicesOwnLatencyWinsOverTheBussAndALateReplyComesOnTop) {
    bus_->SetReplyLatency(40);
    EXPECT_GE(MicrosToReply(), 40000);
    keyboard_->SetReplyLatency(0);
    EXPECT_TRUE(Exchange(0));
    // Clearing the device's own value makes it report the bus's 40 ms again.
    keyboard_->SetReplyLatency(std::nullopt);
    EXPECT_EQ(keyboard_->ReplyLatencyMs(), 40u);

    bus_->SetReplyLatency(2);
    keyboard_->Faults().Arm({.kind = FaultKind::kLateReply, .delayMs = 30});
    // Two frames of bus latency plus the 30 ms fault: at least 32000 us.
    EXPECT_GE(MicrosToReply(), 32000);
}

TEST_F(ReplyLatencyTest, NotificationsAreNoRepliesAndDoNotWait) {
    bus_->SetReplyLatency(200);
    CHidDevice notifications(bus_);
    std::string path = test::CommandInterfacePath(*bus_);
    // The command path ends in col04; swapping its last two characters gives col03, the
    // notification collection.
    path.replace(path.size() - 2, 2, "03");
    ASSERT_TRUE(notifications.Open(path, true, false, true, false));
    ASSERT_TRUE(keyboard_->PressKey(3));
    uint8_t report[3] = {};
    // A zero timeout succeeds despite the bus's 200 ms: notifications are not held back.
    EXPECT_TRUE(notifications.Read(report, sizeof report, 0));
    EXPECT_EQ(report[0], kNotificationReportId);
}

TEST(SimulatedSetupLatency, AnswersOnTheUsbFrameClockUnlessTheOptionsSayOtherwise) {
    EXPECT_EQ(MakeSimulatedSetup().bus->ReplyLatencyMs(), kUsbReplyLatencyMs);
    EXPECT_EQ(kUsbReplyLatencyMs, 2u);
    EXPECT_EQ(MakeSimulatedSetup({.replyLatencyMs = 0}).bus->ReplyLatencyMs(), 0u);
    EXPECT_EQ(MakeSimulatedSetup({.replyLatencyMs = 7}).keyboard->ReplyLatencyMs(), 7u);
}

}  // namespace
}  // namespace r88::sim
