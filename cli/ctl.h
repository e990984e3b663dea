#pragma once
// r88ctl, the headless companion: lists the HID interfaces it sees (real ones,
// or the emulated bus with --simulate), reads the information block of every
// supported device it finds (optionally printing each exchanged packet),
// writes a profile document to a device and reads its settings back, dumps
// an emulated device's memory, and prints the light frames a device kind's
// renderer draws, and keeps the macros of the keyboard and the mouse (list,
// show, add, rename, delete, import, export, and the image written to the
// keyboard). With --sim-state DIR the emulated devices keep their
// memories in DIR from one run to the next; --sim-latency and --sim-fault
// set their reply frame and arm their faults (sim/sim_options.h).
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device/device_tables.h"
#include "lighting/light_change.h"
#include "platform/hid_backend.h"

namespace r88 {

class CHidCommandChannel;
struct LightState;
class IRunningProgram;
struct ProgramDevice;

// Runs one command line (without the program name). `realBackend` is used
// unless --simulate is given. `program` reaches the running program on the
// session bus (none: it is never used); apply, read, macro KIND write,
// profile and light go through it while it runs (started with the same
// --simulate and --sim-state as this command line), else they work on the
// devices directly. Returns the process exit code.
int RunCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::shared_ptr<IHidBackend> realBackend, IRunningProgram* program = nullptr);

// One line per interface: path, ids, interface and collection numbers, usage
// page and usage; " no-access" after an interface of a supported device (by
// the ids of `tables`) that cannot be opened for reading and writing. With
// `json` one array of objects ("path", "vendorId", "productId", "interface",
// "collection", "usagePage", "usage" (null when unknown), "supported",
// "access"). 0 listed; 1 no enumeration, or an interface without access
// (`err` then gets the command that gives it).
int ListInterfaces(IHidBackend& backend, std::ostream& out, std::ostream& err, bool json = false,
                   const DeviceTables& tables = ProductDeviceTables());

// For each supported device found (as the discovery finds it): its name and
// command path, then its information block in hex. With `trace` every
// exchanged packet is printed too, "命令" / "返回" and two lines of 32 bytes.
// With `json` one array of objects: "name", "path" and "info" (the block in
// hex, "" when it could not be read); no packet lines.
int ShowDeviceInfo(IHidBackend& backend, bool trace, std::ostream& out, std::ostream& err, bool json = false,
                   const DeviceTables& tables = ProductDeviceTables());

// r88ctl render KIND --frames N [options]: one line per frame of the kind's
// renderer (args start with KIND). 2 for a bad argument (the caller prints
// the usage), 1 when the kind's factory profile cannot be read.
int RenderFrames(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// r88ctl apply DEVICE FILE: the kind's connection reads, then the writes the
// application makes when FILE becomes the selected profile (profile 0). One
// line per fact on `out`. 0 done; 1 no such device, FILE unreadable, a
// command function that did not return 1 (named on `err`), macros that
// could not be written, or a mouse that gave no key block or (through its
// receiver) no link; 2 FILE refused (not JSON, no "Device"[0], another
// kind's document, a mouse's polling-rate or lift-off option outside its
// tables), nothing written. The mouse gets its key block, macros
// (from its folder in the data folder) and settings block. `tables`: what
// the device is found by (tests give a mouse ids there).
int ApplyProfile(IHidBackend& backend, const std::string& device, const std::string& file, std::ostream& out,
                 std::ostream& err, const DeviceTables& tables = ProductDeviceTables());

// r88ctl read DEVICE: the settings the device reports, as one JSON object of
// profile keys ("LightInfo", and the keyboard's "SystemStages" flags; the
// mouse's "ReportStages", "DPIStages" and "HeightStages" with the five stage
// records as it holds them, and "DeviceInfo": "DpiStep", "MaxDpiStep",
// "DpiBase"). On a failure `out` gets an empty object, `err` the reason, and
// the result is 1.
int ReadSettings(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err,
                 const DeviceTables& tables = ProductDeviceTables());
// The same on a channel that is open already (the running program's):
// `device` names the kind ("keyboard", "mouse", "mousepad", "headset").
// Only the channel's failures from here on are named.
int ReadSettingsOnChannel(CHidCommandChannel& channel, const std::string& device, std::ostream& out,
                          std::ostream& err);

// r88ctl macro KIND SUBCOMMAND [ARGUMENTS] (args start with KIND, "keyboard"
// or "mouse"): the macros in the kind's folder of the data folder, as the
// macro editor keeps them. No device is needed.
//   list                 one line per macro: INDEX, NAME, GUID, EVENTS (the
//                        number of events the device would get), separated
//                        by tabs
//   show INDEX           the macro's events as JSON, the "Events" array as
//                        the editor saves it
//   add                  adds "macro_<n>"; prints INDEX, tab, NAME
//   rename INDEX NAME
//   delete INDEX
//   import FILE          adds a macro with FILE's events; prints INDEX, tab, NAME
//   export INDEX FILE    copies the macro's event file to FILE
// 0 done; 1 refused or not saved (the reason on `err`: an empty or taken
// name, a file that is no macro file, the most macros there can be, a file
// that could not be read or written); 2 bad arguments, an INDEX that names no
// macro included (the caller prints the usage).
int MacroCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// r88ctl macro KIND write: the image of the kind's macros, built from its
// folder, written to the first connected device of that kind after its
// connection read, as the application writes it. One line per
// fact on `out`. 0 written (or no macros: nothing to send, the device keeps
// what it holds); 1 no such device, macros too large for the device's memory
// (the excess events named), an image that could not be built, a command
// function that did not return 1 (named on `err`), or a mouse that its
// receiver has no link to. `tables` as for ApplyProfile.
int WriteMacrosToDevice(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err,
                        const DeviceTables& tables = ProductDeviceTables());

// r88ctl profile DEVICE list|select NAME (args start with DEVICE), on the
// devices directly:
//   list         one line per profile of the device's profile list, INDEX,
//                a tab and NAME, then a tab and "*" after the current one
//   select NAME  the profile IndexOfName finds becomes current through the
//                profile drop-down's flow (loaded, recorded in the list,
//                written to the device with apply's writes); prints the
//                device line, "profile: NAME" (as listed), then the write's
//                lines
// 0 done; 1 no such device, no such profile, a profile that cannot be read
// (the previous one stays current) or a write that failed (named on `err`);
// 2 bad arguments (the caller prints the usage).
int ProfileCommand(IHidBackend& backend, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const DeviceTables& tables = ProductDeviceTables());

// The lines of `profile DEVICE list` for `names` with entry `current` (-1: none) current.
void PrintProfileList(const std::vector<std::string>& names, int current, std::ostream& out);

// The options of `light DEVICE` into `change`: --effect, --brightness,
// --speed, --direction, --multicolour with a whole number, --colour R,G,B.
// False for an unknown option, a missing or malformed value; the ranges are
// LightChangeProblem's to judge.
bool ParseLightOptions(const std::vector<std::string>& options, LightChange& change);

// r88ctl light DEVICE [options] on the devices directly: the change (checked
// by the caller) is stored in the current profile as the lighting panel
// stores it, then the device's settings are written as the panel has them
// written. Prints the device line, the light line of what the profile now
// holds (LightSummaryLine), then "settings: " and the bytes written. 0 done;
// 1 no such device, a profile that cannot be saved (nothing written) or a
// write that failed (named on `err`; the profile keeps the change, as the
// panel's does).
int LightCommand(IHidBackend& backend, const std::string& device, const LightChange& change,
                 std::ostream& out, std::ostream& err, const DeviceTables& tables = ProductDeviceTables());

// Whether a command line with (or without) --simulate and `stateFolder` goes
// through `program`: it runs, and was started with --simulate exactly when
// the command line has it, with the same canonical state folder (none
// matching none).
bool UseRunningProgram(IRunningProgram* program, bool simulate,
                       const std::optional<std::string>& stateFolder);

// apply DEVICE FILE, read DEVICE, macro KIND write, profile DEVICE
// list|select NAME or light DEVICE (`light` holding its options) through the
// running program, printing what the direct command prints; an error the
// program answers goes to `err` after "r88ctl: ", with exit code 2 for a
// refused argument or document, else 1.
// `tables`: the ones the direct command would find the device by.
int RunThroughProgram(IRunningProgram& program, const std::vector<std::string>& command,
                      const LightChange& light, const DeviceTables& tables, std::ostream& out,
                      std::ostream& err);

// The object of the program's device that the direct commands would take
// for `kind`: of the devices of that kind (a mouse on its cable and through
// its receiver may both be there), the one whose command interface the
// discovery finds first by `tables`; none when the program has none.
std::optional<std::string> ChooseProgramDevice(const std::vector<ProgramDevice>& devices,
                                               const std::string& kind, const DeviceTables& tables);

// The first command interface of a kind that the discovery finds connected,
// with the name of the kind's folder in the data folder. The mouse is found
// by cable or through its receiver (`type` says which); a receiver row
// without a description of its own takes its partner's.
struct FoundDevice {
    std::string path;
    std::string folderName;
    int type = 0;
};
std::optional<FoundDevice> FindCommandDevice(IHidBackend& backend, int kind,
                                             const DeviceTables& tables = ProductDeviceTables());

// Exit code 1 for a mouse operation that did not go through: the first
// command function that failed, else (nothing failed) the receiver's link
// to the mouse is down; named on `err`.
int MouseNotReached(const CHidCommandChannel& channel, std::ostream& err);

// Exit code 1 with the first command function of the channel that failed
// (named on `err` after "r88ctl: <device>: "), 0 when none did.
int CommandOutcome(const CHidCommandChannel& channel, const std::string& device, std::ostream& err);

// The mouse pad's or the headset's settings record written with `light` (the
// bytes the profile does not own kept as the device holds them), its facts
// printed; 0, or 1 with the failed command named after "r88ctl: <device>: ".
int WriteLightSettingsRecord(CHidCommandChannel& channel, int kind, const std::string& device,
                             const LightState& light, std::ostream& out, std::ostream& err);

// The device kind (1, 2, 3, 7) of "keyboard", "mouse", "mousepad", "headset"; 0 for other names.
int DeviceKindFromName(const std::string& name);

}  // namespace r88
