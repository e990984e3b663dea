/*
 * Prepares the mouse's logical buttons for its page to edit: a text id for each button, a key list
 * padded to the eleven buttons with factory codes, a check that keeps at least one left click, and
 * the label for a button's code. The list functions take KeyAssignmentPair vectors in button
 * order, so index i is always logical button i. The label goes through DeriveKeyLabel and
 * KeyLabelText, using the caller's macro names and text resolver.
 */
#include "mouse/mouse_key_list.h"

#include <algorithm>
#include <array>

#include "keyboard/key_labels.h"

namespace r88 {

namespace {
// By logical button: left, right, middle, forward, back, DPI up, DPI down,
// G key, DPI cycle, game mode, M8.
constexpr std::array<const char*, kMouseLogicalButtons> kButtonNameIds = {
    "mouse_key_left",     "mouse_key_right",     "mouse_key_middle",    "mouse_key_forward_g",
    "mouse_key_back_g",   "mouse_key_DPI_add_g", "mouse_key_DPI_sub_g", "mouse_key_G_key_g",
    "mouse_key_DPI_loop", "keyboard_key_GM",     "mouse_key_M8_key",
};
}  // namespace

// Any index from kMouseLogicalButtons up, for example 11, gives nullptr instead of reading past
// the table.
const char* MouseButtonNameId(std::size_t button) {
    return button < kButtonNameIds.size() ? kButtonNameIds[button] : nullptr;
}

std::vector<KeyAssignmentPair> CompleteMouseKeyList(std::vector<KeyAssignmentPair> list) {
    // Entries already present keep their codes and only the rest are filled. A list of 8 keeps
    // 0..7 and fills 8..10. A list of 14 is cut to 11 by the resize and nothing is filled.
    const std::size_t listed = std::min(list.size(), kMouseLogicalButtons);
    list.resize(kMouseLogicalButtons);
    for (std::size_t button = listed; button < kMouseLogicalButtons; ++button) {
        // A filled button gets the same entry as current and default, with its index as the id and
        // 0 in the last field.
        const KeyAssignmentEntry entry{static_cast<std::uint16_t>(button), kMouseDefaultButtonCodes[button],
                                       0};
        list[button] = {entry, entry};
    }
    return list;
}

bool TakesLastLeftClick(const std::vector<KeyAssignmentPair>& list, std::size_t button,
                        const KeyAssignment& code) {
    if (button >= list.size() || list[button].current.code != kLeftClickCode || code == kLeftClickCode)
        return false;
    for (std::size_t other = 0; other < list.size(); ++other)
        if (other != button && list[other].current.code == kLeftClickCode) return false;
    return true;
}

std::optional<std::string> MouseButtonLabel(const KeyAssignment& code,
                                            const std::vector<std::string>& macroNames,
                                            const std::function<std::string(std::string_view)>& resolve) {
    const std::optional<KeyLabel> label = DeriveKeyLabel(code, macroNames);
    if (!label) return std::nullopt;
    return KeyLabelText(*label, resolve);
}

}  // namespace r88
