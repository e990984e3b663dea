/*
 * Drives the emulated HID bus through a CHidDevice as the host would. Each SimBusTest gets a fresh
 * MakeSimulatedSetup and opens the keyboard's command collection in SetUp; Request builds sealed
 * command packets, and Send and Receive wrap the channel's Write and Read. The tests cover the
 * offered paths, a logged exchange, armed faults (a late reply, a stalled write, an unplug in
 * mid-transfer), notification usages, hot plug, the headset's light reports, and a device whose
 * broken descriptor is skipped.
 */
#include "sim/sim_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "device/hid_command_set.h"
#include "device/hid_device.h"
#include "platform/trace.h"
#include "sim/emulated_devices.h"
#include "sim/headset_lights.h"
#include "sim/simulated_setup.h"
#include "tests/sim/bus_paths.h"

namespace r88::sim {
namespace {

using namespace std::chrono_literals;

// The offset goes in as two bytes, low first: 56 becomes 56, 0 and 0x1234 becomes 0x34, 0x12.
// SealCommandPacket comes after every field is set.
CommandPacket Request(uint8_t command, uint8_t length = 0, uint16_t offset = 0) {
    CommandPacket p{};
    p[kPacketReportId] = kCommandReportId;
    p[kPacketCommand] = command;
    p[kPacketLength] = length;
    p[kPacketOffset] = static_cast<uint8_t>(offset & 0xFF);
    p[kPacketOffset + 1] = static_cast<uint8_t>(offset >> 8);
    SealCommandPacket(p);
    return p;
}

using test::PathWith;

class SimBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(channel_.Open(PathWith(*setup_.bus, "pid_502b&mi_01&col04"), true, true, true, false));
    }
    bool Send(const CommandPacket& p) { return channel_.Write(p.data(), p.size(), 1000); }
    bool Receive(CommandPacket& reply, int timeoutMs) {
        size_t n = 0;
        // A short read fails too: n must equal the whole packet size.
        return channel_.Read(reply.data(), reply.size(), timeoutMs, &n) && n == reply.size();
    }

    SimulatedSetup setup_ = MakeSimulatedSetup();
    CHidDevice channel_{setup_.bus};
};

TEST_F(SimBusTest, TheSimulatedSetupShowsTheSupportedInterfaces) {
    const std::vector<std::string> paths = setup_.bus->Paths();
    // Both vendor and product pairs must offer collections 3 and 4 of interface 1.
    for (const char* expected : {"#vid_320f&pid_502b&mi_01&col03", "#vid_320f&pid_502b&mi_01&col04",
                                 "#vid_0c45&pid_6627&mi_01&col03", "#vid_0c45&pid_6627&mi_01&col04"}) {
        EXPECT_FALSE(PathWith(*setup_.bus, expected).empty()) << expected;
    }
    const std::string headset = PathWith(*setup_.bus, "pid_01da");
    // Everything after '#' has no collection part: the headset offers interface 3 whole.
    EXPECT_EQ(headset.substr(headset.find('#')), "#vid_0d8c&pid_01da&mi_03");
    CHidDevice probe(setup_.bus);
    ASSERT_TRUE(probe.Open(headset, false, false, true, false));
    EXPECT_EQ(probe.Caps().usagePage, 0x0C);
    EXPECT_EQ(probe.Caps().usage, 0x01);
    EXPECT_EQ(probe.Caps().outputReportByteLength, 64);
}

TEST_F(SimBusTest, ACommandIsAnsweredAndLogged) {
    ASSERT_TRUE(Send(Request(kCmdReadInfo, 34)));
    CommandPacket reply{};
    ASSERT_TRUE(Receive(reply, 1000));
    EXPECT_EQ(reply[kPacketCommand], kCmdReadInfo);
    EXPECT_EQ(reply[kPacketPayload + 5], 126);
    const auto received = setup_.keyboard->Log().Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].interfaceNumber, 1);
    EXPECT_EQ(received[0].bytes[kPacketCommand], kCmdReadInfo);
    // Received holds only the request, while Size counts the reply as well.
    EXPECT_EQ(setup_.keyboard->Log().Size(), 2u);  // the request and its reply
}

TEST_F(SimBusTest, ALateReplyMissesAShortReadAndArrivesLater) {
    setup_.keyboard->Faults().Arm({.kind = FaultKind::kLateReply, .delayMs = 400});
    ASSERT_TRUE(Send(Request(kCmdBegin)));
    CommandPacket reply{};
    // Armed 400 ms late, the reply misses a 20 ms read; the next, longer read gets it.
    EXPECT_FALSE(Receive(reply, 20));
    EXPECT_TRUE(Receive(reply, 3000));
    EXPECT_EQ(reply[kPacketCommand], kCmdBegin);
}

TEST_F(SimBusTest, AStalledWriteTimesOutAndTheDeviceNeverSeesThePacket) {
    setup_.keyboard->Faults().Arm({.kind = FaultKind::kStallWrite, .command = kCmdWriteData});
    const CommandPacket request = Request(kCmdWriteData, 1, 0);
    // Preset to 99 so the check shows that Write itself set it to 0.
    size_t n = 99;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(channel_.Write(request.data(), request.size(), 50, &n));
    // The write waited out its timeout rather than failing at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(setup_.keyboard->Log().Received().empty());
    EXPECT_TRUE(Send(Request(kCmdWriteData, 1, 0)));  // spent
}

TEST_F(SimBusTest, NotificationsCarryTheirCodeAsTheFirstUsage) {
    CHidDevice notifications(setup_.bus);
    ASSERT_TRUE(notifications.Open(PathWith(*setup_.bus, "pid_502b&mi_01&col03"), true, false, true, false));
    const std::span<HidDataItem> items = notifications.InputItems();
    // Each action paired with the code it must put in the first usage of the first input item; key
    // 12 shows as the low byte 0x0C, under 0x05 for a press and 0x06 for a release.
    const std::pair<std::function<bool()>, uint16_t> cases[] = {
        {[&] { return setup_.keyboard->RequestSync(); }, kNotifySyncRequest},
        {[&] { return setup_.keyboard->PressKey(12); }, 0x050C},
        {[&] { return setup_.keyboard->ReleaseKey(12); }, 0x060C},
    };
    for (const auto& [send, code] : cases) {
        ASSERT_TRUE(send());
        uint8_t report[3];
        ASSERT_TRUE(notifications.Read(report, sizeof report, 1000));
        ASSERT_TRUE(notifications.UnpackInputReport(items, report));
        EXPECT_EQ(items[0].usages[0], code);
    }
}

TEST_F(SimBusTest, UnplugDuringATransferFailsItAndTheDeviceLeavesTheBus) {
    const std::string path = channel_.Path();
    // Chunk 1 is the transfer's second packet: the one at offset 0 is still answered, the one at
    // offset 56 is where the device goes.
    setup_.keyboard->Faults().Arm({.kind = FaultKind::kUnplug, .command = kCmdWriteKeymap, .chunk = 1});
    ASSERT_TRUE(Send(Request(kCmdWriteKeymap, 1, 0)));
    CommandPacket reply{};
    ASSERT_TRUE(Receive(reply, 1000));
    EXPECT_FALSE(Send(Request(kCmdWriteKeymap, 1, 56)));
    EXPECT_FALSE(Receive(reply, kHidInfinite));  // fails at once, does not wait
    EXPECT_FALSE(setup_.bus->IsPresent(path));
    EXPECT_TRUE(PathWith(*setup_.bus, "pid_502b").empty());
    // Once off the bus the device cannot send notifications either.
    EXPECT_FALSE(setup_.keyboard->RequestSync());

    // Plugged back in, it is found again under new nodes.
    setup_.bus->Plug(setup_.keyboard);
    const std::string again = PathWith(*setup_.bus, "pid_502b&mi_01&col04");
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again, path);
    // The same CHidDevice reopens on the new path and commands go through again.
    ASSERT_TRUE(channel_.Open(again, true, true, true, false));
    EXPECT_TRUE(Send(Request(kCmdEnd)));
}

TEST_F(SimBusTest, HotPlugAddsAndRemovesPaths) {
    const size_t before = setup_.bus->Paths().size();
    auto second = MakeEmulatedMousePad();
    setup_.bus->Plug(second);
    // A mouse pad adds four paths and removing it takes exactly those away.
    EXPECT_EQ(setup_.bus->Paths().size(), before + 4);
    setup_.bus->Unplug(second);
    EXPECT_EQ(setup_.bus->Paths().size(), before);
    setup_.bus->Unplug(setup_.keyboard);
    uint8_t buffer[64];
    // With the keyboard gone, its open channel fails to read and its old path no longer opens.
    EXPECT_FALSE(channel_.Read(buffer, sizeof buffer, 10));
    EXPECT_FALSE(channel_.Open(channel_.Path(), true, true, true, false));
}

TEST_F(SimBusTest, HeadsetLightReportsSetItsRegisters) {
    CHidDevice headset(setup_.bus);
    ASSERT_TRUE(headset.Open(PathWith(*setup_.bus, "pid_01da"), true, true, true, false));
    // Report id, zone 0x22, a selector byte, a zero, then six values; byte 2 decides where they
    // land: 0xAD puts them in reds from LED 7, 0xAB in greens from LED 0.
    uint8_t report[kHeadsetLightReportSize] = {
        kHeadsetLightReportId, 0x22, 0xAD, 0x00, 10, 11, 12, 13, 14, 15};
    ASSERT_TRUE(headset.SetOutputReport(report, sizeof report));
    report[2] = 0xAB;  // green of LEDs 0-6
    ASSERT_TRUE(headset.SetOutputReport(report, sizeof report));
    // The frame holds three bytes per LED, red then green, so LED n's red sits at 3n.
    const std::vector<uint8_t> frame = setup_.headset->Lights().Frame(0x22);
    EXPECT_EQ(frame[7 * 3], 10);      // red of LED 7
    EXPECT_EQ(frame[12 * 3], 15);     // red of LED 12
    EXPECT_EQ(frame[0 * 3 + 1], 10);  // green of LED 0
    EXPECT_EQ(setup_.headset->Lights().ReportsApplied(), 2u);
    // SetOutputReport went over the control pipe, as the log's flag shows.
    EXPECT_TRUE(setup_.headset->Log().LastReceived()->controlPipe);
    report[1] = 0x33;  // no such zone
    // An unknown zone is accepted by the write but changes nothing: the count stays 2.
    EXPECT_TRUE(headset.SetOutputReport(report, sizeof report));
    EXPECT_EQ(setup_.headset->Lights().ReportsApplied(), 2u);
    // The headset answers commands on the same collection.
    const CommandPacket request = Request(kCmdReadData, 9);
    ASSERT_TRUE(headset.Write(request.data(), request.size(), 1000));
    CommandPacket reply{};
    ASSERT_TRUE(headset.Read(reply.data(), reply.size(), 1000));
    EXPECT_EQ(reply[kPacketCommand], kCmdReadData);
    EXPECT_EQ(reply[kPacketPayload + 1], 2);      // effect id of the factory setting
    EXPECT_FALSE(setup_.headset->RequestSync());  // the headset has no notification collection
}

TEST(SimDevice, AnInterfaceWithABrokenDescriptorIsNotOffered) {
    TraceCapture trace;
    const std::vector<uint8_t> broken = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01};  // never ended
    auto device = std::make_shared<SimDevice>(
        SimDeviceModel{"broken", 0x1234, 0x0001, 0, {{0, broken}, {1, {0x09, 0x01, 0xA1, 0x01, 0xC0}}}},
        nullptr);
    SimHidBus bus;
    bus.Plug(device);
    // Only interface 1 is offered, still as the first node, hid0.
    EXPECT_EQ(bus.Paths(), std::vector<std::string>{"/sim/hid0#vid_1234&pid_0001&mi_01"});
    EXPECT_TRUE(trace.Contains("HID: emulated broken, interface 0 skipped, report descriptor refused"));
}

}  // namespace
}  // namespace r88::sim
