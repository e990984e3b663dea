#include "device/device_tables.h"

#include <gtest/gtest.h>

#include "sim/simulated_device_tables.h"

namespace r88 {
namespace {

static_assert(kDeviceDescriptions.size() == kDevicePages.size());

TEST(DeviceTablesTest, EveryDescriptionRowHasItsCommandSlot) {
    const auto slots = MakeSlotList();
    struct Case {
        const char* deviceName;
        int slot;
    };
    const Case cases[] = {{"mouse", 2}, {"keyboard", 0}, {"MousePad", 4}, {"HD", 6}, {"keyboard5284", 7}};
    for (size_t row = 0; row < kDeviceDescriptions.size(); ++row) {
        const DeviceDescription& d = kDeviceDescriptions[row];
        SCOPED_TRACE(d.deviceName);
        EXPECT_EQ(d.deviceName, cases[row].deviceName);
        // The second keyboard kind has zero ids: its slot is not the keyboard's.
        const int slot = FindSlot(slots, d.vendorId, d.productId, d.type, d.subType);
        EXPECT_EQ(slot, cases[row].slot);
        ASSERT_GE(slot, 0);
        const DeviceInterfaceSlot& s = slots[static_cast<size_t>(slot)];
        EXPECT_EQ(FindDescriptionRow(s.vendorId, s.productId, s.type, s.subType), static_cast<int>(row));
        EXPECT_TRUE(s.Free());
    }
    EXPECT_EQ(FindDescriptionRow(0x320F, 0x502B, kDeviceKeyboard, 0xFF), -1);
    EXPECT_EQ(FindSlot(slots, 0x1234, 0x5678, kDeviceKeyboard, kSubTypeCommand), -1);
    EXPECT_EQ(kDevicePages[1].keyCount, 126);
    EXPECT_EQ(kDevicePages[2].lightCount, 15);
}

TEST(DeviceTablesTest, SameInterfaceComparesTheIdentityNotTheState) {
    const DeviceInterfaceSlot a = MakeSlot(kSupportedInterfaces[0]);
    DeviceInterfaceSlot b = a;
    b.connected = 1;
    b.path = "/dev/hidraw3#vid_320f&pid_502b&mi_01&col04";
    b.partnerFlag = 1;
    EXPECT_TRUE(SameInterface(a, b));
    b.usagePage = 0xFF1D;
    EXPECT_FALSE(SameInterface(a, b));
    EXPECT_FALSE(SameInterface(a, MakeSlot(kSupportedInterfaces[1])));
    EXPECT_FALSE(SameInterface(MakeSlot(kSupportedInterfaces[0]), MakeSlot(kSupportedInterfaces[7])));
}

// The tables --simulate runs on: the emulated mouse gets rows of its own
// (cable and receiver, partners of each other) and polls its power; the
// product's tables stay as they are, the mouse's ids 0.
TEST(DeviceTablesTest, OnlyTheSimulatedTablesConnectAMouse) {
    const DeviceTables& product = ProductDeviceTables();
    const DeviceTables& simulated = sim::SimulatedDeviceTables();
    for (const SupportedInterface& row : product.interfaces) {
        if (row.type == kDeviceMouse || row.type == kDeviceMouseReceiver) {
            EXPECT_TRUE(row.vendorId == 0 && row.productId == 0 && row.partnerFlag == 0);
        }
    }
    ASSERT_EQ(simulated.interfaces.size(), product.interfaces.size() + 2);
    ASSERT_EQ(simulated.descriptions.size(), product.descriptions.size());

    const std::vector<DeviceInterfaceSlot> slots = MakeSlotList(simulated.interfaces);
    const int cable = FindSlot(slots, sim::kSimMouseVendorId, sim::kSimMouseCableId, kDeviceMouse, kSubTypeCommand);
    const int receiver =
        FindSlot(slots, sim::kSimMouseVendorId, sim::kSimMouseReceiverId, kDeviceMouseReceiver, kSubTypeCommand);
    ASSERT_GE(cable, 0);
    ASSERT_GE(receiver, 0);
    const DeviceInterfaceSlot& c = slots[static_cast<size_t>(cable)];
    const DeviceInterfaceSlot& r = slots[static_cast<size_t>(receiver)];
    EXPECT_TRUE(c.partnerFlag == 1 && c.partnerIndex == static_cast<uint16_t>(receiver));
    EXPECT_TRUE(r.partnerFlag == 1 && r.partnerIndex == static_cast<uint16_t>(cable));
    // Each has its notification interface too; those have no partner.
    EXPECT_GE(FindSlot(slots, sim::kSimMouseVendorId, sim::kSimMouseCableId, kDeviceMouse, kSubTypeNotification), 0);
    EXPECT_GE(FindSlot(slots, sim::kSimMouseVendorId, sim::kSimMouseReceiverId, kDeviceMouseReceiver,
                       kSubTypeNotification),
              0);

    // The mouse's page is found by the cable's ids and polls its power; the other rows are the product's.
    const int row = FindDescriptionRow(simulated.descriptions, sim::kSimMouseVendorId, sim::kSimMouseCableId,
                                       kDeviceMouse, kSubTypeCommand);
    ASSERT_GE(row, 0);
    EXPECT_EQ(simulated.descriptions[static_cast<size_t>(row)].deviceName, "mouse");
    for (size_t i = 0; i < simulated.pages.size(); ++i)
        EXPECT_EQ(simulated.pages[i].powerKind, static_cast<int>(i) == row ? 1 : product.pages[i].powerKind) << i;
}

}  // namespace
}  // namespace r88
