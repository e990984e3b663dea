// r88ctl macro: the macro files of a kind's folder and the image written to
// the emulated keyboard, in process, on emulated devices that keep their
// memories in a state folder.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ctl.h"
#include "device/hid_command_set.h"
#include "platform/json_file.h"
#include "platform/paths.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/cli/dump_bytes.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// Exit code and both streams of one in-process run; code starts at -1 so an Outcome nobody filled
// in never looks like success.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Delay is a Json::Value so cases can give it as a string or as a number; the number 5 later shows
// back as "5".
Json::Value Event(const char* action, int type, int button, const Json::Value& delay) {
    Json::Value e;
    e["Action"] = action;
    e["Type"] = type;
    e["Button"] = button;
    e["Delay"] = delay;
    return e;
}

// Each test gets its own temporary root. Under it, the state folder keeps the emulated devices'
// memories and the macro data between runs of the tool.
class CtlMacroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and remove_all first clears whatever
        // an earlier run with the same id left.
        root_ = fs::temp_directory_path() / ("r88-ctl-macro-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Not created here; the tool's runs create what they need under it.
        state_ = root_ / "state";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Prepends --simulate and --sim-state so every run uses emulated devices whose memories
    // persist in state_ from one call to the next. RunCtl runs in this process, writing to the two
    // string streams.
    Outcome Sim(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--simulate", "--sim-state", state_.string()});
        std::ostringstream out, err;
        const int code = RunCtl(args, out, err, nullptr);
        return {code, out.str(), err.str()};
    }
    // Prefixes "macro keyboard", so callers pass just the subcommand and its arguments.
    Outcome Macro(std::vector<std::string> args) const {
        args.insert(args.begin(), {"macro", "keyboard"});
        return Sim(std::move(args));
    }

    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path path = root_ / name;
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string Fifo(const std::string& name) const {
        const fs::path path = root_ / name;
        // A named pipe with mode 0600, used to check that import refuses a path that is not a
        // regular file.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path.string();
    }
    // MacroName and Guid are both "theirs" so the test can show import ignores them.
    std::string EventFile(const std::string& name, const std::vector<Json::Value>& events) const {
        Json::Value file;
        file["MacroName"] = "theirs";
        file["Guid"] = "theirs";
        file["Events"] = Json::Value(Json::arrayValue);
        for (const Json::Value& e : events) file["Events"].append(e);
        return Write(name, CJsonFile::StyledText(file));
    }

    fs::path root_, state_;
};

TEST_F(CtlMacroTest, FileCommandsKeepTheKindsMacrosAsTheEditorDoes) {
    // add prints index, a tab and the new name. Names count up from macro_1.
    EXPECT_EQ(Macro({"add"}).out, "0\tmacro_1\n");
    EXPECT_EQ(Macro({"add"}).out, "1\tmacro_2\n");
    ASSERT_EQ(Macro({"rename", "0", "Combo"}).code, 0);
    // The file's own name and identifier are not taken (the renamed macro's old name is free
    // again); a delay past 65535 shows as 65535.
    const std::string file = EventFile(
        "in.mac", {Event("down", 10, 4, "300"), Event("up", 10, 4, "70000"), Event("down", 1, 1, 5)});
    // Import takes index 2 but the name macro_1, which the rename freed.
    EXPECT_EQ(Macro({"import", file}).out, "2\tmacro_1\n");

    const Outcome listed = Macro({"list"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    // Each list line is four tab-separated cells: index, name, identifier and event count.
    std::istringstream lines(listed.out);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
    }
    ASSERT_EQ(rows.size(), 3u) << listed.out;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Combo", "0"}, {"macro_2", "0"}, {"macro_1", "3"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u) << listed.out;
        EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(rows[i][1], expected[i].first);
        EXPECT_EQ(rows[i][3], expected[i].second);
    }
    // The stored identifier is not the file's Guid. It names the event file kept under
    // data/keyboard.
    EXPECT_NE(rows[2][2], "theirs");
    EXPECT_TRUE(fs::exists(state_ / "data" / "keyboard" / (rows[2][2] + ".mac")));

    const Outcome shown = Macro({"show", "2"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    Json::Value events(Json::arrayValue);
    for (const Json::Value& e :
         {Event("down", 10, 4, "300"), Event("up", 10, 4, "65535"), Event("down", 1, 1, "5")})
        events.append(e);
    // show prints the events as a styled JSON array: the delay is clamped to "65535" and the
    // number 5 comes back as the string "5".
    EXPECT_EQ(shown.out, CJsonFile::StyledText(events));
    EXPECT_EQ(Macro({"show", "0"}).out, CJsonFile::StyledText(Json::Value(Json::arrayValue)));

    // Exported and imported again: the same events under a new macro.
    const std::string exported = (root_ / "out.mac").string();
    ASSERT_EQ(Macro({"export", "2", exported}).code, 0);
    // The re-import is index 3 and takes the next free name, macro_3.
    EXPECT_EQ(Macro({"import", exported}).out, "3\tmacro_3\n");
    EXPECT_EQ(Macro({"show", "3"}).out, shown.out);

    // Deleting moves the later macros down one index and removes the event file.
    ASSERT_EQ(Macro({"delete", "2"}).code, 0);
    EXPECT_FALSE(fs::exists(state_ / "data" / "keyboard" / (rows[2][2] + ".mac")));
    // The old index 3 now shows at index 2, and 3 is out of range, which exits with 2.
    EXPECT_EQ(Macro({"show", "2"}).out, shown.out);
    EXPECT_EQ(Macro({"show", "3"}).code, 2);

    // The mouse keeps its own list.
    EXPECT_EQ(Sim({"macro", "mouse", "add"}).out, "0\tmacro_1\n");
    EXPECT_EQ(Sim({"macro", "mouse", "list"}).out.find("Combo"), std::string::npos);
}

TEST_F(CtlMacroTest, RefusalsAndBadArgumentsChangeNothing) {
    ASSERT_EQ(Macro({"add"}).code, 0);
    ASSERT_EQ(Macro({"add"}).code, 0);
    const std::string before = Macro({"list"}).out;
    // Compact, 6 MiB: its stored copy would be written styled, past what the reader takes.
    std::string compact = R"({"Events":[)";
    // Appends events until the text reaches 6 MiB (6u << 20 = 6291456 bytes).
    for (size_t i = 0; compact.size() < (6u << 20); ++i)
        compact += std::string(i ? "," : "") + R"({"Action":"down","Type":10,"Button":4,"Delay":"0"})";
    const std::string big = Write("big.mac", compact + "]}");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;  // in the message on err
    };
    // Code 1 is a refused file, content or name; code 2 is a bad index or bad usage. The first
    // rename case shows that names clash regardless of case.
    const Case cases[] = {
        {{"import", Write("text.mac", "Events = 1\n")}, 1, "not a JSON document"},
        {{"import", EventFile("bad.mac", {Event("down", 10, 4, "soon")})}, 1, "not a macro file"},
        {{"import", Write("list.mac", "[1, 2]")}, 1, "not a macro file"},
        {{"import", (root_ / "absent.mac").string()}, 1, "No such file"},
        {{"import", root_.string()}, 1, "not a file"},
        {{"import", Fifo("fifo.mac")}, 1, "fifo.mac: not a file"},
        {{"import", Write("after.mac", "{\"Events\": []} {}")}, 1, "after.mac: text follows its JSON value"},
        {{"import", EventFile("button.mac", {Event("down", 10, 300, "1")})}, 1, "\"Button\" outside 0..255"},
        {{"import", big}, 1, "r88ctl: " + big + " is too large to keep as a macro\n"},
        {{"rename", "0", "MACRO_2"}, 1, "taken by macro 1 \"macro_2\""},
        {{"rename", "1", "macro_2"}, 1, "taken by macro 1"},
        {{"rename", "0", ""}, 1, "empty"},
        {{"rename", "2", "x"}, 2, "no macro 2 (2 in the list)"},
        {{"show", "x"}, 2, "not a macro index"},
        {{"delete", "-1"}, 2, "not a macro index"},
        {{"export", "0", (root_ / "none.mac").string()}, 1, "no readable event file"},
        {{"export", "0"}, 2, "usage: r88ctl"},
        {{"rename", "0"}, 2, "usage: r88ctl"},
        {{"add", "more"}, 2, "usage: r88ctl"},
        {{"frobnicate"}, 2, "usage: r88ctl"},
        {{}, 2, "usage: r88ctl"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Brackets keep each argument visible in the trace, even an empty one.
        for (const std::string& a : c.args) line += " [" + a + "]";
        SCOPED_TRACE(line);
        const Outcome outcome = Macro(c.args);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
    // The headset has no macro commands: both list and write are usage errors.
    EXPECT_EQ(Sim({"macro", "headset", "list"}).code, 2);
    EXPECT_EQ(Sim({"macro", "headset", "write"}).code, 2);
    // The list is unchanged after every refusal, and the failed export left no file behind.
    EXPECT_EQ(Macro({"list"}).out, before);
    EXPECT_FALSE(fs::exists(root_ / "none.mac"));
}

TEST_F(CtlMacroTest, WritePutsTheImageIntoTheKeyboardsMacroMemory) {
    // No macros: nothing is sent and the keyboard keeps what it holds.
    const Outcome none = Macro({"write"});
    ASSERT_EQ(none.code, 0) << none.err;
    EXPECT_NE(none.out.find("no macros to send"), std::string::npos) << none.out;
    // The keyboard's macro memory dumps as 4096 bytes.
    const std::vector<uint8_t> empty = test::DumpBytes(Sim({"dump", "keyboard", "macro"}).out);
    ASSERT_EQ(empty.size(), 4096u);

    // Macro 0 without events, macro 1 with "A" down after 300 ms: 32 bytes.
    ASSERT_EQ(Macro({"add"}).code, 0);
    ASSERT_EQ(Macro({"import", EventFile("a.mac", {Event("down", 10, 4, "300")})}).code, 0);
    const Outcome written = Macro({"write"});
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_NE(written.out.find("macros: 2 (32 bytes)"), std::string::npos) << written.out;
    // The 32 bytes the write reports, compared against the start of the dumped memory.
    const std::vector<uint8_t> image = {0xAA, 0x55, 32, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,
                                        20,   0,    24, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x2C, 0x01, 0x8A, 0x04};
    std::vector<uint8_t> memory = test::DumpBytes(Sim({"dump", "keyboard", "macro"}).out);
    ASSERT_EQ(memory.size(), 4096u);
    EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + 32), image);

    // 1101 events in all are 86 too many for 4096 bytes: refused, the memory keeps the image.
    std::vector<Json::Value> many(1100, Event("down", 10, 4, "1"));
    ASSERT_EQ(Macro({"import", EventFile("big.mac", many)}).code, 0);
    const Outcome tooLarge = Macro({"write"});
    EXPECT_EQ(tooLarge.code, 1);
    EXPECT_NE(tooLarge.err.find("86 events over"), std::string::npos) << tooLarge.err;
    memory = test::DumpBytes(Sim({"dump", "keyboard", "macro"}).out);
    EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + 32), image);

    // The demo's mouse has no macros of its own: nothing to send, nothing refused.
    const Outcome mouse = Sim({"macro", "mouse", "write"});
    EXPECT_EQ(mouse.code, 0) << mouse.err;
    EXPECT_EQ(mouse.err, "");
}

// On a bus of our own: a keyboard that refuses the macro write, and no keyboard at all.
TEST_F(CtlMacroTest, WriteReportsTheCommandThatFailed) {
    const fs::path data = root_ / "data";
    fs::create_directories(data / "keyboard");
    // SetUserDataRoot returns the previous root. Only EXPECTs follow, so the restore at the end
    // always runs.
    const std::string previousRoot = SetUserDataRoot(data.string());
    // One macro in the kind's list, so the write has something to send.
    std::ofstream(data / "keyboard" / "macro.config") << R"({"MacroInfo":[{"MacroName":"m","Guid":"g"}]})";

    // A fresh bus with nothing plugged in, so the first write finds no keyboard.
    auto bus = std::make_shared<sim::SimHidBus>();
    std::ostringstream out, err;
    EXPECT_EQ(WriteMacrosToDevice(*bus, "keyboard", out, err), 1);
    EXPECT_EQ(err.str(), "r88ctl: no device: keyboard\n");

    auto keyboard = sim::MakeEmulatedKeyboard();
    bus->Plug(keyboard);
    // The keyboard answers the macro write with status 0xFF. The error then names CMD_WRITE_MACRO
    // and the value it returned.
    keyboard->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdWriteMacro, .status = 0xFF});
    err.str("");
    EXPECT_EQ(WriteMacrosToDevice(*bus, "keyboard", out, err), 1);
    EXPECT_EQ(err.str(), "r88ctl: keyboard: CMD_WRITE_MACRO returned -102\n");
    // The keyboard is unplugged before the data root is restored.
    bus->UnplugAll();
    SetUserDataRoot(previousRoot);
}

}  // namespace
}  // namespace r88
