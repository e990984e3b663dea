// Keys never go dead: sequences of different profiles applied to the
// emulated keyboard (slots scanned column by column, five blank slots), each
// step by a fresh host as after a restart. After every step each physical
// key's slot must hold what that step's profile gives the key, judged against
// the factory board, never against what the host meant to write.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "device/kept_unit_state.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/sim/fresh_host_fixture.h"
#include "tests/profile/test_files.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using sim::SimMemory;

struct Edit {
    size_t key;
    KeyAssignment code;
};
using Profile = std::vector<Edit>;

KeyAssignment Code(size_t key) {
    return kDefaultKeyLayout[key];
}
constexpr KeyAssignment kBlank{0x20, 0x00, 0x00};
constexpr KeyAssignment kDisabled{0xA0, 0x00, 0x00};
constexpr KeyAssignment kMacroOne{0xD0, 0xA2, 0x01};

// UI keys by name, as the default layout numbers them.
constexpr size_t kEsc = 0, kF1 = 1, kBacktick = 21, kQ = 43, kW = 44, kA = 64, kS = 65, kD = 66, kF = 67,
                 kB = 89, kRWin = 125, kK107 = 103, kBlankKey = 18;

std::vector<KeyAssignmentPair> ListOf(const Profile& profile) {
    std::vector<KeyAssignmentPair> list = CompleteKeyList({});
    for (const Edit& e : profile) list[e.key].current.code = e.code;
    return list;
}

// The slot under UI key j on the factory board: the one its LED sits under.
size_t PhysicalSlot(size_t key) {
    for (size_t s = 0; s < sim::kKeyboardSlots; ++s)
        if (sim::KeyboardFactorySlotLed(s) == key) return s;
    ADD_FAILURE() << "no slot for key " << key;
    return 0;
}

const Profile kFactory{};
const Profile kASendsB{{kA, Code(kB)}};
const Profile kSwapAS{{kA, Code(kS)}, {kS, Code(kA)}};
const Profile kF1SendsBacktick{{kF1, Code(kBacktick)}};
const Profile kClearedKeys{{kQ, kBlank}, {kW, kBlank}, {kBlankKey, Code(kEsc)}};
const Profile kTwoDisabled{{kD, kDisabled}, {kF, kDisabled}};
const Profile kOther{{kB, Code(kA)}, {kBacktick, Code(kF1)}, {kEsc, kMacroOne}, {kRWin, Code(kK107)}};

struct Sequence {
    const char* name;
    std::vector<Profile> steps;
};

const Sequence kSequences[] = {
    {"RemapThenFactory", {kASendsB, kFactory}},
    {"SwapThenOtherThenFactory", {kSwapAS, kOther, kFactory}},
    {"FunctionKeyToBacktickTwice", {kF1SendsBacktick, kFactory, kF1SendsBacktick, kF1SendsBacktick}},
    {"ClearedKeysThenFactory", {kClearedKeys, kFactory}},
    {"DisabledPairThenOther", {kTwoDisabled, kOther, kFactory}},
    {"EveryProfileInTurn", {kASendsB, kSwapAS, kF1SendsBacktick, kClearedKeys, kTwoDisabled, kOther, kFactory}},
};

// How the keyboard's LED table reads: intact, or broken after a first
// connection kept the map (then the kept map has to place the keys).
enum class LedTable { kIntact, kBrokenAfterKept };

struct Case {
    Sequence sequence;
    LedTable table;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.sequence.name << (c.table == LedTable::kIntact ? "/intact" : "/broken");
}

class KeyboardSlotMapTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(data_.Path().empty());
        bus_->Plug(device_);
    }
    std::string CommandPath() const { return test::CommandInterfacePath(*bus_); }

    // One run of a fresh host: connection read, then the profile written as
    // when it is selected.
    KeyboardWriteOutcome ApplyInFreshHost(const Profile& profile) {
        CHidCommandChannel channel{bus_};
        EXPECT_TRUE(channel.OpenHid(CommandPath()));
        CKeyboardProtocol keyboard{channel};
        keyboard.KeepStateIn(folder_);
        KeyboardProfileWrite write;
        write.keyList = ListOf(profile);
        EXPECT_EQ(keyboard.ReadConnection(write.keyList), kResultOk);
        const KeyboardWriteOutcome outcome = WriteSelectedProfile(keyboard, write);
        channel.CloseHid();
        return outcome;
    }

    void BreakLedTable() {
        // Two slots claim LED 0 and one names an LED past the matrix.
        const uint8_t broken[] = {0, 0, 200};
        ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kLedIndex, 0, broken));
    }

    void ExpectEveryKeyOnItsSlot(const Profile& profile) {
        const std::vector<KeyAssignmentPair> list = ListOf(profile);
        const std::vector<uint8_t> block = device_->Memory(SimMemory::kKeyBlock);
        for (size_t j = 0; j < kKeyboardUiKeys; ++j) {
            const size_t s = PhysicalSlot(j);
            const KeyAssignment held{block[s * 3], block[s * 3 + 1], block[s * 3 + 2]};
            EXPECT_EQ(held, list[j].current.code) << "UI key " << j << " on slot " << s;
        }
    }

    test::FreshDataFolder data_;
    const std::string& folder_ = data_.Path();
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> device_ = sim::MakeEmulatedKeyboard();
};

TEST_P(KeyboardSlotMapTest, EveryStepLeavesEveryKeyOnItsSlot) {
    if (GetParam().table == LedTable::kBrokenAfterKept) {
        // A first run on the intact table keeps the map, then the table reads wrong.
        ASSERT_TRUE(ApplyInFreshHost(kFactory).complete);
        BreakLedTable();
    }
    int step = 0;
    for (const Profile& profile : GetParam().sequence.steps) {
        SCOPED_TRACE(::testing::Message() << "step " << step++);
        EXPECT_TRUE(ApplyInFreshHost(profile).complete);
        ExpectEveryKeyOnItsSlot(profile);
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Sequence& s : kSequences)
        for (LedTable t : {LedTable::kIntact, LedTable::kBrokenAfterKept}) cases.push_back({s, t});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyboardSlotMapTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.sequence.name) +
                                    (p.param.table == LedTable::kIntact ? "_Intact" : "_BrokenTable");
                         });

// Without a usable LED table and with nothing kept, the codes are all there
// is: keys whose code no slot holds are not placed, and a slot the host
// cannot place keeps what it held instead of going to 00 00 00.
TEST_F(KeyboardSlotMapTest, SlotsTheHostCannotPlaceKeepWhatTheyHeld) {
    BreakLedTable();
    const KeyAssignment unknown{0x20, 0x00, 0xEE};
    const size_t slotOfA = PhysicalSlot(kA);
    const uint8_t bytes[] = {unknown.type, unknown.param1, unknown.param2};
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kKeyBlock, slotOfA * 3, bytes));
    EXPECT_TRUE(ApplyInFreshHost(kOther).complete);

    const std::vector<uint8_t> block = device_->Memory(SimMemory::kKeyBlock);
    EXPECT_EQ((std::vector<uint8_t>(block.begin() + slotOfA * 3, block.begin() + slotOfA * 3 + 3)),
              (std::vector<uint8_t>{0x20, 0x00, 0xEE}));
    for (size_t s = 0; s < sim::kKeyboardSlots; ++s)
        EXPECT_FALSE(block[s * 3] == 0 && block[s * 3 + 1] == 0 && block[s * 3 + 2] == 0) << "slot " << s;
    // Nothing usable was found to keep.
    EXPECT_FALSE(fs::exists(folder_ + CKeptUnitStateFile::kFileName));
}

// The light mask after a restart: the host's copy comes from the profile's
// per-key colours, and the first toggle sends the whole mask, so the other
// keys keep what the profile lights.
TEST_F(KeyboardSlotMapTest, FirstToggleAfterARestartSendsTheWholeMask) {
    std::array<bool, kKeyboardUiKeys> lit{};
    for (size_t j = 0; j < kKeyboardUiKeys; j += 3) lit[j] = true;
    {
        CHidCommandChannel channel{bus_};
        ASSERT_TRUE(channel.OpenHid(CommandPath()));
        CKeyboardProtocol keyboard{channel};
        ASSERT_EQ(keyboard.ReadConnection(), kResultOk);
        ASSERT_EQ(keyboard.SetKeyLights(lit), kResultOk);
    }
    const std::vector<uint8_t> written = device_->Memory(SimMemory::kLightMask);

    CHidCommandChannel channel{bus_};
    ASSERT_TRUE(channel.OpenHid(CommandPath()));
    CKeyboardProtocol keyboard{channel};
    ASSERT_EQ(keyboard.ReadConnection(), kResultOk);
    keyboard.SeedKeyLights(lit);
    // Key 45 (LED 45: bit 2 of byte 3) switched off.
    ASSERT_TRUE(lit[45]);
    device_->Log().Clear();
    ASSERT_EQ(keyboard.ToggleKeyLight(45, false), kResultOk);
    std::vector<uint8_t> expected = written;
    expected[3] = static_cast<uint8_t>(expected[3] & ~(1u << 2));
    EXPECT_EQ(device_->Memory(SimMemory::kLightMask), expected);
    EXPECT_EQ(device_->Log().Received().size(), 1u);  // one packet with all 21 bytes

    // Once whole, single bytes follow.
    device_->Log().Clear();
    ASSERT_EQ(keyboard.ToggleKeyLight(45, true), kResultOk);
    EXPECT_EQ(device_->Memory(SimMemory::kLightMask)[3], written[3]);
    EXPECT_EQ(device_->Log().Received().size(), 1u);
}

// An unplug in the middle of a profile write: the write says so and marks the
// keyboard; the next connection's whole write lands and clears the mark.
TEST_F(KeyboardSlotMapTest, AProfileWriteCutShortIsFinishedAtTheNextConnection) {
    KeyboardProfileWrite write;
    write.keyList = ListOf(kOther);
    write.light = {.effect = 5, .brightness = 3, .speed = 1, .red = 0x12};
    write.macros = [](size_t, std::vector<uint8_t>& image) {
        image.assign(200, 0x42);
        return 0;
    };
    {
        CHidCommandChannel channel{bus_};
        ASSERT_TRUE(channel.OpenHid(CommandPath()));
        CKeyboardProtocol keyboard{channel};
        keyboard.KeepStateIn(folder_);
        ASSERT_EQ(keyboard.ReadConnection(write.keyList), kResultOk);
        // The keyboard leaves on the key block's third packet.
        device_->Faults().Arm({.kind = sim::FaultKind::kUnplug, .command = kCmdWriteKeymap, .chunk = 2});
        const KeyboardWriteOutcome outcome = WriteSelectedProfile(keyboard, write);
        EXPECT_FALSE(outcome.complete);
        EXPECT_TRUE(keyboard.Kept().UnfinishedWrite());
    }
    device_->Faults().Clear();
    bus_->Plug(device_);

    CHidCommandChannel channel{bus_};
    ASSERT_TRUE(channel.OpenHid(CommandPath()));
    CKeyboardProtocol keyboard{channel};
    keyboard.KeepStateIn(folder_);
    ASSERT_EQ(keyboard.ReadConnection(write.keyList), kResultOk);
    ASSERT_TRUE(keyboard.Kept().UnfinishedWrite());
    EXPECT_TRUE(WriteSelectedProfile(keyboard, write).complete);
    EXPECT_FALSE(keyboard.Kept().UnfinishedWrite());
    ExpectEveryKeyOnItsSlot(kOther);
    EXPECT_EQ(device_->Memory(SimMemory::kMacro)[0], 0x42);
    EXPECT_EQ(device_->Memory(SimMemory::kData)[1], 5);
    // And a host after that one finds nothing left to finish.
    CKeptUnitStateFile file(folder_);
    const std::optional<KeptUnitState> kept = file.Read(KeptUnitKey(channel.Hid()));
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->unfinishedWrite);
}

// A keyboard that stops answering: the whole profile write costs one
// time-out, stops at its first unanswered command (nothing after it is
// sent), is reported as cut short, and the probe that the keyboard answers
// again ends the silence; the next connection finishes the write.
TEST_F(KeyboardSlotMapTest, ASilentKeyboardCostsOneTimeOutPerSequence) {
    CHidCommandChannel channel{bus_};
    ASSERT_TRUE(channel.OpenHid(CommandPath()));
    channel.SetProbeIntervalMs(200);
    CKeyboardProtocol keyboard{channel};
    keyboard.KeepStateIn(folder_);
    KeyboardProfileWrite write;
    write.keyList = ListOf(kASendsB);
    write.macros = [](size_t, std::vector<uint8_t>& image) {
        image.assign(100, 0x42);
        return 0;
    };
    ASSERT_EQ(keyboard.ReadConnection(write.keyList), kResultOk);

    device_->Faults().Arm({.kind = sim::FaultKind::kNoReply, .times = 1000});
    device_->Log().Clear();
    const auto start = std::chrono::steady_clock::now();
    const KeyboardWriteOutcome outcome = WriteSelectedProfile(keyboard, write);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(kCommandTimeoutMs + 250));
    EXPECT_FALSE(outcome.complete);
    EXPECT_TRUE(keyboard.Kept().UnfinishedWrite());
    // Only the first command went out.
    EXPECT_EQ(device_->Log().Received().size(), 1u);

    device_->Faults().Clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (channel.IsUnresponsive() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(channel.IsUnresponsive());
    channel.CloseHid();
    EXPECT_TRUE(ApplyInFreshHost(kASendsB).complete);
    ExpectEveryKeyOnItsSlot(kASendsB);
}

}  // namespace
}  // namespace r88
