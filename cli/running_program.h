#pragma once
// What r88ctl needs of the running program on the user's session bus
// (well-known name com.vantiro.r88): whether it runs and how it was started,
// the device object of a kind, and one call per device method. r88ctl goes
// through it while the program owns the devices; the Qt D-Bus side lives in
// cli/qt/ and is linked into the r88ctl executable only, so the command
// logic and its tests stay free of Qt.
#include <optional>
#include <string>
#include <vector>

#include "lighting/light_change.h"
#include "platform/program_bus_names.h"

namespace r88 {

// The program's Simulation() answer.
struct ProgramSimulation {
    bool simulated = false;
    std::string stateFolder;  // absolute and canonical; "" when none
};

// One entry of Devices(), in the strip's order.
struct ProgramDevice {
    std::string object;  // its object path
    std::string kind;    // "keyboard", "mouse", "mousepad", "headset"
    std::string name;
    std::string path;  // the command interface's HID path
    std::string firmware;
};

// One call's answer: `lines` or `text` on success, else the error's name and
// its message (a plain sentence).
struct ProgramReply {
    std::string error{};
    std::string message{};
    std::vector<std::string> lines{};
    std::string text{};
    std::string current{};  // Profiles(): the current profile's name

    bool Ok() const { return error.empty(); }
};

class IRunningProgram {
public:
    virtual ~IRunningProgram() = default;

    // Whether a process of this user holds the program's bus name.
    virtual bool Running() = 0;
    // How the running program was started; none when it could not be asked.
    virtual std::optional<ProgramSimulation> Simulation() = 0;
    // The connected devices; none when the program could not be asked.
    virtual std::optional<std::vector<ProgramDevice>> Devices() = 0;

    // The device methods; `device` is an object path from Devices().
    virtual ProgramReply Profiles(const std::string& device) = 0;  // lines: the names
    virtual ProgramReply SelectProfile(const std::string& device, const std::string& name) = 0;
    virtual ProgramReply ApplyProfile(const std::string& device, const std::string& file) = 0;
    virtual ProgramReply ReadSettings(const std::string& device) = 0;  // text: the JSON
    virtual ProgramReply WriteMacros(const std::string& device) = 0;
    virtual ProgramReply SetLighting(const std::string& device, const LightChange& change) = 0;
};

// The exit code r88ctl gives for an error name: 2 for a refused argument or
// document, 1 for everything else (unknown names too).
int ExitCodeOfProgramError(const std::string& errorName);

}  // namespace r88
