/*
 * Converts between a key's stored assignment code and the panel's per-function choices.
 * DecodeToPanel reads a code into the choice fields and picks the function, and EncodeFromPanel
 * builds a code from the fields of the selected function, falling back to the working entry where
 * nothing is selected. ShowKey, ShowDefault and CancelEdit decode; ApplyPanel encodes and makes
 * the result both the working and the current entry. ChooseFunction, ChooseMacroPlayMode and
 * CaptureKey edit the state between those calls. For keyboard keys, loneModifierOption and
 * loneModifierMask carry a decoded lone modifier through to the next encode, and every decode
 * first resets them.
 */
#include "keyboard/key_set_panel_model.h"

#include <algorithm>
#include <climits>
#include <span>

#include "keyboard/key_assignment_tables.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// Keeps the low 8 bits, so -1 becomes 0xFF and 300 becomes 44.
std::uint8_t Byte(long long v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Row `item` of a table as an entry, or the working entry when nothing valid is selected.
KeyAssignmentEntry RowOrWorking(std::span<const NamedCode> table, int item,
                                const KeyAssignmentEntry& working) {
    // A negative item or one past the table's end keeps the key's working entry, so an unselected
    // combo changes nothing.
    if (item < 0 || static_cast<std::size_t>(item) >= table.size()) return working;
    return {static_cast<std::uint16_t>(item), table[static_cast<std::size_t>(item)].code, 0};
}

KeyAssignmentEntry WithCode(const KeyAssignmentEntry& base, KeyAssignment code) {
    // The copy keeps every field of the base except the code.
    KeyAssignmentEntry e = base;
    e.code = code;
    return e;
}

// Delay in the high nibble, speed in the low one; each keeps its low 4 bits.
std::uint8_t DelaySpeed(std::string_view delay, std::string_view speed) {
    // Example: delay "3" and speed "12" give 0x3C; delay "20" keeps only 20 & 0x0F = 4.
    return static_cast<std::uint8_t>(((EditNumber(delay) & 0x0F) << 4) | (EditNumber(speed) & 0x0F));
}

int FindModifierRow(std::uint8_t mask) {
    // Modifier rows are the first kModifierRowCount rows of kKeyTable. Only an exact mask matches,
    // so a mask of two modifiers such as 0x03 finds no row and gives -1.
    for (std::size_t r = 0; r < kModifierRowCount; ++r) {
        if (kKeyTable[r].code.param1 == mask) return static_cast<int>(r);
    }
    return -1;
}

// Keyboard-key rows (assign_type::kKeyboard) matching both params, or -1.
int FindKeyboardRow(std::uint8_t param1, std::uint8_t param2, std::size_t firstRow) {
    // Passing kModifierRowCount as firstRow skips the modifier rows when only a plain key is
    // wanted.
    for (std::size_t r = firstRow; r < kKeyTable.size(); ++r) {
        const KeyAssignment& c = kKeyTable[r].code;
        if (c.type == assign_type::kKeyboard && c.param1 == param1 && c.param2 == param2)
            return static_cast<int>(r);
    }
    return -1;
}

int FindCombinationRow(const KeyAssignment& code) {
    for (std::size_t i = 0; i < kCombinationKeyTable.size(); ++i) {
        // Only the two params are compared, and the first matching row wins.
        if (kCombinationKeyTable[i].param1 == code.param1 && kCombinationKeyTable[i].param2 == code.param2) {
            return static_cast<int>(i);
        }
    }
    return kNoSelection;
}

// Returns the function that shows the code.
int DecodeKeyboardKey(KeySetPanelState& state, const KeyAssignment& code) {
    const std::uint8_t p1 = code.param1;
    const std::uint8_t p2 = code.param2;
    // p1 above 128 together with a key is not read as modifier plus key, but goes to the
    // combination table below.
    if (p1 != 0 && p2 != 0 && p1 <= 128) {
        // One modifier and a key; a mask of several modifiers cannot be shown.
        const int mod = FindModifierRow(p1);
        // An unknown mask is dropped from the working code as well, so the next encode does not
        // send a modifier the panel cannot show.
        if (mod < 0) {
            state.working.code.param1 = 0;
            state.modifierOption = 0;
        } else {
            state.modifierOption = ModifierOptionOfRow(static_cast<std::size_t>(mod));
        }
        const int key = FindKeyboardRow(0, p2, kModifierRowCount);
        // A key missing from the table leaves the edit empty, and encoding an empty edit then
        // sends param2 as 0.
        state.keyTextId = key < 0 ? std::string() : kKeyTable[static_cast<std::size_t>(key)].textId;
        return key_function::kKeyboardKey;
    }
    if (p1 != 0 && p2 != 0) {
        state.combinationKeyItem = FindCombinationRow(code);
        return key_function::kCombinationKey;
    }
    // Here at most one param is nonzero, so the whole table is searched, modifier rows included,
    // with both params matched exactly.
    const int row = FindKeyboardRow(p1, p2, 0);
    // A code missing from the table clears both params and the choices, so the panel shows an
    // empty key.
    if (row < 0) {
        state.modifierOption = kNoSelection;
        state.keyTextId.clear();
        state.working.code.param1 = 0;
        state.working.code.param2 = 0;
        return key_function::kKeyboardKey;
    }
    // A lone modifier keeps its option, so applying the shown choices again
    // stores the modifier instead of an empty key; its own mask is kept too.
    const auto r = static_cast<std::size_t>(row);
    // A plain key row shows option 0.
    state.modifierOption = r < kModifierRowCount ? ModifierOptionOfRow(r) : 0;
    if (r < kModifierRowCount) {
        state.loneModifierOption = state.modifierOption;
        state.loneModifierMask = p1;
    }
    state.keyTextId = kKeyTable[r].textId;
    return key_function::kKeyboardKey;
}

}  // namespace

std::uint8_t EditNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The value is capped at INT_MAX while digits are read; the first non-digit ends the
        // number, so "12abc" gives 12.
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    // A negative value wraps through Byte, so "-1" gives 255; "300" gives 44.
    return Byte(negative ? -value : value);
}

bool IsFunctionShown(int deviceKind, int function) {
    // Only the keyboard kind hides functions; every other kind, including an unknown one, shows
    // all of them.
    if (deviceKind == kDeviceKindKeyboard) {
        return function != key_function::kDpi && function != key_function::kGunKey;
    }
    return true;
}

KeyAssignmentEntry EncodeFromPanel(const KeySetPanelState& s) {
    const KeyAssignmentEntry& w = s.working;
    switch (s.function) {
        case key_function::kMouseButton:
            return RowOrWorking(kMouseButtonTable, s.mouseKeyItem, w);
        case key_function::kMouseSwing: {
            const std::uint8_t n = EditNumber(s.swingCount);
            // Direction item 1 sets bit 7 of the count and any other item clears it; count "5"
            // with item 1 gives 0x85.
            const std::uint8_t p2 = s.swingDirectionItem == 1 ? (n | 0x80) : (n & 0x7F);
            return WithCode(w, {assign_type::kMouseSwing, DelaySpeed(s.swingDelay, s.swingSpeed), p2});
        }
        case key_function::kMouseWheel: {
            const std::uint8_t n = EditNumber(s.wheelCount);
            // The reverse direction stores 128 minus the count with bit 7 set: count 3 gives 125 |
            // 0x80 = 0xFD, which DecodeToPanel reads back as 3.
            const std::uint8_t p2 = s.wheelDirectionItem == 1 ? Byte((128 - n) | 0x80) : (n & 0x7F);
            return WithCode(w, {assign_type::kMouseWheel, DelaySpeed(s.wheelDelay, s.wheelSpeed), p2});
        }
        case key_function::kDpi:
            return RowOrWorking(kDpiTable, s.dpiItem, w);
        case key_function::kMouseFire:
            return WithCode(w,
                            {assign_type::kMouseFire, EditNumber(s.fireInterval), EditNumber(s.fireCount)});
        case key_function::kKeyboardKey: {
            // The key comes from the working code, which DecodeKeyboardKey and CaptureKey fill; an
            // empty key edit sends 0.
            const std::uint8_t p2 = s.keyTextId.empty() ? 0 : w.code.param2;
            const bool optionAsShown =
                s.modifierOption != kNoSelection && s.modifierOption == s.loneModifierOption;
            // While the option is still the one decoded for a lone modifier, its own mask goes
            // back unchanged; otherwise the mask is the option's.
            const std::uint8_t mask = optionAsShown ? s.loneModifierMask : ModifierOptionMask(s.modifierOption);
            return WithCode(w, {assign_type::kKeyboard, mask, p2});
        }
        case key_function::kMedia:
            return RowOrWorking(kMediaTable, s.mediaItem, w);
        case key_function::kSystem:
            return RowOrWorking(kSystemTable, s.systemItem, w);
        case key_function::kMacro: {
            // Either combo left unselected keeps the working entry.
            if (s.macroItem < 0 || s.macroPlayItem < 0) return w;
            const std::uint8_t index = Byte(s.macroItem);
            // The count item stores the cycle count as param2; any other play mode stores its own
            // item number.
            if (s.macroPlayItem == kMacroPlayCountItem) {
                return WithCode(w, {assign_type::kMacroCount, index, EditNumber(s.macroCycleCount)});
            }
            return WithCode(w, {assign_type::kMacro, index, Byte(s.macroPlayItem)});
        }
        case key_function::kGunKey:
            if (s.gunKeyItem < 0) return w;
            return WithCode(w, {assign_type::kGun, Byte(s.gunKeyItem), 0});
        case key_function::kCombinationKey:
            if (s.combinationKeyItem < 0 ||
                static_cast<std::size_t>(s.combinationKeyItem) >= kCombinationKeyTable.size()) {
                return w;
            }
            // As with the table rows, the entry takes the row number and that row's code.
            return {static_cast<std::uint16_t>(s.combinationKeyItem),
                    kCombinationKeyTable[static_cast<std::size_t>(s.combinationKeyItem)], 0};
        case key_function::kDisableKey:
            Trace("禁用按键");
            return WithCode(w, {assign_type::kSpecial, 0, 0});
        default:  // 0 and unknown numbers: the key's own default
            // Function 0 and any unknown number return the whole default entry, not a copy of the
            // working entry.
            return s.defaults;
    }
}

void DecodeToPanel(KeySetPanelState& state, const KeyAssignmentEntry& entry) {
    const KeyAssignment& c = entry.code;
    // Reset first, so a lone modifier mask decoded for an earlier key is never reused.
    state.loneModifierOption = kNoSelection;
    // A code equal to the default code is shown as function 0 whatever its type, so ShowDefault
    // always shows function 0.
    const std::uint8_t type = c == state.defaults.code ? std::uint8_t{assign_type::kNone} : c.type;
    int fn = kNoSelection;
    switch (type) {
        case assign_type::kNone:
            fn = key_function::kDefault;
            break;
        case assign_type::kMouseButton:
            fn = key_function::kMouseButton;
            state.mouseKeyItem = FindNamedCode(kMouseButtonTable, c);
            break;
        case assign_type::kMouseSwing:
            fn = key_function::kMouseSwing;
            state.swingDelay = std::to_string(c.param1 >> 4);
            state.swingSpeed = std::to_string(c.param1 & 0x0F);
            // The count is the low 7 bits when bit 7 marks the direction.
            state.swingCount = std::to_string((c.param2 & 0x80) ? (c.param2 & 0x7F) : c.param2);
            state.swingDirectionItem = (c.param2 & 0x80) ? 1 : 0;
            break;
        case assign_type::kMouseWheel:
            fn = key_function::kMouseWheel;
            state.wheelDelay = std::to_string(c.param1 >> 4);
            state.wheelSpeed = std::to_string(c.param1 & 0x0F);
            // Inverse of the encoding: 0xFD gives 128 - 125 = 3 with direction item 1.
            state.wheelCount = std::to_string((c.param2 & 0x80) ? 128 - (c.param2 & 0x7F) : c.param2);
            state.wheelDirectionItem = (c.param2 & 0x80) ? 1 : 0;
            break;
        case assign_type::kDpi:
            fn = key_function::kDpi;
            state.dpiItem = FindNamedCode(kDpiTable, c);
            break;
        case assign_type::kMouseFire:
            fn = key_function::kMouseFire;
            state.fireInterval = std::to_string(c.param1);
            state.fireCount = std::to_string(c.param2);
            break;
        case assign_type::kKeyboard:
            fn = DecodeKeyboardKey(state, c);
            break;
        case assign_type::kMedia:
            fn = key_function::kMedia;
            state.mediaItem = FindNamedCode(kMediaTable, c);
            break;
        case assign_type::kSystem:
            fn = key_function::kSystem;
            state.systemItem = FindNamedCode(kSystemTable, c);
            break;
        case assign_type::kMacro:
            fn = key_function::kMacro;
            // A macro index outside the macro combo clears both macro selections.
            if (c.param1 >= state.macroCount) {
                state.macroItem = kNoSelection;
                state.macroPlayItem = kNoSelection;
            } else {
                state.macroItem = c.param1;
                // A play mode outside the five items shows no play mode.
                state.macroPlayItem = c.param2 < kMacroPlayItemCount ? c.param2 : kNoSelection;
            }
            state.macroCycleVisible = false;
            break;
        case assign_type::kMacroCount:
            fn = key_function::kMacro;
            if (c.param1 >= state.macroCount) {
                state.macroItem = kNoSelection;
                state.macroCycleVisible = false;
            } else {
                state.macroItem = c.param1;
                state.macroCycleVisible = true;
            }
            // The count text and the count item are set even when the macro index is out of range.
            state.macroCycleCount = std::to_string(c.param2);
            state.macroPlayItem = kMacroPlayCountItem;
            break;
        case assign_type::kGun:
            fn = key_function::kGunKey;
            state.gunKeyItem = c.param1;  // the combo's own item count bounds it
            break;
        case assign_type::kSpecial:
            fn = key_function::kDisableKey;
            break;
        // An unknown type leaves fn at kNoSelection, which hides the layout below.
        default:
            break;
    }
    // A function missing from the combo's items hides the layout and leaves the previous function
    // selected.
    const bool listed =
        fn != kNoSelection &&
        std::find(state.functionItems.begin(), state.functionItems.end(), fn) != state.functionItems.end();
    state.layoutVisible = listed;
    if (listed) state.function = fn;
}

void ShowKey(KeySetPanelState& state, const KeyAssignmentEntry& current, const KeyAssignmentEntry& defaults) {
    state.current = current;
    // The defaults must be stored before decoding, since DecodeToPanel compares the code with
    // them.
    state.defaults = defaults;
    state.working = current;
    DecodeToPanel(state, current);
}

void ShowDefault(KeySetPanelState& state) {
    // The working entry is not replaced here, so the next ApplyPanel encodes the shown choices. On
    // the keyboard-key path, decoding can still clear params in the working code.
    DecodeToPanel(state, state.defaults);
}

void CancelEdit(KeySetPanelState& state) {
    // The working entry is restored before decoding, so any params the decode clears are cleared
    // on the restored copy.
    state.working = state.current;
    DecodeToPanel(state, state.current);
}

KeyAssignmentEntry ApplyPanel(KeySetPanelState& state) {
    // EncodeFromPanel reads the old working entry for fallbacks and kept params, so it has to run
    // before the assignment.
    state.working = EncodeFromPanel(state);
    state.current = state.working;  // what the page now holds for the key
    return state.working;
}

void ChooseFunction(KeySetPanelState& state, int function) {
    state.function = function;
    // Other functions keep their fields from earlier, so their last choices reappear.
    if (function == key_function::kKeyboardKey) {
        state.keyTextId.clear();
        state.modifierOption = kNoSelection;
        state.loneModifierOption = kNoSelection;
    }
}

void ChooseMacroPlayMode(KeySetPanelState& state, int item) {
    state.macroPlayItem = item;
    state.macroCycleVisible = item == kMacroPlayCountItem;
    // A count shown for the first time starts at one play, not at an empty box.
    if (state.macroCycleVisible && state.macroCycleCount.empty()) state.macroCycleCount = "1";
}

bool CaptureKey(KeySetPanelState& state, std::uint8_t scanCode, bool extended) {
    if (state.function != key_function::kKeyboardKey) return false;
    const int found = FindKeyRowByScanCode(scanCode, extended);
    if (found < 0) return false;
    const auto row = static_cast<std::size_t>(found);
    // A captured key builds its code from the option's mask.
    state.loneModifierOption = kNoSelection;
    KeyAssignment& w = state.working.code;
    if (row < kModifierRowCount) {
        state.modifierOption = ModifierOptionOfRow(row);
        // A modifier changes only the mask and keeps the key already in param2, so a key captured
        // earlier and a modifier captured after it combine.
        w = {assign_type::kKeyboard, ModifierOptionMask(state.modifierOption), w.param2};
        return true;
    }
    // A plain key with no option chosen gets option 0.
    if (state.modifierOption == kNoSelection) state.modifierOption = 0;
    state.keyTextId = kKeyTable[row].textId;
    w = {assign_type::kKeyboard, ModifierOptionMask(state.modifierOption), kKeyTable[row].code.param2};
    return true;
}

}  // namespace r88
