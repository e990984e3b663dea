/*
 * Turns a KeyAssignment into a label: a list of parts, each either a text id to resolve or literal
 * text such as a macro name. DeriveKeyLabel dispatches on the code's type to the tables in
 * key_assignment_tables.h. KeyLabelText then joins the parts with '+' through the caller's
 * resolver. An empty label means the type is handled but nothing matched, whereas std::nullopt
 * means the type gets no label at all.
 */
#include "keyboard/key_labels.h"

#include <cctype>
#include <span>

#include "keyboard/key_assignment_tables.h"

namespace r88 {
namespace {

KeyLabel Id(const char* textId) {
    return {KeyLabelPart{textId, true}};
}

// First row whose param1 matches, and whose param2 also matches unless param1Only is set. No match
// gives an empty label.
KeyLabel NamedOrEmpty(std::span<const NamedCode> table, const KeyAssignment& code, bool param1Only) {
    for (const NamedCode& row : table) {
        if (row.code.param1 == code.param1 && (param1Only || row.code.param2 == code.param2))
            return Id(row.textId);
    }
    return {};
}

// Several modifiers without a key: every modifier row with its bit in the mask.
KeyLabel ModifiersLabel(std::uint8_t mask) {
    KeyLabel parts;
    for (std::size_t r = 0; r < kModifierRowCount; ++r) {
        // Reached only for masks with two or more bits, because KeyboardLabel matches each single
        // bit exactly first. For example, 0x05 gives LCtrl then LAlt, in row order.
        if ((kKeyTable[r].code.param1 & mask) != 0) parts.push_back({kKeyTable[r].textId, true});
    }
    return parts;
}

// For Ctrl+O {kKeyboard, 0x01, 0x12} no row matches exactly, so the code falls to the union below
// and yields LCtrl (row 0) and O (row 22).
KeyLabel KeyboardLabel(const KeyAssignment& code) {
    for (const KeyTableRow& row : kKeyTable) {
        if (row.code.type == assign_type::kKeyboard && row.code.param1 == code.param1 &&
            row.code.param2 == code.param2) {
            return Id(row.textId);
        }
    }
    if (code.param1 == 0 && code.param2 == 0) return Id("key_set_visible_text");
    if (code.param2 == 0) return ModifiersLabel(code.param1);
    // Modifier and key: every row naming one of the two. A zero param names
    // nothing (every plain key has param1 0, every modifier param2 0).
    KeyLabel parts;
    for (const KeyTableRow& row : kKeyTable) {
        if (row.code.type != assign_type::kKeyboard) continue;
        // param1 is compared whole here, not bit by bit. With mask 0x03 and key 0x12, no modifier
        // row equals 0x03, so only O is listed.
        if ((code.param1 != 0 && row.code.param1 == code.param1) ||
            (code.param2 != 0 && row.code.param2 == code.param2)) {
            parts.push_back({row.textId, true});
        }
    }
    return parts;
}

KeyLabel SpecialOrKeyLabel(const KeyAssignment& code) {
    if (const char* special = FindSpecialLabel(code)) return Id(special);
    const int row = FindKeyRow(code);
    if (row < 0) return {};
    return Id(kKeyTable[static_cast<std::size_t>(row)].textId);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The unsigned char cast keeps bytes above 0x7F from reaching std::tolower as negative
        // values, which it does not accept.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<KeyLabel> DeriveKeyLabel(const KeyAssignment& code,
                                       const std::vector<std::string>& macroNames) {
    switch (code.type) {
        case assign_type::kNone:
        case assign_type::kKeyboard:
            return KeyboardLabel(code);
        case assign_type::kMouseButton:
            return NamedOrEmpty(kMouseButtonTable, code, true);
        case assign_type::kMouseSwing:
            // Bit 0x80 of param2 selects the direction; the other bits are ignored.
            return Id((code.param2 & 0x80) ? "mouse_key_right_Swing" : "mouse_key_left_Swing");
        case assign_type::kMouseWheel:
            return Id((code.param2 & 0x80) ? "mouse_key_down_Swing" : "mouse_key_up_Swing");
        case assign_type::kDpi:
            return NamedOrEmpty(kDpiTable, code, true);
        case assign_type::kMouseFire:
            return Id("mouse_key_fire_key");
        case assign_type::kDpiShift:
            return Id("mouse_key_DPI_shift");
        case assign_type::kEditCommand:
            // param2 indexes the nine names, so 3 gives custem_undo, while 9 or more, or a nonzero
            // param1, gives an empty label.
            if (code.param1 == 0 && code.param2 < kEditCommandTable.size())
                return Id(kEditCommandTable[code.param2]);
            return KeyLabel{};
        case assign_type::kShowWindow:
            return Id("show_window");
        case assign_type::kMedia:
            return NamedOrEmpty(kMediaTable, code, false);
        case assign_type::kSystem:
            return NamedOrEmpty(kSystemTable, code, true);
        case assign_type::kMacro:
        case assign_type::kMacroCount:
            // Macro indexes come from devices and documents; one past the list names nothing.
            if (code.param1 < macroNames.size()) return KeyLabel{{macroNames[code.param1], false}};
            return KeyLabel{};
        case assign_type::kSpecial:
        case assign_type::kMKey:
            return SpecialOrKeyLabel(code);
        case 0x15:
        case 0x21:
        case 0x50:
        case 0x60:
        case 0xB0:
        case 0xC0:
            // These types get no label at all, as opposed to the empty label of an unmatched code.
            return std::nullopt;
        default:  // the gun keys and every unknown type
            // A literal, not a text id, so KeyLabelText copies it without resolving.
            return KeyLabel{{"关闭", false}};
    }
}

// An empty label gives "". Literal parts are copied as they are; only text ids go through resolve.
std::string KeyLabelText(const KeyLabel& label, const std::function<std::string(std::string_view)>& resolve) {
    std::string text;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (i > 0) text += '+';
        text += label[i].isTextId ? resolve(label[i].text) : label[i].text;
    }
    return text;
}

const char* DefaultKeyName(const KeyAssignment& defaultCode) {
    const int row = FindKeyRow(defaultCode);
    // nullptr when the default code has no key-table row.
    return row < 0 ? nullptr : kKeyTable[static_cast<std::size_t>(row)].textId;
}

KeyMark KeyMarkFor(std::string_view label, std::string_view defaultName, bool writePending) {
    // A label equal to the default name, ignoring ASCII case, wins over writePending.
    if (EqualNoCase(label, defaultName)) return KeyMark::kHideSetImage;
    return writePending ? KeyMark::kShowUnsetImage : KeyMark::kPlain;
}

}  // namespace r88
