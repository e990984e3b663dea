/*
 * Runs one fixed sequence of protocol calls for each device kind over a CHidCommandChannel, with
 * replies from the given backend. RunCommandScenario opens the channel and picks the kind's
 * runner. It returns without running anything when the open fails. The keyboard and mouse runners
 * read the device first, then write what depends on those reads, and end by drawing the decoded
 * light state. The raw runner calls each channel command once, with buffer sizes, offsets and
 * lengths taken from the RawParameters bytes.
 */
#include "fuzz/command_scenarios.h"

#include <vector>

#include "device/hid_command_channel.h"
#include "fuzz/fuzz_hid.h"
#include "fuzz/fuzz_render.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "lighting/light_settings_protocol.h"
#include "macro/macro_image.h"
#include "mouse/mouse_protocol.h"
#include "sim/report_descriptors.h"

namespace r88::fuzz {

namespace {

// The vendor collection of the gaming interface; the headset's only one.
constexpr std::size_t kGamingCommandCollection = 3;
constexpr std::size_t kHeadsetCommandCollection = 0;

// A macro image builder of two small macros: what fits depends on the
// capacity the device reported.
MacroImageBuilder SmallMacros() {
    // The builder moves the built bytes into `image` and returns BuildMacroImage's result, so how
    // much fits is decided by the `capacity` passed in.
    return [](std::size_t capacity, std::vector<std::uint8_t>& image) {
        // A press and a release; the same event list serves as both macros.
        const std::vector<MacroEvent> press{{"down", 1, 4, 10}, {"up", 1, 4, 20}};
        MacroImage built = BuildMacroImage({press, press}, capacity);
        image = std::move(built.bytes);
        return built.result;
    };
}

void RunKeyboard(CHidCommandChannel& channel) {
    CKeyboardProtocol keyboard(channel);
    const std::vector<KeyAssignmentPair> keys = CompleteKeyList({});
    keyboard.ReadConnection(keys);
    // A reconnection finds the map of the first one as its hint.
    keyboard.ReadConnection(keys);
    LightState light;
    KeyboardSystemSettings system;
    keyboard.ReadSettings(light, system);
    keyboard.WriteKeyAssignments(0, keys);
    keyboard.WriteMacros(SmallMacros());
    // Every key is lit, then the fixed-LED key is switched off alone, so both the whole-table path
    // and the single-key path run.
    std::array<bool, kKeyboardUiKeys> lit{};
    lit.fill(true);
    keyboard.SetKeyLights(lit);
    keyboard.ToggleKeyLight(kFixedLedKey, false);

    // Key events by the slot map the keyboard's blocks made.
    std::vector<RenderKey> events;
    // Codes for which KeyEventFor returns no event are skipped; each event found is placed by the
    // slot that SlotMap gives its uiKey.
    constexpr std::array<std::uint16_t, 5> kCodes = {0x0500, 0x0600, 0x0520, 0x05FF, kNotifySyncRequest};
    for (const std::uint16_t code : kCodes)
        if (const std::optional<KeyboardKeyEvent> e = keyboard.KeyEventFor(code))
            events.push_back(
                {keyboard.SlotMap().slotOf[e->uiKey], static_cast<std::uint8_t>(e->pressed ? 1 : 2)});
    // Draws the light state that ReadSettings decoded, together with the key events, through the
    // keyboard's slot map.
    RenderLight(RenderKind::kKeyboard, light, keyboard.SlotMap().slotOf, events);
}

void RunMouse(CHidCommandChannel& channel) {
    CMouseProtocol mouse(channel);
    mouse.ReadConnection();
    LightState light;
    std::uint8_t stage = 0;
    // ReadSettings fills both `light` and `stage`; WriteSettings below sends them back with the
    // active profile byte taken from the settings image just read.
    mouse.ReadSettings(light, stage);
    std::array<std::uint8_t, CMouseProtocol::kSettingsHeadSize> head{};
    mouse.ReadSettingsHead(head);
    mouse.ReadPowerStatus();
    mouse.WriteKeyAssignments(0, kMouseDefaultButtonCodes);
    MouseSettingsValues values;
    values.light = light;
    values.activeStage = stage;
    mouse.WriteSettings(values, mouse.SettingsImage()[mouse_byte::kActiveProfile], {});
    mouse.WriteMacros(SmallMacros());
    (void)mouse.Info().MaxDpi();
    RenderLight(RenderKind::kMouse, light);
}

void RunLightSettings(CHidCommandChannel& channel) {
    CLightSettingsProtocol settings(channel);
    settings.ReadConnectionInfo();
    settings.ReadSettings();
    // Writes back the effect byte just read, for the active profile just read.
    settings.WriteSettings(settings.ActiveProfile(), settings.Image()[settings_byte::kEffect]);
    // A light frame of the pad's 15 LEDs goes out on the stream path.
    const std::array<std::uint8_t, 45> frame{};
    channel.CMD_STREAM_LIGHT(frame);
}

// Little-endian: raw[at] is the low byte. For example, bytes 0x10 and 0x02 give 0x0210 = 528.
std::uint16_t U16(const RawParameters& raw, std::size_t at) {
    return static_cast<std::uint16_t>(raw[at] | (raw[at + 1] << 8));
}

void RunRawCommands(CHidCommandChannel& channel, const RawParameters& raw) {
    // Sizes past what a caller passes are held to plausible buffers.
    std::vector<std::uint8_t> buffer(U16(raw, 0) % 1025);
    const std::uint16_t start = U16(raw, 2);
    // Bytes 4-5 set the channel's data length to 0..599.
    channel.SetDataLength(U16(raw, 4) % 600);
    channel.CMD_BEGIN();
    // CMD_READ_INFO gets at most the buffer's first 40 bytes.
    channel.CMD_READ_INFO(std::span(buffer).first(std::min<std::size_t>(buffer.size(), 40)));
    channel.CMD_READ_DATA(buffer, start);
    std::array<std::uint8_t, kKeyTableMaxBytes> table{};
    channel.CMD_READ_KEYMAP(table);
    channel.CMD_READ_KEYMAP_EX(table);
    // Byte 6 gives 0..63 bytes, held to the buffer's size.
    channel.CMD_READ_DATA_AT(std::span(buffer).first(std::min<std::size_t>(buffer.size(), raw[6] % 64)),
                             start);
    channel.CMD_QUERY_LINK();
    channel.CMD_WRITE_DATA(buffer, start);
    channel.CMD_WRITE_LIGHT(buffer, start);
    channel.CMD_STREAM_LIGHT(buffer);
    // A raw exchange whose reply buffer may be too short for the echo byte.
    std::array<std::uint8_t, kCommandPacketSize> request{};
    request[kPacketReportId] = kCommandReportId;
    request[kPacketCommand] = kCmdReadInfo;
    // Byte 7 sizes the reply to 0..79 bytes.
    std::vector<std::uint8_t> reply(raw[7] % 80);
    std::size_t got = 0;
    channel.Exchange(request, reply, &got);
    // Closes the session that CMD_BEGIN opened.
    channel.CMD_END();
}

}  // namespace

// Maps the selector to the enum in declaration order; for example, 7 % 6 = 1 is kMouse and 11 % 6
// = 5 is kRawCommands.
CommandScenario ScenarioOf(std::uint8_t selector) {
    return static_cast<CommandScenario>(selector % kCommandScenarios);
}

std::shared_ptr<const HidReportDescriptor> ScenarioDescriptor(CommandScenario scenario) {
    // Only the headset gets its own descriptor; the mouse pad and raw commands use the gaming
    // interface's.
    return ParsedDescriptor(scenario == CommandScenario::kHeadset ? sim::HeadsetDescriptor()
                                                                  : sim::GamingInterfaceDescriptor());
}

std::size_t ScenarioCollection(CommandScenario scenario) {
    return scenario == CommandScenario::kHeadset ? kHeadsetCommandCollection : kGamingCommandCollection;
}

void RunCommandScenario(CommandScenario scenario, const std::shared_ptr<IHidBackend>& backend,
                        const std::string& path, const RawParameters& raw) {
    CHidCommandChannel channel(backend);
    channel.SetEndDelayMs(0);
    if (!channel.OpenHid(path)) return;
    switch (scenario) {
        case CommandScenario::kKeyboard:
            return RunKeyboard(channel);
        case CommandScenario::kReceiverMouse:
            // Apart from this switch, the receiver mouse runs the same calls as the wired mouse.
            channel.SetSlow(true);
            return RunMouse(channel);
        case CommandScenario::kMouse:
            return RunMouse(channel);
        // The pad and the headset share one runner; only the descriptor and collection chosen by
        // the caller differ.
        case CommandScenario::kMousePad:
            return RunLightSettings(channel);
        case CommandScenario::kHeadset:
            return RunLightSettings(channel);
        case CommandScenario::kRawCommands:
            return RunRawCommands(channel, raw);
    }
}

}  // namespace r88::fuzz
