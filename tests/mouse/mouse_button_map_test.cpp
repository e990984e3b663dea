// Buttons never go dead: sequences of different profiles applied to the
// emulated mouse (back wired before forward, a free slot at the end), each
// step by a fresh host as after a restart or a replug. After every step each
// physical button's slot must hold what that step's profile gives it, judged
// against the factory mouse's wiring.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/kept_unit_state.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/sim/fresh_host_fixture.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using sim::SimMemory;

// Logical button -> the slot the factory mouse wires it to.
constexpr std::array<uint8_t, kMouseLogicalButtons> kWiring = {0, 1, 2, 4, 3, 5, 6, 8, 7, 10, 9};
constexpr size_t kLeft = 0, kRight = 1, kMiddle = 2, kForward = 3, kBack = 4, kDpiUp = 5, kDpiCycle = 8;
constexpr KeyAssignment kDisabled{0xA0, 0x00, 0x00};
constexpr KeyAssignment kKeyA{0x20, 0x00, 0x04};

struct Edit {
    size_t button;
    KeyAssignment code;
};
using Profile = std::vector<Edit>;

std::vector<KeyAssignment> CodesOf(const Profile& profile) {
    std::vector<KeyAssignment> codes(kMouseDefaultButtonCodes.begin(), kMouseDefaultButtonCodes.end());
    for (const Edit& e : profile) codes[e.button] = e.code;
    return codes;
}

KeyAssignment Default(size_t button) {
    return kMouseDefaultButtonCodes[button];
}

const Profile kFactory{};
const Profile kBackSendsForward{{kBack, Default(kForward)}};
const Profile kSwapForwardBack{{kForward, Default(kBack)}, {kBack, Default(kForward)}};
const Profile kSwapLeftRight{{kLeft, Default(kRight)}, {kRight, Default(kLeft)}};
const Profile kOther{{kMiddle, kKeyA}, {kDpiUp, kDisabled}, {kDpiCycle, Default(kMiddle)}};

struct Sequence {
    const char* name;
    std::vector<Profile> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

class MouseButtonMapSequenceTest : public ::testing::TestWithParam<Sequence> {
protected:
    void SetUp() override {
        ASSERT_FALSE(data_.Path().empty());
        bus_->Plug(device_);
    }
    std::string CommandPath() const { return test::CommandInterfacePath(*bus_); }

    // A fresh host: unplug and replug, connection read, the profile written
    // as when it is selected.
    MouseProfileWriteResult ApplyInFreshHost(const Profile& profile) {
        bus_->Unplug(device_);
        bus_->Plug(device_);
        CHidCommandChannel channel{bus_};
        EXPECT_TRUE(channel.OpenHid(CommandPath()));
        CMouseProtocol mouse{channel};
        mouse.KeepStateIn(folder_);
        EXPECT_EQ(mouse.ReadConnection(), kResultOk);
        MouseProfileWrite write;
        write.buttons = CodesOf(profile);
        const MouseProfileWriteResult result = WriteSelectedMouseProfile(mouse, write);
        channel.CloseHid();
        return result;
    }

    KeyAssignment SlotCode(size_t slot) const {
        const std::vector<uint8_t> block = device_->Memory(SimMemory::kKeyBlock);
        return {block[slot * 3], block[slot * 3 + 1], block[slot * 3 + 2]};
    }

    void ExpectEveryButtonOnItsSlot(const Profile& profile) {
        const std::vector<KeyAssignment> codes = CodesOf(profile);
        for (size_t j = 0; j < kMouseLogicalButtons; ++j)
            EXPECT_EQ(SlotCode(kWiring[j]), codes[j]) << "button " << j << " on slot " << int(kWiring[j]);
        // The free slot is left as it was.
        EXPECT_EQ(SlotCode(11), KeyAssignment{});
    }

    test::FreshDataFolder data_;
    const std::string& folder_ = data_.Path();
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> device_ = sim::MakeEmulatedMouse(0x1234, 0x5678);
};

TEST_P(MouseButtonMapSequenceTest, EveryStepLeavesEveryButtonOnItsSlot) {
    int step = 0;
    for (const Profile& profile : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << step++);
        EXPECT_TRUE(ApplyInFreshHost(profile).complete);
        ExpectEveryButtonOnItsSlot(profile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MouseButtonMapSequenceTest,
    ::testing::Values(Sequence{"RemapThenFactory", {kBackSendsForward, kFactory}},
                      Sequence{"SwapThenOtherThenFactory", {kSwapForwardBack, kOther, kFactory}},
                      Sequence{"LeftRightSwapTwiceThenFactory", {kSwapLeftRight, kSwapLeftRight, kFactory}},
                      Sequence{"EveryProfileInTurn",
                               {kBackSendsForward, kSwapForwardBack, kSwapLeftRight, kOther, kFactory}}),
    [](const ::testing::TestParamInfo<Sequence>& p) { return std::string(p.param.name); });

// A mouse remapped before this host ever saw it: two slots send forward and
// nothing kept says which is which, so neither is written; every button
// whose code is in one slot still gets its assignment.
TEST_F(MouseButtonMapSequenceTest, AnUnknownRemapLeavesTheAmbiguousSlotsAlone) {
    const KeyAssignment forward = Default(kForward);
    const uint8_t bytes[] = {forward.type, forward.param1, forward.param2};
    ASSERT_TRUE(device_->Firmware().WriteMemory(SimMemory::kKeyBlock, kWiring[kBack] * 3, bytes));
    EXPECT_TRUE(ApplyInFreshHost(kOther).complete);

    const std::vector<KeyAssignment> codes = CodesOf(kOther);
    EXPECT_EQ(SlotCode(kWiring[kBack]), forward);
    EXPECT_EQ(SlotCode(kWiring[kForward]), forward);
    for (size_t j = 0; j < kMouseLogicalButtons; ++j) {
        if (j == kBack || j == kForward) continue;
        EXPECT_EQ(SlotCode(kWiring[j]), codes[j]) << j;
    }
    // A block that is not factory-coded teaches nothing to keep.
    EXPECT_FALSE(fs::exists(folder_ + CKeptUnitStateFile::kFileName));
}

}  // namespace
}  // namespace r88
