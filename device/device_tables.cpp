/*
 * Builds the run-time copies of the constexpr tables and answers lookups over them by linear
 * search. MakeSlot copies a row and leaves connected at 0 and path empty, so every new slot is
 * Free(). Both MakeSlotList forms keep the table's row order. Each Find returns the first matching
 * index, or -1 when nothing matches.
 */
#include "device/device_tables.h"

namespace r88 {

DeviceInterfaceSlot MakeSlot(const SupportedInterface& row) {
    DeviceInterfaceSlot slot;
    slot.vendorId = row.vendorId;
    slot.productId = row.productId;
    slot.interfaceNumber = row.interfaceNumber;
    slot.collectionNumber = row.collectionNumber;
    slot.type = row.type;
    slot.subType = row.subType;
    slot.usagePage = row.usagePage;
    slot.usage = row.usage;
    slot.partnerFlag = row.partnerFlag;
    slot.partnerIndex = row.partnerIndex;
    return slot;
}

const DeviceTables& ProductDeviceTables() {
    // A function-local static, built on the first call; the reference stays valid for the rest of
    // the program.
    static const DeviceTables tables{{kSupportedInterfaces.begin(), kSupportedInterfaces.end()},
                                     {kDeviceDescriptions.begin(), kDeviceDescriptions.end()},
                                     {kDevicePages.begin(), kDevicePages.end()}};
    return tables;
}

// The array's size follows kSupportedInterfaces, so a row added there grows the fixed slot list
// too.
std::array<DeviceInterfaceSlot, kSupportedInterfaces.size()> MakeSlotList() {
    std::array<DeviceInterfaceSlot, kSupportedInterfaces.size()> slots;
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = MakeSlot(kSupportedInterfaces[i]);
    return slots;
}

std::vector<DeviceInterfaceSlot> MakeSlotList(std::span<const SupportedInterface> rows) {
    std::vector<DeviceInterfaceSlot> slots;
    slots.reserve(rows.size());
    for (const SupportedInterface& row : rows) slots.push_back(MakeSlot(row));
    return slots;
}

int FindDescriptionRow(uint16_t vendorId, uint16_t productId, uint16_t type, uint16_t subType) {
    return FindDescriptionRow(kDeviceDescriptions, vendorId, productId, type, subType);
}

int FindDescriptionRow(std::span<const DeviceDescription> rows, uint16_t vendorId, uint16_t productId,
                       uint16_t type, uint16_t subType) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const DeviceDescription& d = rows[i];
        // The first row wins. For example, (0x320F, 0x502B, kDeviceKeyboard, 0) gives row 1, and
        // ids 0 with kDeviceKeyboard give row 4 rather than the mouse's row 0.
        if (d.vendorId == vendorId && d.productId == productId && d.type == type && d.subType == subType)
            return static_cast<int>(i);
    }
    return -1;
}

int FindSlot(std::span<const DeviceInterfaceSlot> slots, uint16_t vendorId, uint16_t productId, uint16_t type,
             uint16_t subType) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const DeviceInterfaceSlot& s = slots[i];
        // Interface and collection numbers are not compared, so a kind with two rows yields the
        // one with that sub-type. On the product list, the keyboard with sub-type 0 gives 0, and
        // with 0xFF gives 1.
        if (s.vendorId == vendorId && s.productId == productId && s.type == type && s.subType == subType)
            return static_cast<int>(i);
    }
    return -1;
}

bool SameInterface(const DeviceInterfaceSlot& a, const DeviceInterfaceSlot& b) {
    // connected, path and the partner fields are left out, so a claimed slot still equals its free
    // copy made from the same row.
    return a.vendorId == b.vendorId && a.productId == b.productId && a.interfaceNumber == b.interfaceNumber &&
           a.collectionNumber == b.collectionNumber && a.type == b.type && a.subType == b.subType &&
           a.usagePage == b.usagePage && a.usage == b.usage;
}

std::string_view DeviceKindName(int type) {
    switch (type) {
        case kDeviceKeyboard:
            return "keyboard";
        case kDeviceMouse:
        // A mouse reached through its receiver shares the cable mouse's name; any type not listed
        // gives an empty view.
        case kDeviceMouseReceiver:
            return "mouse";
        case kDeviceMousePad:
            return "mousepad";
        case kDeviceHeadset:
            return "headset";
        default:
            return {};
    }
}

}  // namespace r88
