// r88ctl apply and read, run as the built tool on emulated devices that keep
// their memories in a state folder between runs.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/ctl.h"
#include "device/hid_command_set.h"
#include "keyboard/key_tables.h"
#include "platform/json_file.h"
#include "platform/paths.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "sim/sim_state_store.h"
#include "tests/cli/dump_bytes.h"
#include "tests/cli/profile_json.h"

namespace r88 {
namespace {

using test::LightInfo;
using test::ParseJson;

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CtlProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("r88-ctl-profile-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(home_ = root_ / "home");
        state_ = root_ / "state";
    }
    void TearDown() override { fs::remove_all(root_); }

    // The tool with the user's data folder in home_, so a write there would show.
    Outcome Tool(const std::string& args) const {
        const fs::path out = root_ / "stdout", err = root_ / "stderr";
        const std::string command = "XDG_DATA_HOME='" + home_.string() + "' XDG_CONFIG_HOME='" +
                                    home_.string() + "' " R88CTL_PATH " " + args + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    Outcome Sim(const std::string& args) const {
        return Tool("--simulate --sim-state '" + state_.string() + "' " + args);
    }

    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path path = root_ / name;
        std::ofstream(path) << text;
        return path;
    }
    fs::path WriteJson(const std::string& name, const Json::Value& value) const {
        return Write(name, CJsonFile::StyledText(value));
    }

    fs::path root_, home_, state_;
};

Json::Value Document(const Json::Value& section) {
    Json::Value doc;
    doc["profilename"] = "test";
    doc["profileUUID"] = "2024_01_01_00_00_00_000";
    doc["Device"][0] = section;
    return doc;
}

// A keyboard profile: the factory layout with `remapped` sending `code`.
Json::Value KeyboardDocument(const Json::Value& light, size_t remapped, KeyAssignment code) {
    Json::Value section;
    section["LightInfo"] = light;
    Json::Value& stages = section["SystemStages"];
    stages["Repeat"] = 20;
    stages["RepeatDelay"] = 2;
    stages["Key6Flag"] = 1;
    stages["PollingRate"] = 2;
    stages["WFlag"] = 1;
    stages["WinFlag"] = 0;
    for (size_t key = 0; key < kKeyboardUiKeys; ++key) {
        Json::Value& e = section["KeyList"][static_cast<Json::ArrayIndex>(key)];
        e["DefaultAssignment"] = static_cast<int>(kDefaultKeyLayout[key].Packed());
        e["Assignment"] = static_cast<int>((key == remapped ? code : kDefaultKeyLayout[key]).Packed());
    }
    return Document(section);
}

TEST_F(CtlProfileTest, KeyboardProfileReachesTheKeptMemoriesAndReadsBack) {
    // A macro in the demo's own data folder: "A" down after 300 ms.
    const fs::path macros = state_ / "data" / "keyboard";
    fs::create_directories(macros);
    std::ofstream(macros / "macro.config") << R"({"MacroInfo":[{"MacroName":"m","Guid":"g1"}]})";
    std::ofstream(macros / "g1.mac")
        << R"({"Events":[{"Action":"down","Type":10,"Button":4,"Delay":"300"}]})";

    // Effect 20 is the host's own (the keyboard gets 0); key 44 sends F1 (20 00 3A).
    const KeyAssignment f1{0x20, 0x00, 0x3A};
    const fs::path file =
        WriteJson("k.Json", KeyboardDocument(LightInfo(20, 3, 1, 1, 0, 10, 20, 30), 44, f1));
    const Outcome applied = Sim("apply keyboard '" + file.string() + "'");
    ASSERT_EQ(applied.code, 0) << applied.err;
    EXPECT_NE(applied.out.find("settings: 00 00 03 03 01 00 0a 14 1e"), std::string::npos) << applied.out;

    // A later run sees what the earlier one left.
    const std::vector<uint8_t> data = test::DumpBytes(Sim("dump keyboard data").out);
    ASSERT_GE(data.size(), 25u);
    const std::vector<uint8_t> record(data.begin(), data.begin() + 25);
    const std::vector<uint8_t> expected = {0, 0, 3, 3, 1, 0, 10, 20, 30, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 1,  1,  0,  2, 0, 0};
    EXPECT_EQ(record, expected);

    // Every key keeps its factory code but key 44, which now sends F1; the
    // blank positions keep theirs too, each on its own slot.
    const std::vector<uint8_t> block = test::DumpBytes(Sim("dump keyboard keyblock").out);
    ASSERT_GE(block.size(), sim::kKeyboardSlots * 3);
    std::vector<std::vector<uint8_t>> changed;
    for (size_t s = 0; s < sim::kKeyboardSlots; ++s) {
        const sim::KeyCode factory = sim::KeyboardFactorySlotCode(s);
        const std::vector<uint8_t> code(block.begin() + static_cast<long>(s * 3),
                                        block.begin() + static_cast<long>(s * 3 + 3));
        if (code != std::vector<uint8_t>(factory.begin(), factory.end())) changed.push_back(code);
    }
    EXPECT_EQ(changed, (std::vector<std::vector<uint8_t>>{{0x20, 0x00, 0x3A}}));

    const std::vector<uint8_t> macro = test::DumpBytes(Sim("dump keyboard macro").out);
    const std::vector<uint8_t> image = {0xAA, 0x55, 26, 0,  1, 0, 0, 0, 0, 0,    0,    0,    0,
                                        0,    0,    0,  18, 0, 1, 0, 0, 0, 0x2C, 0x01, 0x8A, 0x04};
    EXPECT_EQ(std::vector<uint8_t>(macro.begin(), macro.begin() + 26), image);

    const Outcome read = Sim("read keyboard");
    ASSERT_EQ(read.code, 0) << read.err;
    const Json::Value settings = ParseJson(read.out);
    EXPECT_EQ(settings["LightInfo"], LightInfo(0, 3, 1, 1, 0, 10, 20, 30));
    EXPECT_EQ(settings["SystemStages"]["WFlag"].asInt(), 1);
    EXPECT_EQ(settings["SystemStages"]["Key6Flag"].asInt(), 1);
    EXPECT_EQ(settings["SystemStages"]["WinFlag"].asInt(), 0);
    EXPECT_EQ(settings.getMemberNames(), (std::vector<std::string>{"LightInfo", "SystemStages"}));

    // The remapped key keeps its slot on the next connection: applying again changes no slot.
    ASSERT_EQ(Sim("apply keyboard '" + file.string() + "'").code, 0);
    EXPECT_EQ(test::DumpBytes(Sim("dump keyboard keyblock").out), block);

    // Nothing went to the user's own data or settings.
    EXPECT_TRUE(fs::is_empty(home_));
}

TEST_F(CtlProfileTest, AKeyListThatIsShortLeavesNoKeyDead) {
    // Without a "KeyList" every key keeps its factory code, as a whole factory list gives.
    const Json::Value light = LightInfo(1, 4, 2, 0, 1, 255, 0, 0);
    const fs::path full = WriteJson("full.Json", KeyboardDocument(light, kKeyboardUiKeys, {}));
    ASSERT_EQ(Sim("apply keyboard '" + full.string() + "'").code, 0);
    const std::string factoryBlock = Sim("dump keyboard keyblock").out;
    fs::remove_all(state_);

    Json::Value section;
    section["LightInfo"] = light;
    ASSERT_EQ(Sim("apply keyboard '" + WriteJson("light.Json", Document(section)).string() + "'").code, 0);
    EXPECT_EQ(Sim("dump keyboard keyblock").out, factoryBlock);
}

// Different profiles applied one after another, each by its own process:
// after every run each physical key's slot holds what that profile gives
// the key (A sends B, then the factory profile, then F1 sends `, then a
// cleared key, then the factory profile again).
TEST_F(CtlProfileTest, ProfilesAppliedOneAfterAnotherLeaveEveryKeyOnItsSlot) {
    const Json::Value light = LightInfo(1, 4, 2, 0, 1, 255, 0, 0);
    struct Step {
        size_t key;
        KeyAssignment code;
    };
    const Step steps[] = {{64, kDefaultKeyLayout[89]}, {kKeyboardUiKeys, {}}, {1, kDefaultKeyLayout[21]},
                          {43, {0x20, 0x00, 0x00}},    {kKeyboardUiKeys, {}}};
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << n);
        const fs::path file =
            WriteJson("p" + std::to_string(n++) + ".Json", KeyboardDocument(light, step.key, step.code));
        const Outcome applied = Sim("apply keyboard '" + file.string() + "'");
        ASSERT_EQ(applied.code, 0) << applied.err;
        const std::vector<uint8_t> block = test::DumpBytes(Sim("dump keyboard keyblock").out);
        const std::vector<uint8_t> leds = test::DumpBytes(Sim("dump keyboard ledindex").out);
        ASSERT_GE(block.size(), sim::kKeyboardSlots * 3);
        for (size_t s = 0; s < sim::kKeyboardSlots; ++s) {
            // The key on slot s is the one whose LED sits under it.
            const size_t key = sim::KeyboardFactorySlotLed(s);
            ASSERT_EQ(leds[s], key);
            const KeyAssignment expected = key == step.key ? step.code : kDefaultKeyLayout[key];
            EXPECT_EQ((KeyAssignment{block[s * 3], block[s * 3 + 1], block[s * 3 + 2]}), expected)
                << "key " << key << " on slot " << s;
        }
    }
}

// A keyboard whose key block would not fit the key table: the rest of the
// profile is written, and the run says that no key was and ends with 1.
TEST_F(CtlProfileTest, TooManyKeySlotsWritesNoKeyAndSaysSo) {
    std::vector<uint8_t> info = test::DumpBytes(Sim("dump keyboard info").out);
    ASSERT_EQ(info.size(), 34u);
    info[5] = 171;
    fs::create_directories(state_ / "keyboard");
    std::ofstream(state_ / "keyboard" / "info.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(info.data()), static_cast<std::streamsize>(info.size()));
    const std::string blockBefore = Sim("dump keyboard keyblock").out;

    const fs::path file =
        WriteJson("k.Json", KeyboardDocument(LightInfo(3, 2, 1, 0, 0, 9, 8, 7), 64, kDefaultKeyLayout[89]));
    const Outcome applied = Sim("apply keyboard '" + file.string() + "'");
    EXPECT_EQ(applied.code, 1);
    EXPECT_NE(applied.err.find("r88ctl: the keyboard reports 171 key slots, more than a key block can hold; "
                               "no key was written"),
              std::string::npos)
        << applied.err;
    EXPECT_EQ(Sim("dump keyboard keyblock").out, blockBefore);
    // The settings record still went out.
    const std::vector<uint8_t> data = test::DumpBytes(Sim("dump keyboard data").out);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 1, data.begin() + 3), (std::vector<uint8_t>{3, 2}));
}

TEST_F(CtlProfileTest, PadAndHeadsetTakeTheirLightSettings) {
    for (const char* device : {"mousepad", "headset"}) {
        SCOPED_TRACE(device);
        Json::Value section;
        section["LightInfo"] = LightInfo(3, 2, 4, 0, 1, 7, 8, 9);
        const fs::path file = WriteJson(std::string(device) + ".Json", Document(section));
        const Outcome applied = Sim(std::string("apply ") + device + " '" + file.string() + "'");
        ASSERT_EQ(applied.code, 0) << applied.err;
        // Speed 4 travels as 0; the direction is the device's own (0 here).
        const std::vector<uint8_t> data = test::DumpBytes(Sim(std::string("dump ") + device + " data").out);
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 9),
                  (std::vector<uint8_t>{0, 3, 2, 0, 0, 1, 7, 8, 9}));
        const Outcome read = Sim(std::string("read ") + device);
        ASSERT_EQ(read.code, 0) << read.err;
        const Json::Value settings = ParseJson(read.out);
        EXPECT_EQ(settings["LightInfo"], LightInfo(3, 2, 4, 0, 1, 7, 8, 9));
        EXPECT_EQ(settings.getMemberNames(), std::vector<std::string>{"LightInfo"});
    }
}

TEST_F(CtlProfileTest, RefusedFilesWriteNothing) {
    Json::Value mouse;
    mouse["DPIStages"]["StageDPIs"][0]["StageActive"] = 1;
    Json::Value noSection;
    noSection["Device"] = Json::Value(Json::arrayValue);
    Json::Value lightOnly;
    lightOnly["LightInfo"] = LightInfo(1, 4, 2, 0, 1, 255, 0, 0);
    Json::Value board = lightOnly;
    board["KeyList"] = Json::Value(Json::arrayValue);
    board["CustomLightMode"]["CustomLightModeGroupIndex"] = 0;
    Json::Value headset = lightOnly;
    headset["SystemSetStages"]["EqType"] = 1;
    struct Case {
        const char* what;
        fs::path file;
        const char* device;
        int code;
    };
    const Case cases[] = {
        {"not JSON", Write("text.Json", "LightInfo = 1\n"), "keyboard", 2},
        {"no Device[0]", WriteJson("empty.Json", noSection), "mousepad", 2},
        {"a mouse's profile", WriteJson("mouse.Json", Document(mouse)), "keyboard", 2},
        {"a keyboard's profile to the mouse", WriteJson("kb.Json", Document(lightOnly)), "mouse", 2},
        {"a keyboard's profile to the mouse pad", WriteJson("board.Json", Document(board)), "mousepad", 2},
        {"a headset's profile to the keyboard", WriteJson("hs.Json", Document(headset)), "keyboard", 2},
        {"unreadable", root_ / "absent.Json", "keyboard", 1},
        {"no mouse connected", WriteJson("m.Json", Document(mouse)), "mouse", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The demo's mouse (cable and receiver) left out for the last case.
        const bool noMouse = std::string(c.what) == "no mouse connected";
        if (noMouse) setenv("R88_SIM_LEAVE_OUT", "mouse,mousereceiver", 1);
        const Outcome outcome = Sim(std::string("apply ") + c.device + " '" + c.file.string() + "'");
        if (noMouse) unsetenv("R88_SIM_LEAVE_OUT");
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_FALSE(outcome.err.empty());
    }
    // The devices' memories never changed, so no memory file was made.
    for (const char* device : {"keyboard", "mouse", "mousepad"})
        for (const char* memory : {"data", "keyblock", "macro"})
            EXPECT_FALSE(fs::exists(state_ / device / (std::string(memory) + ".bin"))) << device << memory;
}

// In process, on a bus of our own: a device that fails a command, and macros that do not fit.
TEST_F(CtlProfileTest, ApplyRunsTheWholeSequenceAndNamesWhatFailed) {
    const fs::path data = root_ / "data";
    fs::create_directories(data / "keyboard");
    const std::string previousRoot = SetUserDataRoot(data.string());
    const fs::path file =
        WriteJson("k.Json", KeyboardDocument(LightInfo(2, 4, 0, 0, 1, 1, 2, 3), 44, {0x20, 0, 0x3A}));

    auto bus = std::make_shared<sim::SimHidBus>();
    auto keyboard = sim::MakeEmulatedKeyboard();
    bus->Plug(keyboard);
    keyboard->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdWriteData, .status = 0xFE});
    std::ostringstream out, err;
    EXPECT_EQ(ApplyProfile(*bus, "keyboard", file.string(), out, err), 1);
    EXPECT_EQ(err.str(), "r88ctl: keyboard: CMD_WRITE_DATA returned -103\n");
    EXPECT_EQ(keyboard->Memory(sim::SimMemory::kKeyBlock)[0], 0x20);  // the key block went before it

    // 1100 events of 4 bytes in a memory of 4096: 82 events too many, nothing of them sent.
    std::ofstream(data / "keyboard" / "macro.config") << R"({"MacroInfo":[{"MacroName":"m","Guid":"big"}]})";
    Json::Value events;
    for (int i = 0; i < 1100; ++i) {
        Json::Value& e = events["Events"][i];
        e["Action"] = "down";
        e["Type"] = 10;
        e["Button"] = 4;
        e["Delay"] = "1";
    }
    std::ofstream(data / "keyboard" / "big.mac") << CJsonFile::StyledText(events);
    err.str("");
    EXPECT_EQ(ApplyProfile(*bus, "keyboard", file.string(), out, err), 1);
    EXPECT_NE(err.str().find("82 events over"), std::string::npos) << err.str();
    EXPECT_EQ(keyboard->Memory(sim::SimMemory::kMacro), std::vector<uint8_t>(4096, 0));
    EXPECT_EQ(keyboard->Memory(sim::SimMemory::kData)[8], 3);  // the settings record still went
    bus->UnplugAll();
    SetUserDataRoot(previousRoot);
}

TEST_F(CtlProfileTest, StateFolderIsOneProcessAtATimeAndOnlyForEmulatedDevices) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCtl({"--sim-state", state_.string(), "read", "keyboard"}, out, err, nullptr), 2);
    EXPECT_NE(err.str().find("usage: r88ctl"), std::string::npos);

    {
        std::string problem;
        const auto holder = sim::CSimStateStore::Open(state_.string(), problem);
        ASSERT_TRUE(holder) << problem;
        const Outcome second = Sim("read keyboard");
        EXPECT_EQ(second.code, 1);
        EXPECT_NE(second.err.find("another process"), std::string::npos) << second.err;
    }
    EXPECT_EQ(Sim("read keyboard").code, 0);

    // A process killed while it holds the folder leaves no lock behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string problem;
        const auto store = sim::CSimStateStore::Open(state_.string(), problem);
        const char byte = store ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        for (;;) ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(Sim("read keyboard").code, 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(Sim("read keyboard").code, 0);
}

TEST_F(CtlProfileTest, AMemoryFileOfTheWrongSizeIsRefused) {
    fs::create_directories(state_ / "keyboard");
    std::ofstream(state_ / "keyboard" / "keyblock.bin") << "short";
    const Outcome outcome = Sim("dump keyboard keyblock");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("keyblock.bin: 5 bytes"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
}

}  // namespace
}  // namespace r88
