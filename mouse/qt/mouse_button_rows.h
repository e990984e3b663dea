#pragma once
// What the mouse page shows of its buttons' assignments: a row per button in
// the list beside the picture (the button's name and what it sends) and the
// buttons' two-part tooltips. The mouse's buttons carry no set or unset marks.
#include <string>
#include <vector>

#include "profile/profile_records.h"

class QWidget;

namespace r88 {

class COrvaneUSBDevice;

namespace mouse_rows {
inline constexpr char kListName[] = "device_setkeyinfo_list";
inline constexpr char kRowPrefix[] = "device_setkeyinfo_row_";
inline constexpr char kNameLabel[] = "device_setkeyinfo_name";
inline constexpr char kKeyLabel[] = "device_setkeyinfo_key";
inline constexpr int kRowHeight = 26;
inline constexpr int kNameWidth = 157;
inline constexpr int kKeyWidth = 180;
}  // namespace mouse_rows

// Rebuilds the rows of `list` (nullptr: tooltips only) from `keys`, by
// logical button, and sets the tooltips of the page's buttons. A button
// whose code gives no label is left as it was; a button that is not on the
// picture gets no tooltip and its row stays hidden.
void ShowMouseButtonRows(COrvaneUSBDevice& page, QWidget* list, const std::vector<KeyAssignmentPair>& keys,
                         const std::vector<std::string>& macroNames);

// Row `i` of the list, or nullptr.
QWidget* MouseButtonRow(QWidget* list, int i);

// A button that announces the pointer entering it ("msenter"), for its
// page; installed once per button.
void NotifyMouseEnter(QWidget* button);

}  // namespace r88
