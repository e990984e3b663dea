// The mouse page on an emulated mouse that the discovery finds: what it
// reads and writes at connection, and one page for the mouse whether it is
// reached by cable or through its receiver.
#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <initializer_list>

#include "device/hid_command_set.h"
#include "device/qt/mp_device_power_ui.h"
#include "mouse/mouse_records.h"
#include "mouse/mouse_write_sequences.h"
#include "mouse/qt/mouse_settings_panel_ui.h"
#include "platform/window_messages.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/sim/sent_commands.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {
namespace {

using sim::SimMemory;

class MouseConnectionTest : public test::EmulatedMouseWindowTest {
protected:
    // The commands a device received, one per command (the chunks of one
    // transfer count once), light frames left out.
    static std::vector<uint8_t> Commands(sim::EmulatedDevice& device) {
        std::vector<uint8_t> ids = test::CommandIds(device.Log());
        std::erase(ids, kCmdStreamLight);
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

TEST_F(MouseConnectionTest, ThePageReadsTheMouseAndWritesNothingAtConnection) {
    // The mouse holds settings of its own, not the profile's.
    const uint8_t own[] = {3, 1, 0};  // polling option 3, active stage 1, lift-off 0
    cable_->Firmware().WriteMemory(SimMemory::kData, mouse_byte::kPolling, own);
    const std::vector<uint8_t> before = cable_->Memory(SimMemory::kData);
    ASSERT_TRUE(ConnectMouse());
    EXPECT_TRUE(On(test::kMouseCableId));
    EXPECT_TRUE(Mouse().LightThreadRunning());

    // Begin, information block, key block, end; the settings tab reads the
    // head of the settings memory (lift-off). Nothing is written.
    const std::vector<uint8_t> expected = {kCmdBegin, kCmdReadInfo, kCmdReadKeymap, kCmdEnd, kCmdReadData};
    std::vector<uint8_t> commands = Commands(*cable_);
    std::erase(commands, kCmdReadDataAt);  // the power poll, when its time came
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(Mouse().Protocol().HasButtonMap());
    EXPECT_EQ(Mouse().Protocol().Info().SlotCount(), sim::kMouseKeySlots);
    EXPECT_EQ(cable_->Memory(SimMemory::kData), before);
    EXPECT_TRUE(Mouse().ProfileBar()->DeviceNote().isEmpty());
}

TEST_F(MouseConnectionTest, AMouseOnItsReceiverAloneConnects) {
    // The usual way a wireless mouse is used: only its receiver is plugged in.
    const std::vector<uint8_t> before = receiver_->Memory(SimMemory::kData);
    ASSERT_TRUE(ConnectMouse(receiver_));
    EXPECT_TRUE(On(test::kMouseReceiverId));
    EXPECT_EQ(Mouse().Protocol().Info().SlotCount(), sim::kMouseKeySlots);
    EXPECT_EQ(Mouse().Protocol().Info().MaxDpiStep(), sim::kMouseMaxDpiStep);
    // Each step after a link probe; nothing written.
    std::vector<uint8_t> commands = Commands(*receiver_);
    std::erase(commands, kCmdReadDataAt);
    EXPECT_EQ(commands, (std::vector<uint8_t>{kCmdQueryLink, kCmdBegin, kCmdReadInfo, kCmdReadKeymap, kCmdEnd,
                                              kCmdQueryLink, kCmdReadData}));
    EXPECT_EQ(receiver_->Memory(SimMemory::kData), before);

    // Gone, the page is closed and hidden; back by cable, the same page.
    bus_->Unplug(receiver_);
    ASSERT_TRUE(test::WaitUntil([&] { return !Item(kMouseRow).IsVisibleItem(); }, kMouseWaitMs));
    EXPECT_FALSE(Mouse().IsCommandOpen());
    ASSERT_TRUE(ConnectMouse());
    EXPECT_TRUE(WaitOn(test::kMouseCableId));
}

TEST_F(MouseConnectionTest, TheDpiControlsWaitForTheMousesScale) {
    // The mouse is out of its receiver's range when the receiver connects.
    receiver_->Firmware().SetLinkUp(false);
    ASSERT_TRUE(ConnectMouse(receiver_));
    ASSERT_TRUE(On(test::kMouseReceiverId));
    CMouseSettingsPanelUI* panel = Mouse().SettingsPanel();
    ASSERT_NE(panel, nullptr);
    auto* slider = ui::FindControl<QSlider>(panel, QStringLiteral("DPI_slider_0"));
    auto* edit = ui::FindControl<QLineEdit>(panel, QStringLiteral("DPI_edit_0"));
    auto* check = ui::FindControl<QAbstractButton>(panel, QStringLiteral("DPI_enable_check_1"));
    auto* rank = ui::FindControl<QAbstractButton>(panel, QStringLiteral("DPI_rank_check_1"));
    ASSERT_TRUE(slider != nullptr && edit != nullptr && check != nullptr && rank != nullptr);
    const std::vector<uint8_t> before = receiver_->Memory(SimMemory::kData);

    // No scale: no DPI shown, nothing to change, and the page says why.
    EXPECT_FALSE(panel->DpiControlsUsable());
    for (QWidget* w : std::initializer_list<QWidget*>{slider, edit, check, rank}) EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(edit->text(), QString());
    EXPECT_TRUE(Mouse().ProfileBar()->DeviceNote().contains(ui::TextOf(QStringLiteral("mouse_dpi_unknown"))));
    edit->setText(QStringLiteral("1600"));
    edit->setModified(true);
    ui::SendNotify(edit, ui::event::kReturn);
    EXPECT_EQ(Mouse().MouseProfile().ReadDpiStages().at(0).dpiX, 7);
    // A setting the mouse cannot take now is said so, not taken as written.
    auto* polling = ui::FindControl<QAbstractButton>(panel, QStringLiteral("polling_rate_option_1"));
    ASSERT_NE(polling, nullptr);
    polling->click();
    EXPECT_TRUE(Mouse().ProfileBar()->DeviceNote().contains(ui::TextOf(QStringLiteral("mouse_settings_not_written"))));
    EXPECT_TRUE(Mouse().Protocol().Kept().UnfinishedWrite());
    EXPECT_EQ(receiver_->Memory(SimMemory::kData), before);

    // In range again: the next poll reads the connection, and the controls take the mouse's scale.
    receiver_->Firmware().SetLinkUp(true);
    Mouse().ReadPowerStatus();
    EXPECT_TRUE(panel->DpiControlsUsable());
    for (QWidget* w : std::initializer_list<QWidget*>{slider, edit, check, rank}) EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(slider->maximum(), sim::kMouseMaxDpiStep);
    EXPECT_EQ(edit->text(), QStringLiteral("400"));
    EXPECT_FALSE(Mouse().ProfileBar()->DeviceNote().contains(ui::TextOf(QStringLiteral("mouse_dpi_unknown"))));
    // Enter commits a typed DPI at once.
    edit->setFocus();
    edit->setText(QStringLiteral("1600"));
    edit->setModified(true);
    ui::SendNotify(edit, ui::event::kReturn);
    EXPECT_EQ(Mouse().MouseProfile().ReadDpiStages().at(0).dpiX, 31);
    const std::vector<uint8_t> data = receiver_->Memory(SimMemory::kData);
    EXPECT_EQ(data.at(mouse_byte::kStages + 2), 31);
}

TEST_F(MouseConnectionTest, ThePowerIndicatorShowsWhatTheMouseReports) {
    // Battery 70 %, not charging, byte 4 = 3; the mouse on its receiver.
    const uint8_t status[] = {70, 0, 0, 0, 3, 0};
    receiver_->Firmware().WriteMemory(SimMemory::kStatus, 0, status);
    ASSERT_TRUE(ConnectMouse(receiver_));
    // The strip item's own poll, every 5 s while the mouse is connected.
    ASSERT_TRUE(Item(kMouseRow).TimerActive(CDeviceOptionUI::kTimerPower));
    CMpDevicePowerUI* power = PageOfRow(kMouseRow).power;
    ASSERT_NE(power, nullptr);
    auto* value = ui::FindControl<QLabel>(power, QStringLiteral("device_power_value"));
    auto* wireless = ui::FindControl<QLabel>(power, QStringLiteral("device_wuxian_logo"));
    ASSERT_TRUE(value != nullptr && wireless != nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return value->text() == QStringLiteral("70%"); }, 2 * kMouseWaitMs));
    EXPECT_FALSE(wireless->isHidden());

    // Each status read tells the main window byte 4 with 0x0D01.
    struct Recorder : IMessageSink {
        std::vector<std::pair<unsigned, uintptr_t>> sent;
        void PostMessage(unsigned, uintptr_t, intptr_t) override {}
        intptr_t SendMessage(unsigned msg, uintptr_t w, intptr_t l) override {
            if (l != 0) sent.emplace_back(msg, w);
            return 0;
        }
    } recorder;
    IMessageSink* window = Mouse().MessageSink();
    Mouse().SetMessageSink(&recorder);
    Mouse().ReadPowerStatus();
    receiver_->Firmware().SetLinkUp(false);
    Mouse().ReadPowerStatus();  // no link: nothing read, nothing told
    Mouse().SetMessageSink(window);
    EXPECT_EQ(recorder.sent, (std::vector<std::pair<unsigned, uintptr_t>>{{0x0D01u, 3u}}));
}

TEST_F(MouseConnectionTest, CableAndReceiverShareOnePage) {
    // The receiver first: the page connects through it; the cable then
    // arrives and the page switches to it.
    ASSERT_TRUE(ConnectMouse(receiver_));
    ASSERT_TRUE(WaitOn(test::kMouseReceiverId));
    bus_->Plug(cable_);
    ASSERT_TRUE(WaitOn(test::kMouseCableId));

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
