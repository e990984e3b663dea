// The mouse page on an emulated mouse that the discovery finds: what it
// reads and writes at connection, and one page for the mouse whether it is
// reached by cable or through its receiver.
#include <algorithm>
#include <vector>

#include "device/hid_command_set.h"
#include "mouse/mouse_records.h"
#include "mouse/mouse_write_sequences.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/sim/sent_commands.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

using sim::SimMemory;

class MouseConnectionTest : public test::EmulatedMouseWindowTest {
protected:
    // The commands a device received, one per command (the chunks of one
    // transfer count once), light frames left out.
    static std::vector<uint8_t> Commands(sim::EmulatedDevice& device) {
        std::vector<uint8_t> ids;
        const std::vector<test::SentCommand> sent = test::SentCommands(device.Log());
        for (size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].command == kCmdStreamLight) continue;
            const bool nextChunk = !ids.empty() && ids.back() == sent[i].command && i > 0 &&
                                   sent[i - 1].command == sent[i].command &&
                                   sent[i].offset > sent[i - 1].offset;
            if (!nextChunk) ids.push_back(sent[i].command);
        }
        return ids;
    }

    // The page holds the mouse open through `productId` (cable or receiver),
    // slow exactly through the receiver, and its item is the only one shown.
    bool On(uint16_t productId) {
        COrvaneMouseDevice& mouse = Mouse();
        return mouse.IsCommandOpen() && mouse.GetIdentity().productId == productId &&
               mouse.CommandChannel().IsSlow() == (productId == test::kMouseReceiverId) &&
               Item(kMouseRow).IsVisibleItem() && Devices().CountVisibleItems().second == 1;
    }
    bool WaitOn(uint16_t productId) {
        return test::WaitUntil([&] { return On(productId); }, kMouseWaitMs);
    }
    bool Claimed(size_t slot) { return Devices().Discovery().Slot(slot)->connected != 0; }
};

TEST_F(MouseConnectionTest, ThePageReadsTheMouseAndWritesItsProfileAtConnection) {
    ASSERT_TRUE(ConnectMouse());
    EXPECT_TRUE(On(test::kMouseCableId));
    EXPECT_TRUE(Mouse().LightThreadRunning());

    // Begin, information block, key block, end; the settings tab reads the
    // head of the settings memory (lift-off); then the settings block (70 bytes at 0).
    const std::vector<uint8_t> expected = {kCmdBegin,    kCmdReadInfo, kCmdReadKeymap, kCmdEnd,
                                           kCmdReadData, kCmdBegin,    kCmdWriteData,  kCmdEnd};
    const std::vector<uint8_t> commands = Commands(*cable_);
    ASSERT_GE(commands.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(commands.begin(), commands.begin() + expected.size()), expected);
    EXPECT_TRUE(Mouse().Protocol().HasButtonMap());
    EXPECT_EQ(Mouse().Protocol().Info().SlotCount(), sim::kMouseKeySlots);

    // What the mouse holds is the page's profile.
    const MouseSettingsBlock block =
        EncodeMouseSettings(MouseSettingsFrom(Mouse().MouseProfile()), {}, false);
    const std::vector<uint8_t> data = cable_->Memory(SimMemory::kData);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), data.begin()));
    EXPECT_NE(block[mouse_byte::kStages], 0);  // the factory profile's first stage is on
}

TEST_F(MouseConnectionTest, CableAndReceiverShareOnePage) {
    // The receiver first: claimed, and the page waits for the cable, which
    // it then takes as a cable (not as the receiver).
    bus_->Plug(receiver_);
    ASSERT_TRUE(test::WaitUntil([&] { return Claimed(mouseTables_.receiverSlot); }, kMouseWaitMs));
    ASSERT_TRUE(ConnectMouse());
    EXPECT_TRUE(On(test::kMouseCableId));

    // The cable goes: the page goes on through the receiver, still shown,
    // and its writes go there, each step after a link probe.
    bus_->Unplug(cable_);
    ASSERT_TRUE(WaitOn(test::kMouseReceiverId));
    receiver_->Log().Clear();
    EXPECT_EQ(Mouse().WriteSettings(0, 0, 0, 0, 0), kResultOk);
    EXPECT_EQ(Commands(*receiver_), (std::vector<uint8_t>{kCmdQueryLink, kCmdBegin, kCmdQueryLink,
                                                          kCmdWriteData, kCmdQueryLink, kCmdEnd}));

    // The cable again: the page switches to it.
    bus_->Plug(cable_);
    ASSERT_TRUE(WaitOn(test::kMouseCableId));

    // The receiver goes and comes while the cable holds the page: gone, it
    // changes nothing; back, the page switches to it.
    bus_->Unplug(receiver_);
    ASSERT_TRUE(test::WaitUntil([&] { return !Claimed(mouseTables_.receiverSlot); }, kMouseWaitMs));
    EXPECT_TRUE(On(test::kMouseCableId));
    bus_->Plug(receiver_);
    ASSERT_TRUE(WaitOn(test::kMouseReceiverId));

    // The receiver in use goes: back to the cable.
    bus_->Unplug(receiver_);
    ASSERT_TRUE(WaitOn(test::kMouseCableId));

    // Both gone: the page is closed and hidden.
    bus_->Unplug(cable_);
    ASSERT_TRUE(test::WaitUntil([&] { return !Item(kMouseRow).IsVisibleItem(); }, kMouseWaitMs));
    EXPECT_FALSE(Mouse().IsCommandOpen());
}

}  // namespace
}  // namespace r88
