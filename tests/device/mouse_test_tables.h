#pragma once
// The product's device tables with a mouse that connects. The mouse's rows
// carry ids of the test's choosing (its command and notification interfaces
// by cable, and its description row), and a row for the mouse's wireless
// receiver joins the interface table as the cable's partner. Everything else
// stays as the product has it, so the other pages keep their rows.
//
//   const test::MouseTables mouse = test::MakeMouseTables();
//   CDeviceDiscovery discovery(sink, bus, mouse.tables);   // or CMainWnd::SetDeviceTables
//   bus->Plug(sim::MakeEmulatedMouse(test::kMouseVendorId, test::kMouseCableId));
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/device_tables.h"

namespace r88::test {

inline constexpr uint16_t kMouseVendorId = 0x1234;
inline constexpr uint16_t kMouseCableId = 0x0001;
inline constexpr uint16_t kMouseReceiverId = 0x0002;

struct MouseTables {
    DeviceTables tables;
    std::size_t cableSlot = 0;     // the mouse's command interface by cable
    std::size_t receiverSlot = 0;  // its command interface through the receiver
};

inline MouseTables MakeMouseTables(uint16_t vendorId = kMouseVendorId, uint16_t cableId = kMouseCableId,
                                   uint16_t receiverId = kMouseReceiverId) {
    MouseTables m{ProductDeviceTables()};
    for (DeviceDescription& row : m.tables.descriptions) {
        if (row.type != kDeviceMouse) continue;
        row.vendorId = vendorId;
        row.productId = cableId;
    }
    std::vector<SupportedInterface>& rows = m.tables.interfaces;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type != kDeviceMouse) continue;
        rows[i].vendorId = vendorId;
        rows[i].productId = cableId;
        if (rows[i].subType == kSubTypeCommand) m.cableSlot = i;
    }
    SupportedInterface receiver = rows[m.cableSlot];
    receiver.productId = receiverId;
    receiver.type = kDeviceMouseReceiver;
    m.receiverSlot = rows.size();
    receiver.partnerFlag = 1;
    receiver.partnerIndex = static_cast<uint16_t>(m.cableSlot);
    rows[m.cableSlot].partnerFlag = 1;
    rows[m.cableSlot].partnerIndex = static_cast<uint16_t>(m.receiverSlot);
    rows.push_back(receiver);
    return m;
}

}  // namespace r88::test
