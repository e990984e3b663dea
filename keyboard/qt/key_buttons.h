#pragma once
// The key buttons of a device picture as the key-assignment panel uses them:
// each key's tooltip names its default key and what it is set to now, and
// its marks say whether it was changed and whether the change still waits
// to be written. The keyboard's page uses this; the mouse's does the same.
#include <string>
#include <vector>

#include "profile/profile_records.h"

namespace r88 {

class COrvaneUSBDevice;

// For every key of `keys` (by UI key) with a button on the page: the label
// from its current code (codes that keep their label leave the tooltip as it
// was), the tooltip, and the marks. `writePending`: the panel's save buttons
// are enabled, so changed keys show the "unset" mark.
void ShowKeyLabels(COrvaneUSBDevice& page, const std::vector<KeyAssignmentPair>& keys,
                   const std::vector<std::string>& macroNames, bool writePending);

}  // namespace r88
