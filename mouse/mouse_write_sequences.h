#pragma once
// Which writes reach the mouse when a whole profile goes to it, in their
// order, and the profile's values as the mouse takes them. The page calls
// these after it has loaded the profile; r88ctl applies a profile the same way.
#include <vector>

#include "macro/macro_image.h"
#include "mouse/mouse_protocol.h"
#include "profile/profile_data.h"

namespace r88 {

// What a mouse profile writes: the codes by logical button, the settings
// block's values, and the macro image builder (none: the macros are left alone).
struct MouseProfileWrite {
    std::vector<KeyAssignment> buttons;
    MouseSettingsValues settings;
    MacroImageBuilder macros;
};

// The current codes of a key list, by position (logical button).
std::vector<KeyAssignment> MouseButtonCodes(const std::vector<KeyAssignmentPair>& keyList);

// The settings block's values from the profile in memory: light state,
// polling-rate and lift-off options, active stage, DPI stages, corrections.
MouseSettingsValues MouseSettingsFrom(CMouseProfiledata& profile);

// What each write of a whole profile gave: the key block's and the settings
// block's command results (kResultOk when written) and the macro write's
// result (0 when written or not asked for, -1 or the excess count).
struct MouseProfileWriteResult {
    int keys = kResultOk;
    int macros = 0;
    int settings = kResultOk;
    // Every command of the sequence returned 1 (see KeyboardWriteOutcome);
    // otherwise the mouse's kept state is marked and the next connection
    // writes the whole profile again.
    bool complete = true;
};

// Another profile selected (or imported): key block of profile 0, macros,
// then the settings block with profile 0, active byte 0 and no screen size.
// Every write is tried, whatever the one before it gave. Also what a
// connection writes while the mouse is marked.
MouseProfileWriteResult WriteSelectedMouseProfile(CMouseProtocol& mouse, const MouseProfileWrite& profile);

// The key panel's save: macros, then the key block of profile 0. Gives the
// key block's and the macro write's results (settings: not written, left
// at kResultOk); the outcome marks the mouse as any write does.
MouseProfileWriteResult WriteSavedMouseKeys(CMouseProtocol& mouse, const MouseProfileWrite& profile);

}  // namespace r88
