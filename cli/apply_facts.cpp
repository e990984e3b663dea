/*
 * Builds the facts that are reported after a profile write, one function per device kind. Each
 * function encodes the settings bytes from the values it is given and copies them into
 * facts.settings. The keyboard and mouse forms also pass the macro figures through and record
 * their key-slot count.
 */
#include "cli/apply_facts.h"

#include "keyboard/keyboard_records.h"
#include "lighting/light_settings_image.h"

namespace r88 {

ApplyFacts KeyboardApplyFacts(const CKeyboardProtocol& keyboard, std::size_t macroCount, std::size_t macroBytes,
                              const LightState& light, const KeyboardSystemSettings& system) {
    const KeyboardSettingsRecord record = EncodeKeyboardSettings(light, system);
    ApplyFacts facts;
    facts.keySlots = keyboard.HasSlotMap() ? keyboard.SlotCount() : 0;
    facts.macroCount = macroCount;
    facts.macroBytes = macroBytes;
    facts.settings.assign(record.begin(), record.end());
    return facts;
}

ApplyFacts MouseApplyFacts(const CMouseProtocol& mouse, std::size_t macroCount, std::size_t macroBytes,
                           const MouseSettingsValues& settings, bool slow) {
    // The settings are encoded with default screen arguments, and `slow` goes to the encoder as
    // given.
    const MouseSettingsBlock block = EncodeMouseSettings(settings, MouseScreenArgs{}, slow);
    ApplyFacts facts;
    facts.keySlots = mouse.HasButtonMap() ? mouse.Info().SlotCount() : 0;
    facts.macroCount = macroCount;
    facts.macroBytes = macroBytes;
    facts.settings.assign(block.begin(), block.end());
    return facts;
}

ApplyFacts LightApplyFacts(const CLightSettingsProtocol& settings, const LightState& light) {
    // Only the settings bytes are filled in here; the key slots and macro figures keep the initial
    // values of ApplyFacts.
    const LightSettingsImage image = EncodeLightSettings(settings.Image(), light.effect);
    ApplyFacts facts;
    facts.settings.assign(image.begin(), image.end());
    return facts;
}

}  // namespace r88
