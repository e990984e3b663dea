// The mouse page across replugs, a restart of the window and another
// profile: each physical button's slot holds what the profile gives that
// button, judged by the factory mouse's wiring.
#include <memory>
#include <vector>

#include "app/main_wnd.h"
#include "mouse/mouse_records.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

using sim::SimMemory;

constexpr size_t kForward = 3, kBack = 4;
// The factory mouse wires back to slot 3 and forward to slot 4.
constexpr size_t kSlotOfForward = 4, kSlotOfBack = 3;
constexpr KeyAssignment kKeyA{0x20, 0x00, 0x04};

class MouseReplugTest : public test::EmulatedMouseWindowTest {
protected:
    KeyAssignment Slot(size_t slot) const {
        const std::vector<uint8_t> block = cable_->Memory(SimMemory::kKeyBlock);
        return {block[slot * 3], block[slot * 3 + 1], block[slot * 3 + 2]};
    }
    void Assign(size_t button, KeyAssignment code) {
        COrvaneMouseDevice& mouse = Mouse();
        mouse.SetFunctionTab(2);
        mouse.SelectKey(static_cast<int>(button));
        mouse.StoreAssignment({static_cast<uint16_t>(button), code, 0});
        mouse.SaveKeysToDevice();
    }
    void Replug() {
        bus_->Unplug(cable_);
        ASSERT_TRUE(test::WaitUntil([&] { return !Mouse().IsCommandOpen(); }, kMouseWaitMs));
        ASSERT_TRUE(ConnectMouse());
    }
};

TEST_F(MouseReplugTest, EditingAButtonAfterAReplugChangesThatButtonOnly) {
    ASSERT_TRUE(ConnectMouse());
    // Back sends forward: the codes alone can no longer tell the two apart.
    Assign(kBack, kMouseDefaultButtonCodes[kForward]);
    EXPECT_EQ(Slot(kSlotOfBack), kMouseDefaultButtonCodes[kForward]);

    Replug();
    Assign(kBack, kKeyA);
    EXPECT_EQ(Slot(kSlotOfBack), kKeyA);
    EXPECT_EQ(Slot(kSlotOfForward), kMouseDefaultButtonCodes[kForward]);

    // A restart of the window, then a new profile (the factory buttons).
    wnd_.reset();
    wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
    wnd_->SetDeviceTables(tables_);
    ASSERT_TRUE(wnd_->Create()) << wnd_->Error().toStdString();
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            return !Devices().Pages().empty() && Mouse().IsCommandOpen() &&
                   Item(kMouseRow).TimerActive(CDeviceOptionUI::kTimerLightFrame);
        },
        kMouseWaitMs));
    ASSERT_TRUE(Mouse().ProfileBar()->NewProfile().done);
    for (size_t j = 0; j < kMouseLogicalButtons; ++j)
        EXPECT_EQ(Slot(Mouse().Protocol().ButtonMap().slotOf[j]), kMouseDefaultButtonCodes[j]) << j;
    EXPECT_EQ(Slot(kSlotOfBack), kMouseDefaultButtonCodes[kBack]);
    EXPECT_EQ(Slot(kSlotOfForward), kMouseDefaultButtonCodes[kForward]);
}

}  // namespace
}  // namespace r88
