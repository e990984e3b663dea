// The mouse's command sequences run on the emulated mouse: what they send,
// what reaches its memories, and what they read back.
#include "mouse/mouse_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "mouse/mouse_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/sim/bus_paths.h"
#include "tests/sim/sent_commands.h"

namespace r88 {
namespace {

using sim::SimMemory;

using Sent = test::SentCommand;

// The factory mouse wires back before forward, DPI cycle before the G key and
// M8 before game mode; slot 11 is free.
const std::array<uint8_t, kMouseLogicalButtons> kFactoryMap = {0, 1, 2, 4, 3, 5, 6, 8, 7, 10, 9};

// Three stages are given and the last two are left out. The first correction is not selected, so
// writes take the second correction's values. Effect 3, speed 1 and no receiver give light bytes 3
// and 3 in the table test.
MouseSettingsValues SampleValues() {
    MouseSettingsValues v;
    v.light = {.effect = 3,
               .brightness = 2,
               .speed = 1,
               .direction = 1,
               .multiColor = 1,
               .red = 0x11,
               .green = 0x22,
               .blue = 0x33};
    v.pollingOption = 4;
    v.activeStage = 2;
    v.liftOffOption = 1;
    v.stages = {{1, 0, 0x0320, 0x0320, 0xAA, 0xBB, 0xCC}, {1, 1, 7, 15, 1, 2, 3}, {0, 0, 519, 1, 0, 0, 0}};
    v.corrections = {{.pixThresh = 9, .minSq = 8, .select = 0, .name = "off"},
                     {.pixThresh = 5, .minSq = 6, .select = 1, .name = "first"},
                     {.pixThresh = 7, .minSq = 7, .select = 1, .name = "second"}};
    return v;
}

// Each test starts with the emulated mouse plugged, the channel open on its command interface and
// the log cleared, so only the test's own commands are compared.
class MouseProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus_->Plug(device_);
        path_ = test::CommandInterfacePath(*bus_);
        ASSERT_TRUE(channel_.OpenHid(path_));
        device_->Log().Clear();
    }

    std::vector<Sent> SentPackets() const { return test::SentCommands(device_->Log()); }
    // The command ids sent, one per command (chunks of one command count once).
    std::vector<uint8_t> Commands() const { return test::CommandIds(device_->Log()); }
    // Copies n bytes from offset with no range check, so offset plus n must stay within that
    // memory.
    std::vector<uint8_t> MemoryAt(SimMemory m, size_t offset, size_t n) const {
        const std::vector<uint8_t> bytes = device_->Memory(m);
        return {bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + n)};
    }
    // A connection read gives the protocol the button map and device info that key writes need.
    // The log is cleared after it so later checks see only what follows.
    void Connect() {
        ASSERT_EQ(mouse_.ReadConnection(), kResultOk);
        device_->Log().Clear();
    }

    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> device_ = sim::MakeEmulatedMouse(0x1234, 0x5678);
    std::string path_;
    // Built after bus_ and before mouse_, which is constructed from it; the declaration order sets
    // that construction order.
    CHidCommandChannel channel_{bus_};
    CMouseProtocol mouse_{channel_};
};

// A connection read is bracketed by begin and end: 34 info bytes, then the whole key block at
// three bytes per slot. The macro capacity is 0x10 × 128 = 2048 bytes, and DisplayedDpi turns a
// step into step × kMouseDpiStep + kMouseDpiBase.
TEST_F(MouseProtocolTest, ConnectionReadBuildsTheButtonMapOfTheFactoryMouse) {
    ASSERT_EQ(mouse_.ReadConnection(), kResultOk);
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kCmdBegin, 0, 0},
                                                {kCmdReadInfo, 34, 0},
                                                {kCmdReadKeymap, sim::kMouseKeySlots * 3, 0},
                                                {kCmdEnd, 0, 0}}));
    EXPECT_EQ(mouse_.ButtonMap().slotOf, kFactoryMap);
    const MouseDeviceInfo& info = mouse_.Info();
    EXPECT_EQ(info.SlotCount(), sim::kMouseKeySlots);
    EXPECT_EQ(info.MacroCapacity(), 0x10u * 128);
    EXPECT_EQ(info.MaxDpiStep(), sim::kMouseMaxDpiStep);
    EXPECT_EQ(info.DisplayedDpi(7), 7u * sim::kMouseDpiStep + sim::kMouseDpiBase);
    EXPECT_EQ(info.MaxDpi(), 26000u);
}

TEST_F(MouseProtocolTest, SlotCountDecidesWhetherTheKeyBlockIsRead) {
    Connect();
    // 171 slots would make a 513-byte key block, and at that count the keymap read is left out.
    // 170 slots make 510 bytes, and their keymap read is inserted before the end command.
    for (uint8_t slots : {uint8_t{171}, uint8_t{170}}) {
        SCOPED_TRACE(int(slots));
        const uint8_t info[] = {slots};
        ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kInfo, MouseDeviceInfo::kSlotCount, info));
        device_->Log().Clear();
        EXPECT_EQ(mouse_.ReadConnection(), kResultOk);
        std::vector<uint8_t> commands{kCmdBegin, kCmdReadInfo, kCmdEnd};
        if (slots == 170) commands.insert(commands.begin() + 2, kCmdReadKeymap);
        EXPECT_EQ(Commands(), commands);
        // 510 bytes: the factory buttons are still in the first slots.
        EXPECT_EQ(mouse_.ButtonMap().slotOf, kFactoryMap);
    }
    // The channel's data length equals 170 × 3 = 510, the size of the largest block that was still
    // read.
    EXPECT_EQ(channel_.DataLength(), 510);
}

// BuildMouseButtonMap places each logical button on the slot that holds its factory code, looking
// only at the first slotCount slots. A code no button owns places nothing. With count 4, the
// middle button's code in slot 4 is ignored, so that button gets kMouseNoSlot.
TEST(MouseButtonMapTest, MissingDefaultsDuplicatesAndTheBlockWritten) {
    // Slots: right, left, an unknown code, back, and past the slot count the middle button.
    const std::vector<uint8_t> block = {0x10, 0x02, 0x00, 0x10, 0x01, 0x00, 0x20, 0x00,
                                        0x04, 0x10, 0x08, 0x00, 0x10, 0x04, 0x00};
    const CMouseButtonMap plain = BuildMouseButtonMap(block, 4);
    EXPECT_EQ(plain.slotOf[0], 1);
    EXPECT_EQ(plain.slotOf[1], 0);
    EXPECT_EQ(plain.slotOf[2], kMouseNoSlot);  // only beyond the slot count
    EXPECT_EQ(plain.slotOf[4], 3);
    for (size_t j : {3, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(plain.slotOf[j], kMouseNoSlot) << j;

    EXPECT_FALSE(IsFactoryCodedMouseBlock(block, 4));

    // Back remapped to left: the left code is in two slots and tells neither
    // apart, so only buttons whose code is in one slot are placed.
    const std::vector<uint8_t> twice = {0x10, 0x01, 0x00, 0x10, 0x02, 0x00, 0x10, 0x01, 0x00};
    // By default a code found in two slots goes to the lower one, slot 0. Passing true drops
    // buttons with a repeated code instead, while right, found once, still lands on slot 1.
    EXPECT_EQ(BuildMouseButtonMap(twice, 3).slotOf[0], 0);
    const CMouseButtonMap unique = BuildMouseButtonMap(twice, 3, true);
    EXPECT_EQ(unique.slotOf[0], kMouseNoSlot);
    EXPECT_EQ(unique.slotOf[1], 1);

    // The block written starts from the block read: a slot without a button
    // keeps its code, a button beyond the list sends its factory code, and a
    // zero code never lands on a button's slot.
    const std::vector<KeyAssignment> two = {{0xA0, 0x00, 0x00}, {0x20, 0x00, 0x05}};
    // The second argument is the number of slots written, three bytes each, so 5 gives 15 bytes.
    // Right's slot 0 takes two[1] and left's slot 1 takes two[0]. Slot 2 keeps the unknown code,
    // back's slot 3 gets its factory code, and slot 4 keeps the middle code.
    EXPECT_EQ(EncodeMouseKeyBlock(plain, 5, two, block),
              (std::vector<uint8_t>{0x20, 0x00, 0x05, 0xA0, 0x00, 0x00, 0x20, 0x00, 0x04, 0x10, 0x08, 0x00, 0x10,
                                    0x04, 0x00}));
    const std::vector<KeyAssignment> zero = {{}, {0x20, 0x00, 0x05}};
    // Count 2 gives 6 bytes. The zero code given for left leaves slot 1 with the left code that
    // was read.
    EXPECT_EQ(EncodeMouseKeyBlock(plain, 2, zero, block),
              (std::vector<uint8_t>{0x20, 0x00, 0x05, 0x10, 0x01, 0x00}));
}

// Each row fixes effect, speed and the receiver flag on top of SampleValues and gives the expected
// effect and speed bytes; every other field stays as sampled.
TEST(MouseSettingsBlockTest, LightBytesAndTheReceiverSpeed) {
    struct Case {
        uint8_t effect, speed;
        bool receiver;
        uint8_t byte1, byte3;
    };
    const Case cases[] = {
        {3, 1, false, 3, 3},  {8, 4, false, 8, 0}, {9, 4, true, 0, 4},
        {12, 0, false, 0, 4}, {0, 0, true, 0, 0},  {1, 7, false, 1, 0},
    };
    for (const Case& c : cases) {
        MouseSettingsValues v = SampleValues();
        v.light.effect = c.effect;
        v.light.speed = c.speed;
        const MouseSettingsBlock b = EncodeMouseSettings(v, {}, c.receiver);
        EXPECT_EQ(b[mouse_byte::kEffect], c.byte1) << int(c.effect);
        EXPECT_EQ(b[mouse_byte::kSpeed], c.byte3) << int(c.speed) << c.receiver;
    }
}

// Profile 1's 70-byte write starts at 1 × 128 = 128 and goes out as 56 bytes there and 14 at 184.
// The correction bytes take 6 and 5 from the first entry whose select is set, since the entry
// named off has select 0.
TEST_F(MouseProtocolTest, SettingsBlockGoesToItsProfileInTwoPackets) {
    const MouseSettingsValues values = SampleValues();
    const std::vector<uint8_t> before = device_->Memory(SimMemory::kData);
    ASSERT_EQ(mouse_.WriteSettings(values, 1,
                                   {.activeProfileByte = 0, .screenFlag = 1, .width = 2560, .height = 1440}),
              kResultOk);
    EXPECT_EQ(SentPackets(),
              (std::vector<Sent>{
                  {kCmdBegin, 0, 0}, {kCmdWriteData, 56, 128}, {kCmdWriteData, 14, 184}, {kCmdEnd, 0, 0}}));
    const std::vector<uint8_t> expected = {
        0, 3,    2,    3,    1,    1,    0x11, 0x22, 0x33, 0,    0,    4,
        2, 1,    1,    0,    0x20, 0x03, 0x20, 0x03, 0xAA, 0xBB, 0xCC,  // 0x0320 little-endian
        1, 1,    7,    0,    15,   0,    1,    2,    3,                 //
        0, 0,    0x07, 0x02, 1,    0,    0,    0,    0,                 //
        0, 0,    0,    0,    0,    0,    0,    0,    0,                 // stages 4 and 5 absent
        0, 0,    0,    0,    0,    0,    0,    0,    0,                 //
        1, 0x00, 0x0A, 0xA0, 0x05,                                      // 2560 x 1440
        6, 5,                                                           // the first selected correction
        0, 0,    0,    0};
    EXPECT_EQ(MemoryAt(SimMemory::kData, 128, kMouseSettingsWriteSize), expected);
    // Bytes 70..74 of the block and the other profiles stay.
    EXPECT_EQ(MemoryAt(SimMemory::kData, 198, 58),
              std::vector<uint8_t>(before.begin() + 198, before.begin() + 256));
    EXPECT_EQ(MemoryAt(SimMemory::kData, 0, 128), std::vector<uint8_t>(before.begin(), before.begin() + 128));

    // Without a selected correction bytes 64-65 are 0.
    MouseSettingsValues none = values;
    none.corrections[1].select = 0;
    none.corrections[2].select = 0;
    const MouseSettingsBlock b = EncodeMouseSettings(none, {}, false);
    EXPECT_EQ(b[mouse_byte::kCorrectMinSq], 0);
    EXPECT_EQ(b[mouse_byte::kCorrectPixThresh], 0);
}

// The refusal comes before anything is sent. Cut to a byte, 260 and 257 would become 4 and 1,
// values the sample already writes successfully, so only the full 16 bits reveal them. The highest
// option of each table still goes through.
TEST_F(MouseProtocolTest, OptionsOutsideTheMousesTablesAreNeverSent) {
    // Stored values as the profile holds them (16 bits): none of them is a
    // setting of the mouse, and none reaches it cut down to a byte.
    struct Case {
        std::uint16_t polling;
        std::uint16_t liftOff;
    };
    const std::vector<uint8_t> before = device_->Memory(SimMemory::kData);
    for (const Case& c : {Case{5, 0}, Case{260, 0}, Case{0, 2}, Case{4, 257}}) {
        MouseSettingsValues values = SampleValues();
        values.pollingOption = c.polling;
        values.liftOffOption = c.liftOff;
        EXPECT_EQ(mouse_.WriteSettings(values, 0, {}), kResultOptionRefused) << c.polling << " " << c.liftOff;
    }
    EXPECT_TRUE(SentPackets().empty());
    EXPECT_EQ(device_->Memory(SimMemory::kData), before);
    MouseSettingsValues highest = SampleValues();
    highest.pollingOption = kPollingOptions - 1;
    highest.liftOffOption = kLiftOffOptions - 1;
    EXPECT_EQ(mouse_.WriteSettings(highest, 0, {}), kResultOk);
}

// ReadSettings first reads the active profile index, one byte at 0, then that profile's block at 2
// × 128 = 256 in chunks of 56 and 19. Afterwards the image's first byte is that index 2, not the
// 0x77 written at the block's start, and the sync-lighting flag set before the read is cleared.
TEST_F(MouseProtocolTest, ReadSettingsTakesTheActiveProfilesBlock) {
    // Profile 2 is active; its block carries byte 3 = 4 (speed 0) and stage 3.
    const uint8_t active[] = {2};
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kData, 0, active));
    const uint8_t light[] = {0x77, 5, 3, 4, 0, 1, 9, 8, 7};
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kData, 256, light));
    const uint8_t stage[] = {3};
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kData, 256 + mouse_byte::kActiveStage, stage));
    channel_.SetSyncLighting(true);

    LightState state{.effect = 1, .brightness = 1, .speed = 1, .direction = 1};
    uint8_t activeStage = 0;
    ASSERT_EQ(mouse_.ReadSettings(state, activeStage), kResultOk);
    EXPECT_EQ(SentPackets(),
              (std::vector<Sent>{{kCmdReadData, 1, 0}, {kCmdReadData, 56, 256}, {kCmdReadData, 19, 312}}));
    EXPECT_EQ(state, (LightState{.effect = 5,
                                 .brightness = 3,
                                 .speed = 0,
                                 .direction = 1,
                                 .multiColor = 1,
                                 .red = 9,
                                 .green = 8,
                                 .blue = 7}));
    EXPECT_EQ(activeStage, 3);
    EXPECT_EQ(mouse_.SettingsImage()[0], 2);
    EXPECT_FALSE(channel_.IsSyncLighting());

    // A failed read keeps the image.
    const MouseSettingsImage image = mouse_.SettingsImage();
    device_->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdReadData, .chunk = 2});
    EXPECT_EQ(mouse_.ReadSettings(state, activeStage), kResultRejected);
    EXPECT_EQ(mouse_.SettingsImage(), image);
}

// Button i gets a code whose last byte is 0x04 + i, so each slot's last byte shows which button
// was written there. Slot 11 belongs to no button and stays zero.
TEST_F(MouseProtocolTest, KeyAssignmentsGoToTheButtonsSlots) {
    std::vector<KeyAssignment> codes(kMouseLogicalButtons);
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = {0x20, 0x00, static_cast<uint8_t>(0x04 + i)};

    // Before a connection read there is no map: nothing is written.
    EXPECT_EQ(mouse_.WriteKeyAssignments(0, codes), kResultNoReply);
    EXPECT_TRUE(SentPackets().empty());

    Connect();
    EXPECT_EQ(mouse_.WriteKeyAssignments(1, codes), kResultBadTableIndex);
    EXPECT_TRUE(SentPackets().empty());

    ASSERT_EQ(mouse_.WriteKeyAssignments(0, codes), kResultOk);
    // A key write reads the info again before its begin, write and end.
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdWriteKeymap, kCmdEnd}));
    const std::vector<uint8_t> block = MemoryAt(SimMemory::kKeyBlock, 0, sim::kMouseKeySlots * 3);
    for (size_t i = 0; i < kMouseLogicalButtons; ++i) {
        const size_t slot = kFactoryMap[i];
        EXPECT_EQ(block[slot * 3 + 2], 0x04 + i) << i;
    }
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 33, block.end()), std::vector<uint8_t>(3, 0));  // slot 11
}

// The builder is called with the mouse's macro capacity, 2048 here. A nonzero result from the
// builder is returned as is, 7 below.
TEST_F(MouseProtocolTest, MacroImageIsBuiltForTheMousesCapacity) {
    size_t capacity = 0;
    const std::vector<uint8_t> bytes(100, 0x5A);
    // capacity and bytes are captured by reference; both outlive every builder call in this test.
    const auto builder = [&](int result) {
        return [&capacity, &bytes, result](size_t cap, std::vector<uint8_t>& image) {
            capacity = cap;
            image = bytes;
            return result;
        };
    };
    EXPECT_EQ(mouse_.WriteMacros(builder(0)), 0);
    EXPECT_EQ(capacity, 0x10u * 128);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdWriteMacro, kCmdEnd}));
    EXPECT_EQ(MemoryAt(SimMemory::kMacro, 0, 100), bytes);

    // An image that does not fit is not sent; a failing write gives -1.
    device_->Log().Clear();
    EXPECT_EQ(mouse_.WriteMacros(builder(7)), 7);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kCmdReadInfo}));
    device_->Faults().Arm(
        {.kind = sim::FaultKind::kStatus, .command = kCmdWriteMacro, .chunk = 1, .status = 0xFE});
    EXPECT_EQ(mouse_.WriteMacros(builder(0)), -1);
}

// SetSlow puts the channel on the receiver, and the fourth field of the status follows that flag.
// A failed data read gives no value.
TEST_F(MouseProtocolTest, PowerStatusCarriesTheReceiverFlag) {
    for (bool receiver : {false, true}) {
        channel_.SetSlow(receiver);
        const auto status = mouse_.ReadPowerStatus();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, (MousePowerStatus{85, 2, 0, static_cast<uint8_t>(receiver), 1, 0}));
    }
    channel_.SetSlow(false);
    device_->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdReadDataAt});
    EXPECT_FALSE(mouse_.ReadPowerStatus().has_value());
}

// On the receiver each step is preceded by the link query; a query that
// fails ends the operation with 0 and nothing after it goes out.
TEST_F(MouseProtocolTest, LinkProbeGuardsEveryStepOnTheReceiver) {
    // Connected before receiver mode is switched on, so the map and info are in place before any
    // probe runs.
    Connect();
    channel_.SetSlow(true);
    const MouseSettingsValues values = SampleValues();
    const auto macro = [](size_t, std::vector<uint8_t>& image) {
        image.assign(10, 1);
        return 0;
    };
    LightState light;
    uint8_t stage = 0;
    struct Op {
        const char* name;
        std::function<int()> run;
        std::vector<uint8_t> commands;  // with the link up
        int ok = kResultOk;
        int lostWhileSending = kResultNoReply;  // a probe after the first fails
    };
    // The read-settings list has two ReadData because Commands counts the two chunks of the block
    // read once, next to the active-index read. The power op turns its optional into 1 or 0 so it
    // is checked like the others.
    const std::vector<Op> ops = {
        {"connection",
         [&] { return mouse_.ReadConnection(); },
         {kCmdQueryLink, kCmdBegin, kCmdReadInfo, kCmdReadKeymap, kCmdEnd}},
        {"settings",
         [&] { return mouse_.WriteSettings(values, 0, {}); },
         {kCmdQueryLink, kCmdBegin, kCmdQueryLink, kCmdWriteData, kCmdQueryLink, kCmdEnd}},
        {"read settings",
         [&] { return mouse_.ReadSettings(light, stage); },
         {kCmdQueryLink, kCmdReadData, kCmdReadData}},
        {"keys",
         [&] { return mouse_.WriteKeyAssignments(0, {}); },
         {kCmdQueryLink, kCmdReadInfo, kCmdQueryLink, kCmdBegin, kCmdQueryLink, kCmdWriteKeymap,
          kCmdQueryLink, kCmdEnd}},
        {"macros",
         [&] { return mouse_.WriteMacros(macro); },
         {kCmdQueryLink, kCmdReadInfo, kCmdQueryLink, kCmdBegin, kCmdQueryLink, kCmdWriteMacro, kCmdQueryLink,
          kCmdEnd},
         0,
         -1},
        {"power", [&] { return mouse_.ReadPowerStatus() ? 1 : 0; }, {kCmdQueryLink, kCmdReadDataAt}},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        device_->Log().Clear();
        EXPECT_EQ(op.run(), op.ok);
        EXPECT_EQ(Commands(), op.commands);

        // Each probe in turn fails: the commands up to it went out, none after.
        unsigned probe = 0;
        // Arming chunk n of the link query fails its nth occurrence, and probe counts those
        // occurrences in the list's order.
        for (size_t i = 0; i < op.commands.size(); ++i) {
            if (op.commands[i] != kCmdQueryLink) continue;
            SCOPED_TRACE(probe);
            device_->Log().Clear();
            // The snapshot is taken after the successful run, which already wrote the same values.
            // An equal memory afterwards shows the failed run added nothing to the data memory.
            const std::vector<uint8_t> data = device_->Memory(SimMemory::kData);
            device_->Faults().Arm(
                {.kind = sim::FaultKind::kStatus, .command = kCmdQueryLink, .chunk = probe});
            EXPECT_EQ(op.run(), probe == 0 ? kResultNoReply : op.lostWhileSending);
            device_->Faults().Clear();
            EXPECT_EQ(Commands(), std::vector<uint8_t>(op.commands.begin(), op.commands.begin() + i + 1));
            EXPECT_EQ(device_->Memory(SimMemory::kData), data);
            ++probe;
        }
    }
}

// The selected profile is written keys, macros, then settings, each as its own begin-to-end
// exchange, with keys and macros each after an info read. The settings land in profile 0 with
// screen flag 0 and polling 4 from SampleValues.
TEST_F(MouseProtocolTest, SelectedProfileWritesKeysMacrosThenSettings) {
    Connect();
    MouseProfileWrite profile;
    profile.buttons.assign(kMouseDefaultButtonCodes.begin(), kMouseDefaultButtonCodes.end());
    profile.settings = SampleValues();
    profile.macros = [](size_t, std::vector<uint8_t>& image) {
        image.assign(60, 3);
        return 0;
    };
    const MouseProfileWriteResult result = WriteSelectedMouseProfile(mouse_, profile);
    EXPECT_EQ(result.keys, kResultOk);
    EXPECT_EQ(result.macros, 0);
    EXPECT_EQ(result.settings, kResultOk);
    EXPECT_EQ(Commands(),
              (std::vector<uint8_t>{kCmdReadInfo, kCmdBegin, kCmdWriteKeymap, kCmdEnd, kCmdReadInfo,
                                    kCmdBegin, kCmdWriteMacro, kCmdEnd, kCmdBegin, kCmdWriteData, kCmdEnd}));
    const std::vector<uint8_t> head = MemoryAt(SimMemory::kData, 0, kMouseSettingsWriteSize);
    EXPECT_EQ(head[0], 0);
    EXPECT_EQ(head[mouse_byte::kScreenFlag], 0);
    EXPECT_EQ(head[mouse_byte::kPolling], 4);
}

// The writes of each occasion the mouse page and r88ctl write on, in order,
// and the kept mark each leaves.
struct MouseSequenceCase {
    const char* name;
    // Both occasions share WriteSelectedMouseProfile's signature, so the same test body can run
    // either.
    MouseProfileWriteResult (*write)(CMouseProtocol&, const MouseProfileWrite&);
    std::vector<uint8_t> commands;
    // The sequence writes the whole profile: written whole, it clears the mark.
    bool whole;
};

// Lets gtest print a case by its name.
void PrintTo(const MouseSequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseWriteSequenceTest : public MouseProtocolTest,
                               public ::testing::WithParamInterface<MouseSequenceCase> {
protected:
    // Button 0's code differs from the factory one so the keymap write shows at its factory slot;
    // the macro image is 60 bytes of 0x5A.
    static MouseProfileWrite Profile() {
        MouseProfileWrite profile;
        profile.buttons.assign(kMouseDefaultButtonCodes.begin(), kMouseDefaultButtonCodes.end());
        profile.buttons[0] = {0x20, 0x00, 0x99};
        profile.settings = SampleValues();
        profile.macros = [](size_t, std::vector<uint8_t>& image) {
            image.assign(60, 0x5A);
            return 0;
        };
        return profile;
    }
    // Tells whether the case's expected commands include the given one; the settings checks depend
    // on it.
    bool Has(uint8_t command) const {
        const auto& c = GetParam().commands;
        return std::find(c.begin(), c.end(), command) != c.end();
    }
};

// The mark is set first so the test can see whether the write clears it.
TEST_P(MouseWriteSequenceTest, ReachesTheMemoriesInOrderAndLeavesTheMarkAsItsScopeSays) {
    Connect();
    // Marked by an earlier write that was cut short.
    mouse_.Kept().NoteProfileWrite(false, false);
    const std::vector<uint8_t> dataBefore = device_->Memory(SimMemory::kData);

    const MouseProfileWriteResult result = GetParam().write(mouse_, Profile());
    EXPECT_EQ(result.keys, kResultOk);
    EXPECT_EQ(result.macros, 0);
    EXPECT_EQ(result.settings, kResultOk);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(Commands(), GetParam().commands);
    // Only a whole profile written whole takes the mark away.
    EXPECT_EQ(mouse_.Kept().UnfinishedWrite(), !GetParam().whole);

    EXPECT_EQ(MemoryAt(SimMemory::kKeyBlock, kFactoryMap[0] * 3, 3),
              (std::vector<uint8_t>{0x20, 0x00, 0x99}));
    EXPECT_EQ(MemoryAt(SimMemory::kMacro, 0, 60), std::vector<uint8_t>(60, 0x5A));
    if (Has(kCmdWriteData)) {
        EXPECT_EQ(MemoryAt(SimMemory::kData, 0, kMouseSettingsWriteSize)[mouse_byte::kPolling], 4);
    } else {
        EXPECT_EQ(device_->Memory(SimMemory::kData), dataBefore);
    }
}

// Each fault ends the keymap or macro write with a bad status. The result is incomplete and
// marked, the other of the two writes still goes out, and for the selected profile the settings
// write follows the failed one.
TEST_P(MouseWriteSequenceTest, AFailedCommandIsToldAndMarksTheMouseAndTheOtherWritesStillGo) {
    struct Fault {
        uint8_t command;
        bool keysFail;
    };
    for (const Fault fault : {Fault{kCmdWriteKeymap, true}, Fault{kCmdWriteMacro, false}}) {
        SCOPED_TRACE(int(fault.command));
        // Connecting in each round keeps the log to that round's commands.
        Connect();
        // Noting a write with both flags true clears any mark, so a mark afterwards can only come
        // from this round's failure.
        mouse_.Kept().NoteProfileWrite(true, true);  // not marked
        ASSERT_FALSE(mouse_.Kept().UnfinishedWrite());
        device_->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = fault.command, .status = 0xFF});
        const MouseProfileWriteResult result = GetParam().write(mouse_, Profile());
        device_->Faults().Clear();

        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(mouse_.Kept().UnfinishedWrite());
        EXPECT_EQ(result.keys == kResultOk, !fault.keysFail);
        // A failed keymap write leaves macros at 0. A failed macro write gives -1, as WriteMacros
        // does on a bad status.
        EXPECT_EQ(result.macros, fault.keysFail ? 0 : -1);
        // The write after the failed one still reached the mouse.
        const std::vector<uint8_t> sent = Commands();
        const auto failed = std::find(sent.begin(), sent.end(), fault.command);
        ASSERT_NE(failed, sent.end());
        const uint8_t other = fault.keysFail ? kCmdWriteMacro : kCmdWriteKeymap;
        EXPECT_NE(std::find(sent.begin(), sent.end(), other), sent.end());
        if (Has(kCmdWriteData)) {
            EXPECT_NE(std::find(failed, sent.end(), kCmdWriteData), sent.end());
        }
    }
}

// The key panel saves macros before keys and writes no settings, so it is not whole and leaves an
// earlier mark in place.
INSTANTIATE_TEST_SUITE_P(
    Occasions, MouseWriteSequenceTest,
    ::testing::Values(MouseSequenceCase{"ProfileSelected",
                                        &WriteSelectedMouseProfile,
                                        {kCmdReadInfo, kCmdBegin, kCmdWriteKeymap, kCmdEnd,  // keys
                                         kCmdReadInfo, kCmdBegin, kCmdWriteMacro, kCmdEnd,   // macros
                                         kCmdBegin, kCmdWriteData, kCmdEnd},                 // settings
                                        true},
                      MouseSequenceCase{"KeyPanelSave",
                                        &WriteSavedMouseKeys,
                                        {kCmdReadInfo, kCmdBegin, kCmdWriteMacro, kCmdEnd,    // macros
                                         kCmdReadInfo, kCmdBegin, kCmdWriteKeymap, kCmdEnd},  // keys
                                        false}),
    [](const ::testing::TestParamInfo<MouseSequenceCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace r88
