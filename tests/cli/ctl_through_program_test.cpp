// r88ctl's device commands through a running program, in process with a
// stand-in for the program: when it is asked, what it is asked, and how its
// answers and errors come out.
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "cli/ctl.h"
#include "cli/running_program.h"
#include "platform/json_file.h"
#include "sim/sim_bus.h"
#include "sim/simulated_device_tables.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// Stands in for the running program. The state queries return the public fields as each test sets
// them. Every device call records one line of text, its method name and arguments, and then hands
// back the same reply.
class FakeProgram : public IRunningProgram {
public:
    // What Running() reports. With false, UseRunningProgram leaves the program unused, as in the
    // "nothing runs" case.
    bool running = true;
    // A default ProgramSimulation stands for a program on real devices. Tests set {true, folder}
    // for an emulating program, and nullopt for one that gives no answer to Simulation.
    std::optional<ProgramSimulation> simulation = ProgramSimulation{};
    // One device per kind. The expected calls tie keyboard to devices/1, mouse to 2, mousepad to 3
    // and headset to 4.
    std::optional<std::vector<ProgramDevice>> devices =
        std::vector<ProgramDevice>{{"/com/vantiro/r88/devices/1", "keyboard", "K", "/dev/hidraw3", ""},
                                   {"/com/vantiro/r88/devices/2", "mouse", "M", "/dev/hidraw5", ""},
                                   {"/com/vantiro/r88/devices/3", "mousepad", "P", "/dev/hidraw4", ""},
                                   {"/com/vantiro/r88/devices/4", "headset", "H", "/dev/hidraw6", ""}};
    ProgramReply reply;  // every device call's answer
    // Tests clear this before a run and compare it with the one call expected. Where r88ctl must
    // decide on its own, they check that it stays empty.
    std::vector<std::string> calls;

    bool Running() override { return running; }
    std::optional<ProgramSimulation> Simulation() override { return simulation; }
    std::optional<std::vector<ProgramDevice>> Devices() override { return devices; }
    ProgramReply Profiles(const std::string& d) override { return Answer("Profiles " + d); }
    ProgramReply SelectProfile(const std::string& d, const std::string& name) override {
        return Answer("SelectProfile " + d + " " + name);
    }
    ProgramReply ApplyProfile(const std::string& d, const std::string& file) override {
        return Answer("ApplyProfile " + d + " " + file);
    }
    ProgramReply ReadSettings(const std::string& d) override { return Answer("ReadSettings " + d); }
    ProgramReply WriteMacros(const std::string& d) override { return Answer("WriteMacros " + d); }
    // Only fields the command set show up, always in the order effect, brightness, speed,
    // direction, multicolour, colour. For example, --brightness 2 --colour 1,2,3 is expected as
    // "brightness=2 colour=66051", since 1*65536 + 2*256 + 3 = 66051.
    ProgramReply SetLighting(const std::string& d, const LightChange& c) override {
        std::string text = "SetLighting " + d;
        // A field left empty adds no text, so an option the command never got leaves no trace in
        // the call.
        const auto add = [&](const char* key, const auto& value) {
            if (value) text += std::string(" ") + key + "=" + std::to_string(*value);
        };
        add("effect", c.effect);
        add("brightness", c.brightness);
        add("speed", c.speed);
        add("direction", c.direction);
        add("multicolour", c.multicolour);
        add("colour", c.colour);
        return Answer(text);
    }

private:
    // Every device call goes through here. The call is recorded before the reply is returned, so
    // it counts even when the reply carries an error.
    ProgramReply Answer(const std::string& call) {
        calls.push_back(call);
        return reply;
    }
};

// The exit code and both streams of one RunCtl run. The code starts at -1, not 0.
struct CtlRun {
    int code = -1;
    std::string out;
    std::string err;
};

class CtlThroughProgramTest : public ::testing::Test {
protected:
    // Each test gets a folder named by process id and test name. It is wiped first so leftovers
    // from an earlier run cannot leak in. Only "state" is created, and tests pass it as
    // --sim-state.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ =
            fs::temp_directory_path() / ("r88-ctl-bus-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "state");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Real hardware stands for an empty bus: a command that went past the program finds no device.
    CtlRun Ctl(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        // A new bus each run keeps the runs apart. program_ is passed by address, so RunCtl sees
        // whatever fields the test set just before.
        const int code = RunCtl(args, out, err, std::make_shared<sim::SimHidBus>(), &program_);
        return {code, out.str(), err.str()};
    }

    FakeProgram program_;
    fs::path root_;
};

// Each case holds the command line, the single call it must make, the fake's reply, and the exact
// stdout expected from that reply.
TEST_F(CtlThroughProgramTest, EveryDeviceCommandAsksTheProgramAndPrintsItsAnswer) {
    struct Case {
        std::vector<std::string> args;
        std::string call;
        ProgramReply reply;
        std::string out;
    };
    // A relative file is sent resolved and normalised: "sub/../k.Json" is expected as cwd +
    // "/k.Json", while an absolute path is passed as it stands.
    const std::string cwd = fs::current_path().string();
    // A reply's text is printed with a newline added when it lacks one ("{}" becomes "{}\n").
    // Profile lines come out numbered from 0 with a tab, and the line equal to current gets a tab
    // and "*". A select name goes to the program as typed.
    const Case cases[] = {
        {{"apply", "keyboard", "sub/../k.Json"},
         "ApplyProfile /com/vantiro/r88/devices/1 " + cwd + "/k.Json",
         {.lines = {"keyboard  /dev/hidraw3", "key slots: 126"}},
         "keyboard  /dev/hidraw3\nkey slots: 126\n"},
        {{"apply", "mouse", "/abs/m.Json"},
         "ApplyProfile /com/vantiro/r88/devices/2 /abs/m.Json",
         {.lines = {"mouse  /dev/hidraw5"}},
         "mouse  /dev/hidraw5\n"},
        {{"read", "mousepad"},
         "ReadSettings /com/vantiro/r88/devices/3",
         {.text = "{\n   \"LightInfo\" : {}\n}\n"},
         "{\n   \"LightInfo\" : {}\n}\n"},
        {{"read", "headset"}, "ReadSettings /com/vantiro/r88/devices/4", {.text = "{}"}, "{}\n"},
        {{"macro", "mouse", "write"},
         "WriteMacros /com/vantiro/r88/devices/2",
         {.lines = {"mouse  /dev/hidraw5", "macros: 1 (12 bytes)"}},
         "mouse  /dev/hidraw5\nmacros: 1 (12 bytes)\n"},
        {{"profile", "headset", "list"},
         "Profiles /com/vantiro/r88/devices/4",
         {.lines = {"Profile1", "Game", "Work"}, .current = "Game"},
         "0\tProfile1\n1\tGame\t*\n2\tWork\n"},
        {{"profile", "keyboard", "select", "my game"},
         "SelectProfile /com/vantiro/r88/devices/1 my game",
         {.lines = {"keyboard  /dev/hidraw3", "profile: My Game"}},
         "keyboard  /dev/hidraw3\nprofile: My Game\n"},
        {{"light", "mousepad", "--brightness", "2", "--colour", "1,2,3"},
         "SetLighting /com/vantiro/r88/devices/3 brightness=2 colour=66051",
         {.lines = {"mousepad  /dev/hidraw4", "light: effect 0 brightness 2"}},
         "mousepad  /dev/hidraw4\nlight: effect 0 brightness 2\n"},
        {{"light", "keyboard", "--effect", "25", "--speed", "0", "--direction", "1", "--multicolour", "0"},
         "SetLighting /com/vantiro/r88/devices/1 effect=25 speed=0 direction=1 multicolour=0",
         {.lines = {"ok"}},
         "ok\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Clearing per case lets the comparison prove exactly one call was made for this command.
        program_.calls.clear();
        program_.reply = c.reply;
        const CtlRun run = Ctl(c.args);
        // On failure, err is streamed to show why.
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(program_.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// Five direct commands and read all face each error. Invalid argument and refused give exit code
// 2. The rest give 1, including a bus error that is not one of r88's own names.
TEST_F(CtlThroughProgramTest, TheProgramsErrorsBecomeTheExitCodesOfTheDirectCommands) {
    struct Case {
        const char* error;
        int code;
    };
    const Case cases[] = {
        {kBusErrorInvalidArgument, 2},
        {kBusErrorRefused, 2},
        {kBusErrorUnknownDevice, 1},
        {kBusErrorUnknownProfile, 1},
        {kBusErrorNotAFile, 1},
        {kBusErrorBusy, 1},
        {kBusErrorFailed, 1},
        {kBusErrorNotSupported, 1},
        // The bus's own: the program went away or did not answer in time.
        {"org.freedesktop.DBus.Error.NoReply", 1},
    };
    // Built with CJsonFile::StyledText, so the expected text follows its formatting rather than a
    // literal.
    const std::string emptyJson = CJsonFile::StyledText(Json::Value(Json::objectValue));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The reply also carries a line. An empty stdout then shows that lines are dropped once an
        // error is set, and only the message is printed, after "r88ctl: ".
        program_.reply = {
            .error = c.error, .message = "keyboard: CMD_WRITE_DATA returned -103", .lines = {"x"}};
        for (const std::vector<std::string>& args : {std::vector<std::string>{"apply", "keyboard", "/k.Json"},
                                                     {"profile", "keyboard", "list"},
                                                     {"profile", "keyboard", "select", "P"},
                                                     {"light", "keyboard", "--brightness", "1"},
                                                     {"macro", "keyboard", "write"}}) {
            const CtlRun run = Ctl(args);
            EXPECT_EQ(run.code, c.code) << args[0];
            EXPECT_EQ(run.out, "") << args[0];
            EXPECT_EQ(run.err, "r88ctl: keyboard: CMD_WRITE_DATA returned -103\n") << args[0];
        }
        // read prints the empty object, as it does when it reads nothing from the device itself.
        const CtlRun read = Ctl({"read", "keyboard"});
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.out, emptyJson);
    }
}

TEST_F(CtlThroughProgramTest, WhatCannotBeAskedIsRefusedHereWithoutAskingTheProgram) {
    // Erases the second entry, the mouse, so the program no longer lists it.
    program_.devices->erase(program_.devices->begin() + 1);
    const CtlRun missing = Ctl({"profile", "mouse", "list"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "r88ctl: no device: mouse\n");
    // An unlisted device fails with code 1, and read still prints the empty object.
    const CtlRun missingRead = Ctl({"read", "mouse"});
    EXPECT_EQ(missingRead.code, 1);
    EXPECT_EQ(missingRead.out, CJsonFile::StyledText(Json::Value(Json::objectValue)));

    // Each of these ends with code 2: light with no option, brightness 9, effect 5 on the headset,
    // profile without a subcommand, and select without a name.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"light", "keyboard"},
                                                 {"light", "keyboard", "--brightness", "9"},
                                                 {"light", "headset", "--effect", "5"},
                                                 {"profile", "keyboard"},
                                                 {"profile", "keyboard", "select"}}) {
        const CtlRun run = Ctl(args);
        EXPECT_EQ(run.code, 2) << args.back();
    }
    // The macro files are the program's and r88ctl's alike: never asked for.
    program_.simulation = ProgramSimulation{true, (root_ / "state").string()};
    Ctl({"--simulate", "--sim-state", (root_ / "state").string(), "macro", "keyboard", "list"});
    // calls is never cleared in this test, so this check also covers every run above.
    EXPECT_TRUE(program_.calls.empty());
}

// The program lists its devices in the strip's order; r88ctl takes the one
// its direct commands would take, so that both ways reach the same device.
TEST(CtlProgramDevice, TheDeviceTheDiscoveryFindsFirstIsTaken) {
    // The same kind with different paths. In the cases, cable wins over receiver in either order,
    // receiver wins over odd, and odd is taken only when it is the sole mouse.
    const ProgramDevice receiver{"/r/5", "mouse", "M", "/sim/hid5#vid_1209&pid_0002&mi_01&col04", ""};
    const ProgramDevice cable{"/r/3", "mouse", "M", "/sim/hid3#vid_1209&pid_0001&mi_01&col04", ""};
    const ProgramDevice pad{"/r/6", "mousepad", "P", "/sim/hid6#vid_0c45&pid_6627&mi_01&col04", ""};
    const ProgramDevice odd{"/r/9", "mouse", "M", "/dev/hidraw9", ""};
    struct Case {
        std::vector<ProgramDevice> devices;
        const char* kind;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {{receiver, pad, cable}, "mouse", "/r/3"},
        {{cable, receiver}, "mouse", "/r/3"},
        {{pad, receiver}, "mouse", "/r/5"},
        {{odd, receiver}, "mouse", "/r/5"},
        {{odd}, "mouse", "/r/9"},
        {{receiver, cable}, "mousepad", std::nullopt},
        {{}, "keyboard", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devices.size());
        // No entry of the kind, or an empty list, gives nullopt.
        EXPECT_EQ(ChooseProgramDevice(c.devices, c.kind, sim::SimulatedDeviceTables()), c.chosen);
    }
}

// A program is used only if it runs, answers Simulation, and agrees with the command on emulation.
// When emulated, both must also name the same state folder, compared after normalising
// ("state/../state/" matches "state"). An empty folder on the program's side matches only a
// command that names none.
TEST_F(CtlThroughProgramTest, OnlyAProgramStartedTheSameWayIsUsed) {
    const std::string state = (root_ / "state").string();
    struct Case {
        const char* what;
        bool running;
        std::optional<ProgramSimulation> started;
        bool simulate;
        std::optional<std::string> stateFolder;
        bool used;
    };
    const Case cases[] = {
        {"real devices", true, ProgramSimulation{}, false, std::nullopt, true},
        {"nothing runs", false, ProgramSimulation{}, false, std::nullopt, false},
        {"no answer to Simulation", true, std::nullopt, false, std::nullopt, false},
        {"emulated, no state folder either side", true, ProgramSimulation{true, ""}, true, std::nullopt,
         true},
        {"same state folder", true, ProgramSimulation{true, state}, true, state, true},
        {"same folder spelt otherwise", true, ProgramSimulation{true, state}, true, state + "/../state/",
         true},
        {"another state folder", true, ProgramSimulation{true, state}, true, (root_ / "other").string(),
         false},
        {"program keeps a state folder, command none", true, ProgramSimulation{true, state}, true,
         std::nullopt, false},
        {"command keeps a state folder, program none", true, ProgramSimulation{true, ""}, true, state, false},
        {"program on real devices, command emulated", true, ProgramSimulation{}, true, std::nullopt, false},
        {"program emulated, command on real devices", true, ProgramSimulation{true, ""}, false, std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program_.running = c.running;
        program_.simulation = c.started;
        EXPECT_EQ(UseRunningProgram(&program_, c.simulate, c.stateFolder), c.used);
    }
    // With no program at all, the answer is false.
    EXPECT_FALSE(UseRunningProgram(nullptr, false, std::nullopt));

    // A program of another state folder is left alone: the command works on its own folder's devices.
    program_.running = true;
    program_.simulation = ProgramSimulation{true, state};
    program_.calls.clear();
    // The command runs on the emulated devices of its own folder, whose read output includes
    // "LightInfo", and the program gets no call.
    const CtlRun direct = Ctl({"--simulate", "--sim-state", (root_ / "other").string(), "read", "headset"});
    EXPECT_EQ(direct.code, 0) << direct.err;
    EXPECT_NE(direct.out.find("\"LightInfo\""), std::string::npos) << direct.out;
    EXPECT_TRUE(program_.calls.empty());
    // With the same folder, the read goes to the program's headset path instead.
    const CtlRun asked = Ctl({"--simulate", "--sim-state", state, "read", "headset"});
    EXPECT_EQ(program_.calls, std::vector<std::string>{"ReadSettings /com/vantiro/r88/devices/4"});
    EXPECT_EQ(asked.code, 0);

    // A program on real devices is not used under --simulate, nor one emulating without it.
    program_.simulation = ProgramSimulation{};
    program_.calls.clear();
    // The single "Profile1", marked current, comes from the emulated mousepad in the state folder,
    // not from the program.
    EXPECT_EQ(Ctl({"--simulate", "--sim-state", state, "profile", "mousepad", "list"}).out,
              "0\tProfile1\t*\n");
    program_.simulation = ProgramSimulation{true, ""};
    // Without --simulate, the bus is the empty one Ctl passes in, so the mousepad is not found and
    // the emulating program is not asked.
    const CtlRun real = Ctl({"profile", "mousepad", "list"});
    EXPECT_EQ(real.code, 1);
    EXPECT_EQ(real.err, "r88ctl: no device: mousepad\n");
    EXPECT_TRUE(program_.calls.empty());
}

}  // namespace
}  // namespace r88
