/*
 * Implements r88ctl. RunCtl sorts the arguments into options and command words, and answers help,
 * render and sound first. It then checks the command's exact shape. A device command runs through
 * the running application when UseRunningProgram allows it; otherwise it runs on an emulated setup
 * under --simulate, or on the HID backend. The list and info listings enumerate the interfaces
 * themselves on a borrowed backend. The help table below supplies every usage text, and the exit
 * codes are 0 done, 1 device or I/O failure, 2 bad command line.
 */
#include "cli/ctl.h"

#include <json/json.h>

#include <cstdio>
#include <optional>

#include "cli/ctl_sound.h"
#include "cli/running_program.h"
#include "device/device_discovery.h"
#include "device/hid_command_channel.h"
#include "device/hid_device.h"
#include "device/hid_device_list.h"
#include "platform/hid_path.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "platform/udev_rule.h"
#include "sim/sim_options.h"
#include "sim/simulated_device_tables.h"
#include "sim/simulated_setup.h"

namespace r88 {
namespace {

// A backend that is not ours to own (shared_ptr with no deleter work).
std::shared_ptr<IHidBackend> Borrow(IHidBackend& backend) {
    // The deleter does nothing, so the returned pointer never frees the backend. The caller's
    // backend must outlive every copy of it, here for the duration of ShowDeviceInfo or
    // ListInterfaces.
    return std::shared_ptr<IHidBackend>(&backend, [](IHidBackend*) {});
}

// One entry per command: its synopsis lines and what it does. The whole usage
// lists them all; "r88ctl COMMAND --help" prints one.
struct CommandHelp {
    // CommandUsage matches this exactly, case included, against the first command word.
    const char* name;
    const char* synopsis;  // lines, each without "r88ctl "
    // Starts with two blanks and then the command name, padded to column 14. Usage prints all
    // commands' texts one after another, so each text must end with a newline.
    const char* text;
};

// The order here is the order of the full usage. Every synopsis line, the last one included, must
// end with '\n', because PrintSynopsis steps from one newline to the next. A line that begins with
// blanks continues the line before it.
constexpr CommandHelp kCommandHelp[] = {
    {"list", "[--simulate [--sim-state DIR]] list [--json]\n",
     "  list        every HID interface with its path, ids, interface and collection\n"
     "              numbers, usage page and usage; an interface of a supported device\n"
     "              that this user may not open for reading and writing is marked\n"
     "              \"no-access\", and the command then ends with 1 and the command\n"
     "              that gives access. --json: one JSON array of objects instead\n"},
    {"info", "[--simulate [--sim-state DIR]] [--trace] info [--json]\n",
     "  info        the device information block of every supported device found\n"
     "              (--json: one JSON array of objects with \"name\", \"path\" and \"info\",\n"
     "              the block in hex, \"\" when it could not be read)\n"},
    {"apply", "[--simulate [--sim-state DIR]] apply keyboard|mousepad|headset|mouse FILE\n",
     "  apply       writes the profile document FILE (a .Json profile as the application\n"
     "              keeps it) to the first device of that kind, as the application does\n"
     "              when the profile is selected; the keyboard's and the mouse's macros\n"
     "              come from their folders in the data folder\n"},
    {"read", "[--simulate [--sim-state DIR]] read keyboard|mousepad|headset|mouse\n",
     "  read        the device's light settings (and the keyboard's flags; the mouse's\n"
     "              polling rate, DPI stages, lift-off and DPI steps) as JSON\n"},
    {"profile",
     "[--simulate [--sim-state DIR]] profile keyboard|mouse|mousepad|headset list\n"
     "[--simulate [--sim-state DIR]] profile keyboard|mouse|mousepad|headset select NAME\n",
     "  profile     the device's profiles as its page's drop-down lists them:\n"
     "                list    one line per profile: INDEX, a tab and NAME, then a tab\n"
     "                        and \"*\" after the current one\n"
     "                select  makes the profile called NAME (exactly, else in any case)\n"
     "                        current and writes it to the device as apply does;\n"
     "                        prints the device, \"profile: NAME\" and what was written\n"},
    {"light",
     "[--simulate [--sim-state DIR]] light keyboard|mouse|mousepad|headset [--effect ID]\n"
     "       [--brightness 0..4] [--speed 0..4] [--direction 0|1] [--multicolour 0|1]\n"
     "       [--colour R,G,B]\n",
     "  light       changes the lighting as the lighting panel does: the values given\n"
     "              (at least one; ID an effect the device's panel offers) go into the\n"
     "              current profile and the device's settings are written; a colour\n"
     "              ends the multicolour flag unless --multicolour is given too; prints\n"
     "              the device, \"light: effect E brightness B speed S direction D\n"
     "              multicolour M colour R,G,B\" as the profile now holds it, and what\n"
     "              was written\n"},
    {"dump", "--simulate [--sim-state DIR] dump keyboard|mouse|mousepad|headset MEMORY\n",
     "  dump        the bytes of one memory of an emulated device, MEMORY one of\n"
     "              info data keyblock ledindex lightmask macro frame status\n"},
    {"macro",
     "[--simulate [--sim-state DIR]] macro keyboard|mouse list|add|write\n"
     "[--simulate [--sim-state DIR]] macro keyboard|mouse show|delete INDEX\n"
     "[--simulate [--sim-state DIR]] macro keyboard|mouse rename INDEX NAME\n"
     "[--simulate [--sim-state DIR]] macro keyboard|mouse import FILE\n"
     "[--simulate [--sim-state DIR]] macro keyboard|mouse export INDEX FILE\n",
     "  macro       the kind's macros in its folder in the data folder, as the macro\n"
     "              editor keeps them (INDEX counts from 0, in list order):\n"
     "                list    one line per macro: INDEX, NAME, GUID and the number of\n"
     "                        events, separated by tabs\n"
     "                show    the macro's events as JSON, as the editor saves them\n"
     "                add     a new macro \"macro_<n>\"; prints INDEX, a tab and NAME\n"
     "                rename  refused for an empty name or one a macro has (any case)\n"
     "                delete  the macro and its event file; later macros move down\n"
     "                import  a new macro with the events of the macro file FILE;\n"
     "                        prints INDEX, a tab and NAME\n"
     "                export  the macro's event file copied to FILE\n"
     "                write   the macro image of all macros to the first device of the\n"
     "                        kind, as the application writes it when a profile is\n"
     "                        selected or reset and when the key panel saves\n"},
    {"sound", "[--simulate [--sim-state DIR]] sound [set PROPERTY VALUE]\n",
     "  sound       the headset's sound values through the sound library, as JSON (null:\n"
     "              not read); set PROPERTY VALUE sets one that the headset page sets:\n"
     "              MuteControl, VolumeScalarControl (0..1), AAMuteControl,\n"
     "              AAVolumeScalarControl (0..1), Enable_EQ_GFX, EQ_Slider1..EQ_Slider10,\n"
     "              Enable_MAGICVOICE, MagicVoice_Selection, Enable_MICECHO\n"},
    {"render",
     "render mouse|keyboard|mousepad|headset --frames N [--effect ID] [--brightness 0..4]\n"
     "       [--speed 0..4] [--direction 0|1] [--multicolour 0|1] [--colour R,G,B]\n"
     "       [--key down:LED@FRAME|up:LED@FRAME]...   (keyboard)\n",
     "  render      the first N light frames of the kind's effect, as the bytes sent to\n"
     "              the device (the headset: its twelve reports); unset options come from\n"
     "              the kind's factory profile; the keyboard starts as after a change to\n"
     "              the effect, and --key hands a key press or release to its reactions\n"
     "              just before that frame\n"},
};

// Printed after the full usage and after a single command's help, so it closes both.
constexpr char kOptionsHelp[] =
    "  --simulate  use the emulated keyboard, mouse (by cable and through its receiver),\n"
    "              mouse pad and headset instead of hardware;\n"
    "              the data folder is then the demo's own (see --sim-state)\n"
    "  --sim-state DIR  the emulated devices keep their memories in DIR between runs\n"
    "              (one process at a time); the demo's data folder is DIR/data/\n"
    "  --sim-latency MS  (with --simulate) the emulated devices answer at the MS-th 1 ms\n"
    "              USB frame after a command (0..10000, 0 at once; default 2, as hardware)\n"
    "  --sim-fault KIND:FAULT[=VALUE][,...]  (with --simulate, repeatable) a fault the\n"
    "              emulated device keeps for the whole run; an item without KIND: goes to\n"
    "              the kind before it. KIND keyboard, mouse (by cable and through its\n"
    "              receiver), mousepad or headset; FAULT one of\n"
    "                no-reply    the next command gets no reply\n"
    "                silent      no command ever gets a reply\n"
    "                late=MS     every reply comes MS ms later (1..10000)\n"
    "                stall       the device stops taking command packets\n"
    "                unplug      the device leaves the bus on its next command\n"
    "                wrong-echo  every reply echoes another command\n"
    "  --trace     print every exchanged packet as the command trace writes it\n"
    "  --help      this text; after a command, that command's\n"
    "exit status: 0 done, 1 a device or I/O failure, 2 a bad command line\n"
    "While the application runs, apply, read, macro KIND write, profile and light go\n"
    "through it on the session bus (under --simulate only when it runs --simulate with\n"
    "the same --sim-state), with the same output; otherwise they use the devices\n"
    "directly, and without --simulate they refuse while the application runs.\n";

// The caller shares `first` across all commands, so only the very first printed line gets "usage:
// " and every later line gets seven blanks to line up under it. For render, the first line prints
// as "usage: r88ctl render mouse|..."; its "       [--speed ..." line gets six blanks in place of
// "r88ctl ", which is the same width.
void PrintSynopsis(const CommandHelp& c, bool& first, std::ostream& out) {
    const std::string lines = c.synopsis;
    for (size_t at = 0; at < lines.size();) {
        // end is the position of this line's newline, and at moves just past it, so the loop stops
        // once the last newline has been used.
        const size_t end = lines.find('\n', at);
        const std::string line = lines.substr(at, end - at);
        // Continuation lines of a synopsis start with blanks and carry no program name.
        const bool continued = !line.empty() && line[0] == ' ';
        out << (first ? "usage: " : "       ") << (continued ? "      " : "r88ctl ") << line << '\n';
        first = false;
        at = end + 1;
    }
}

// Prints all synopses as one block under a single "usage: ", then all descriptions, then the
// options. Callers send it to err for a bad command line and to out for --help.
void Usage(std::ostream& err) {
    bool first = true;
    for (const CommandHelp& c : kCommandHelp) PrintSynopsis(c, first, err);
    for (const CommandHelp& c : kCommandHelp) err << c.text;
    err << kOptionsHelp;
}

// "r88ctl COMMAND --help"; false for a name that is no command.
bool CommandUsage(const std::string& name, std::ostream& out) {
    for (const CommandHelp& c : kCommandHelp) {
        if (name != c.name) continue;
        bool first = true;
        PrintSynopsis(c, first, out);
        out << c.text << kOptionsHelp;
        return true;
    }
    return false;
}

// Sixteen bytes go on each line, led by the offset in at least four hex digits. For example, 20
// bytes give a "0000:" line with sixteen values and a "0010:" line with four. The 80-byte buffer
// holds the offset, the colon and sixteen values of three characters each.
void HexDump(const std::vector<uint8_t>& bytes, std::ostream& out) {
    for (size_t at = 0; at < bytes.size(); at += 16) {
        char line[80];
        int n = std::snprintf(line, sizeof line, "%04zx:", at);
        for (size_t i = at; i < bytes.size() && i < at + 16; ++i)
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %02x", bytes[i]);
        out << line << '\n';
    }
}

// DeviceKindFromName gives 0 for a name that is no device kind, so any non-zero kind counts as a
// device name.
bool IsDeviceName(const std::string& name) {
    return DeviceKindFromName(name) != 0;
}

// Only the four exact kind names pick an emulated device. An unknown device or memory name prints
// the usage and ends with 2; a known pair prints that memory as a hex dump and ends with 0.
int Dump(const sim::SimulatedSetup& setup, const std::string& device, const std::string& memory,
         std::ostream& out, std::ostream& err) {
    std::shared_ptr<sim::EmulatedDevice> target;
    if (device == "keyboard") target = setup.keyboard;
    if (device == "mouse") target = setup.mouse;
    if (device == "mousepad") target = setup.mousePad;
    if (device == "headset") target = setup.headset;
    const auto which = sim::SimMemoryFromName(memory);
    if (!target || !which) {
        Usage(err);
        return 2;
    }
    HexDump(target->Memory(*which), out);
    return 0;
}

// The discovery's messages have no window to go to here.
class NoWindow : public IMessageSink {
public:
    // Posted messages are dropped and sent ones answer 0, so discovery can run without any window.
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    intptr_t SendMessage(unsigned, uintptr_t, intptr_t) override { return 0; }
};

// Prints trace lines while it lives (the packet trace of --trace).
class TracePrinter {
public:
    // The sink writes each trace line to out and adds a newline when the line lacks one, so an
    // empty line becomes a bare newline. out is captured by reference and must outlive the
    // printer. When off, no sink is installed and the destructor restores nothing.
    TracePrinter(std::ostream& out, bool on) {
        if (on)
            previous_ = SetTraceSink([&out](std::string_view line) {
                out << line;
                if (line.empty() || line.back() != '\n') out << '\n';
            });
        on_ = on;
    }
    ~TracePrinter() {
        if (on_) SetTraceSink(std::move(previous_));
    }
    TracePrinter(const TracePrinter&) = delete;
    TracePrinter& operator=(const TracePrinter&) = delete;

private:
    bool on_ = false;
    TraceSink previous_;
};

}  // namespace

// Runs one discovery pass. For every connected command interface except the headset's, it reads
// the information block inside a CMD_BEGIN/CMD_END pair and prints it as a hex dump or collects it
// in a JSON array. Ends with 1 when enumeration fails, when no such interface is found, or when
// any block could not be read; otherwise 0.
int ShowDeviceInfo(IHidBackend& backend, bool trace, std::ostream& out, std::ostream& err, bool json,
                   const DeviceTables& tables) {
    const std::shared_ptr<IHidBackend> shared = Borrow(backend);
    NoWindow window;
    CDeviceDiscovery discovery(window, shared, tables);
    if (!discovery.RunOnce()) {
        err << "r88ctl: the HID interfaces could not be enumerated\n";
        if (json) out << "[]\n";
        return 1;
    }
    // code keeps a failure while the loop goes on with the other devices. any records that some
    // interface qualified, even one that later failed.
    int code = 0;
    bool any = false;
    Json::Value devices(Json::arrayValue);
    for (const DeviceInterfaceSlot& slot : discovery.Slots()) {
        // The information block belongs to the keyboard, the mouse and the mouse pad.
        if (slot.connected == 0 || slot.subType != kSubTypeCommand || slot.type == kDeviceHeadset) continue;
        // A negative row means the slot's ids are not in the description table.
        int row =
            FindDescriptionRow(tables.descriptions, slot.vendorId, slot.productId, slot.type, slot.subType);
        // A mouse's receiver goes by its mouse's name.
        if (const std::optional<DeviceInterfaceSlot> partner = discovery.Slot(slot.partnerIndex);
            row < 0 && slot.partnerFlag != 0 && partner)
            row = FindDescriptionRow(tables.descriptions, partner->vendorId, partner->productId,
                                     partner->type, partner->subType);
        const std::string name = row >= 0
                                     ? std::string(tables.descriptions[static_cast<size_t>(row)].deviceName)
                                     : std::string("device");
        any = true;
        // The entry is appended before the interface is opened. A device whose block cannot be
        // read therefore still appears in the JSON, with an empty "info" as the help describes.
        Json::Value& entry = devices.append(Json::Value(Json::objectValue));
        entry["name"] = name;
        entry["path"] = slot.path;
        entry["info"] = "";
        if (!json) out << name << "  " << slot.path << '\n';
        CHidCommandChannel channel(shared);
        if (!channel.OpenHid(slot.path)) {
            err << "r88ctl: " << name << ": the command interface could not be opened\n";
            code = 1;
            continue;
        }
        // Only the receiver path is marked slow; a mouse reached by cable is not.
        channel.SetSlow(slot.type == kDeviceMouseReceiver);
        // The buffer handed to CMD_READ_INFO is zero-filled at the block's full size.
        std::vector<uint8_t> info(kInfoBlockSize, 0);
        int result = kResultOk;
        {
            // Trace lines go to out only in text mode, where they cannot break the single JSON
            // document. The scope ends before the dump, so the earlier sink is back by then.
            // CMD_END runs even when CMD_BEGIN failed.
            TracePrinter printer(out, trace && !json);
            result = channel.CMD_BEGIN();
            if (result == kResultOk) result = channel.CMD_READ_INFO(info);
            channel.CMD_END();
        }
        if (result != kResultOk) {
            err << "r88ctl: " << name << ": no information block (result " << result << ")\n";
            code = 1;
            continue;
        }
        if (json) {
            // Each byte becomes two lowercase hex digits with no separator, so bytes 0a ff 10 give
            // "0aff10".
            std::string hex;
            for (uint8_t b : info) {
                char two[3];
                std::snprintf(two, sizeof two, "%02x", b);
                hex += two;
            }
            entry["info"] = hex;
        } else {
            HexDump(info, out);
        }
    }
    // The array is written once, after every slot, and includes the entries whose read failed.
    if (json) out << Json::StyledWriter().write(devices);
    if (!any) {
        // A device that is there but closed to this user is named as such, not as missing.
        if (!discovery.NoAccessPaths().empty())
            err << "r88ctl: " << NoAccessAdvice(UdevRulePath());
        else
            err << "r88ctl: no supported device found\n";
        return 1;
    }
    return code;
}

// Lists every enumerated HID path with the ids parsed from the path itself and reads the usage
// page and usage through a descriptor-only open. It then checks that every supported interface can
// be opened for reading and writing. Ends with 1 when enumeration fails, or when any row is
// no-access once all rows are printed.
int ListInterfaces(IHidBackend& backend, std::ostream& out, std::ostream& err, bool json,
                   const DeviceTables& tables) {
    const std::shared_ptr<IHidBackend> shared = Borrow(backend);
    CHidDeviceList list(shared);
    if (!list.Enumerate()) {
        err << "r88ctl: the HID interfaces could not be enumerated\n";
        if (json) out << "[]\n";
        return 1;
    }
    // One probe is reused for every path, and each successful open is closed before the next path.
    CHidDevice probe(shared);
    Json::Value rows(Json::arrayValue);
    size_t noAccess = 0;
    while (const std::string* path = list.Next()) {
        Json::Value row(Json::objectValue);
        row["path"] = *path;
        row["vendorId"] = ParseVendorId(*path);
        row["productId"] = ParseProductId(*path);
        row["interface"] = ParseInterfaceNumber(*path);
        row["collection"] = ParseCollectionNumber(*path);
        char line[128];
        std::snprintf(line, sizeof line, "vid=%04x pid=%04x mi=%02x col=%02x", ParseVendorId(*path),
                      ParseProductId(*path), ParseInterfaceNumber(*path), ParseCollectionNumber(*path));
        std::string text = *path + "  " + line;
        // The usages need the descriptor; an open without access rights reads it.
        if (probe.Open(*path, false, false, true, false)) {
            std::snprintf(line, sizeof line, " usage_page=%04x usage=%04x", probe.Caps().usagePage,
                          probe.Caps().usage);
            row["usagePage"] = probe.Caps().usagePage;
            row["usage"] = probe.Caps().usage;
            probe.Close();
        } else {
            // An unreadable descriptor prints "?" and gives JSON nulls, but does not make the
            // command fail.
            std::snprintf(line, sizeof line, " usage_page=? usage=?");
            row["usagePage"] = Json::Value();
            row["usage"] = Json::Value();
        }
        text += line;
        // A supported device is of use only when this user may read and write it.
        bool supported = false;
        // Only the vendor and product ids are compared. A table row whose vendor id is 0 never
        // matches, whatever the path holds.
        for (const SupportedInterface& s : tables.interfaces)
            supported = supported || (s.vendorId != 0 && s.vendorId == ParseVendorId(*path) &&
                                      s.productId == ParseProductId(*path));
        // Interfaces of unsupported devices are never marked no-access, whatever rights the user
        // has on them.
        bool access = true;
        if (supported) {
            access = probe.Open(*path, true, true, true, false);
            probe.Close();
        }
        row["supported"] = supported;
        row["access"] = access;
        if (!access) {
            ++noAccess;
            text += "  no-access";
        }
        // With --json the rows are only collected here, and they are written as one array after
        // the loop.
        if (json)
            rows.append(row);
        else
            out << text << '\n';
    }
    if (json) out << Json::StyledWriter().write(rows);
    if (noAccess > 0) {
        err << "r88ctl: " << NoAccessAdvice(UdevRulePath());
        return 1;
    }
    return 0;
}

// Options may stand anywhere; every other word goes into rest, in order. For example, "list
// --simulate --json" gives rest {"list"} with simulate and json set. Each command's exact shape is
// checked before any device is touched.
int RunCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::shared_ptr<IHidBackend> realBackend, IRunningProgram* program) {
    bool simulate = false;
    bool trace = false;
    bool json = false;
    bool help = false;
    std::optional<std::string> stateFolder;
    sim::SimOptions simOptions;
    bool simOnly = false;  // --sim-latency or --sim-fault, which need --simulate
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--simulate") {
            simulate = true;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--sim-state" && i + 1 < args.size() && !args[i + 1].empty()) {
            stateFolder = args[++i];
        } else if (a == "--sim-latency" || a == "--sim-fault") {
            simOnly = true;
            // This message is printed when no value follows, because the parser is called only
            // when a value is there.
            std::string problem = a + " needs a value";
            unsigned ms = 0;
            const bool taken =
                i + 1 < args.size() &&
                (a == "--sim-fault" ? sim::ParseSimFaults(args[i + 1], simOptions.faults, problem)
                                    : sim::ParseSimLatency(args[i + 1], ms, problem));
            if (!taken) {
                err << "r88ctl: " << problem << '\n';
                return 2;
            }
            // Only the latency needs storing here; ++i then skips the value that either option
            // consumed.
            if (a == "--sim-latency") simOptions.replyLatencyMs = ms;
            ++i;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            rest.push_back(a);
        }
    }
    if (help) {
        // Help comes before every other check and ends with 0 on out. "macro --help" prints the
        // macro command's help, while an unknown or missing command name prints the whole usage.
        if (rest.empty() || !CommandUsage(rest[0], out)) Usage(out);
        return 0;
    }
    // The emulated devices' settings mean nothing to real hardware.
    if (simOnly && !simulate) {
        Usage(err);
        return 2;
    }
    // Only the listings have a JSON form.
    if (json && (rest.empty() || (rest[0] != "list" && rest[0] != "info"))) {
        Usage(err);
        return 2;
    }
    // render needs no device, so it runs even under --simulate. With --sim-state it falls through
    // and is refused by the shape check below, where render is not listed.
    if (!rest.empty() && rest[0] == "render" && !stateFolder) {
        const int code = RenderFrames(std::vector<std::string>(rest.begin() + 1, rest.end()), out, err);
        if (code == 2) Usage(err);
        return code;
    }
    // sound runs under --simulate, or on hardware without --sim-state. --sim-state alone falls
    // through and is refused by the shape check below.
    if (!rest.empty() && rest[0] == "sound" && (simulate || !stateFolder)) {
        // The running application keeps the card's other settings in memory and would write over a change.
        if (!simulate && rest.size() > 1 && ApplicationRunning()) {
            err << "r88ctl: the application is running and owns the headset's sound settings; close it "
                   "first\n";
            return 1;
        }
        const int code = SoundCommand(std::vector<std::string>(rest.begin() + 1, rest.end()), simulate,
                                      stateFolder, out, err);
        if (code == 2) Usage(err);
        return code;
    }
    // Each flag needs its exact word count, so "info extra" leaves info false and ends in the
    // usage. dump exists only with --simulate.
    const bool list = rest.size() == 1 && rest[0] == "list";
    const bool info = rest.size() == 1 && rest[0] == "info";
    const bool dump = simulate && rest.size() == 3 && rest[0] == "dump";
    const bool apply = rest.size() == 3 && rest[0] == "apply" && IsDeviceName(rest[1]);
    const bool read = rest.size() == 2 && rest[0] == "read" && IsDeviceName(rest[1]);
    // Of the macro commands only "write" needs a device; the others work on files.
    const bool macro = rest.size() >= 3 && rest[0] == "macro";
    // Only "macro keyboard|mouse write" is a device command. Every other macro form of three or
    // more words goes to MacroCommand, which checks its own words; when it answers 2, the usage is
    // printed.
    const bool macroWrite =
        macro && rest.size() == 3 && rest[2] == "write" && (rest[1] == "keyboard" || rest[1] == "mouse");
    const bool macroFiles = macro && !macroWrite;
    const bool profile = rest.size() >= 2 && rest[0] == "profile";
    const bool light = rest.size() >= 2 && rest[0] == "light";
    LightChange lightChange;
    if (light) {
        // Checked here, so that a bad value is refused the same way with or without the program.
        const int kind = DeviceKindFromName(rest[1]);
        if (kind == 0 ||
            !ParseLightOptions(std::vector<std::string>(rest.begin() + 2, rest.end()), lightChange) ||
            lightChange.Empty()) {
            CommandUsage("light", err);
            return 2;
        }
        // LightChangeProblem judges the values against the kind, and any text it returns refuses
        // the command with 2.
        if (const std::string problem = LightChangeProblem(lightChange, kind); !problem.empty()) {
            err << "r88ctl: " << problem << '\n';
            return 2;
        }
    }
    // profile takes exactly "KIND list" or "KIND select NAME"; anything else prints the profile
    // help with 2.
    if (profile && !(IsDeviceName(rest[1]) && ((rest.size() == 3 && rest[2] == "list") ||
                                               (rest.size() == 4 && rest[2] == "select")))) {
        CommandUsage("profile", err);
        return 2;
    }
    const auto runMacroFiles = [&] {
        const int code = MacroCommand(std::vector<std::string>(rest.begin() + 1, rest.end()), out, err);
        if (code == 2) Usage(err);
        return code;
    };
    // The memories of emulated devices only: without --simulate there is nothing to keep.
    if ((!list && !info && !dump && !apply && !read && !macro && !profile && !light) ||
        (stateFolder && !simulate)) {
        Usage(err);
        return 2;
    }
    const bool deviceCommand = apply || read || macroWrite || profile || light;
    // When UseRunningProgram allows it, device commands go to the running application, with the
    // device tables it would see: the emulated ones under --simulate. The listings and dump never
    // take this path.
    if (deviceCommand && UseRunningProgram(program, simulate, stateFolder))
        return RunThroughProgram(*program, rest, lightChange,
                                 simulate ? sim::SimulatedDeviceTables() : ProductDeviceTables(), out, err);
    // Called only for profile and light; every other command has its own call below.
    const auto runDeviceCommand = [&](IHidBackend& backend, const DeviceTables& tables) {
        if (profile)
            return ProfileCommand(backend, std::vector<std::string>(rest.begin() + 1, rest.end()), out, err,
                                  tables);
        return LightCommand(backend, rest[1], lightChange, out, err, tables);
    };
    if (simulate) {
        // A demo keeps its profiles, macros and settings apart from the user's own
        // (and a caller in the same process gets its own root back).
        struct RootScope {
            std::string previous;
            ~RootScope() { SetUserDataRoot(previous); }
        } scope{SetUserDataRoot(SimulatedDataRoot(stateFolder.value_or(std::string())))};
        // The root is set before this line, so even the file-only macro commands work in the
        // demo's data folder. The scope puts the previous root back on every return from this
        // block.
        if (macroFiles) return runMacroFiles();
        std::optional<sim::SimulatedSetup> setup;
        // With --sim-state the devices' memories come from DIR, and a failure to set them up ends
        // with 1. Without it, each run gets a fresh setup.
        if (stateFolder) {
            std::string problem;
            setup = sim::MakeSimulatedSetup(*stateFolder, problem, simOptions);
            if (!setup) {
                err << "r88ctl: " << problem << '\n';
                return 1;
            }
        } else {
            setup = sim::MakeSimulatedSetup(simOptions);
        }
        // The command flags exclude one another, so exactly one of the calls below runs and sets
        // code.
        int code = 0;
        // The emulated mouse connects through rows of its own.
        const DeviceTables& tables = sim::SimulatedDeviceTables();
        if (list) code = ListInterfaces(*setup->bus, out, err, json, tables);
        if (info) code = ShowDeviceInfo(*setup->bus, trace, out, err, json, tables);
        if (dump) code = Dump(*setup, rest[1], rest[2], out, err);
        if (apply) code = ApplyProfile(*setup->bus, rest[1], rest[2], out, err, tables);
        if (read) code = ReadSettings(*setup->bus, rest[1], out, err, tables);
        if (macroWrite) code = WriteMacrosToDevice(*setup->bus, rest[1], out, err, tables);
        if (profile || light) code = runDeviceCommand(*setup->bus, tables);
        // Every emulated device leaves the bus before the state's last problem is looked at. A
        // problem there turns any result into 1.
        setup->bus->UnplugAll();
        if (setup->state && !setup->state->LastProblem().empty()) {
            err << "r88ctl: the emulated devices' memories were not all kept: " << setup->state->LastProblem()
                << '\n';
            code = 1;
        }
        return code;
    }
    // The application reads the macro files anew for every change, so they may change beside it.
    if (macroFiles) return runMacroFiles();
    // An injected backend is used as given; otherwise the current platform backend is taken.
    if (!realBackend) realBackend = CurrentHidBackend();
    if (deviceCommand) {
        // The application owns the devices while it runs; two writers would interleave their commands.
        if (ApplicationRunning()) {
            err << "r88ctl: the application is running and owns the devices; close it first\n";
            // read still prints an empty JSON object, so its standard output stays JSON even when
            // the command is refused.
            if (read) out << Json::StyledWriter().write(Json::Value(Json::objectValue));
            return 1;
        }
        if (macroWrite) return WriteMacrosToDevice(*realBackend, rest[1], out, err);
        if (profile || light) return runDeviceCommand(*realBackend, ProductDeviceTables());
        // Only apply or read is left here, because macroWrite, profile and light returned above.
        return apply ? ApplyProfile(*realBackend, rest[1], rest[2], out, err)
                     : ReadSettings(*realBackend, rest[1], out, err);
    }
    // Only list and info can reach this line: dump needs --simulate, and every other command
    // returned above.
    return info ? ShowDeviceInfo(*realBackend, trace, out, err, json)
                : ListInterfaces(*realBackend, out, err, json);
}

}  // namespace r88
