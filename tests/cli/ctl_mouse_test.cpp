// r88ctl apply and read on an emulated mouse. The product's tables give the
// mouse ids 0, so it never connects; these tests find it through tables with
// ids of their own, by cable and through its receiver.
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/ctl.h"
#include "device/hid_command_set.h"
#include "mouse/mouse_records.h"
#include "platform/json_file.h"
#include "platform/paths.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/cli/profile_json.h"
#include "tests/device/mouse_test_tables.h"
#include "tests/sim/sent_commands.h"

namespace r88 {
namespace {

using test::LightInfo;
using test::ParseJson;

namespace fs = std::filesystem;
using sim::SimMemory;

// Exit code and captured stdout and stderr of one tool call. The code starts at -1, so an Outcome
// that was never filled in does not read as success (0) or as a failure code (1 or 2).
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Builds one DPI stage with the same key names that the read output uses, so read-back stages can
// be compared as whole Json values.
Json::Value Stage(int active, int xy, int x, int y, int r, int g, int b) {
    Json::Value s;
    s["StageActive"] = active;
    s["StageXY"] = xy;
    s["StageDPIX"] = x;
    s["StageDPIY"] = y;
    s["StageColorR"] = r;
    s["StageColorG"] = g;
    s["StageColorB"] = b;
    return s;
}

// Three DPI stages (the second active), polling option 4, lift-off 1, the
// second correction entry selected, and the forward button sending F1.
Json::Value MouseDocument(int speed) {
    Json::Value section;
    section["LightInfo"] = LightInfo(3, 2, speed, 1, 1, 0x11, 0x22, 0x33);
    // SystemStages goes into the document, but the first test's member list shows that read
    // reports no SystemStages back.
    Json::Value& system = section["SystemStages"];
    system["DoubleClickTime"] = 6;
    system["MouseSpeed"] = 10;
    system["PointerPrecision"] = 1;
    system["ScorllPage"] = 0;
    system["WheelScorlllinse"] = 3;
    section["ReportStages"]["StageActive"] = 4;
    section["HeightStages"]["StageActive"] = 1;
    Json::Value& dpi = section["DPIStages"];
    dpi["StageActive"] = 2;
    // 0x0320 in X and Y reaches the settings bytes low byte first, as 0x20, 0x03 (bytes 16–19 of
    // the block).
    dpi["StageDPIs"].append(Stage(1, 0, 0x0320, 0x0320, 0xAA, 0xBB, 0xCC));
    dpi["StageDPIs"].append(Stage(1, 1, 7, 15, 1, 2, 3));
    dpi["StageDPIs"].append(Stage(0, 0, 519, 1, 0, 0, 0));
    // The second entry has CorrectSelect 1, and settings bytes 64–65 come out as 6, 5: the
    // selected entry's CorrectMinSq, then its CorrectPixThresh.
    for (const auto& [thresh, minSq, select] : {std::tuple{9, 8, 0}, std::tuple{5, 6, 1}}) {
        Json::Value e;
        e["CorrectPixThresh"] = thresh;
        e["CorrectMinSq"] = minSq;
        e["CorrectSelect"] = select;
        e["CorrectName"] = "c";
        section["CorrectInfo"].append(e);
    }
    // Every logical button gets its factory code as its default. Only index 3 gets a different
    // assignment; the first test finds those three bytes at key block offsets 12–14, which is slot
    // 4 at three bytes per slot.
    for (size_t button = 0; button < kMouseLogicalButtons; ++button) {
        const KeyAssignment factory = kMouseDefaultButtonCodes[button];
        Json::Value& e = section["KeyList"][static_cast<Json::ArrayIndex>(button)];
        e["DefaultAssignment"] = static_cast<int>(factory.Packed());
        e["Assignment"] =
            static_cast<int>((button == 3 ? KeyAssignment{0x20, 0x00, 0x3A} : factory).Packed());
    }
    Json::Value doc;
    doc["profilename"] = "test";
    doc["profileUUID"] = "2024_01_01_00_00_00_000";
    doc["Device"][0] = section;
    return doc;
}

// Copies n bytes starting at offset from. The caller must keep from + n within bytes.size().
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t n) {
    return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + n)};
}

class CtlMouseTest : public ::testing::Test {
protected:
    // Uses a temp root per process id, so parallel test processes get separate folders, and clears
    // any leftovers first. The user data root is pointed at root_/data/ with a trailing slash, and
    // the previous root is kept for TearDown. file_ starts as the default document.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("r88-ctl-mouse-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data" / "mouse");
        previousRoot_ = SetUserDataRoot((root_ / "data").string() + "/");
        file_ = Write("m.Json", MouseDocument(1));
    }
    void TearDown() override {
        // Unplugs the emulated devices first, then restores the global data root, and only then
        // deletes the files.
        bus_->UnplugAll();
        SetUserDataRoot(previousRoot_);
        fs::remove_all(root_);
    }

    // Returns the shared device, so a test can inspect its memories, its command log and its
    // firmware state after the tool has run.
    std::shared_ptr<sim::EmulatedDevice> Plug(uint16_t productId, uint16_t vendorId = test::kMouseVendorId) {
        auto mouse = sim::MakeEmulatedMouse(vendorId, productId);
        bus_->Plug(mouse);
        return mouse;
    }
    // The ofstream is a temporary. It is flushed and closed at the end of the full expression, so
    // the file is complete once the path is returned.
    fs::path Write(const std::string& name, const Json::Value& value) const {
        const fs::path path = root_ / name;
        std::ofstream(path) << CJsonFile::StyledText(value);
        return path;
    }

    // Runs ApplyProfile for "mouse" on whatever file_ names at call time, against the shared bus.
    // The no-argument form uses the tables that give the emulated mouse ids.
    Outcome Apply(const DeviceTables& tables) const {
        std::ostringstream out, err;
        const int code = ApplyProfile(*bus_, "mouse", file_.string(), out, err, tables);
        return {code, out.str(), err.str()};
    }
    Outcome Apply() const { return Apply(mouse_.tables); }
    Outcome Read(const DeviceTables& tables) const {
        std::ostringstream out, err;
        const int code = ReadSettings(*bus_, "mouse", out, err, tables);
        return {code, out.str(), err.str()};
    }
    Outcome Read() const { return Read(mouse_.tables); }

    fs::path root_, file_;
    std::string previousRoot_;
    const test::MouseTables mouse_ = test::MakeMouseTables();
    // gtest builds a new fixture for each test, so every test starts with an empty bus.
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
};

TEST_F(CtlMouseTest, ApplyWritesKeysMacrosAndSettingsAndReadShowsThem) {
    // A macro in the mouse's folder: "A" down after 300 ms.
    const fs::path macros = root_ / "data" / "mouse";
    // The Guid names the event file: "g1" pairs with g1.mac here, as "events" pairs with
    // events.mac in the macro test.
    std::ofstream(macros / "macro.config") << R"({"MacroInfo":[{"MacroName":"m","Guid":"g1"}]})";
    std::ofstream(macros / "g1.mac")
        << R"({"Events":[{"Action":"down","Type":10,"Button":4,"Delay":"300"}]})";
    auto mouse = Plug(test::kMouseCableId);
    // Snapshot taken before applying, so the test can show that exactly one slot changed.
    const std::vector<uint8_t> factoryKeys = mouse->Memory(SimMemory::kKeyBlock);

    const Outcome applied = Apply();
    ASSERT_EQ(applied.code, 0) << applied.err;
    // rfind at position 0 returns 0 only when the output starts with the device name followed by
    // two spaces.
    EXPECT_EQ(applied.out.rfind("mouse  ", 0), 0u) << applied.out;
    EXPECT_NE(applied.out.find("key slots: 12\nmacros: 1 (26 bytes)\nsettings: 00 03 02 03 01 01 11 22 33"),
              std::string::npos)
        << applied.out;

    // The settings block of profile 0: light (speed 1 as 4 - 1), polling,
    // active stage, lift-off, three stages and zeros for the other two, the
    // selected correction entry.
    const std::vector<uint8_t> data = mouse->Memory(SimMemory::kData);
    // Traced: 0, then the light bytes 3, 2, 3, 1, 1 (by cable the speed 1 is stored as 3, while
    // the receiver test expects the plain 1), colour 0x11 0x22 0x33, two zeros, polling 4, active
    // stage 2, lift-off 1.
    EXPECT_EQ(Slice(data, 0, 14), (std::vector<uint8_t>{0, 3, 2, 3, 1, 1, 0x11, 0x22, 0x33, 0, 0, 4, 2, 1}));
    // Stages are 9 bytes each from offset 14 (active, xy, X low/high, Y low/high, R, G, B). Stage
    // 3 therefore starts at 41, and the 23 zero bytes cover the two unused stages and the bytes up
    // to the correction pair at 64.
    EXPECT_EQ(Slice(data, 14, 9), (std::vector<uint8_t>{1, 0, 0x20, 0x03, 0x20, 0x03, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(Slice(data, 41, 23), std::vector<uint8_t>(23, 0));
    EXPECT_EQ(Slice(data, 64, 2), (std::vector<uint8_t>{6, 5}));

    // Only the forward button's slot (4 on this mouse) changed.
    std::vector<uint8_t> keys = factoryKeys;
    // The comma operator makes this three assignments: slot 4's three bytes, at 4 × 3 = 12.
    keys[12] = 0x20, keys[13] = 0x00, keys[14] = 0x3A;
    EXPECT_EQ(mouse->Memory(SimMemory::kKeyBlock), keys);
    // Bytes 2–3 hold the image length, 26, which matches "macros: 1 (26 bytes)". 0x2C, 0x01 is the
    // 300 ms delay, low byte first (0x012C = 300).
    const std::vector<uint8_t> image = {0xAA, 0x55, 26, 0,  1, 0, 0, 0, 0, 0,    0,    0,    0,
                                        0,    0,    0,  18, 0, 1, 0, 0, 0, 0x2C, 0x01, 0x8A, 0x04};
    EXPECT_EQ(Slice(mouse->Memory(SimMemory::kMacro), 0, image.size()), image);

    const Outcome read = Read();
    ASSERT_EQ(read.code, 0) << read.err;
    const Json::Value settings = ParseJson(read.out);
    EXPECT_EQ(settings["LightInfo"], LightInfo(3, 2, 1, 1, 1, 0x11, 0x22, 0x33));
    EXPECT_EQ(settings["ReportStages"]["StageActive"].asInt(), 4);
    EXPECT_EQ(settings["HeightStages"]["StageActive"].asInt(), 1);
    EXPECT_EQ(settings["DPIStages"]["StageActive"].asInt(), 2);
    const Json::Value& stages = settings["DPIStages"]["StageDPIs"];
    // Read reports five stages although the document holds three; the unused ones come back
    // zeroed.
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[0], Stage(1, 0, 0x0320, 0x0320, 0xAA, 0xBB, 0xCC));
    EXPECT_EQ(stages[1], Stage(1, 1, 7, 15, 1, 2, 3));
    EXPECT_EQ(stages[2], Stage(0, 0, 519, 1, 0, 0, 0));
    EXPECT_EQ(stages[4], Stage(0, 0, 0, 0, 0, 0, 0));
    Json::Value info;
    info["DpiStep"] = sim::kMouseDpiStep;
    info["MaxDpiStep"] = sim::kMouseMaxDpiStep;
    info["DpiBase"] = sim::kMouseDpiBase;
    EXPECT_EQ(settings["DeviceInfo"], info);
    // jsoncpp keeps object members sorted by name. This compares the exact set of members: no
    // KeyList, CorrectInfo or SystemStages appear in the read output.
    EXPECT_EQ(settings.getMemberNames(), (std::vector<std::string>{"DPIStages", "DeviceInfo", "HeightStages",
                                                                   "LightInfo", "ReportStages"}));

    // The forward button keeps its slot on the next connection: applying again changes no slot.
    ASSERT_EQ(Apply().code, 0);
    // A second apply leaves the key block unchanged, so the forward button is not given a new
    // slot.
    EXPECT_EQ(mouse->Memory(SimMemory::kKeyBlock), keys);
}

TEST_F(CtlMouseTest, ThroughTheReceiverEveryStepAsksForTheLinkAndALostLinkIsAFailure) {
    auto receiver = Plug(test::kMouseReceiverId);
    const Outcome applied = Apply();
    ASSERT_EQ(applied.code, 0) << applied.err;
    // The receiver takes the plain speed level.
    EXPECT_EQ(receiver->Memory(SimMemory::kData)[mouse_byte::kSpeed], 1);
    const std::vector<test::SentCommand> sent = test::SentCommands(receiver->Log());
    size_t begins = 0;
    // Each kCmdBegin must come directly after a link query. The ASSERT_GT stops the test before
    // sent[i - 1] could be read for a begin in position 0.
    for (size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].command != kCmdBegin) continue;
        ++begins;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(sent[i - 1].command, kCmdQueryLink) << "before begin number " << begins;
    }
    EXPECT_EQ(begins, 3u);  // connection, key block, settings (no macros: nothing to send)
    ASSERT_EQ(Read().code, 0);

    // The mouse is off: nothing is written, nothing read, and both say why.
    receiver->Firmware().SetLinkUp(false);
    const std::vector<uint8_t> before = receiver->Memory(SimMemory::kData);
    // The elements of a braced list are evaluated left to right, so Apply runs before Read, and
    // both must fail with the same message.
    for (const Outcome& outcome : {Apply(), Read()}) {
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, "r88ctl: mouse: the receiver has no link to the mouse\n");
    }
    // A failed read still prints a valid JSON value: an empty object.
    EXPECT_EQ(ParseJson(Read().out), Json::Value(Json::objectValue));
    EXPECT_EQ(receiver->Memory(SimMemory::kData), before);

    // The link goes at the settings block's first probe, after the connection
    // read and the key block: the apply fails rather than report success.
    receiver->Firmware().SetLinkUp(true);
    // sent holds only the first apply's log, and that apply ends with the settings block, whose
    // begin, write and end each follow a probe. Counting from zero, the settings block's first
    // probe is therefore number probes − 3.
    const auto probes = std::count_if(sent.begin(), sent.end(),
                                      [](const test::SentCommand& c) { return c.command == kCmdQueryLink; });
    const unsigned settingsProbe = static_cast<unsigned>(probes) - 3;  // begin, write, end
    receiver->Faults().Arm(
        {.kind = sim::FaultKind::kStatus, .command = kCmdQueryLink, .chunk = settingsProbe});
    const Outcome lost = Apply();
    // Cleared straight after the apply, so the armed fault cannot affect anything that runs later.
    receiver->Faults().Clear();
    EXPECT_EQ(lost.code, 1);
    EXPECT_EQ(lost.err, "r88ctl: mouse: the receiver has no link to the mouse\n");
}

TEST_F(CtlMouseTest, ApplyGoesOnAndNamesWhatFailed) {
    struct Case {
        const char* what;
        std::function<void(sim::EmulatedDevice&)> arrange;
        const char* error;
        // Whether the key block should differ from its snapshot after the failed apply.
        bool keysWritten;
    };
    const Case cases[] = {
        {"a refused settings write",
         [](sim::EmulatedDevice& m) {
             // Makes the settings write return status 0xFE. The tool reports this as
             // CMD_WRITE_DATA returned -103.
             m.Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdWriteData, .status = 0xFE});
         },
         "r88ctl: mouse: CMD_WRITE_DATA returned -103\n", true},
        // 171 slots are 513 bytes: the key block is never read, so no button has a slot.
        {"more key slots than the key table holds",
         [](sim::EmulatedDevice& m) {
             const uint8_t slots = 171;
             // Overwrites the slot count that the mouse reports in its info memory, at the
             // kSlotCount offset.
             m.Firmware().WriteMemory(SimMemory::kInfo, MouseDeviceInfo::kSlotCount, std::span(&slots, 1));
         },
         "r88ctl: mouse: 171 key slots are more than the key table holds; no key assignments written\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mouse = Plug(test::kMouseCableId);
        c.arrange(*mouse);
        // Snapshot taken after arrange, so only changes made by the apply itself are counted.
        const std::vector<uint8_t> keys = mouse->Memory(SimMemory::kKeyBlock);
        const Outcome applied = Apply();
        EXPECT_EQ(applied.code, 1);
        EXPECT_EQ(applied.err, c.error);
        // The steps after the failure still ran: the key block went before the
        // settings, the settings after a key block that could not go.
        EXPECT_EQ(mouse->Memory(SimMemory::kKeyBlock) != keys, c.keysWritten);
        if (!c.keysWritten) {
            EXPECT_EQ(mouse->Memory(SimMemory::kData)[mouse_byte::kEffect], 3);
        }
        // Unplugged, so the next case's fresh mouse is the only one on the bus.
        bus_->Unplug(mouse);
    }
}

TEST_F(CtlMouseTest, MacroWriteFillsTheMouseMemoryAndRefusesWhatDoesNotFit) {
    auto receiver = Plug(test::kMouseReceiverId);
    // One event is 4 bytes of the image: a quarter of the memory's size in events is too many.
    const size_t capacity = receiver->Memory(SimMemory::kMacro).size();
    const fs::path folder = root_ / "data" / "mouse";
    std::ofstream(folder / "macro.config") << R"({"MacroInfo":[{"MacroName":"m","Guid":"events"}]})";
    // Writes count alternating down/up events for button 4, each with a 1 ms delay, then sends
    // only the macros through WriteMacrosToDevice.
    const auto writeEvents = [&](size_t count) {
        Json::Value events;
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            Json::Value& e = events["Events"][i];
            e["Action"] = i % 2 == 0 ? "down" : "up";
            e["Type"] = 10;
            e["Button"] = 4;
            e["Delay"] = "1";
        }
        std::ofstream(folder / "events.mac") << CJsonFile::StyledText(events);
        std::ostringstream out, err;
        const int code = WriteMacrosToDevice(*bus_, "mouse", out, err, mouse_.tables);
        return Outcome{code, out.str(), err.str()};
    };

    // Refused against the mouse's own memory size, nothing sent.
    const Outcome tooLarge = writeEvents(capacity / 4);
    EXPECT_EQ(tooLarge.code, 1);
    EXPECT_NE(
        tooLarge.err.find("events over the mouse's macro memory (" + std::to_string(capacity) + " bytes)"),
        std::string::npos)
        << tooLarge.err;
    // A still-zeroed macro memory shows that nothing was sent before the refusal.
    EXPECT_EQ(receiver->Memory(SimMemory::kMacro), std::vector<uint8_t>(capacity, 0));

    // 100 events fit, through the receiver as by cable.
    const Outcome written = writeEvents(100);
    ASSERT_EQ(written.code, 0) << written.err;
    // 100 events: 22 + 4 × 100 = 422 bytes.
    EXPECT_NE(written.out.find("macros: 1 (422 bytes)"), std::string::npos) << written.out;
    // Header 0xAA 0x55, then the length low byte first: 0x01A6 = 422.
    EXPECT_EQ(Slice(receiver->Memory(SimMemory::kMacro), 0, 4),
              (std::vector<uint8_t>{0xAA, 0x55, 0xA6, 0x01}));

    receiver->Firmware().SetLinkUp(false);
    // The macro write also probes the link and fails with the same message as apply and read.
    const Outcome noLink = writeEvents(100);
    EXPECT_EQ(noLink.code, 1);
    EXPECT_EQ(noLink.err, "r88ctl: mouse: the receiver has no link to the mouse\n");
}

TEST_F(CtlMouseTest, NoMouseConnectedIsExitOne) {
    const DeviceTables& product = ProductDeviceTables();
    struct Case {
        const char* what;
        const DeviceTables* tables;
        std::optional<uint16_t> plugged;  // vendor id (product id 1)
    };
    const Case cases[] = {
        {"nothing plugged", &mouse_.tables, std::nullopt},
        {"the product's tables and a mouse with ids 0", &product, 0},
        {"the product's tables and a mouse with ids", &product, test::kMouseVendorId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<sim::EmulatedDevice> mouse;
        // With 0, both the vendor and product ids are 0. Otherwise the mouse vendor id is used
        // with the cable's product id.
        if (c.plugged) mouse = Plug(*c.plugged == 0 ? 0 : test::kMouseCableId, *c.plugged);
        const Outcome applied = Apply(*c.tables);
        EXPECT_EQ(applied.code, 1);
        EXPECT_EQ(applied.err, "r88ctl: no device: mouse\n");
        const Outcome read = Read(*c.tables);
        EXPECT_EQ(read.code, 1);
        EXPECT_EQ(read.err, "r88ctl: no device: mouse\n");
        EXPECT_EQ(ParseJson(read.out), Json::Value(Json::objectValue));
        if (mouse) {
            // An empty log shows the device was never opened as the mouse, even though it was
            // plugged in.
            EXPECT_TRUE(test::SentCommands(mouse->Log()).empty());
            bus_->Unplug(mouse);
        }
    }
}

TEST_F(CtlMouseTest, OptionsOutsideTheMousesTablesAreRefusedAndNothingIsSent) {
    struct Case {
        int polling;
        int liftOff;
    };
    // 260 and 257 are 4 and 1 modulo 256, both values the first test accepts. These cases
    // therefore fail if the range check happens only after narrowing to a byte.
    for (const Case& c : {Case{5, 1}, Case{260, 1}, Case{4, 2}, Case{0, 257}}) {
        SCOPED_TRACE(std::to_string(c.polling) + " " + std::to_string(c.liftOff));
        Json::Value doc = MouseDocument(1);
        doc["Device"][0]["ReportStages"]["StageActive"] = c.polling;
        doc["Device"][0]["HeightStages"]["StageActive"] = c.liftOff;
        // file_ is repointed at the bad document, which each case overwrites, so Apply() picks it
        // up.
        file_ = Write("bad.Json", doc);
        const auto mouse = Plug(test::kMouseCableId);
        const std::vector<uint8_t> before = mouse->Memory(SimMemory::kData);
        const Outcome applied = Apply();
        // Exit code 2 marks refused input, unlike the 1 used for device failures. The empty log
        // and unchanged memory show the check happens before anything is sent.
        EXPECT_EQ(applied.code, 2);
        EXPECT_NE(applied.err.find("nothing written"), std::string::npos) << applied.err;
        EXPECT_TRUE(test::SentCommands(mouse->Log()).empty());
        EXPECT_EQ(mouse->Memory(SimMemory::kData), before);
        bus_->Unplug(mouse);
    }
}

// The tool's own demo: the emulated mouse by cable and through its receiver,
// and through the receiver alone when the cable is left out.
TEST(CtlDemoMouse, ReadMouseWorksByCableAndThroughTheReceiverAlone) {
    std::ostringstream out, err;
    // Runs the tool in-process with its own simulated devices, not the fixture's bus.
    ASSERT_EQ(RunCtl({"--simulate", "read", "mouse"}, out, err, nullptr), 0) << err.str();
    const Json::Value read = ParseJson(out.str());
    EXPECT_EQ(read["DeviceInfo"]["DpiStep"].asInt(), sim::kMouseDpiStep);
    EXPECT_EQ(read["DPIStages"]["StageDPIs"].size(), 5u);

    // The built program, with the cable left out: the receiver alone.
    const auto run = [](const std::string& command) {
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        if (pipe == nullptr) return std::pair{-1, text};
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        return std::pair{pclose(pipe), text};
    };
    // The two string literals join with R88CTL_PATH into one command. 2>&1 puts the tool's stderr
    // into the captured text, so failure messages are visible.
    const auto [code, text] = run("R88_SIM_LEAVE_OUT=mouse " R88CTL_PATH " --simulate read mouse 2>&1");
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(ParseJson(text)["DeviceInfo"]["MaxDpiStep"].asInt(), sim::kMouseMaxDpiStep) << text;
    const auto [infoCode, info] = run("R88_SIM_LEAVE_OUT=mouse " R88CTL_PATH " --simulate info 2>&1");
    EXPECT_EQ(infoCode, 0) << info;
    // The info listing shows the mouse at a /sim/ path, found through the receiver, since the
    // cable was left out.
    EXPECT_NE(info.find("mouse  /sim/"), std::string::npos) << info;
    EXPECT_NE(info.find("pid_0002"), std::string::npos) << info;
    // Neither plugged in: no mouse.
    const auto [noneCode, none] =
        run("R88_SIM_LEAVE_OUT=mouse,mousereceiver " R88CTL_PATH " --simulate read mouse 2>&1");
    // Only a nonzero exit is required, since pclose returns a wait status rather than the plain
    // exit code.
    EXPECT_NE(noneCode, 0);
    EXPECT_NE(none.find("r88ctl: no device: mouse"), std::string::npos) << none;
}

}  // namespace
}  // namespace r88
