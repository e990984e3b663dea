#include "keyboard/keyboard_write_sequences.h"

#include <algorithm>

namespace r88 {
namespace {

int WriteMacrosOf(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    return profile.macros ? keyboard.WriteMacros(profile.macros) : 0;
}

}  // namespace

std::vector<KeyAssignmentPair> CompleteKeyList(std::vector<KeyAssignmentPair> list) {
    const size_t listed = std::min(list.size(), kKeyboardUiKeys);
    list.resize(kKeyboardUiKeys);
    for (size_t key = listed; key < kKeyboardUiKeys; ++key) {
        const KeyAssignmentEntry entry{static_cast<uint16_t>(key), kDefaultKeyLayout[key], 0};
        list[key] = {entry, entry};
    }
    return list;
}

MacroImageBuilder StoreMacroImage(const CMacroStore& store) {
    return [&store](size_t capacity, std::vector<uint8_t>& image) {
        MacroImage built = store.BuildMacroImage(capacity);
        image = std::move(built.bytes);
        return built.result;
    };
}

int WriteSelectedProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    keyboard.WriteKeyAssignments(0, profile.keyList);
    const int macros = WriteMacrosOf(keyboard, profile);
    keyboard.WriteSettings(profile.light, profile.system);
    return macros;
}

int WriteResetProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    keyboard.WriteSettings(profile.light, profile.system);
    const int macros = WriteMacrosOf(keyboard, profile);
    keyboard.WriteKeyAssignments(0, profile.keyList);
    return macros;
}

int WriteRestoredDefaults(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    keyboard.WriteKeyAssignments(0, profile.keyList);
    keyboard.WriteSettings(profile.light, profile.system);
    return 0;
}

int WriteSavedKeys(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    const int macros = WriteMacrosOf(keyboard, profile);
    keyboard.WriteKeyAssignments(0, profile.keyList);
    return macros;
}

}  // namespace r88
