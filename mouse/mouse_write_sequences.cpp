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
    result.macros = profile.macros ? mouse.WriteMacros(profile.macros) : 0;
    result.settings = mouse.WriteSettings(profile.settings, 0, MouseScreenArgs{});
    return result;
}

}  // namespace r88
