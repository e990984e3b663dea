/*
 * Builds the product's device tables once, on the first call, with the emulated mouse's vendor,
 * cable and receiver ids filled into the mouse rows.
 */
#include "sim/simulated_device_tables.h"

#include "device/mouse_device_rows.h"

namespace r88::sim {

const DeviceTables& SimulatedDeviceTables() {
    static const DeviceTables tables =
        WithMouseRows(ProductDeviceTables(), kSimMouseVendorId, kSimMouseCableId, kSimMouseReceiverId).tables;
    return tables;
}

}  // namespace r88::sim
