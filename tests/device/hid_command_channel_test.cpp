#include "device/hid_command_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "platform/trace.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/sim/bus_paths.h"
#include "tests/sim/sent_commands.h"

namespace r88 {
namespace {

using namespace std::chrono_literals;
using sim::Fault;
using sim::FaultKind;
using sim::SimMemory;
using Clock = std::chrono::steady_clock;

using Sent = test::SentCommand;

class CommandChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus_->Plug(keyboard_);
        vendorPath_ = test::CommandInterfacePath(*bus_);
        ASSERT_TRUE(channel_.OpenHid(vendorPath_));
        keyboard_->Log().Clear();
    }

    // The command packets the device received, in order.
    std::vector<Sent> SentPackets() const { return test::SentCommands(keyboard_->Log()); }

    // Until a probe of a marked channel has been answered.
    void WaitForAnswer() {
        const auto deadline = Clock::now() + 3s;
        while (channel_.IsUnresponsive() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
        ASSERT_FALSE(channel_.IsUnresponsive());
    }

    static std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
        std::vector<uint8_t> v(n);
        std::iota(v.begin(), v.end(), seed);
        return v;
    }

    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> keyboard_ = sim::MakeEmulatedKeyboard();
    std::string vendorPath_;
    CHidCommandChannel channel_{bus_};
};

TEST_F(CommandChannelTest, BeginSendsASealedPacketAndTracesRequestAndReply) {
    TraceCapture trace;
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultOk);
    const std::vector<sim::SimPacket> received = keyboard_->Log().Received();
    ASSERT_EQ(received.size(), 1u);
    std::vector<uint8_t> expected(kCommandPacketSize, 0);
    expected[0] = 0x04;
    expected[1] = 0x01;  // the sum of bytes 3..63; bytes 0..2 are not summed
    expected[3] = 0x01;
    EXPECT_EQ(received[0].bytes, expected);
    EXPECT_TRUE(keyboard_->Firmware().InSession());

    const std::string zeros =
        "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00\n";
    EXPECT_EQ(trace.Text(),
              "命令\n"
              "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00\n" +
                  zeros +
                  "返回\n"
                  "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00\n" +
                  zeros);
}

// How blocks are cut into chunks of 56, and that the bytes arrive where they belong.
TEST_F(CommandChannelTest, BlocksGoInChunksOf56WithTheirOffsets) {
    struct Case {
        const char* name;
        size_t length;
        uint16_t start;
        std::vector<Sent> expected;
    };
    const Case cases[] = {
        {"exactly one chunk", 56, 0, {{kCmdWriteData, 56, 0}}},
        {"one byte more", 57, 0, {{kCmdWriteData, 56, 0}, {kCmdWriteData, 1, 56}}},
        {"from a start offset", 120, 0x40, {{kCmdWriteData, 56, 0x40}, {kCmdWriteData, 56, 0x78}, {kCmdWriteData, 8, 0xB0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard_->Log().Clear();
        const std::vector<uint8_t> block = Pattern(c.length, static_cast<uint8_t>(c.length));
        ASSERT_EQ(channel_.CMD_WRITE_DATA(block, c.start), kResultOk);
        const std::vector<Sent> sent = SentPackets();
        ASSERT_EQ(sent.size(), c.expected.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].command, c.expected[i].command);
            EXPECT_EQ(sent[i].length, c.expected[i].length);
            EXPECT_EQ(sent[i].offset, c.expected[i].offset);
        }
        const std::vector<uint8_t> memory = keyboard_->Memory(SimMemory::kData);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), memory.begin() + c.start));

        std::vector<uint8_t> back(c.length, 0xEE);
        ASSERT_EQ(channel_.CMD_READ_DATA(back, c.start), kResultOk);
        EXPECT_EQ(back, block);
    }
}

TEST_F(CommandChannelTest, KeyTableCommandsFollowTheDataLength) {
    EXPECT_FALSE(channel_.SetDataLength(513));
    EXPECT_EQ(channel_.DataLength(), 512);
    ASSERT_TRUE(channel_.SetDataLength(378));  // 126 keys x 3

    std::vector<uint8_t> ledIndex(126, 0xEE);
    ASSERT_EQ(channel_.CMD_READ_KEYMAP_EX(ledIndex), kResultOk);
    const std::vector<Sent> sent = SentPackets();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].length, 56);
    EXPECT_EQ(sent[1].offset, 56);
    EXPECT_EQ(sent[2].length, 14);
    EXPECT_EQ(sent[2].offset, 112);
    const std::vector<uint8_t> memory = keyboard_->Memory(SimMemory::kLedIndex);
    EXPECT_TRUE(std::equal(ledIndex.begin(), ledIndex.end(), memory.begin()));

    const std::vector<uint8_t> keys = Pattern(378, 3);
    ASSERT_EQ(channel_.CMD_WRITE_KEYMAP(keys, 0), kResultOk);
    std::vector<uint8_t> back(378);
    ASSERT_EQ(channel_.CMD_READ_KEYMAP(back), kResultOk);
    EXPECT_EQ(back, keys);

    // A buffer shorter than the table is refused before anything is sent, and
    // a table index other than 0 is an error of its own.
    keyboard_->Log().Clear();
    std::vector<uint8_t> small(100);
    EXPECT_EQ(channel_.CMD_READ_KEYMAP(small), kResultNoReply);
    EXPECT_EQ(channel_.CMD_READ_KEYMAP_EX(std::span(small).first(10)), kResultNoReply);
    EXPECT_EQ(channel_.CMD_WRITE_KEYMAP(keys, 1), kResultBadTableIndex);
    EXPECT_TRUE(SentPackets().empty());
}

// Faults of the device, and what the command makes of them.
TEST_F(CommandChannelTest, FaultsEndTheCommandAtTheirChunk) {
    struct Case {
        const char* name;
        Fault fault;
        int result;
        size_t packetsSent;
        size_t bytesWritten;  // of the 120-byte block, counted from the start
    };
    const Case cases[] = {
        {"status 0xFE in chunk 2", {.kind = FaultKind::kStatus, .command = kCmdWriteData, .chunk = 1, .status = 0xFE},
         kResultOutOfRange, 2, 56},
        {"status 0xFF in chunk 1", {.kind = FaultKind::kStatus, .command = kCmdWriteData, .chunk = 0, .status = 0xFF},
         kResultRejected, 1, 0},
        {"a stray reply before the right one", {.kind = FaultKind::kStrayReplyFirst, .command = kCmdWriteData, .chunk = 1},
         kResultOk, 3, 120},
        {"unplugged in chunk 2", {.kind = FaultKind::kUnplug, .command = kCmdWriteData, .chunk = 1},
         kResultWriteFailed, 2, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard_ = sim::MakeEmulatedKeyboard();
        bus_->UnplugAll();
        bus_->Plug(keyboard_);
        vendorPath_ = test::CommandInterfacePath(*bus_);
        ASSERT_TRUE(channel_.OpenHid(vendorPath_));
        const std::vector<uint8_t> before = keyboard_->Memory(SimMemory::kData);
        keyboard_->Faults().Arm(c.fault);

        const std::vector<uint8_t> block = Pattern(120, 0x80);
        EXPECT_EQ(channel_.CMD_WRITE_DATA(block, 0), c.result);
        EXPECT_EQ(SentPackets().size(), c.packetsSent);
        const std::vector<uint8_t> memory = keyboard_->Memory(SimMemory::kData);
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + static_cast<ptrdiff_t>(c.bytesWritten), memory.begin()));
        EXPECT_TRUE(std::equal(memory.begin() + static_cast<ptrdiff_t>(c.bytesWritten), memory.begin() + 120,
                               before.begin() + static_cast<ptrdiff_t>(c.bytesWritten)));
    }
}

TEST_F(CommandChannelTest, TwoMismatchingRepliesAreHandedOnButNotTakenForSuccess) {
    // The stray reply first, then the right reply with a wrong echo: both reads
    // complete, neither matches.
    keyboard_->Faults().Arm({.kind = FaultKind::kStrayReplyFirst, .command = kCmdReadInfo});
    keyboard_->Faults().Arm({.kind = FaultKind::kWrongEcho, .command = kCmdReadInfo});
    std::array<uint8_t, 64> request{kCommandReportId, 0, 0, kCmdReadInfo, kInfoBlockSize};
    SealCommandPacket(request);
    std::array<uint8_t, 64> reply{};
    size_t got = 0;
    EXPECT_EQ(channel_.Exchange(request, reply, &got), kResultOk);
    EXPECT_EQ(got, 64u);
    EXPECT_NE(reply[kPacketCommand], kCmdReadInfo);
    // No reply of its own: the channel waits for an answered probe.
    channel_.SetProbeIntervalMs(50);
    WaitForAnswer();

    // Through the command function the foreign reply's data is not used.
    keyboard_->Faults().Arm({.kind = FaultKind::kStrayReplyFirst, .command = kCmdReadInfo});
    keyboard_->Faults().Arm({.kind = FaultKind::kWrongEcho, .command = kCmdReadInfo});
    std::array<uint8_t, kInfoBlockSize> info;
    info.fill(0xEE);
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultNoReply);
    EXPECT_EQ(info[0], 0xEE);

    WaitForAnswer();
    ASSERT_EQ(channel_.CMD_READ_INFO(info), kResultOk);
    const std::vector<uint8_t> block = keyboard_->Memory(SimMemory::kInfo);
    EXPECT_TRUE(std::equal(info.begin(), info.end(), block.begin()));
}

TEST_F(CommandChannelTest, AReplyShorterThanAskedIsNotUsed) {
    // The device's own reply never comes; a cut-off one with the right echo is waiting instead.
    keyboard_->Faults().Arm({.kind = FaultKind::kNoReply, .command = kCmdReadData});
    const uint8_t cut[] = {kCommandReportId, 0, 0, kCmdReadData, 56, 0, 0, 0x00, 0x11, 0x22};
    ASSERT_TRUE(keyboard_->SendInputReport(keyboard_->CommandInterface(), cut));
    std::vector<uint8_t> buffer(56, 0xEE);
    EXPECT_EQ(channel_.CMD_READ_DATA(buffer, 0), kResultNoReply);
    EXPECT_EQ(buffer, std::vector<uint8_t>(56, 0xEE));
}

TEST_F(CommandChannelTest, ClosedChannelRefusesEveryCommandSilently) {
    channel_.CloseHid();
    TraceCapture trace;
    std::vector<uint8_t> buffer(60);
    std::array<uint8_t, kInfoBlockSize> info{};
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultNoReply);
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultNoReply);
    EXPECT_EQ(channel_.CMD_READ_DATA(buffer, 0), kResultNoReply);
    EXPECT_EQ(channel_.CMD_WRITE_MACRO(buffer), kResultNoReply);
    EXPECT_EQ(channel_.CMD_STREAM_LIGHT(buffer), kResultNoReply);
    EXPECT_FALSE(channel_.CMD_QUERY_LINK());
    EXPECT_TRUE(SentPackets().empty());
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(CommandChannelTest, AWriteThatTimesOutGivesMinusOneAndReadsNothing) {
    keyboard_->Faults().Arm({.kind = FaultKind::kStallWrite, .command = kCmdBegin});
    TraceCapture trace;
    const auto start = Clock::now();
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultWriteFailed);
    EXPECT_GE(Clock::now() - start, 900ms);
    EXPECT_TRUE(trace.Contains("命令"));
    EXPECT_FALSE(trace.Contains("返回"));
}

// The device takes the request and never answers: one time-out, and the
// command gives 0 with its output untouched. The channel is then marked: the
// commands after it give 0 at once and send nothing, so a sequence costs one
// time-out, until the probe from the channel's own thread is answered.
TEST_F(CommandChannelTest, ASilentDeviceCostsOneTimeOutThenNothingUntilAProbeIsAnswered) {
    channel_.SetProbeIntervalMs(300);
    keyboard_->Faults().Arm({.kind = FaultKind::kNoReply, .command = kCmdReadInfo});
    std::array<uint8_t, kInfoBlockSize> info;
    info.fill(0xEE);
    auto start = Clock::now();
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultNoReply);
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(kCommandTimeoutMs) - 100ms);
    EXPECT_LT(took, std::chrono::milliseconds(kCommandTimeoutMs) + 250ms);
    EXPECT_EQ(info[0], 0xEE);
    EXPECT_TRUE(channel_.IsUnresponsive());

    keyboard_->Log().Clear();
    start = Clock::now();
    const std::vector<uint8_t> block(100, 0x33);
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultNoReply);
    EXPECT_EQ(channel_.CMD_WRITE_DATA(block, 0), kResultNoReply);
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultNoReply);
    EXPECT_EQ(channel_.CMD_END(), kResultNoReply);
    EXPECT_LT(Clock::now() - start, 50ms);
    EXPECT_TRUE(SentPackets().empty());

    // The probe, begin and end, is answered: the mark goes and commands go through.
    const auto deadline = Clock::now() + 3s;
    while (channel_.IsUnresponsive() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(channel_.IsUnresponsive());
    const std::vector<Sent> probe = SentPackets();
    ASSERT_EQ(probe.size(), 2u);
    EXPECT_EQ(probe[0].command, kCmdBegin);
    EXPECT_EQ(probe[1].command, kCmdEnd);
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultOk);
}

// A device that stays silent is probed at most once per interval, from the
// probe's thread, and never makes a caller wait; a new connection clears the mark.
TEST_F(CommandChannelTest, AStillSilentDeviceIsProbedOncePerIntervalAndNoCallerWaits) {
    channel_.SetProbeIntervalMs(200);
    keyboard_->Faults().Arm({.kind = FaultKind::kNoReply, .times = 1000});
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultNoReply);
    ASSERT_TRUE(channel_.IsUnresponsive());
    keyboard_->Log().Clear();
    const auto start = Clock::now();
    int calls = 0;
    while (Clock::now() - start < 1500ms) {
        const auto one = Clock::now();
        EXPECT_EQ(channel_.CMD_BEGIN(), kResultNoReply);
        EXPECT_LT(Clock::now() - one, 20ms);
        ++calls;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(calls, 50);
    // Each probe waits one time-out for its begin: at most two in 1.5 s.
    const size_t probes = SentPackets().size();
    EXPECT_GE(probes, 1u);
    EXPECT_LE(probes, 2u);
    EXPECT_TRUE(channel_.IsUnresponsive());

    keyboard_->Faults().Clear();
    channel_.CloseHid();
    ASSERT_TRUE(channel_.OpenHid(vendorPath_));
    EXPECT_FALSE(channel_.IsUnresponsive());
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultOk);
}

// A reply later than both reads arrives while the next packet of the same
// command waits for its own, with the same echo: it is dropped, not taken
// for that packet's reply (which would shift every read after it by one).
TEST_F(CommandChannelTest, AReplyLaterThanBothReadsIsNotTakenForTheNextOne) {
    const std::vector<uint8_t> data = Pattern(16, 0x40);
    ASSERT_TRUE(keyboard_->Firmware().WriteMemory(SimMemory::kData, 0, data));
    // The probe goes after the late reply has come, as the real interval (5 s) ensures.
    channel_.SetProbeIntervalMs(2 * kCommandTimeoutMs);
    keyboard_->Faults().Arm(
        {.kind = FaultKind::kLateReply, .command = kCmdReadData, .delayMs = 2 * kCommandTimeoutMs + 300});
    std::array<uint8_t, 8> first{};
    EXPECT_EQ(channel_.CMD_READ_DATA(first, 0), kResultNoReply);
    const auto deadline = Clock::now() + 5s;
    while (channel_.IsUnresponsive() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(channel_.IsUnresponsive());

    std::array<uint8_t, 8> second{};
    EXPECT_EQ(channel_.CMD_READ_DATA(second, 8), kResultOk);
    EXPECT_EQ(std::vector<uint8_t>(second.begin(), second.end()),
              std::vector<uint8_t>(data.begin() + 8, data.end()));
    std::array<uint8_t, 8> third{};
    EXPECT_EQ(channel_.CMD_READ_DATA(third, 0), kResultOk);
    EXPECT_EQ(std::vector<uint8_t>(third.begin(), third.end()),
              std::vector<uint8_t>(data.begin(), data.begin() + 8));
}

// A mouse on its receiver answers slowly: its channel waits 5000 ms, not 1000.
TEST_F(CommandChannelTest, TheSlowChannelWaitsFiveSeconds) {
    channel_.SetSlow(true);
    keyboard_->Faults().Arm({.kind = FaultKind::kStallWrite, .command = kCmdBegin});
    const auto start = Clock::now();
    EXPECT_EQ(channel_.CMD_BEGIN(), kResultWriteFailed);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(kSlowCommandTimeoutMs) - 100ms);
    EXPECT_LT(took, std::chrono::milliseconds(kSlowCommandTimeoutMs) + 2000ms);
}

TEST_F(CommandChannelTest, EndWaitsBeforeItsPacket) {
    const auto start = Clock::now();
    EXPECT_EQ(channel_.CMD_END(), kResultOk);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kEndCommandDelayMs));
}

TEST_F(CommandChannelTest, LightNeverWaitsBehindACommand) {
    // A command whose reply is late keeps the channel busy.
    keyboard_->Faults().Arm({.kind = FaultKind::kLateReply, .command = kCmdBegin, .delayMs = 300});
    std::thread command([&] { EXPECT_EQ(channel_.CMD_BEGIN(), kResultOk); });
    while (!channel_.IsBusy()) std::this_thread::sleep_for(1ms);
    {
        TraceCapture trace;
        const std::vector<uint8_t> light(60, 0x7F);
        EXPECT_EQ(channel_.CMD_WRITE_LIGHT(light), kResultOk);
        EXPECT_EQ(channel_.CMD_STREAM_LIGHT(light), kResultOk);
        EXPECT_TRUE(channel_.IsBusy());  // answered before the command ended
        const std::string text = trace.Text();
        size_t drops = 0;
        for (size_t at = text.find(kTraceLightDropped); at != std::string::npos;
             at = text.find(kTraceLightDropped, at + 1))
            ++drops;
        EXPECT_EQ(drops, 4u);  // two chunks each
    }
    command.join();
    for (const Sent& s : SentPackets()) EXPECT_EQ(s.command, kCmdBegin);

    // On a slow channel light data is dropped without a word.
    channel_.SetSlow(true);
    TraceCapture trace;
    const std::vector<uint8_t> frame(45, 0x10);
    EXPECT_EQ(channel_.CMD_STREAM_LIGHT(frame), kResultOk);
    EXPECT_EQ(trace.Text(), "");
    channel_.SetSlow(false);
    EXPECT_EQ(channel_.CMD_STREAM_LIGHT(frame), kResultOk);
    EXPECT_EQ(keyboard_->Firmware().StreamedChunks(), 1u);
}

TEST_F(CommandChannelTest, CommandsFromSeveralThreadsStayPaired) {
    const std::vector<uint8_t> block = Pattern(200, 1);
    ASSERT_EQ(channel_.CMD_WRITE_DATA(block, 0), kResultOk);
    std::atomic<int> failures{0};
    auto reader = [&] {
        for (int i = 0; i < 20; ++i) {
            std::vector<uint8_t> back(200);
            if (channel_.CMD_READ_DATA(back, 0) != kResultOk || back != block) ++failures;
        }
    };
    std::atomic<bool> done{false};
    std::thread a(reader), b(reader);
    std::thread light([&] {
        const std::vector<uint8_t> mask(21, 0x01);
        while (!done) channel_.CMD_WRITE_LIGHT(mask);
    });
    a.join();
    b.join();
    done = true;
    light.join();
    EXPECT_EQ(failures, 0);
}

// Every open handle of an interface gets all of its reports, as hidraw
// gives them: while no command runs, the key reports of the notification
// collection fill the command handle's queue of 64 (the newest dropped).
// They are drained before the next request, so its reply is not the one dropped.
TEST_F(CommandChannelTest, AReplyComesThroughAfterABurstOfKeyReports) {
    for (int i = 0; i < 100; ++i) keyboard_->Notify(static_cast<uint16_t>(kNotifyKeyDown + i % 50));
    std::array<uint8_t, kInfoBlockSize> info{};
    const auto start = Clock::now();
    EXPECT_EQ(channel_.CMD_READ_INFO(info), kResultOk);
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_FALSE(channel_.IsUnresponsive());
    const std::vector<uint8_t> block = keyboard_->Memory(SimMemory::kInfo);
    EXPECT_TRUE(std::equal(info.begin(), info.end(), block.begin()));
}

TEST_F(CommandChannelTest, QueryLinkNeedsTheLinkByte) {
    EXPECT_TRUE(channel_.CMD_QUERY_LINK());
    keyboard_->Firmware().SetLinkUp(false);
    EXPECT_FALSE(channel_.CMD_QUERY_LINK());
    std::array<uint8_t, 5> status{};
    EXPECT_EQ(channel_.CMD_READ_DATA_AT(status, 0), kResultOk);
    std::vector<uint8_t> tooLong(57);
    EXPECT_EQ(channel_.CMD_READ_DATA_AT(tooLong, 0), kResultNoReply);
}

}  // namespace
}  // namespace r88
