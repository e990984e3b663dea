// r88ctl apply and read: a profile document written to a device as the
// application writes it when that profile is selected, and the settings a
// device reports as the application reads them on a sync request.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/ctl.h"
#include "device/device_discovery.h"
#include "device/device_tables.h"
#include "keyboard/key_tables.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "macro/macro_store.h"
#include "mouse/light_settings_protocol.h"
#include "platform/paths.h"
#include "profile/device_profile_list.h"
#include "profile/json_access.h"
#include "profile/json_file.h"
#include "profile/profile_data.h"

namespace r88 {
namespace {

// The discovery's messages have no window to go to here.
class Silent : public IMessageSink {
public:
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    intptr_t SendMessage(unsigned, uintptr_t, intptr_t) override { return 0; }
};

std::string Hex(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%s%02x", text.empty() ? "" : " ", b);
        text += cell;
    }
    return text;
}

// The document at `path`: 1 when it cannot be read, 2 when it is refused for
// a device of `kind`, 0 with the document otherwise.
int ReadProfileDocument(const std::string& path, int kind, Json::Value& document, std::ostream& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        err << "r88ctl: " << path << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        err << "r88ctl: " << path << ": not a file\n";
        return 1;
    }
    document = CJsonFile().ReadJson(path);
    if (!document.isObject()) {
        err << "r88ctl: " << path << ": not a JSON profile document; nothing written\n";
        return 2;
    }
    if (!json::At(json::Get(document, "Device"), 0).isObject()) {
        err << "r88ctl: " << path << ": no \"Device\"[0] section; nothing written\n";
        return 2;
    }
    if (!ProfileDocumentFitsKind(kind, document)) {
        err << "r88ctl: " << path << ": a profile of another device kind (\"DPIStages\"); nothing written\n";
        return 2;
    }
    return 0;
}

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
    const CMacroStore macros(UserDataRoot() + found.folderName + "/");
    size_t macroBytes = 0;
    write.macros = [build = StoreMacroImage(macros), &macroBytes](size_t capacity,
                                                                  std::vector<uint8_t>& image) {
        const int result = build(capacity, image);
        macroBytes = image.size();
        return result;
    };

    CKeyboardProtocol keyboard(channel);
    keyboard.ReadConnection(write.keyList);
    const int macroResult = WriteSelectedProfile(keyboard, write);

    out << "key slots: " << (keyboard.HasSlotMap() ? keyboard.SlotCount() : 0) << '\n';
    out << "macros: " << macros.LoadMacroList().size() << " (" << macroBytes << " bytes)\n";
    out << "settings: " << Hex(EncodeKeyboardSettings(write.light, write.system)) << '\n';
    int code = CommandOutcome(channel, "keyboard", err);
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

int ApplyLightSettings(CHidCommandChannel& channel, int kind, const std::string& device,
                       const std::string& file, std::ostream& out, std::ostream& err) {
    CBasicProfiledata profile;
    profile.SetSectionIndex(0);
    profile.Load(file);
    const LightState light = profile.ReadLightState();

    CLightSettingsProtocol settings(channel);
    // Only the pad has an information block to read at connection.
    if (kind == kDeviceMousePad) settings.ReadConnectionInfo();
    settings.ApplyLightState(light);
    settings.WriteSettings(0, light.effect);
    out << "settings: " << Hex(EncodeLightSettings(settings.Image(), light.effect)) << '\n';
    return CommandOutcome(channel, device, err);
}

void PrintJson(const Json::Value& value, std::ostream& out) {
    out << CJsonFile::StyledText(value);
}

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

}  // namespace

std::optional<FoundDevice> FindCommandDevice(IHidBackend& backend, int kind) {
    // The mouse's command sequences are not here yet: no mouse is taken.
    if (kind == kDeviceMouse) return std::nullopt;
    Silent window;
    CDeviceDiscovery discovery(window, std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {}));
    if (!discovery.RunOnce()) return std::nullopt;
    for (const DeviceInterfaceSlot& slot : discovery.Slots()) {
        if (slot.connected == 0 || slot.subType != kSubTypeCommand || slot.type != kind) continue;
        const int row = FindDescriptionRow(slot.vendorId, slot.productId, slot.type, slot.subType);
        if (row < 0) continue;
        return FoundDevice{slot.path, std::string(kDeviceDescriptions[static_cast<size_t>(row)].deviceName)};
    }
    return std::nullopt;
}

int CommandOutcome(const CHidCommandChannel& channel, const std::string& device, std::ostream& err) {
    const CommandFailure failure = channel.FirstFailure();
    if (failure.function == nullptr) return 0;
    err << "r88ctl: " << device << ": " << failure.function << " returned " << failure.result << '\n';
    return 1;
}

int DeviceKindFromName(const std::string& name) {
    if (name == "keyboard") return kDeviceKeyboard;
    if (name == "mousepad") return kDeviceMousePad;
    if (name == "headset") return kDeviceHeadset;
    if (name == "mouse") return kDeviceMouse;
    return 0;
}

int ApplyProfile(IHidBackend& backend, const std::string& device, const std::string& file, std::ostream& out,
                 std::ostream& err) {
    const int kind = DeviceKindFromName(device);
    Json::Value document;
    if (const int refused = ReadProfileDocument(file, kind, document, err); refused != 0) return refused;
    const std::optional<FoundDevice> found = FindCommandDevice(backend, kind);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        return 1;
    }
    auto shared = std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
    CHidCommandChannel channel(shared);
    if (!channel.OpenHid(found->path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        return 1;
    }
    out << device << "  " << found->path << '\n';
    const int code = kind == kDeviceKeyboard ? ApplyKeyboard(channel, *found, file, out, err)
                                             : ApplyLightSettings(channel, kind, device, file, out, err);
    channel.CloseHid();
    return code;
}

int ReadSettings(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err) {
    const int kind = DeviceKindFromName(device);
    const std::optional<FoundDevice> found = FindCommandDevice(backend, kind);
    Json::Value result(Json::objectValue);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        PrintJson(result, out);
        return 1;
    }
    auto shared = std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
    CHidCommandChannel channel(shared);
    if (!channel.OpenHid(found->path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        PrintJson(result, out);
        return 1;
    }
    if (kind == kDeviceKeyboard) {
        CKeyboardProtocol keyboard(channel);
        LightState light;
        KeyboardSystemSettings system;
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
            const LightSettingsImage& image = settings.Image();
            LightState light;
            light.effect = image[settings_byte::kEffect];
            light.brightness = image[settings_byte::kBrightness];
            light.speed = image[settings_byte::kSpeed];
            light.direction = image[settings_byte::kDirection];
            light.multiColor = image[settings_byte::kMultiColor];
            light.red = image[settings_byte::kRed];
            light.green = image[settings_byte::kGreen];
            light.blue = image[settings_byte::kBlue];
            result["LightInfo"] = LightInfoJson(light);
        }
    }
    const int code = CommandOutcome(channel, device, err);
    channel.CloseHid();
    PrintJson(code == 0 ? result : Json::Value(Json::objectValue), out);
    return code;
}

}  // namespace r88
