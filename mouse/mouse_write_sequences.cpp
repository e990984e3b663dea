/*
 * Turns a profile in memory into what the mouse takes and sends it in a fixed order.
 * MouseButtonCodes and MouseSettingsFrom gather the key codes and the settings block, and the two
 * write functions send them through CMouseProtocol. Each write function tries every write whatever
 * the earlier ones gave. It then folds the results into complete and hands that to the protocol's
 * kept state, which marks the mouse for a full rewrite on the next connection.
 */
#include "mouse/mouse_write_sequences.h"

namespace r88 {

std::vector<KeyAssignment> MouseButtonCodes(const std::vector<KeyAssignmentPair>& keyList) {
    std::vector<KeyAssignment> codes;
    codes.reserve(keyList.size());
    for (const KeyAssignmentPair& pair : keyList) codes.push_back(pair.current.code);
    return codes;
}

MouseSettingsValues MouseSettingsFrom(CMouseProfiledata& profile) {
    MouseSettingsValues values;
    values.light = profile.ReadLightState();
    const MouseSystemSettings system = profile.ReadMouseSystem();
    values.pollingOption = MousePollingOption(system);
    values.liftOffOption = MouseLiftOffOption(system);
    values.stages = profile.ReadDpiStages();
    values.activeStage = static_cast<std::uint8_t>(profile.GetActiveStage());
    values.corrections = profile.ReadCorrections();
    return values;
}

MouseProfileWriteResult WriteSelectedMouseProfile(CMouseProtocol& mouse, const MouseProfileWrite& profile) {
    MouseProfileWriteResult result;
    result.keys = mouse.WriteKeyAssignments(0, profile.buttons);
    int macroCommands = kResultOk;
    // macroCommands stays kResultOk when no builder is given, so a profile that leaves the macros
    // alone does not make complete false.
    result.macros = profile.macros ? mouse.WriteMacros(profile.macros, &macroCommands) : 0;
    result.settings = mouse.WriteSettings(profile.settings, 0, MouseScreenArgs{});
    // A mouse whose key table is too large takes no key block at all: that is
    // told on its own, not a write to finish later.
    const bool keysDone = result.keys == kResultOk || (!mouse.HasButtonMap() && mouse.Info().SlotCount() * 3 > kKeyTableMaxBytes);
    result.complete = keysDone && macroCommands == kResultOk && result.settings == kResultOk;
    // The outcome is recorded whether or not the writes succeeded, together with whether macros
    // were part of this write.
    mouse.Kept().NoteProfileWrite(result.complete, static_cast<bool>(profile.macros));
    return result;
}

MouseProfileWriteResult WriteSavedMouseKeys(CMouseProtocol& mouse, const MouseProfileWrite& profile) {
    MouseProfileWriteResult result;
    int macroCommands = kResultOk;
    result.macros = profile.macros ? mouse.WriteMacros(profile.macros, &macroCommands) : 0;
    result.keys = mouse.WriteKeyAssignments(0, profile.buttons);
    // There is no exemption for an oversized key table here: any key result other than kResultOk
    // leaves complete false.
    result.complete = result.keys == kResultOk && macroCommands == kResultOk;
    mouse.Kept().NoteProfileWrite(result.complete, false);
    return result;
}

}  // namespace r88
