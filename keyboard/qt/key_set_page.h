#pragma once
// What the key-assignment panel asks of the page it sits on: the
// key-assignment page (CKeyAssignmentPage) that the keyboard's and the
// mouse's device pages own. That page owns the key list and reaches the key
// buttons of its device page's picture; the panel only shows and edits the
// selected key's pair.
#include <string>
#include <vector>

#include "profile/profile_records.h"

namespace r88 {

class IKeySetPage {
public:
    virtual ~IKeySetPage() = default;
    // The page's (current, default) pairs, by UI key.
    virtual const std::vector<KeyAssignmentPair>& KeyList() const = 0;
    // The UI key the panel edits, or -1.
    virtual int SelectedKey() const = 0;
    // Remembers the key, marks its button (and unmarks the others), shows the
    // panel's function area and hands the key's pair to the panel (ShowKey).
    virtual void SelectKey(int key) = 0;
    // The selected key's current entry becomes `entry`; its button hides the
    // "set" image and the profile's key list follows (not yet saved).
    virtual void StoreAssignment(const KeyAssignmentEntry& entry) = 0;
    // Recomputes every key's label and mark, then the settings controls.
    virtual void RefreshKeyLabels() = 0;
    // "key_butt_prosave": macros and key block to the device, the profile
    // saved, the macro result's message shown, the labels refreshed. False
    // when the device did not take the key block: the save buttons stay on.
    virtual bool SaveKeysToDevice() = 0;
    // The device's macro names, in list order (the macro combo's items).
    virtual std::vector<std::string> MacroNames() const = 0;
};

}  // namespace r88
