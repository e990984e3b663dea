// r88ctl apply and read: a profile document written to a device as the
// application writes it when that profile is selected, and the settings a
// device reports as the application reads them on a sync request.
#include <optional>

#include "cli/apply_facts.h"
#include "cli/ctl.h"
#include "cli/ctl_report.h"
#include "cli/profile_document_file.h"
#include "device/device_discovery.h"
#include "device/device_tables.h"
#include "headset/headset_protocol.h"
#include "keyboard/key_tables.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "lighting/light_settings_protocol.h"
#include "macro/macro_store.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "platform/json_file.h"
#include "platform/paths.h"
#include "profile/device_profile_list.h"
#include "profile/json_access.h"
#include "profile/profile_data.h"

namespace r88 {

// Headsets are written through CHeadsetProtocol and every other kind through
// CLightSettingsProtocol. The facts are printed whether or not a command failed. The result comes
// from CommandOutcome: 0 when the channel recorded no failed command, 1 otherwise, with that first
// failure written to `err`.
int WriteLightSettingsRecord(CHidCommandChannel& channel, int kind, const std::string& device,
                             const LightState& light, std::ostream& out, std::ostream& err) {
    if (kind == kDeviceHeadset) {
        CHeadsetProtocol headset(channel);
        headset.WriteLightState(light);
        // The facts are built from the settings the headset holds after the write, set beside the
        // state that was asked for.
        PrintApplyFacts(LightApplyFacts(headset.Settings(), light), out);
        return CommandOutcome(channel, device, err);
    }
    CLightSettingsProtocol pad(channel);
    // Only the pad has an information block to read at connection.
    if (kind == kDeviceMousePad) pad.ReadConnectionInfo();
    pad.WriteLightState(light);
    PrintApplyFacts(LightApplyFacts(pad, light), out);
    return CommandOutcome(channel, device, err);
}

namespace {

// The discovery's messages have no window to go to here.
class Silent : public IMessageSink {
public:
    // Both calls drop the message, and SendMessage always answers 0, so discovery runs without any
    // window.
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    intptr_t SendMessage(unsigned, uintptr_t, intptr_t) override { return 0; }
};

// The document at `path`: 1 when it cannot be read, 2 when it is refused for
// a device of `kind`, 0 otherwise.
int ReadProfileDocument(const std::string& path, int kind, std::ostream& err) {
    // Only kNotAFile maps to 1. Any other failed read, such as a document of the wrong kind, maps
    // to 2, so a caller can tell a missing file from a refused one.
    const ProfileDocumentRead read = ReadProfileDocumentFile(path, kind);
    if (read.result == ProfileDocumentRead::kOk) return 0;
    err << "r88ctl: " << read.problem << '\n';
    return read.result == ProfileDocumentRead::kNotAFile ? 1 : 2;
}

// Reads section 0 of `file` and writes its keys, light, system settings and macros in one
// WriteSelectedProfile call. It returns 1 when a command failed, the keyboard has too many slots,
// the write did not finish or the macros could not be written, and 0 otherwise.
int ApplyKeyboard(CHidCommandChannel& channel, const FoundDevice& found, const std::string& file,
                  std::ostream& out, std::ostream& err) {
    CKeyboardProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(file);
    KeyboardProfileWrite write;
    write.keyList = CompleteKeyList(profile.ReadKeyList());
    write.light = profile.ReadLightState();
    write.system = profile.ReadKeyboardSystem();

    // The macros the application keeps for the keyboard; only read here.
    const std::string folder = UserDataRoot() + found.folderName + "/";
    const CMacroStore macros(folder);
    // The lambda captures `macroBytes` by reference and sets it to the image size after each
    // build, so the facts below can report how many bytes the macros took. The variable lives
    // until the function returns, which outlasts `write`.
    size_t macroBytes = 0;
    write.macros = [build = StoreMacroImage(macros), &macroBytes](size_t capacity,
                                                                  std::vector<uint8_t>& image) {
        const int result = build(capacity, image);
        macroBytes = image.size();
        return result;
    };

    // KeepStateIn is called before ReadConnection so that the connection read and the write use
    // the slot map and the unfinished-write mark kept in the device's folder.
    CKeyboardProtocol keyboard(channel);
    // The same kept state as the application's: the slot map of the last
    // connection and the mark of a write that did not finish.
    keyboard.KeepStateIn(folder);
    keyboard.ReadConnection(write.keyList);
    const KeyboardWriteOutcome written = WriteSelectedProfile(keyboard, write);
    // -1 means the image could not be built, a positive count is the number of events over the
    // macro memory, and 0 means the macros were written.
    const int macroResult = written.macros;

    // The macro count comes from the store's list and the byte count from the builder above. Both
    // are printed before any failure is reported.
    PrintApplyFacts(KeyboardApplyFacts(keyboard, macros.LoadMacroList().size(), macroBytes, write.light,
                                       write.system),
                    out);
    // The first failed command sets the base code. The checks below can only raise it to 1, never
    // clear it.
    int code = CommandOutcome(channel, "keyboard", err);
    // The slot count is printed from the keyboard's information block, widened with int{} so it
    // prints as a number and not as a character.
    if (keyboard.TooManySlots()) {
        err << "r88ctl: the keyboard reports " << int{keyboard.Info()[CKeyboardProtocol::kInfoSlotCount]}
            << " key slots, more than a key block can hold; no key was written\n";
        code = 1;
    }
    // An unfinished write is only reported when no command failed, so a failed command is not
    // followed by a second message for the same fault.
    if (!written.complete && code == 0) {
        err << "r88ctl: keyboard: the profile did not reach the keyboard whole\n";
        code = 1;
    }
    if (macroResult == -1) {
        err << "r88ctl: keyboard: the macro image could not be built; no macros written\n";
        code = 1;
    } else if (macroResult > 0) {
        err << "r88ctl: keyboard: the macros are " << macroResult
            << " events over the keyboard's macro memory; no macros written\n";
        code = 1;
    }
    return code;
}

// Only the light state of section 0 is used, which covers the mouse pad, the headset and any other
// kind that is neither keyboard nor mouse.
int ApplyLightSettings(CHidCommandChannel& channel, int kind, const std::string& device,
                       const std::string& file, std::ostream& out, std::ostream& err) {
    CBasicProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(file);
    return WriteLightSettingsRecord(channel, kind, device, profile.ReadLightState(), out, err);
}

// The macro image builder of the kind's folder, noting the size of the image it built.
MacroImageBuilder CountingMacroImage(const CMacroStore& macros, size_t& bytes) {
    // `bytes` is held by reference, so it must outlive the returned builder. In ApplyMouse it is a
    // local declared before the write that uses the builder.
    return [build = StoreMacroImage(macros), &bytes](size_t capacity, std::vector<uint8_t>& image) {
        const int result = build(capacity, image);
        bytes = image.size();
        return result;
    };
}

// Returns 2 when the document's options fall outside the mouse's tables, before any command is
// sent. Otherwise it returns 0 or 1 as ApplyKeyboard does, and a mouse that cannot be reached also
// gives 1.
int ApplyMouse(CHidCommandChannel& channel, const FoundDevice& found, const std::string& file,
               std::ostream& out, std::ostream& err) {
    CMouseProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(file);
    MouseProfileWrite write;
    write.buttons = MouseButtonCodes(profile.ReadKeyList());
    write.settings = MouseSettingsFrom(profile);
    // For example, a polling option of 5 or a lift-off option of 2 is refused here with code 2.
    if (!MouseOptionsInTables(write.settings)) {
        err << "r88ctl: " << file << ": polling-rate option " << write.settings.pollingOption
            << " or lift-off option " << write.settings.liftOffOption
            << " is not one of the mouse's (0..4, 0..1); nothing written\n";
        return 2;
    }
    const std::string folder = UserDataRoot() + found.folderName + "/";
    const CMacroStore macros(folder);
    size_t macroBytes = 0;
    write.macros = CountingMacroImage(macros, macroBytes);

    CMouseProtocol mouse(channel);
    // The button map kept by the application (and earlier runs) tells a
    // remapped button from the one whose code it now sends.
    mouse.KeepStateIn(folder);
    // When the connection read fails, nothing is written and MouseNotReached gives the reason.
    if (mouse.ReadConnection() != kResultOk) return MouseNotReached(channel, err);
    const MouseProfileWriteResult written = WriteSelectedMouseProfile(mouse, write);
    const int macroResult = written.macros;

    // IsSlow tells the facts whether the mouse was reached through its receiver.
    PrintApplyFacts(
        MouseApplyFacts(mouse, macros.LoadMacroList().size(), macroBytes, write.settings, channel.IsSlow()), out);
    int code = CommandOutcome(channel, "mouse", err);
    // A link lost after the connection read fails a write without a failed command.
    const bool keysLost = mouse.HasButtonMap() && written.keys != kResultOk;
    // Only a clean command record falls through to MouseNotReached here. That call prints the
    // receiver message when no command failed.
    if (code == 0 && (keysLost || written.settings != kResultOk)) code = MouseNotReached(channel, err);
    if (!mouse.HasButtonMap()) {
        err << "r88ctl: mouse: " << mouse.Info().SlotCount()
            << " key slots are more than the key table holds; no key assignments written\n";
        code = 1;
    }
    // Code 1 is set even when an earlier failure already printed a message, so the exit code is
    // never 0 after a failed macro write.
    if (macroResult == -1) {
        // Also what a link lost in the middle of the macro write gives.
        if (code == 0)
            err << "r88ctl: mouse: the macro image could not be built or sent; no macros written\n";
        code = 1;
    } else if (macroResult > 0) {
        err << "r88ctl: mouse: the macros are " << macroResult
            << " events over the mouse's macro memory; no macros written\n";
        code = 1;
    }
    return code;
}

// Prints the value as the styled JSON text that CJsonFile produces.
void PrintJson(const Json::Value& value, std::ostream& out) {
    out << CJsonFile::StyledText(value);
}

// Maps a LightState onto the profile's LightInfo keys. The direction is stored under "Fx".
Json::Value LightInfoJson(const LightState& s) {
    Json::Value info(Json::objectValue);
    info["SelectItem"] = s.effect;
    info["Light"] = s.brightness;
    info["Speed"] = s.speed;
    info["Fx"] = s.direction;
    info["MultiColor"] = s.multiColor;
    info["Red"] = s.red;
    info["Green"] = s.green;
    info["Blue"] = s.blue;
    return info;
}

// The five stage records of a settings image, under the profile's keys.
Json::Value StageRecordsJson(const MouseSettingsImage& image) {
    // Each stage record is read as follows: byte 0 active, byte 1 XY, bytes 2–3 X DPI and bytes
    // 4–5 Y DPI (low byte first), then bytes 6–8 the red, green and blue colour. For example,
    // r[2]=0x20 and r[3]=0x03 give a StageDPIX of 800.
    Json::Value list(Json::arrayValue);
    for (size_t i = 0; i < kMouseDpiStages; ++i) {
        // Record `i` starts at kStages plus `i` times the stage size, so the five records sit back
        // to back in the image.
        const uint8_t* r = image.data() + mouse_byte::kStages + i * kMouseDpiStageSize;
        Json::Value& e = list.append(Json::Value(Json::objectValue));
        e["StageActive"] = r[0];
        e["StageXY"] = r[1];
        e["StageDPIX"] = r[2] | (r[3] << 8);
        e["StageDPIY"] = r[4] | (r[5] << 8);
        e["StageColorR"] = r[6];
        e["StageColorG"] = r[7];
        e["StageColorB"] = r[8];
    }
    return list;
}

// The information block, then the block of the active profile, into `result`.
int ReadMouse(CHidCommandChannel& channel, Json::Value& result, std::ostream& err) {
    // Both the connection read and the settings read must succeed. Otherwise nothing is filled and
    // MouseNotReached decides the code.
    CMouseProtocol mouse(channel);
    LightState light;
    uint8_t stage = 0;
    if (mouse.ReadConnection() != kResultOk || mouse.ReadSettings(light, stage) != kResultOk)
        return MouseNotReached(channel, err);
    const MouseSettingsImage& image = mouse.SettingsImage();
    // What the mouse holds, its direction included (the page keeps its own).
    light.direction = image[mouse_byte::kDirection];
    result["LightInfo"] = LightInfoJson(light);
    // The polling option byte becomes the active ReportStages entry. The stage that ReadSettings
    // returned becomes the active DPI stage.
    result["ReportStages"]["StageActive"] = image[mouse_byte::kPolling];
    result["DPIStages"]["StageActive"] = stage;
    result["DPIStages"]["StageDPIs"] = StageRecordsJson(image);
    result["HeightStages"]["StageActive"] = image[mouse_byte::kLiftOff];
    Json::Value& info = result["DeviceInfo"];
    // The DPI step values come from the mouse's information block read at connection.
    info["DpiStep"] = mouse.Info().DpiStep();
    info["MaxDpiStep"] = mouse.Info().MaxDpiStep();
    info["DpiBase"] = mouse.Info().DpiBase();
    return CommandOutcome(channel, "mouse", err);
}

}  // namespace

// Runs discovery once and returns the first connected command interface whose type matches `kind`.
// A mouse also matches its receiver. The interface must also have a description row of its own or
// its partner's. It returns nothing when discovery fails or no slot qualifies.
std::optional<FoundDevice> FindCommandDevice(IHidBackend& backend, int kind, const DeviceTables& tables) {
    Silent window;
    // The deleter does nothing, so the discovery never deletes the caller's backend.
    CDeviceDiscovery discovery(window, std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {}), tables);
    if (!discovery.RunOnce()) return std::nullopt;
    const std::vector<DeviceInterfaceSlot> slots = discovery.Slots();
    const auto sameKind = [kind](int type) {
        return type == kind || (kind == kDeviceMouse && type == kDeviceMouseReceiver);
    };
    for (const DeviceInterfaceSlot& slot : slots) {
        if (slot.connected == 0 || slot.subType != kSubTypeCommand || !sameKind(slot.type)) continue;
        int row =
            FindDescriptionRow(tables.descriptions, slot.vendorId, slot.productId, slot.type, slot.subType);
        // A slot with no description of its own falls back to its partner's row. The partner is
        // used only when it is flagged and its index lies inside the slot list.
        if (row < 0 && slot.partnerFlag != 0 && slot.partnerIndex < slots.size()) {
            const DeviceInterfaceSlot& partner = slots[slot.partnerIndex];
            row = FindDescriptionRow(tables.descriptions, partner.vendorId, partner.productId, partner.type,
                                     partner.subType);
        }
        if (row < 0) continue;
        // The returned type is the slot's own type, so a mouse found through its receiver comes
        // back as kDeviceMouseReceiver, and the callers switch the channel to slow on that type.
        return FoundDevice{slot.path, std::string(tables.descriptions[static_cast<size_t>(row)].deviceName),
                           slot.type};
    }
    return std::nullopt;
}

// A recorded command failure is reported as CommandOutcome reports it. With none recorded, the
// failure is put down to a missing link between receiver and mouse.
int MouseNotReached(const CHidCommandChannel& channel, std::ostream& err) {
    if (channel.FirstFailure().function != nullptr) return CommandOutcome(channel, "mouse", err);
    // The receiver's link probe is no command that fails.
    err << "r88ctl: mouse: the receiver has no link to the mouse\n";
    return 1;
}

// Example: a first failure from a function named "X" with result 5 prints "r88ctl: keyboard: X
// returned 5" and gives 1. With no failure recorded, nothing is printed and the result is 0.
int CommandOutcome(const CHidCommandChannel& channel, const std::string& device, std::ostream& err) {
    const CommandFailure failure = channel.FirstFailure();
    if (failure.function == nullptr) return 0;
    err << "r88ctl: " << device << ": " << failure.function << " returned " << failure.result << '\n';
    return 1;
}

// Any other name, including an empty one, gives 0, which callers treat as an unknown device.
int DeviceKindFromName(const std::string& name) {
    if (name == "keyboard") return kDeviceKeyboard;
    if (name == "mousepad") return kDeviceMousePad;
    if (name == "headset") return kDeviceHeadset;
    if (name == "mouse") return kDeviceMouse;
    return 0;
}

// The document is checked before any device is searched or opened, so a bad file fails with 1 or 2
// without touching the hardware. After that, 1 means the device was not found or could not be
// opened, and otherwise the result is the kind's write result.
int ApplyProfile(IHidBackend& backend, const std::string& device, const std::string& file, std::ostream& out,
                 std::ostream& err, const DeviceTables& tables) {
    const int kind = DeviceKindFromName(device);
    if (const int refused = ReadProfileDocument(file, kind, err); refused != 0) return refused;
    const std::optional<FoundDevice> found = FindCommandDevice(backend, kind, tables);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        return 1;
    }
    // A non-owning shared pointer, because the caller keeps ownership of the backend.
    auto shared = std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
    CHidCommandChannel channel(shared);
    if (!channel.OpenHid(found->path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        return 1;
    }
    // Through its receiver the mouse is slow: longer time-outs, a link probe before each step.
    channel.SetSlow(found->type == kDeviceMouseReceiver);
    // The device line comes before anything the kind's write prints. SelectProfile relies on this,
    // since it takes this first line apart from the rest.
    PrintDeviceLine(device, found->path, out);
    int code = 0;
    if (kind == kDeviceKeyboard)
        code = ApplyKeyboard(channel, *found, file, out, err);
    else if (kind == kDeviceMouse)
        code = ApplyMouse(channel, *found, file, out, err);
    else
        code = ApplyLightSettings(channel, kind, device, file, out, err);
    // The interface is closed on every path that opened it, whatever the write's code.
    channel.CloseHid();
    return code;
}

// Every failure still prints an empty JSON object, so standard output always carries one JSON
// value.
int ReadSettings(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err,
                 const DeviceTables& tables) {
    const int kind = DeviceKindFromName(device);
    const std::optional<FoundDevice> found = FindCommandDevice(backend, kind, tables);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        PrintJson(Json::Value(Json::objectValue), out);
        return 1;
    }
    auto shared = std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
    CHidCommandChannel channel(shared);
    if (!channel.OpenHid(found->path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        PrintJson(Json::Value(Json::objectValue), out);
        return 1;
    }
    channel.SetSlow(found->type == kDeviceMouseReceiver);
    const int code = ReadSettingsOnChannel(channel, device, out, err);
    channel.CloseHid();
    return code;
}

int ReadSettingsOnChannel(CHidCommandChannel& channel, const std::string& device, std::ostream& out,
                          std::ostream& err) {
    // Clears any failure left from earlier use of the same channel, so only this read's commands
    // decide the code.
    channel.ClearFirstFailure();
    const int kind = DeviceKindFromName(device);
    Json::Value result(Json::objectValue);
    if (kind == kDeviceMouse) {
        const int code = ReadMouse(channel, result, err);
        // The filled result is printed only on success; otherwise an empty object is printed.
        PrintJson(code == 0 ? result : Json::Value(Json::objectValue), out);
        return code;
    }
    if (kind == kDeviceKeyboard) {
        CKeyboardProtocol keyboard(channel);
        LightState light;
        KeyboardSystemSettings system;
        // The keys are added only when ReadSettings succeeds. The code still comes from the
        // channel's failure record below.
        if (keyboard.ReadSettings(light, system) == kResultOk) {
            result["LightInfo"] = LightInfoJson(light);
            Json::Value stages(Json::objectValue);
            stages["WFlag"] = WinLockFlag(system);
            stages["Key6Flag"] = Key6Flag(system);
            stages["WinFlag"] = WinKeyFlag(system);
            result["SystemStages"] = stages;
        }
    } else {
        CLightSettingsProtocol settings(channel);
        if (settings.ReadSettings() == kResultOk) {
            // The mouse pad and headset light state is decoded from the settings image that
            // ReadSettings filled.
            result["LightInfo"] = LightInfoJson(LightStateOfImage(settings.Image()));
        }
    }
    const int code = CommandOutcome(channel, device, err);
    PrintJson(code == 0 ? result : Json::Value(Json::objectValue), out);
    return code;
}

}  // namespace r88
