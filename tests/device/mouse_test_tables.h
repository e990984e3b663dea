#pragma once
// The product's device tables with a mouse that connects, with ids of the
// tests' choosing (device/mouse_device_rows.h).
//
//   const test::MouseTables mouse = test::MakeMouseTables();
//   CDeviceDiscovery discovery(sink, bus, mouse.tables);   // or CMainWnd::SetDeviceTables
//   bus->Plug(sim::MakeEmulatedMouse(test::kMouseVendorId, test::kMouseCableId));
#include <cstdint>

#include "device/mouse_device_rows.h"

namespace r88::test {

inline constexpr uint16_t kMouseVendorId = 0x1234;
inline constexpr uint16_t kMouseCableId = 0x0001;
inline constexpr uint16_t kMouseReceiverId = 0x0002;

using MouseTables = MouseRows;

inline MouseTables MakeMouseTables(uint16_t vendorId = kMouseVendorId, uint16_t cableId = kMouseCableId,
                                   uint16_t receiverId = kMouseReceiverId) {
    return WithMouseRows(ProductDeviceTables(), vendorId, cableId, receiverId);
}

}  // namespace r88::test
