// Every device operation of every kind against every fault the emulated
// firmware can inject, one test per cell: the operation comes back within
// its time-outs with the result its command exchange gives for that fault,
// the channel names the command that failed, a settings read that failed
// leaves the profile document as it was (one that succeeded writes it
// whole), and after the device is unplugged and plugged in again the same
// operation goes through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/usb_device_core.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "lighting/light_settings_protocol.h"
#include "mouse/mouse_protocol.h"
#include "profile/profile_data.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"

namespace r88 {
namespace {

using Clock = std::chrono::steady_clock;
using sim::FaultKind;
using sim::SimDeviceKind;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A profile document whose light state differs from every emulated device's
// own, so that a read that reaches it shows.
constexpr char kProfileDocument[] = R"({
   "Device" : [
      {
         "LightInfo" : {
            "Blue" : 3,
            "Fx" : 1,
            "Green" : 2,
            "Light" : 1,
            "MultiColor" : 0,
            "Red" : 1,
            "SelectItem" : 7,
            "Speed" : 1
         }
      }
   ]
}
)";

// One device object of a kind on its own emulated bus, with the protocol
// objects its page would own and the profile document it would save.
class Rig {
public:
    Rig(SimDeviceKind kind, const std::string& profilePath)
        : kind_(kind), device_(sim::MakeEmulatedDevice(kind)), profilePath_(profilePath) {
        bus_->Plug(device_);
        std::ofstream(profilePath_, std::ios::binary) << kProfileDocument;
        profile_.SetDocumentPath(profilePath_);
        profile_.Load(profilePath_);
    }

    // Opens the command channel on the device's command collection, as the
    // device manager does when the interface is found.
    bool Connect() {
        DeviceInterfaceSlot slot;
        slot.type = static_cast<uint16_t>(TypeOf(kind_));
        slot.connected = 1;
        for (const std::string& p : bus_->Paths())
            if (kind_ == SimDeviceKind::kHeadset || p.find("col04") != std::string::npos) slot.path = p;
        return !slot.path.empty() && core_.ConnectCommand(slot);
    }

    // The interface goes and comes back (with new node numbers).
    bool Replug() {
        core_.DisconnectCommand();
        bus_->Unplug(device_);
        bus_->Plug(device_);
        return Connect();
    }

    sim::EmulatedDevice& Device() { return *device_; }
    CHidCommandChannel& Channel() { return core_.Command(); }
    CKeyboardProtocol& Keyboard() { return keyboard_; }
    CMouseProtocol& Mouse() { return mouse_; }
    CLightSettingsProtocol& Lights() { return lights_; }
    CBasicProfiledata& Profile() { return profile_; }
    const std::string& ProfilePath() const { return profilePath_; }

private:
    static int TypeOf(SimDeviceKind kind) {
        switch (kind) {
            case SimDeviceKind::kKeyboard:
                return kDeviceKeyboard;
            case SimDeviceKind::kMouse:
                return kDeviceMouse;
            case SimDeviceKind::kMousePad:
                return kDeviceMousePad;
            case SimDeviceKind::kHeadset:
                return kDeviceHeadset;
        }
        return 0;
    }

    SimDeviceKind kind_;
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> device_;
    CUsbDeviceCore core_{bus_};
    CKeyboardProtocol keyboard_{core_.Command()};
    CMouseProtocol mouse_{core_.Command()};
    CLightSettingsProtocol lights_{core_.Command()};
    std::string profilePath_;
    CKeyboardProfiledata profile_;
};

// How an operation turns a failed command into its own result.
enum class Reports {
    kCommand,  // the first command result that was not 1
    kStream,   // light streaming: no echo matching, no status check
    kMacro,    // the macro image result: 0 written, -1 not written
    kPresent,  // a value or none: 1 read, 0 nothing
};

struct Row {
    const char* name;
    SimDeviceKind kind;
    uint8_t command;  // the command whose packets the fault hits
    unsigned chunk;   // the packet of that command it hits, counted from 0
    Reports reports;
    std::function<void(Rig&)> prepare;  // what the page has done before (no faults)
    std::function<int(Rig&)> run;
};

struct Column {
    const char* name;
    FaultKind kind;
    uint8_t status = 0;
    unsigned delayMs = 0;
};

constexpr unsigned kLateMs = 200;

const Column kColumns[] = {
    {"NoReply", FaultKind::kNoReply},       {"LateReply", FaultKind::kLateReply, 0, kLateMs},
    {"WrongEcho", FaultKind::kWrongEcho},   {"StrayReply", FaultKind::kStrayReplyFirst},
    {"StatusFF", FaultKind::kStatus, 0xFF}, {"StatusFE", FaultKind::kStatus, 0xFE},
    {"Unplug", FaultKind::kUnplug},         {"BadChecksum", FaultKind::kBadChecksum},
    {"StallWrite", FaultKind::kStallWrite},
};

// What one fault makes of the packet it hits, as the command functions report it.
int ChannelResult(FaultKind kind, uint8_t status, bool stream) {
    switch (kind) {
        case FaultKind::kLateReply:        // within the time-out
        case FaultKind::kStrayReplyFirst:  // the one extra read absorbs it; the stream takes any reply
        case FaultKind::kBadChecksum:      // a reply's checksum is not read
            return kResultOk;
        case FaultKind::kWrongEcho:
            return stream ? kResultOk : kResultNoReply;
        case FaultKind::kStatus:
            if (stream) return kResultOk;
            return status == 0xFF ? kResultRejected : kResultOutOfRange;
        case FaultKind::kNoReply:
            return kResultNoReply;
        case FaultKind::kUnplug:  // the device leaves while taking the packet
        case FaultKind::kStallWrite:
            return kResultWriteFailed;
    }
    return kResultOk;
}

int OperationResult(Reports reports, int channel) {
    switch (reports) {
        case Reports::kCommand:
        case Reports::kStream:
            return channel;
        case Reports::kMacro:
            return channel == kResultOk ? 0 : -1;
        case Reports::kPresent:
            return channel == kResultOk ? 1 : 0;
    }
    return channel;
}

// The waits a fault costs: a missing reply is read for twice (and a
// sequence that carries on waits once more for it before its next packet), a
// wrong echo once more after the first read, a stalled write once.
std::chrono::milliseconds Budget(FaultKind kind) {
    using std::chrono::milliseconds;
    const milliseconds slack(1500);
    switch (kind) {
        case FaultKind::kNoReply:
            return 3 * milliseconds(kCommandTimeoutMs) + slack;
        case FaultKind::kWrongEcho:
        case FaultKind::kStallWrite:
            return milliseconds(kCommandTimeoutMs) + slack;
        case FaultKind::kLateReply:
            return milliseconds(kLateMs) + slack;
        default:
            return slack;
    }
}

// A macro image of two packets.
int TwoPacketImage(size_t capacity, std::vector<uint8_t>& image) {
    image.assign(std::min<size_t>(100, capacity), 0x5A);
    return 0;
}

// A settings read as the page takes it: the profile gets what the device
// reports and is saved, only when the read went through.
int SaveWhenRead(Rig& rig, int result, const LightState& light) {
    if (result == kResultOk) {
        rig.Profile().WriteLightState(light);
        rig.Profile().Save();
    }
    return result;
}

void ConnectKeyboard(Rig& rig) {
    ASSERT_EQ(rig.Keyboard().ReadConnection(), kResultOk);
}
void ConnectMouse(Rig& rig) {
    ASSERT_EQ(rig.Mouse().ReadConnection(), kResultOk);
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // ---- keyboard ----
        {"Keyboard_ReadConnection",
         SimDeviceKind::kKeyboard,
         kCmdReadKeymap,
         1,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Keyboard().ReadConnection(); }},
        {"Keyboard_ReadSettings",
         SimDeviceKind::kKeyboard,
         kCmdReadData,
         1,
         Reports::kCommand,
         {},
         [](Rig& r) {
             LightState light = r.Profile().GetLightState();
             KeyboardSystemSettings system;
             return SaveWhenRead(r, r.Keyboard().ReadSettings(light, system), light);
         }},
        {"Keyboard_WriteSettings",
         SimDeviceKind::kKeyboard,
         kCmdWriteData,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Keyboard().WriteSettings(LightState{.effect = 3, .brightness = 4}, {}); }},
        {"Keyboard_WriteKeyBlock", SimDeviceKind::kKeyboard, kCmdWriteKeymap, 1, Reports::kCommand,
         ConnectKeyboard, [](Rig& r) { return r.Keyboard().WriteKeyAssignments(0, CompleteKeyList({})); }},
        {"Keyboard_WriteMacros", SimDeviceKind::kKeyboard, kCmdWriteMacro, 1, Reports::kMacro,
         ConnectKeyboard, [](Rig& r) { return r.Keyboard().WriteMacros(TwoPacketImage); }},
        {"Keyboard_WriteLightMask",
         SimDeviceKind::kKeyboard,
         kCmdWriteLight,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Keyboard().SetAllKeyLights(true); }},
        // ---- mouse (by cable) ----
        {"Mouse_ReadConnection",
         SimDeviceKind::kMouse,
         kCmdReadKeymap,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Mouse().ReadConnection(); }},
        {"Mouse_ReadSettings",
         SimDeviceKind::kMouse,
         kCmdReadData,
         2,
         Reports::kCommand,
         {},
         [](Rig& r) {
             LightState light = r.Profile().GetLightState();
             uint8_t stage = 0;
             return SaveWhenRead(r, r.Mouse().ReadSettings(light, stage), light);
         }},
        {"Mouse_WriteSettings",
         SimDeviceKind::kMouse,
         kCmdWriteData,
         1,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Mouse().WriteSettings(MouseSettingsValues{}, 0, MouseScreenArgs{}); }},
        {"Mouse_WriteKeyBlock", SimDeviceKind::kMouse, kCmdWriteKeymap, 0, Reports::kCommand, ConnectMouse,
         [](Rig& r) { return r.Mouse().WriteKeyAssignments(0, kMouseDefaultButtonCodes); }},
        {"Mouse_WriteMacros", SimDeviceKind::kMouse, kCmdWriteMacro, 1, Reports::kMacro, ConnectMouse,
         [](Rig& r) { return r.Mouse().WriteMacros(TwoPacketImage); }},
        {"Mouse_ReadPowerStatus",
         SimDeviceKind::kMouse,
         kCmdReadDataAt,
         0,
         Reports::kPresent,
         {},
         [](Rig& r) { return r.Mouse().ReadPowerStatus() ? 1 : 0; }},
        // ---- mouse pad ----
        {"MousePad_ReadConnection",
         SimDeviceKind::kMousePad,
         kCmdReadInfo,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Lights().ReadConnectionInfo(); }},
        {"MousePad_ReadSettings",
         SimDeviceKind::kMousePad,
         kCmdReadData,
         1,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Lights().ReadSettings(); }},
        {"MousePad_WriteSettings",
         SimDeviceKind::kMousePad,
         kCmdWriteData,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Lights().WriteSettings(0, 2); }},
        {"MousePad_StreamLight",
         SimDeviceKind::kMousePad,
         kCmdStreamLight,
         0,
         Reports::kStream,
         {},
         [](Rig& r) { return r.Channel().CMD_STREAM_LIGHT(std::vector<uint8_t>(45, 0x40)); }},
        // ---- headset ----
        {"Headset_ReadSettings",
         SimDeviceKind::kHeadset,
         kCmdReadData,
         1,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Lights().ReadSettings(); }},
        {"Headset_WriteSettings",
         SimDeviceKind::kHeadset,
         kCmdWriteData,
         0,
         Reports::kCommand,
         {},
         [](Rig& r) { return r.Lights().WriteSettings(0, 2); }},
    };
    return rows;
}

struct Cell {
    size_t row;
    size_t column;
};

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (size_t r = 0; r < Rows().size(); ++r)
        for (size_t c = 0; c < std::size(kColumns); ++c) cells.push_back({r, c});
    return cells;
}

std::string CellName(const Cell& cell) {
    const Row& row = Rows()[cell.row];
    return std::string(row.name) + "__" + kColumns[cell.column].name + "_chunk" + std::to_string(row.chunk);
}

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << CellName(cell);
}

class FaultMatrixTest : public ::testing::TestWithParam<Cell> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("r88-faults-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string ProfilePath(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_P(FaultMatrixTest, ReturnsInTimeWithItsResultAndWorksAfterReplug) {
    const Row& row = Rows()[GetParam().row];
    const Column& column = kColumns[GetParam().column];

    // The profile document as a read without faults leaves it.
    std::string written;
    {
        Rig clean(row.kind, ProfilePath("clean.Json"));
        ASSERT_TRUE(clean.Connect());
        if (row.prepare) row.prepare(clean);
        ASSERT_EQ(row.run(clean), OperationResult(row.reports, kResultOk));
        written = ReadBytes(clean.ProfilePath());
    }

    Rig rig(row.kind, ProfilePath("profile.Json"));
    ASSERT_TRUE(rig.Connect());
    if (row.prepare) row.prepare(rig);
    const std::string before = ReadBytes(rig.ProfilePath());
    rig.Channel().ClearFirstFailure();
    rig.Device().Faults().Arm({.kind = column.kind,
                               .command = row.command,
                               .chunk = row.chunk,
                               .status = column.status,
                               .delayMs = column.delayMs});

    const Clock::time_point start = Clock::now();
    const int result = row.run(rig);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);

    const int channelExpected = ChannelResult(column.kind, column.status, row.reports == Reports::kStream);
    EXPECT_EQ(result, OperationResult(row.reports, channelExpected));
    EXPECT_LE(took, Budget(column.kind));
    EXPECT_EQ(rig.Device().Faults().Armed(), 0u) << "the fault never fired";
    EXPECT_EQ(rig.Channel().FirstFailure().result, channelExpected) << rig.Channel().FirstFailure().function;

    const std::string after = ReadBytes(rig.ProfilePath());
    if (result == OperationResult(row.reports, kResultOk))
        EXPECT_EQ(after, written);
    else
        EXPECT_EQ(after, before);

    ASSERT_TRUE(rig.Replug());
    rig.Channel().ClearFirstFailure();
    EXPECT_EQ(row.run(rig), OperationResult(row.reports, kResultOk));
    EXPECT_EQ(rig.Channel().FirstFailure().function, nullptr) << rig.Channel().FirstFailure().function;
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrixTest, ::testing::ValuesIn(AllCells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) { return CellName(cell.param); });

}  // namespace
}  // namespace r88
