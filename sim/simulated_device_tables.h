#pragma once
// The device tables "--simulate" runs on: the product's, with the emulated
// mouse's ids in the mouse's rows and rows for its receiver (the product's
// tables keep the mouse's ids at 0, so without --simulate no mouse connects).
// The ids are from the range set aside for testing, so no real device
// answers to them.
#include <cstdint>

#include "device/device_tables.h"

namespace r88::sim {

inline constexpr uint16_t kSimMouseVendorId = 0x1209;
inline constexpr uint16_t kSimMouseCableId = 0x0001;
inline constexpr uint16_t kSimMouseReceiverId = 0x0002;

const DeviceTables& SimulatedDeviceTables();

}  // namespace r88::sim
