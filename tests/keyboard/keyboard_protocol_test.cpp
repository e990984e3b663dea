// The keyboard's command sequences run on the emulated keyboard: what they
// send, what reaches its memories, and the slot map they build.
#include "keyboard/keyboard_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "keyboard/keyboard_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/sim/bus_paths.h"
#include "tests/sim/sent_commands.h"

namespace r88 {
namespace {

using sim::SimMemory;

using Sent = test::SentCommand;

// Builds the unmodified profile: for each of the kKeyboardUiKeys keys j, current and defaults are
// the same entry with id j, the default layout code and a zero third field. Tests then change
// single entries' `current.code`.
std::vector<KeyAssignmentPair> DefaultKeyList() {
    std::vector<KeyAssignmentPair> list(kKeyboardUiKeys);
    for (size_t j = 0; j < kKeyboardUiKeys; ++j) {
        list[j].current = {static_cast<uint16_t>(j), kDefaultKeyLayout[j], 0};
        list[j].defaults = list[j].current;
    }
    return list;
}

// The slot of UI key j on the factory keyboard: its matrix position, scanned
// column by column.
size_t FactorySlotOf(size_t j) {
    // Row-major UI order becomes column-major slot order: for example, j = kKeyboardColumns + 1
    // (row 1, column 1) gives 1 * kKeyboardRows + 1.
    return (j % sim::kKeyboardColumns) * sim::kKeyboardRows + j / sim::kKeyboardColumns;
}

class KeyboardProtocolTest : public ::testing::Test {
protected:
    // The device must be plugged before the path lookup can find it, and the log is cleared after
    // opening so each test sees only its own traffic.
    void SetUp() override {
        bus_->Plug(device_);
        path_ = test::CommandInterfacePath(*bus_);
        ASSERT_TRUE(channel_.OpenHid(path_));
        device_->Log().Clear();
    }

    std::vector<Sent> SentPackets() const { return test::SentCommands(device_->Log()); }
    // The command ids sent, one per command (chunks of one command count once).
    std::vector<uint8_t> Commands() const { return test::CommandIds(device_->Log()); }
    // Copies the whole memory and slices it, so offset + n must stay within that memory's size.
    std::vector<uint8_t> MemoryAt(SimMemory m, size_t offset, size_t n) const {
        const std::vector<uint8_t> bytes = device_->Memory(m);
        return {bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + n)};
    }
    // An empty list reads the slot map with no profile to go by; the log is cleared so later
    // command checks exclude the connection read.
    void Connect(std::span<const KeyAssignmentPair> list = {}) {
        ASSERT_EQ(keyboard_.ReadConnection(list), kResultOk);
        device_->Log().Clear();
    }

    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> device_ = sim::MakeEmulatedKeyboard();
    std::string path_;
    // Members are built in declaration order, so `bus_` and `device_` exist before `channel_`
    // takes the bus, and `channel_` exists before `keyboard_` binds to it; reordering these fields
    // would hand a constructor an empty pointer or an unconstructed channel.
    CHidCommandChannel channel_{bus_};
    CKeyboardProtocol keyboard_{channel_};
};

TEST_F(KeyboardProtocolTest, ConnectionReadBuildsTheSlotMapOfTheFactoryKeyboard) {
    ASSERT_EQ(keyboard_.ReadConnection(), kResultOk);
    const uint8_t n = static_cast<uint8_t>(sim::kKeyboardSlots);
    // The keymap reads advance the third field by 56 and end with 42, summing to 378 (six chunks
    // of 56 and one of 42). The Ex reads sum to 126. The read opens with Begin and ReadInfo and
    // closes with End.
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdBegin, 0, 0},
                                                {kCmdReadInfo, 34, 0},
                                                {kCmdReadKeymap, 56, 0},
                                                {kCmdReadKeymap, 56, 56},
                                                {kCmdReadKeymap, 56, 112},
                                                {kCmdReadKeymap, 56, 168},
                                                {kCmdReadKeymap, 56, 224},
                                                {kCmdReadKeymap, 56, 280},
                                                {kCmdReadKeymap, 42, 336},
                                                {kCmdReadKeymapEx, 56, 0},
                                                {kCmdReadKeymapEx, 56, 56},
                                                {kCmdReadKeymapEx, 14, 112},
                                                {kCmdEnd, 0, 0}}));
    EXPECT_EQ(keyboard_.SlotCount(), n);
    // The channel's data length equals three bytes per slot, matching the 378 bytes of keymap
    // reads.
    EXPECT_EQ(channel_.DataLength(), n * 3);
    // The LED table places every key, the five blank ones each on its own slot.
    const KeySlotMap& map = keyboard_.SlotMap();
    for (size_t j = 0; j < kKeyboardUiKeys; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(map.slotOf[j], FactorySlotOf(j));
        // Key 103's LED is fixed at 100 whatever its slot; every other key takes the factory LED
        // of its own slot.
        EXPECT_EQ(map.ledOf[j], j == 103 ? 100 : sim::KeyboardFactorySlotLed(map.slotOf[j]));
    }

    // A key-up for slot 12 releases the key on it; unmapped slots do nothing.
    const auto up = keyboard_.KeyEventFor(static_cast<uint16_t>(kNotifyKeyUp + 12));
    ASSERT_TRUE(up.has_value());
    // A notification code is the notice base plus a slot number, so key-up base + 12 resolves
    // through the map to the key on slot 12.
    EXPECT_EQ(map.slotOf[up->uiKey], 12);
    EXPECT_FALSE(up->pressed);
    const auto down = keyboard_.KeyEventFor(static_cast<uint16_t>(kNotifyKeyDown + FactorySlotOf(64)));
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->uiKey, 64u);
    EXPECT_TRUE(down->pressed);
    // Slot 150 holds no key and the sync request is not a key notice, so both give no event.
    EXPECT_FALSE(keyboard_.KeyEventFor(static_cast<uint16_t>(kNotifyKeyDown + 150)).has_value());
    EXPECT_FALSE(keyboard_.KeyEventFor(kNotifySyncRequest).has_value());

    // Only key table 0 exists: another is refused, still bracketed.
    device_->Log().Clear();
    // A table index other than 0 fails with kResultBadTableIndex after ReadInfo, and Begin/End
    // still go out with no keymap write between them.
    EXPECT_EQ(keyboard_.WriteKeyAssignments(1, DefaultKeyList()), kResultBadTableIndex);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdEnd}));
}

TEST_F(KeyboardProtocolTest, TooManySlotsStopsTheReadAndNoKeyBlockIsWritten) {
    // The slot count is patched into the info memory before connecting; 171 slots need 513 bytes,
    // which exceeds 512.
    const uint8_t slots[] = {171};  // 171 x 3 > 512
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kInfo, CKeyboardProtocol::kInfoSlotCount, slots));
    keyboard_.ReadConnection();
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdBegin, 0, 0}, {kCmdReadInfo, 34, 0}, {kCmdEnd, 0, 0}}));
    EXPECT_FALSE(keyboard_.HasSlotMap());
    // With no map built, key 0 reports kNoSlot.
    EXPECT_EQ(keyboard_.SlotMap().slotOf[0], kNoSlot);

    // The key table was never sized for this keyboard: a zero block would
    // disable every key, so only the bracket goes out.
    device_->Log().Clear();
    const std::vector<uint8_t> before = device_->Memory(SimMemory::kKeyBlock);
    // Without a slot map the key block in memory stays byte-identical.
    keyboard_.WriteKeyAssignments(0, DefaultKeyList());
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdEnd}));
    EXPECT_EQ(device_->Memory(SimMemory::kKeyBlock), before);
}

TEST_F(KeyboardProtocolTest, FailedReadsAndAClosedChannelKeepTheMap) {
    Connect();
    const KeySlotMap before = keyboard_.SlotMap();
    for (uint8_t command : {kCmdReadInfo, kCmdReadKeymap, kCmdReadKeymapEx}) {
        // For each read command in turn, status 0xFF on its first chunk makes the whole read fail
        // with kResultRejected. The map and data length from the earlier connection are kept
        // unchanged.
        device_->Faults().Arm(
            {.kind = sim::FaultKind::kStatus, .command = command, .chunk = 0, .status = 0xFF});
        EXPECT_EQ(keyboard_.ReadConnection(), kResultRejected) << int(command);
        EXPECT_EQ(keyboard_.SlotMap(), before) << int(command);
        EXPECT_EQ(channel_.DataLength(), sim::kKeyboardSlots * 3);
    }

    device_->Log().Clear();
    // After closing, reads and key writes report kResultNoReply, and nothing at all reaches the
    // device.
    channel_.CloseHid();
    EXPECT_EQ(keyboard_.ReadConnection(), kResultNoReply);
    EXPECT_EQ(keyboard_.SlotMap(), before);
    // Only the commands that are not skipped try, and report the closed channel.
    EXPECT_EQ(keyboard_.WriteKeyAssignments(0, DefaultKeyList()), kResultNoReply);
    // The expected 0 is the macro callback's own return.
    EXPECT_EQ(keyboard_.WriteMacros([](size_t, std::vector<uint8_t>& image) {
        image.assign(8, 1);
        return 0;
    }),
              0);
    EXPECT_TRUE(device_->Log().Received().empty());
}

TEST_F(KeyboardProtocolTest, RemappedProfileSurvivesReconnection) {
    std::vector<KeyAssignmentPair> list = DefaultKeyList();
    list[64].current.code = kDefaultKeyLayout[65];  // A sends S
    list[65].current.code = kDefaultKeyLayout[64];  // S sends A
    list[0].current.code = {0xD0, 0xA2, 0x01};      // Esc plays macro 1
    list[43].current.code = {0xA0, 0x00, 0x00};     // Q disabled
    list[66].current.code = kDefaultKeyLayout[67];  // D sends F, as F does
    Connect(list);
    const KeySlotMap first = keyboard_.SlotMap();
    keyboard_.WriteKeyAssignments(0, list);
    const std::vector<uint8_t> written = device_->Memory(SimMemory::kKeyBlock);
    // Key 64's slot now carries the asserted third byte of key 65's default code, showing the swap
    // reached the key block.
    ASSERT_EQ(written[FactorySlotOf(64) * 3 + 2], 0x16);

    // Reconnect: the same host, and a host that starts afresh (r88ctl, a new session).
    CHidCommandChannel otherChannel{bus_};
    ASSERT_TRUE(otherChannel.OpenHid(path_));
    CKeyboardProtocol fresh{otherChannel};
    // `keyboard_` reconnects holding its first map while `fresh` has none; both must recover the
    // same slots from the written block.
    for (CKeyboardProtocol* host : {&keyboard_, &fresh}) {
        ASSERT_EQ(host->ReadConnection(list), kResultOk);
        for (size_t j : {0, 43, 64, 65, 66, 67}) EXPECT_EQ(host->SlotMap().slotOf[j], first.slotOf[j]) << j;
        host->WriteKeyAssignments(0, list);
        const std::vector<uint8_t> again = device_->Memory(SimMemory::kKeyBlock);
        // Rewriting the same list must reproduce the block byte for byte; a slot mismatch would
        // move codes.
        EXPECT_EQ(again, written);
        // Every key still has its slot, so none of their slots went to 00 00 00.
        for (size_t j = 0; j < kKeyboardUiKeys; ++j) {
            const uint8_t s = host->SlotMap().slotOf[j];
            ASSERT_NE(s, kNoSlot) << j;
            EXPECT_NE(std::vector<uint8_t>(again.begin() + s * 3, again.begin() + s * 3 + 3),
                      std::vector<uint8_t>(3, 0))
                << j;
        }
    }
}

TEST_F(KeyboardProtocolTest, SettingsRecordReachesTheDataMemoryAndReadsBack) {
    const LightState light{.effect = 20,
                           .brightness = 2,
                           .speed = 0,
                           .direction = 1,
                           .multiColor = 0,
                           .red = 0x11,
                           .green = 0x22,
                           .blue = 0x33};
    // From the setter table in the records test, word 1 holds Key6Flag low and PollingRate high
    // (1, 3), and word 2 holds WinLockFlag low and WinKeyFlag high (1, 1). Repeat rate and delay
    // are 0.
    const KeyboardSystemSettings system{{0, 1u | 3u << 16, 1u | 1u << 16}};
    EXPECT_EQ(keyboard_.WriteSettings(light, system), kResultOk);
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdBegin, 0, 0}, {kCmdWriteData, 25, 0}, {kCmdEnd, 0, 0}}));
    // Effect 20 is written as 0, brightness 2 as 2, and speed 0 as 4. Direction, multicolor and
    // RGB follow in bytes 4–8, bytes 19–21 carry the three flags, and byte 22 the polling rate 3.
    EXPECT_EQ(MemoryAt(SimMemory::kData, 0, 25),
              (std::vector<uint8_t>{0, 0, 2, 4, 1, 0, 0x11, 0x22, 0x33, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 1,    1,    1,    3, 0, 0}));

    // The keyboard switches to its profile 1 and changes it there.
    const uint8_t record1[] = {9, 4, 1, 4, 0, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0};
    // Each record is 25 bytes, so profile 1's record starts at offset 25.
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kData, 25, record1));
    const uint8_t active[] = {1};
    // Setting byte 0 of the data memory to 1 makes profile 1 active; ReadSettings reads that byte
    // first, then 25 bytes at 1 * 25.
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kData, 0, active));
    device_->Log().Clear();
    LightState back = light;
    KeyboardSystemSettings backSystem = system;
    ASSERT_EQ(keyboard_.ReadSettings(back, backSystem), kResultOk);
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdReadData, 1, 0}, {kCmdReadData, 25, 25}}));
    // Record()[0] reports the active profile read from offset 0, not the 9 stored in the record's
    // own first byte.
    EXPECT_EQ(keyboard_.Record()[0], 1);
    EXPECT_EQ(back, (LightState{.effect = 4,
                                .brightness = 1,
                                .speed = 0,
                                .direction = 0,
                                .multiColor = 1,
                                .red = 1,
                                .green = 2,
                                .blue = 3}));
    // Record bytes 19–21 are 0 here, so both flags in word 2 come back cleared.
    EXPECT_EQ(PollingRate(backSystem), 3);  // byte 22 = 2 is not read back
    EXPECT_EQ(backSystem.words[2], 0u);

    // A read the keyboard does not answer changes nothing.
    device_->Faults().Arm(
        {.kind = sim::FaultKind::kStatus, .command = kCmdReadData, .chunk = 0, .status = 0xFF});
    LightState untouched = light;
    EXPECT_NE(keyboard_.ReadSettings(untouched, backSystem), kResultOk);
    EXPECT_EQ(untouched, light);
    EXPECT_EQ(keyboard_.Record()[0], 1);
}

TEST_F(KeyboardProtocolTest, LightMaskWholeAndOneByte) {
    Connect();
    EXPECT_EQ(keyboard_.SetAllKeyLights(true), kResultOk);
    // The whole 21-byte mask is written at once, all bits set or all cleared.
    EXPECT_EQ(device_->Memory(SimMemory::kLightMask), std::vector<uint8_t>(21, 0xFF));
    EXPECT_EQ(keyboard_.SetAllKeyLights(false), kResultOk);
    EXPECT_EQ(device_->Memory(SimMemory::kLightMask), std::vector<uint8_t>(21, 0x00));

    const auto& leds = keyboard_.SlotMap().ledOf;
    // Finds the UI key whose LED is 47, so the test does not depend on which key that is.
    const size_t key47 = static_cast<size_t>(std::find(leds.begin(), leds.end(), 47) - leds.begin());
    ASSERT_LT(key47, kKeyboardUiKeys);
    device_->Log().Clear();
    EXPECT_EQ(keyboard_.ToggleKeyLight(key47, true), kResultOk);
    // A single-byte light write goes out alone, with no Begin/End bracket. LED 47 lands in byte 5
    // as 0x04, which is consistent with one mask byte per column and one bit per row (47 = 2 × 21
    // + 5).
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdWriteLight, 1, 5}}));
    std::vector<uint8_t> expected(21, 0);
    expected[5] = 0x04;
    EXPECT_EQ(device_->Memory(SimMemory::kLightMask), expected);
    EXPECT_EQ(keyboard_.LightMask()[5], 0x04);
}

TEST_F(KeyboardProtocolTest, MacroImageGoesOutOnlyWhenItFits) {
    Connect();
    size_t capacity = 0;
    const std::vector<uint8_t> image = {1, 2, 3, 4, 5, 6, 7, 8};
    // The callback receives the macro memory's size as capacity and fills the image to send.
    EXPECT_EQ(keyboard_.WriteMacros([&](size_t c, std::vector<uint8_t>& out) {
        capacity = c;
        out = image;
        return 0;
    }),
              0);
    EXPECT_EQ(capacity, device_->Memory(SimMemory::kMacro).size());
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdWriteMacro, kCmdEnd}));
    EXPECT_EQ(MemoryAt(SimMemory::kMacro, 0, image.size()), image);

    // A nonzero callback result, negative or positive, stops the write after Begin. WriteMacros
    // returns that result, and the earlier image stays in memory.
    for (int result : {-1, 7}) {
        device_->Log().Clear();
        EXPECT_EQ(keyboard_.WriteMacros([&](size_t, std::vector<uint8_t>& out) {
            out.assign(16, 0xEE);
            return result;
        }),
                  result);
        EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdEnd}));
    }
    EXPECT_EQ(MemoryAt(SimMemory::kMacro, 0, image.size()), image);
}

// The writes of each occasion of the profile's life, in order.
struct SequenceCase {
    // Label used by PrintTo and for the generated test name.
    const char* name;
    // Runs one occasion's writes on the protocol with the given profile.
    KeyboardWriteOutcome (*write)(CKeyboardProtocol&, const KeyboardProfileWrite&);
    // Expected command ids in order, one per command.
    std::vector<uint8_t> commands;
};

// gtest calls this to print the parameter as its name.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardWriteSequenceTest : public KeyboardProtocolTest,
                                  public ::testing::WithParamInterface<SequenceCase> {};

// Key and macro writes first read the info memory before their bracket; settings writes do not.
constexpr uint8_t kKeys[] = {kCmdReadInfo, kCmdBegin, kCmdWriteKeymap, kCmdEnd};
constexpr uint8_t kMacros[] = {kCmdReadInfo, kCmdBegin, kCmdWriteMacro, kCmdEnd};
constexpr uint8_t kSettings[] = {kCmdBegin, kCmdWriteData, kCmdEnd};

// Concatenates the command groups in the given order into one expected sequence.
std::vector<uint8_t> Join(std::initializer_list<std::span<const uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_P(KeyboardWriteSequenceTest, ReachesTheMemoriesInOrder) {
    Connect();
    KeyboardProfileWrite profile;
    profile.keyList = DefaultKeyList();
    // One changed key code lets the test find the keymap write at key 64's factory slot.
    profile.keyList[64].current.code = {0x20, 0x00, 0x99};
    profile.light = {.effect = 3, .brightness = 4, .speed = 2, .red = 0xAB};
    profile.macros = [](size_t, std::vector<uint8_t>& image) {
        image.assign(60, 0x5A);
        return 0;
    };
    // Snapshot taken so occasions without a macro write can show the macro memory untouched.
    const std::vector<uint8_t> macroBefore = device_->Memory(SimMemory::kMacro);
    const KeyboardWriteOutcome outcome = GetParam().write(keyboard_, profile);
    EXPECT_EQ(outcome.macros, 0);
    // Every occasion must finish with all its writes done and the callback's 0 as the macro
    // result.
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(Commands(), GetParam().commands);

    const auto has = [&](uint8_t command) {
        const auto& c = GetParam().commands;
        return std::find(c.begin(), c.end(), command) != c.end();
    };
    if (has(kCmdWriteKeymap)) {
        EXPECT_EQ(MemoryAt(SimMemory::kKeyBlock, FactorySlotOf(64) * 3, 3),
                  (std::vector<uint8_t>{0x20, 0x00, 0x99}));
    }
    if (has(kCmdWriteData)) {
        // Bytes 1–3 hold effect 3, brightness 4, and speed 2, which is written as 2.
        EXPECT_EQ(MemoryAt(SimMemory::kData, 1, 3), (std::vector<uint8_t>{3, 4, 2}));
    }
    if (has(kCmdWriteMacro)) {
        EXPECT_EQ(MemoryAt(SimMemory::kMacro, 0, 60), std::vector<uint8_t>(60, 0x5A));
    } else {
        EXPECT_EQ(device_->Memory(SimMemory::kMacro), macroBefore);
    }
}

// Each occasion names its writer and the order its groups must reach the keyboard. A profile
// selection writes keys, macros, then settings; a reset reverses that. Restoring defaults writes
// keys and settings; a key-panel save writes macros then keys.
INSTANTIATE_TEST_SUITE_P(
    Occasions, KeyboardWriteSequenceTest,
    ::testing::Values(SequenceCase{"ProfileSelected", &WriteSelectedProfile,
                                   Join({kKeys, kMacros, kSettings})},
                      SequenceCase{"Reset", &WriteResetProfile, Join({kSettings, kMacros, kKeys})},
                      SequenceCase{"RestoreDefaults", &WriteRestoredDefaults, Join({kKeys, kSettings})},
                      SequenceCase{"KeyPanelSave", &WriteSavedKeys, Join({kMacros, kKeys})}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace r88
