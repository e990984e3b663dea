/*
 * Copies the base device tables and rewrites them for a mouse that connects. Mouse description and
 * interface rows get the given vendor id and cable product id, and their pages poll power. Each
 * mouse interface row also gains a receiver copy appended at the end, and the two command rows are
 * cross-linked as partners.
 */
#include "device/mouse_device_rows.h"

#include <vector>

namespace r88 {

MouseRows WithMouseRows(const DeviceTables& base, uint16_t vendorId, uint16_t cableId, uint16_t receiverId) {
    MouseRows m{base};
    for (std::size_t r = 0; r < m.tables.descriptions.size(); ++r) {
        DeviceDescription& row = m.tables.descriptions[r];
        if (row.type != kDeviceMouse) continue;
        row.vendorId = vendorId;
        row.productId = cableId;
        // A mouse that connects reports its power (battery, receiver).
        if (r < m.tables.pages.size()) m.tables.pages[r].powerKind = 1;
    }
    std::vector<SupportedInterface>& rows = m.tables.interfaces;
    // Gathered apart so the first loop walks only the base rows.
    std::vector<SupportedInterface> receiverRows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type != kDeviceMouse) continue;
        rows[i].vendorId = vendorId;
        rows[i].productId = cableId;
        if (rows[i].subType == kSubTypeCommand) m.cableSlot = i;
        SupportedInterface receiver = rows[i];
        receiver.productId = receiverId;
        receiver.type = kDeviceMouseReceiver;
        receiverRows.push_back(receiver);
    }
    for (SupportedInterface& receiver : receiverRows) {
        if (receiver.subType == kSubTypeCommand) {
            // Before the push, rows.size() is the index this receiver row will take. With 6 base
            // rows and the mouse command row at 2, the receiver command row lands at 6, and rows 2
            // and 6 name each other as partners.
            m.receiverSlot = rows.size();
            receiver.partnerFlag = 1;
            receiver.partnerIndex = static_cast<uint16_t>(m.cableSlot);
            rows[m.cableSlot].partnerFlag = 1;
            rows[m.cableSlot].partnerIndex = static_cast<uint16_t>(m.receiverSlot);
        }
        rows.push_back(receiver);
    }
    return m;
}

}  // namespace r88
