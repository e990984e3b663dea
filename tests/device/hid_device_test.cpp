/*
 * Exercises CHidDevice and CHidDeviceList against a simulated HID bus. A fixture plugs an emulated
 * keyboard onto a shared SimHidBus and picks two of its collection paths by substring. Each test
 * opens a CHidDevice on a path and checks several things: the capabilities, attributes and input
 * slots that Open loads; how Read, Write, Close and CancelTransfers behave, including across
 * threads; and how UnpackInputReport fills slots from raw reports. Hand-built report descriptors
 * check that Open refuses fields needing too many slots and opens a pen whose serial number gets
 * no slot. The list test checks growth, order and how injected enumeration faults empty the list.
 */
#include "device/hid_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/hid_command_set.h"
#include "device/hid_device_list.h"
#include "platform/trace.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"

namespace r88 {
namespace {

using namespace std::chrono_literals;
using sim::EnumerationFault;

// Scans paths in the order Paths returns them and gives back the first one containing fragment, or
// an empty string when none matches, so a missing path only shows up at the later Open assertion.
std::string PathWith(const sim::SimHidBus& bus, const std::string& fragment) {
    for (const std::string& p : bus.Paths())
        if (p.find(fragment) != std::string::npos) return p;
    return {};
}

class HidDeviceTest : public ::testing::Test {
protected:
    // The keyboard must be plugged before the lookups, because PathWith only sees paths the bus
    // already lists.
    void SetUp() override {
        bus_->Plug(keyboard_);
        vendorPath_ = PathWith(*bus_, "pid_502b&mi_01&col04");
        consumerPath_ = PathWith(*bus_, "pid_502b&mi_01&col03");
    }

    // One bus is shared by every CHidDevice a test builds, so all of them see the same plugged
    // keyboard; keyboard_ is kept so tests can make it send reports.
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> keyboard_ = sim::MakeEmulatedKeyboard();
    std::string vendorPath_, consumerPath_;
};

TEST_F(HidDeviceTest, OpenLoadsCapsAttributesBuffersAndSlots) {
    CHidDevice device(bus_);
    ASSERT_TRUE(device.Open(vendorPath_, true, true, true, false));
    EXPECT_EQ(device.Path(), vendorPath_);
    EXPECT_EQ(device.Attributes().vendorId, 0x320F);
    EXPECT_EQ(device.Attributes().productId, 0x502B);
    EXPECT_EQ(device.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(device.Caps().usage, 0x92);
    EXPECT_EQ(device.Caps().inputReportByteLength, 64);
    EXPECT_EQ(device.Caps().outputReportByteLength, 64);
    // The input report buffer is sized from inputReportByteLength, 64 here.
    EXPECT_EQ(device.InputReport().size(), 64u);
    ASSERT_EQ(device.InputItems().size(), 1u);  // one value capability with a single usage
    EXPECT_FALSE(device.InputItems()[0].isButton);

    ASSERT_TRUE(device.Open(consumerPath_, true, false, true, false));  // re-open closes the first
    EXPECT_EQ(device.Caps().usagePage, 0x0C);
    ASSERT_EQ(device.InputItems().size(), 1u);
    EXPECT_TRUE(device.InputItems()[0].isButton);
    EXPECT_EQ(device.InputItems()[0].maxUsages, 1u);
    // Report id 3 matches the first byte of the consumer reports that the read and unpack tests
    // below receive.
    EXPECT_EQ(device.InputItems()[0].reportId, 3u);

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    // Close drops the input slots along with the handle, so a later re-open rebuilds them from the
    // new collection.
    EXPECT_TRUE(device.InputItems().empty());
    device.Close();  // closing a closed device does nothing harmful
}

TEST_F(HidDeviceTest, OpenFailsCleanly) {
    CHidDevice device(bus_);
    // Both a path 300 characters longer than a real one and a well-formed path whose device index
    // the bus lacks are refused.
    EXPECT_FALSE(device.Open(vendorPath_ + std::string(300, 'x'), true, true, true, false));  // too long
    EXPECT_FALSE(device.Open("/sim/hid99#vid_320f&pid_502b&mi_01&col04", true, true, true, false));
    EXPECT_FALSE(device.IsOpen());
    // A refused Open leaves no capabilities loaded, so no buffer can be sized from it.
    EXPECT_EQ(device.Caps().inputReportByteLength, 0);
}

TEST_F(HidDeviceTest, ReadsTimeOutAndEachCollectionGetsOnlyItsOwnReports) {
    CHidDevice vendor(bus_), consumer(bus_);
    ASSERT_TRUE(vendor.Open(vendorPath_, true, true, true, false));
    ASSERT_TRUE(consumer.Open(consumerPath_, true, true, true, false));
    uint8_t buffer[64];
    // n starts at 99 so the test proves a timed-out Read writes 0 instead of leaving it untouched.
    size_t n = 99;
    EXPECT_FALSE(vendor.Read(buffer, sizeof buffer, 20, &n));
    EXPECT_EQ(n, 0u);

    // The sync request produces a report only on the consumer collection. The vendor reader still
    // times out, while the consumer reader gets 3 bytes starting with report id 3. This shows each
    // collection receives only its own reports.
    ASSERT_TRUE(keyboard_->RequestSync());
    EXPECT_FALSE(vendor.Read(buffer, sizeof buffer, 20, &n));
    ASSERT_TRUE(consumer.Read(buffer, sizeof buffer, 1000, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buffer[0], 3);

    // Transfers need an interface opened for overlapped use.
    CHidDevice plain(bus_);
    // The third flag is false here: Open still succeeds, but the Write below fails.
    ASSERT_TRUE(plain.Open(vendorPath_, true, true, false, false));
    // A complete command packet, so the Write failure can only come from how the device was
    // opened.
    std::array<uint8_t, 64> request{kCommandReportId, 0, 0, kCmdBegin};
    SealCommandPacket(request);
    EXPECT_FALSE(plain.Write(request.data(), request.size(), 1000, &n));
}

TEST_F(HidDeviceTest, InfiniteReadEndsPromptlyWhenAnotherThreadCloses) {
    CHidDevice device(bus_);
    ASSERT_TRUE(device.Open(consumerPath_, true, true, true, false));
    // result starts true and n at 99, so the test can tell that the aborted Read set both.
    std::atomic<bool> result{true};
    size_t n = 99;
    std::thread reader([&] {
        uint8_t buffer[3];
        result = device.Read(buffer, sizeof buffer, kHidInfinite, &n);
    });
    while (!device.ReadPending()) std::this_thread::sleep_for(1ms);
    const auto start = std::chrono::steady_clock::now();
    device.Close();
    reader.join();
    // The 500 ms bound shows Close wakes the infinite wait rather than the reader hanging until a
    // report arrives.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(result);
    EXPECT_EQ(n, 0u);
}

TEST_F(HidDeviceTest, CancelTransfersStopsAReaderUntilTheNextOpen) {
    CHidDevice device(bus_);
    ASSERT_TRUE(device.Open(consumerPath_, true, true, true, false));
    std::thread reader([&] {
        uint8_t buffer[3];
        // The loop only ends when a Read fails, so join returning proves CancelTransfers made the
        // blocked infinite read fail.
        while (device.Read(buffer, sizeof buffer, kHidInfinite)) {
        }
    });
    while (!device.ReadPending()) std::this_thread::sleep_for(1ms);
    device.CancelTransfers();
    reader.join();
    EXPECT_TRUE(device.IsOpen());
    uint8_t buffer[3];
    ASSERT_TRUE(keyboard_->PressKey(1));
    // Even with a key press queued, a read after the cancel fails within 100 ms, so the cancel
    // also holds for later reads while the device stays open.
    EXPECT_FALSE(device.Read(buffer, sizeof buffer, 100));
    ASSERT_TRUE(device.Open(consumerPath_, true, true, true, false));
    ASSERT_TRUE(keyboard_->PressKey(1));
    // After the re-open clears the cancel, a fresh key press reads normally.
    EXPECT_TRUE(device.Read(buffer, sizeof buffer, 1000));
}

TEST_F(HidDeviceTest, UnpackInputReportFillsOnlyTheSlotsOfTheReportsId) {
    CHidDevice device(bus_);
    ASSERT_TRUE(device.Open(consumerPath_, true, false, true, false));
    // items is a view into slots the device owns, so UnpackInputReport writes into the device's
    // own storage.
    std::span<HidDataItem> items = device.InputItems();
    ASSERT_EQ(items.size(), 1u);

    // After report id 3 the two bytes are read little-endian: 0x01, 0x04 gives usage 0x0401.
    const uint8_t sync[] = {0x03, 0x01, 0x04};
    ASSERT_TRUE(device.UnpackInputReport(items, sync));
    EXPECT_TRUE(items[0].isSet);
    EXPECT_EQ(items[0].status, kHidStatusSuccess);
    EXPECT_EQ(items[0].usages[0], 0x0401);

    // isSet is cleared by hand so the next step can show that a report with id 7 leaves the slot
    // untouched, yet still counts as a successful unpack.
    items[0].isSet = false;
    const uint8_t foreign[] = {0x07, 0x05, 0x05};
    EXPECT_TRUE(device.UnpackInputReport(items, foreign));
    EXPECT_FALSE(items[0].isSet);
    EXPECT_EQ(items[0].usages[0], 0x0401);

    const uint8_t released[] = {0x03, 0x00, 0x00};  // no usage: the list is zero-terminated
    ASSERT_TRUE(device.UnpackInputReport(items, released));
    EXPECT_EQ(items[0].usages[0], 0);
    // An empty report fails outright instead of being treated as a report with no usages.
    EXPECT_FALSE(device.UnpackInputReport(items, {}));
}

TEST_F(HidDeviceTest, UnpackInputReportDecodesValuesAndStopsOnAValueThatIsNotThere) {
    auto mouse = sim::MakeEmulatedMouse(0x1234, 0x0001);
    bus_->Plug(mouse);
    CHidDevice device(bus_);
    ASSERT_TRUE(device.Open(PathWith(*bus_, "pid_0001&mi_00"), true, false, true, false));
    std::span<HidDataItem> items = device.InputItems();
    ASSERT_EQ(items.size(), 4u);  // buttons, X, Y, wheel
    // X comes from 0xFB 0xFF, so value keeps the raw 0xFFFB and scaledValue the signed -5. Y comes
    // from 0x2C 0x01, which is 0x012C, or 300. The wheel byte 0xFF gives -1.
    const uint8_t report[] = {0x00, 0x01, 0xFB, 0xFF, 0x2C, 0x01, 0xFF};
    ASSERT_TRUE(device.UnpackInputReport(items, report));
    EXPECT_EQ(items[0].usages[0], 1);
    EXPECT_EQ(items[1].usage, 0x30);
    EXPECT_EQ(items[1].value, 0xFFFBu);
    EXPECT_EQ(items[1].scaledValue, -5);
    EXPECT_EQ(items[2].scaledValue, 300);
    EXPECT_EQ(items[3].scaledValue, -1);
    // A report too short for its fields: the value decode fails and stops.
    const uint8_t cut[] = {0x00, 0x01, 0xFB};
    EXPECT_FALSE(device.UnpackInputReport(items, cut));
}

TEST(HidDevice, ADeviceWhoseFieldsNeedAbsurdlyManySlotsIsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> head;  // up to the report count
        std::vector<uint8_t> run;   // one capability
        // runsPerReport is how many copies of run follow each report id.
        int runsPerReport;
        const char* trace;
    };
    const Case cases[] = {
        // Three reports of 16 runs of 2048 buttons each: 48 button
        // capabilities, each of whose usage lists would hold 98304 usages.
        {"buttons",
         {0x05, 0x09, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x96, 0x00, 0x08},
         {0x19, 0x01, 0x2A, 0x00, 0x08, 0x81, 0x02},
         16,
         "refused, its buttons need too many decoding slots"},
        // Three reports of one byte value per usage 0..64999: 195000 value slots.
        {"values",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x96, 0xE8,
          0xFD},
         {0x19, 0x00, 0x2A, 0xFF, 0xFF, 0x81, 0x02},
         1,
         "refused, its values need too many decoding slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> d = c.head;
        // Builds three reports, ids 1 to 3, each followed by runsPerReport copies of the run, then
        // appends the closing byte.
        for (uint8_t id = 1; id <= 3; ++id) {
            d.insert(d.end(), {0x85, id});
            for (int run = 0; run < c.runsPerReport; ++run) d.insert(d.end(), c.run.begin(), c.run.end());
        }
        d.push_back(0xC0);
        auto bus = std::make_shared<sim::SimHidBus>();
        bus->Plug(std::make_shared<sim::SimDevice>(sim::SimDeviceModel{"fields", 0x1234, 0x0002, 0, {{0, d}}},
                                                   nullptr));
        ASSERT_EQ(bus->Paths().size(), 1u);  // the descriptor itself is well formed
        // Captures trace output so the test can check which refusal reason Open gave.
        TraceCapture trace;
        CHidDevice device(bus);
        // The descriptor parses and the bus lists the device, yet Open must fail. The trace must
        // say whether buttons or values hit the slot limit.
        EXPECT_FALSE(device.Open(bus->Paths()[0], true, true, true, false));
        EXPECT_FALSE(device.IsOpen());
        EXPECT_TRUE(trace.Contains(c.trace));
    }
}

// A pen whose report carries a 64-bit serial number shares its interface
// with a mouse: both collections open, and the pen's fields after the serial
// number decode; the serial number itself gets no slot.
TEST(HidDevice, APenWithAWideSerialNumberAndItsNeighbourOpen) {
    const std::vector<uint8_t> d = {
        0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x02, 0x09, 0x20, 0xA1, 0x00, 0x09, 0x42, 0x15, 0x00, 0x25,
        0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x81, 0x03, 0x09, 0x5B, 0x75, 0x40, 0x81, 0x02,
        0x05, 0x01, 0x09, 0x30, 0x15, 0x00, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x81, 0x02, 0xC0, 0xC0,  // pen
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x03, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25,
        0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x03, 0xC0};  // mouse
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(
        std::make_shared<sim::SimDevice>(sim::SimDeviceModel{"pen", 0x1234, 0x0003, 0, {{0, d}}}, nullptr));
    // Two paths, because the descriptor holds two top-level collections: col01 is the pen and
    // col02 the mouse.
    ASSERT_EQ(bus->Paths().size(), 2u);

    CHidDevice pen(bus), mouse(bus);
    ASSERT_TRUE(pen.Open(PathWith(*bus, "&col01"), true, false, true, false));
    ASSERT_TRUE(mouse.Open(PathWith(*bus, "&col02"), true, false, true, false));
    EXPECT_EQ(pen.Caps().usagePage, 0x0D);
    EXPECT_EQ(pen.Caps().inputReportByteLength, 12);  // id, tip and padding, 8 serial bytes, X
    EXPECT_EQ(pen.Caps().numberInputButtonCaps, 1);
    EXPECT_EQ(pen.Caps().numberInputValueCaps, 1);
    EXPECT_EQ(mouse.Caps().usage, 0x02);
    EXPECT_EQ(mouse.Caps().inputReportByteLength, 2);

    std::span<HidDataItem> items = pen.InputItems();
    ASSERT_EQ(items.size(), 2u);
    // Every byte starts as 0xEE, so the serial number bytes hold junk. Only the report id, the tip
    // bit and X at bytes 10 and 11 are set.
    std::vector<uint8_t> report(12, 0xEE);
    report[0] = 0x02;
    report[1] = 0x01;
    report[10] = 0x00;
    report[11] = 0x40;
    ASSERT_TRUE(pen.UnpackInputReport(items, report));
    EXPECT_EQ(items[0].usages[0], 0x42);
    EXPECT_EQ(items[1].usage, 0x30);
    // X bytes 0x00, 0x40 read little-endian give 0x4000; the field's minimum is 0, so scaledValue
    // matches value.
    EXPECT_EQ(items[1].value, 0x4000u);
    EXPECT_EQ(items[1].scaledValue, 0x4000);
}

TEST(HidDeviceList, GrowsPastEightInEnumerationOrderAndFailsEmpty) {
    auto bus = std::make_shared<sim::SimHidBus>();
    for (int i = 0; i < 3; ++i) bus->Plug(sim::MakeEmulatedKeyboard());  // 5 paths each
    CHidDeviceList list(bus);
    ASSERT_TRUE(list.Enumerate());
    EXPECT_EQ(list.Count(), 15u);
    // A capacity of 16 for 15 entries shows the storage grew past its starting eight.
    EXPECT_EQ(list.Capacity(), 16u);
    std::vector<std::string> paths;
    while (const std::string* p = list.Next()) paths.push_back(*p);
    EXPECT_EQ(paths, bus->Paths());
    EXPECT_EQ(list.Next(), nullptr);

    // Skipping index 2 drops one path, leaving 14, while the first entry is unchanged.
    bus->InjectEnumerationFault({EnumerationFault::Kind::kSkipIndex, 2});
    ASSERT_TRUE(list.Enumerate());
    EXPECT_EQ(list.Count(), 14u);
    EXPECT_EQ(*list.Next(), paths[0]);

    // A failure at index 9 makes Enumerate fail and clears the list, instead of keeping the nine
    // paths already read.
    bus->InjectEnumerationFault({EnumerationFault::Kind::kFailIndex, 9});
    EXPECT_FALSE(list.Enumerate());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Next(), nullptr);

    bus->InjectEnumerationFault({EnumerationFault::Kind::kSetUnavailable, 0});
    EXPECT_FALSE(list.Enumerate());
    EXPECT_EQ(list.Count(), 0u);

    // With nothing plugged, Enumerate succeeds with an empty list, so an empty bus is not an
    // error.
    bus->UnplugAll();
    EXPECT_TRUE(list.Enumerate());
    EXPECT_EQ(list.Next(), nullptr);
}

}  // namespace
}  // namespace r88
