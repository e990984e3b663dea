// r88ctl light DEVICE [options] on the devices directly: the change goes
// into the current profile as the lighting panel stores it, then the
// device's settings record is written as the panel has it written.
#include <span>

#include "cli/apply_facts.h"
#include "cli/ctl.h"
#include "cli/ctl_arguments.h"
#include "cli/ctl_device_profiles.h"
#include "cli/ctl_report.h"
#include "device/hid_command_channel.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_records.h"
#include "lighting/light_settings_protocol.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "platform/json_file.h"
#include "profile/profile_data.h"

namespace r88 {
namespace {

// Only the settings block: the light changes nothing else.
void PrintSettingsLine(std::span<const uint8_t> settings, std::ostream& out) {
    // Every other fact stays at its default, so the line is printed in the form apply's facts use.
    ApplyFacts facts;
    facts.settings.assign(settings.begin(), settings.end());
    PrintApplyFacts(facts, out);
}

// Loads the document the change was just saved to, then writes its light together with its system
// flags, since the keyboard's settings record holds both.
int WriteKeyboardLight(CHidCommandChannel& channel, const std::string& path, std::ostream& out,
                       std::ostream& err) {
    CKeyboardProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(path);
    const LightState light = profile.ReadLightState();
    const KeyboardSystemSettings system = profile.ReadKeyboardSystem();
    CKeyboardProtocol keyboard(channel);
    keyboard.WriteSettings(light, system);
    // The bytes are encoded again from the same values for printing; the packets the channel
    // exchanged are not printed.
    PrintSettingsLine(EncodeKeyboardSettings(light, system), out);
    return CommandOutcome(channel, "keyboard", err);
}

// Checks the saved document's polling-rate and lift-off options before anything is sent, then
// reads the connection and writes the settings block; `folder` is handed to KeepStateIn before the
// connection read.
int WriteMouseLight(CHidCommandChannel& channel, const std::string& folder, const std::string& path,
                    std::ostream& out, std::ostream& err) {
    CMouseProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(path);
    const MouseSettingsValues settings = MouseSettingsFrom(profile);
    // Refused before the connection read, so an out-of-table option leaves the device untouched;
    // the exit code here is 1.
    if (!MouseOptionsInTables(settings)) {
        err << "r88ctl: " << path << ": polling-rate option " << settings.pollingOption
            << " or lift-off option " << settings.liftOffOption
            << " is not one of the mouse's (0..4, 0..1); nothing written\n";
        return 1;
    }
    CMouseProtocol mouse(channel);
    mouse.KeepStateIn(folder);
    if (mouse.ReadConnection() != kResultOk) return MouseNotReached(channel, err);
    const int written = mouse.WriteSettings(settings, 0, MouseScreenArgs{});
    // IsSlow holds what LightCommand set for a mouse through its receiver, and the encoded block
    // depends on it.
    PrintSettingsLine(EncodeMouseSettings(settings, MouseScreenArgs{}, channel.IsSlow()), out);
    const int code = CommandOutcome(channel, "mouse", err);
    // A link lost after the connection read fails the write without a failed command.
    return code == 0 && written != kResultOk ? MouseNotReached(channel, err) : code;
}


}  // namespace

// Options come in option/value pairs, so an odd count means a value is missing; only the options
// given are set, and the other fields of `change` keep what the caller put there.
bool ParseLightOptions(const std::vector<std::string>& options, LightChange& change) {
    if (options.size() % 2 != 0) return false;
    for (size_t i = 0; i < options.size(); i += 2) {
        const std::string& option = options[i];
        const std::string& value = options[i + 1];
        if (option == "--colour") {
            const std::optional<Rgb> colour = ParseColour(value);
            if (!colour) return false;
            // Packed as 0xRRGGBB: "255,128,0" gives 0xFF8000.
            change.colour =
                (std::uint32_t{colour->red} << 16) | (std::uint32_t{colour->green} << 8) | colour->blue;
            continue;
        }
        // Any whole number is taken here; its range is the device kind's to judge.
        const std::optional<long> n = ParseNumber(value, -(1L << 30), 1L << 30);
        if (!n) return false;
        // The bounds of plus or minus 2^30 keep this cast inside int's range.
        const int v = static_cast<int>(*n);
        // The value is parsed before the option name is looked at, so an unknown option with a
        // malformed value is refused at the parse, and one with a number is refused below.
        if (option == "--effect")
            change.effect = v;
        else if (option == "--brightness")
            change.brightness = v;
        else if (option == "--speed")
            change.speed = v;
        else if (option == "--direction")
            change.direction = v;
        else if (option == "--multicolour")
            change.multicolour = v;
        else
            return false;
    }
    return true;
}

int LightCommand(IHidBackend& backend, const std::string& device, const LightChange& change,
                 std::ostream& out, std::ostream& err, const DeviceTables& tables) {
    std::optional<ConnectedDeviceProfiles> profiles = OpenDeviceProfiles(backend, device, tables, err);
    if (!profiles) return 1;
    const FoundDevice& found = profiles->found;
    // The deleter does nothing, so the channel can hold the caller's backend without owning it;
    // the backend must outlive the channel.
    auto shared = std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
    CHidCommandChannel channel(shared);
    // Opened before the change is saved, so an interface that cannot be opened leaves the profile
    // as it was.
    if (!channel.OpenHid(found.path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        return 1;
    }
    // Exchanges with a mouse through its receiver are made slow; the mouse's settings encoding
    // reads this flag back through IsSlow.
    channel.SetSlow(found.type == kDeviceMouseReceiver);
    // The current profile's document: the change is saved here, and the keyboard and mouse writers
    // load it again afterwards.
    const std::string path = profiles->list.GetDocumentPath(profiles->list.GetCurrentProfileId());
    const std::optional<LightState> stored =
        ApplyLightChangeToDocument(path, change, DefaultDocumentPath(found.folderName));
    if (!stored) {
        err << "r88ctl: " << device << ": the profile \"" << profiles->list.GetCurrentName()
            << "\" could not be saved; nothing written\n";
        return 1;
    }
    PrintDeviceLine(device, found.path, out);
    out << LightSummaryLine(*stored) << '\n';
    int code = 0;
    const int kind = DeviceKindFromName(device);
    // The keyboard and the mouse rebuild their settings from the saved document, while the mouse
    // pad and the headset write a record built from the stored light.
    if (kind == kDeviceKeyboard)
        code = WriteKeyboardLight(channel, path, out, err);
    else if (kind == kDeviceMouse)
        code = WriteMouseLight(channel, DeviceDataFolder(found.folderName), path, out, err);
    else
        code = WriteLightSettingsRecord(channel, kind, device, *stored, out, err);
    channel.CloseHid();
    return code;
}

}  // namespace r88
