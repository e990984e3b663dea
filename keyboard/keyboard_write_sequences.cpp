/*
 * Runs each profile-write occasion's steps, in its own order, through one SequenceRun, which marks
 * the outcome incomplete on any command result other than kResultOk. Macros are skipped when the
 * profile carries no builder, and the builder's own result is returned apart from its commands.
 * Finish then records on the keyboard's kept state whether the run completed and whether it wrote
 * the whole profile.
 */
#include "keyboard/keyboard_write_sequences.h"

#include <algorithm>

namespace r88 {
namespace {

// One sequence's steps, each judged by its commands, and its mark at the end.
class SequenceRun {
public:
    SequenceRun(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile)
        : keyboard_(keyboard), profile_(profile) {}

    void Keys() { Note(keyboard_.WriteKeyAssignments(0, profile_.keyList)); }
    void Settings() { Note(keyboard_.WriteSettings(profile_.light, profile_.system)); }
    void Macros() {
        if (!profile_.macros) return;
        // Starts as kResultOk, so the run is marked incomplete only if WriteMacros stores another
        // result here.
        int commands = kResultOk;
        outcome_.macros = keyboard_.WriteMacros(profile_.macros, &commands);
        Note(commands);
        wroteMacros_ = true;
    }
    // `whole`: the sequence writes key block, macros and settings.
    KeyboardWriteOutcome Finish(bool whole) {
        // Whole counts only if macros were really written, so a full sequence whose profile had no
        // builder is not passed as a whole write.
        keyboard_.Kept().NoteProfileWrite(outcome_.complete, whole && wroteMacros_);
        return outcome_;
    }

private:
    void Note(int result) {
        if (result != kResultOk) outcome_.complete = false;
    }

    CKeyboardProtocol& keyboard_;
    const KeyboardProfileWrite& profile_;
    KeyboardWriteOutcome outcome_;
    bool wroteMacros_ = false;
};

}  // namespace

std::vector<KeyAssignmentPair> CompleteKeyList(std::vector<KeyAssignmentPair> list) {
    // A list of 3 keeps entries 0 to 2, and resize then pads the rest; a longer list is cut to the
    // board's keys.
    const size_t listed = std::min(list.size(), kKeyboardUiKeys);
    list.resize(kKeyboardUiKeys);
    for (size_t key = listed; key < kKeyboardUiKeys; ++key) {
        // Current and default both get the factory code, so the key's slot is written with a
        // working code.
        const KeyAssignmentEntry entry{static_cast<uint16_t>(key), kDefaultKeyLayout[key], 0};
        list[key] = {entry, entry};
    }
    return list;
}

KeyboardWriteOutcome WriteSelectedProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    SequenceRun run(keyboard, profile);
    run.Keys();
    run.Macros();
    run.Settings();
    return run.Finish(true);
}

KeyboardWriteOutcome WriteResetProfile(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    SequenceRun run(keyboard, profile);
    run.Settings();
    run.Macros();
    run.Keys();
    return run.Finish(true);
}

KeyboardWriteOutcome WriteRestoredDefaults(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    SequenceRun run(keyboard, profile);
    run.Keys();
    run.Settings();
    // Never whole, because this sequence leaves the macros out.
    return run.Finish(false);
}

KeyboardWriteOutcome WriteSavedKeys(CKeyboardProtocol& keyboard, const KeyboardProfileWrite& profile) {
    SequenceRun run(keyboard, profile);
    run.Macros();
    run.Keys();
    // Never whole, because the settings record is not written here.
    return run.Finish(false);
}

}  // namespace r88
