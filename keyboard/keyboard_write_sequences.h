#pragma once
// Which writes reach the keyboard on each occasion of the profile's life, in
// their order. The page calls these after it has loaded or changed the
// profile; r88ctl applies a profile the same way.
#include <vector>

#include "keyboard/keyboard_protocol.h"

namespace r88 {

// What a keyboard profile writes: the key list (current and default codes by
// UI key), the light state and system settings of the settings record, and
// the macro image builder (none: the macros are left alone).
struct KeyboardProfileWrite {
    std::vector<KeyAssignmentPair> keyList;
    LightState light;
    KeyboardSystemSettings system;
    MacroImageBuilder macros;
};

// A profile's key list as the board takes it: keys the document does not
// list keep their factory code (a key written with nothing at its slot would
// go dead), and entries beyond the board's keys are dropped.
std::vector<KeyAssignmentPair> CompleteKeyList(std::vector<KeyAssignmentPair> list);

// What a write sequence did.
struct KeyboardWriteOutcome {
    // The macro write's result (0 when no macros were written), for the
    // message it shows (MacroResultMessageFor).
    int macros = 0;
    // Every command of the sequence returned 1. Otherwise the write was cut
    // short (the keyboard went away, a command failed or the channel was
    // closed): the keyboard's kept state is marked, and the next connection
    // writes the whole profile again. A whole profile written whole clears
    // the mark.
    bool complete = true;
};

// Another profile selected, or a profile imported (it becomes the selected
// one): key block, macros, settings. Also what a connection writes while the
// keyboard is marked.
KeyboardWriteOutcome WriteSelectedProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile);
// The profile reset to its stored state: settings, macros, key block.
KeyboardWriteOutcome WriteResetProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile);
// Factory defaults restored: key block, settings (the macros stay).
KeyboardWriteOutcome WriteRestoredDefaults(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile);
// The key panel's save: macros, key block.
KeyboardWriteOutcome WriteSavedKeys(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile);

}  // namespace r88
