// r88ctl macro: the macros of the keyboard and the mouse, kept in the kind's
// folder of the data folder as the macro editor keeps them, and the macro
// image written to the device as the application writes it.
#include <algorithm>
#include <optional>

#include "cli/ctl.h"
#include "cli/ctl_report.h"
#include "device/device_tables.h"
#include "device/hid_command_channel.h"
#include "keyboard/keyboard_protocol.h"
#include "macro/macro_store.h"
#include "mouse/mouse_protocol.h"
#include "platform/json_file.h"
#include "platform/paths.h"
#include "profile/text_case.h"

namespace r88 {
namespace {

// Only these two kinds keep macro folders; for any other kind MacroCommand returns 2.
bool IsMacroKind(int kind) {
    return kind == kDeviceKeyboard || kind == kDeviceMouse;
}

// The kind's folder in the data folder: the folder of the first device row
// of that kind, as its page uses it.
std::string KindFolder(int kind) {
    // The rows are searched in table order, so the first row of the kind names the folder; a kind
    // with no row gives an empty string.
    for (const DeviceDescription& row : kDeviceDescriptions)
        if (row.type == kind) return UserDataRoot() + std::string(row.deviceName) + "/";
    return {};
}

// The macro INDEX names; none (with the reason on err) for a text that is
// no index or an index past the list.
std::optional<int> MacroIndex(const CMacroStore& store, const std::string& device, const std::string& text,
                              std::ostream& err) {
    // At most nine digits keeps stoi inside int's range (999999999 at most); signs, blanks and an
    // empty text are refused.
    const bool digits = !text.empty() && text.size() <= 9 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        err << "r88ctl: " << device << ": \"" << text << "\" is not a macro index\n";
        return std::nullopt;
    }
    const int index = std::stoi(text);
    // The list is loaded to bound the index: with three macros, "3" is refused and only 0..2 are
    // accepted.
    const size_t count = store.LoadMacroList().size();
    if (static_cast<size_t>(index) >= count) {
        err << "r88ctl: " << device << ": no macro " << index << " (" << count << " in the list)\n";
        return std::nullopt;
    }
    return index;
}

// Why nothing was added: the list is full, or its file could not be used.
int AddRefused(const CMacroStore& store, const std::string& device, std::ostream& err) {
    // The count chooses the reason: at kMaxMacros the list is full, otherwise the failure is laid
    // on the list file.
    if (store.LoadMacroList().size() >= static_cast<size_t>(kMaxMacros))
        err << "r88ctl: " << device << ": " << kMaxMacros
            << " macros, the most there can be; nothing added\n";
    else
        err << "r88ctl: " << device << ": " << store.GetListPath()
            << " could not be read or written; nothing added\n";
    return 1;
}

// The events column loads each macro's event file in turn, one read per listed macro.
int ListMacros(const CMacroStore& store, std::ostream& out) {
    const std::vector<MacroEntry> macros = store.LoadMacroList();
    for (size_t i = 0; i < macros.size(); ++i)
        out << i << '\t' << macros[i].name << '\t' << macros[i].id << '\t'
            << store.LoadMacroEvents(static_cast<int>(i)).size() << '\n';
    return 0;
}

int ShowMacro(const CMacroStore& store, int index, std::ostream& out) {
    // A macro with no events prints an empty array.
    Json::Value events(Json::arrayValue);
    for (const MacroEvent& e : store.LoadMacroEvents(index)) events.append(MacroEventToJson(e));
    out << CJsonFile::StyledText(events);
    return 0;
}

int RenameMacro(CMacroStore& store, int index, const std::string& name, const std::string& device,
                std::ostream& err) {
    // Each outcome of the store maps to an exit code: 0 when done, 1 for a refused or unsaved
    // name, 2 for an index that names no macro.
    switch (store.RenameMacro(index, name)) {
        case MacroRename::kDone:
            return 0;
        case MacroRename::kEmptyName:
            err << "r88ctl: " << device << ": a macro's name cannot be empty; nothing changed\n";
            return 1;
        case MacroRename::kNameTaken: {
            const std::vector<MacroEntry> macros = store.LoadMacroList();
            // The holder is searched ignoring case, so "Macro_1" finds an entry named "macro_1";
            // when none is found, the message leaves out the holder.
            const auto holder = std::find_if(macros.begin(), macros.end(), [&](const MacroEntry& e) {
                return SameNameIgnoringCase(e.name, name);
            });
            err << "r88ctl: " << device << ": the name \"" << name << "\" is taken";
            if (holder != macros.end())
                err << " by macro " << (holder - macros.begin()) << " \"" << holder->name << "\"";
            err << "; nothing changed\n";
            return 1;
        }
        case MacroRename::kNoMacro:
            err << "r88ctl: " << device << ": no macro " << index << '\n';
            return 2;
        // kNotSaved leaves the switch and falls through to the list-file message below.
        case MacroRename::kNotSaved:
            break;
    }
    err << "r88ctl: " << device << ": " << store.GetListPath()
        << " could not be read or written; nothing changed\n";
    return 1;
}

int ExportMacro(const CMacroStore& store, int index, const std::string& path, const std::string& device,
                std::ostream& err) {
    // On a failure the cause is worked out afterwards: an event file that is missing or cannot be
    // read, otherwise the target path.
    if (store.ExportMacro(index, path)) return 0;
    const std::vector<MacroEntry> macros = store.LoadMacroList();
    // An index past the list gives an empty path, which is reported as no readable event file.
    const std::string eventPath = static_cast<size_t>(index) < macros.size()
                                      ? store.GetEventFilePath(macros[static_cast<size_t>(index)].id)
                                      : std::string();
    if (eventPath.empty() || CJsonFile().ReadJson(eventPath).isNull())
        err << "r88ctl: " << device << ": macro " << index
            << " has no readable event file; nothing exported\n";
    else
        err << "r88ctl: " << path << ": could not be written\n";
    return 1;
}

}  // namespace

// list and add take no further arguments; import, show and delete take one; rename and export take
// two. A wrong count or an unknown subcommand gives 2, and the caller then prints the usage.
int MacroCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) return 2;
    const std::string& device = args[0];
    const int kind = DeviceKindFromName(device);
    if (!IsMacroKind(kind)) return 2;
    const std::string& command = args[1];
    const size_t n = args.size() - 2;  // the subcommand's own arguments
    const std::string folder = KindFolder(kind);
    // The store is built on the folder even when the folder does not yet exist; only add and
    // import create it.
    CMacroStore store(folder);

    if (command == "list" && n == 0) return ListMacros(store, out);
    if ((command == "add" && n == 0) || (command == "import" && n == 1)) {
        // Judged before the folder is made: a refused import writes nothing.
        MacroImportFile file;
        if (command == "import") {
            file = ReadMacroImport(args[2]);
            if (file.problem != MacroImportProblem::kNone) {
                err << "r88ctl: " << MacroImportRefusal(args[2], file) << '\n';
                return 1;
            }
        }
        // The first macro of a kind makes its folder, as the page does.
        MakeFolders(folder);
        // For add, `file` stays default-constructed; only import passes events in it.
        const MacroAdded added = command == "add" ? store.AddMacro() : store.ImportMacro(file);
        // A negative index marks a refused add, and AddRefused then picks the reason.
        if (added.index < 0) return AddRefused(store, device, err);
        out << added.index << '\t' << added.name << '\n';
        return 0;
    }

    const bool known = (command == "show" && n == 1) || (command == "delete" && n == 1) ||
                       (command == "rename" && n == 2) || (command == "export" && n == 2 && !args[3].empty());
    if (!known) return 2;
    const std::optional<int> index = MacroIndex(store, device, args[2], err);
    // MacroIndex has already printed the reason; 2 makes the caller print the usage as well.
    if (!index) return 2;
    if (command == "show") return ShowMacro(store, *index, out);
    if (command == "rename") return RenameMacro(store, *index, args[3], device, err);
    if (command == "export") return ExportMacro(store, *index, args[3], device, err);
    // The only subcommand left is delete.
    if (!store.DeleteMacro(*index)) {
        err << "r88ctl: " << device << ": " << store.GetListPath()
            << " could not be read or written; nothing deleted\n";
        return 1;
    }
    return 0;
}

// Finds the device, opens its command interface, reads the connection so the macro memory's size
// is known, writes the image the store builds, and hands the figures to ReportMacroWrite.
int WriteMacrosToDevice(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err,
                        const DeviceTables& tables) {
    const int kind = DeviceKindFromName(device);
    // Refused with 2 before any device is searched.
    if (kind != kDeviceKeyboard && kind != kDeviceMouse) {
        err << "r88ctl: " << device << ": keeps no macros\n";
        return 2;
    }
    const std::optional<FoundDevice> found = FindCommandDevice(backend, kind, tables);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        return 1;
    }
    // The deleter does nothing, so the channel holds the caller's backend without owning it.
    CHidCommandChannel channel(std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {}));
    if (!channel.OpenHid(found->path)) {
        err << "r88ctl: " << device << ": the command interface could not be opened\n";
        return 1;
    }
    channel.SetSlow(found->type == kDeviceMouseReceiver);
    PrintDeviceLine(device, found->path, out);

    // The store's folder comes from the found device's folder name, not from KindFolder.
    const CMacroStore store(UserDataRoot() + found->folderName + "/");
    size_t imageBytes = 0;
    // Wraps the store's builder so that the size of the image it made is recorded for the report.
    const MacroImageBuilder build = [inner = StoreMacroImage(store), &imageBytes](
                                        size_t capacity, std::vector<uint8_t>& image) {
        const int result = inner(capacity, image);
        // Set after every call, so it holds the size of the last image built; it stays 0 when no
        // image is built.
        imageBytes = image.size();
        return result;
    };
    // As on a connection: the information block tells the memory's size.
    int result = 0;
    size_t capacity = 0;
    if (kind == kDeviceMouse) {
        CMouseProtocol mouse(channel);
        // A failed connection read closes the channel and returns through MouseNotReached, before
        // any macro is sent.
        if (mouse.ReadConnection() != kResultOk) {
            const int code = MouseNotReached(channel, err);
            channel.CloseHid();
            return code;
        }
        result = mouse.WriteMacros(build);
        // The capacity is taken after the write, from the information block that the connection
        // read filled in.
        capacity = mouse.Info().MacroCapacity();
    } else {
        CKeyboardProtocol keyboard(channel);
        keyboard.ReadConnection();
        result = keyboard.WriteMacros(build);
        capacity = keyboard.MacroCapacity();
    }
    // The report gets the macro count, the image size and the capacity, so it can name the excess
    // when the image does not fit.
    const MacroWriteFacts facts{device, store.LoadMacroList().size(), imageBytes, capacity, result};
    const int code = ReportMacroWrite(facts, channel, out, err);
    channel.CloseHid();
    return code;
}

}  // namespace r88
