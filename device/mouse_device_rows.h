#pragma once
// The device tables with a mouse that connects: the mouse's rows (its
// command and notification interfaces by cable, and its description row)
// get the ids given, its page polls its power, and its wireless receiver
// joins the interface table as two rows of its own (command and
// notification) whose command row is the cable's partner. Everything else stays as in `base`, so the other pages
// keep their rows. The product's own tables keep the mouse's ids at 0; this
// copy is what --simulate and the tests run on.
//
//   const MouseRows mouse = WithMouseRows(ProductDeviceTables(), 0x1209, 0x0001, 0x0002);
//   CDeviceDiscovery discovery(sink, bus, mouse.tables);
#include <cstddef>
#include <cstdint>

#include "device/device_tables.h"

namespace r88 {

struct MouseRows {
    DeviceTables tables;
    std::size_t cableSlot = 0;     // the mouse's command interface by cable
    std::size_t receiverSlot = 0;  // its command interface through the receiver
};

MouseRows WithMouseRows(const DeviceTables& base, uint16_t vendorId, uint16_t cableId, uint16_t receiverId);

}  // namespace r88
