// The mouse page's settings tab in the main window on an emulated mouse: the
// user's changes reach the mouse's settings memory and the profile document.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include "mouse/qt/mouse_settings_panel_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/json_file.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "tests/app/emulated_window_test.h"
#include "tests/sim/bus_paths.h"
#include "ui/find_control.h"
#include "ui/notify.h"

namespace r88 {
namespace {

using Panel = CMouseSettingsPanelUI;
using sim::SimMemory;

class MouseSettingsPageTest : public test::EmulatedWindowTest {
protected:
    // An emulated mouse (ids of its own: discovery leaves it alone) opened on
    // the mouse page and read as at connection; the mouse page is shown.
    COrvaneMouseDevice& ConnectMouse() {
        mouseSim_ = sim::MakeEmulatedMouse(0x1A2B, 0x3C4D);
        bus_->Plug(mouseSim_);
        DeviceInterfaceSlot slot;
        slot.vendorId = 0x1A2B;
        slot.productId = 0x3C4D;
        slot.interfaceNumber = 1;
        slot.collectionNumber = 4;
        slot.type = kDeviceMouse;
        slot.path = test::CommandInterfacePath(*bus_);
        auto* mouse = qobject_cast<COrvaneMouseDevice*>(&Device(kMouseRow));
        EXPECT_NE(mouse, nullptr);
        EXPECT_TRUE(mouse->OpenCommand(slot));
        mouse->ReadAllFromDevice();
        const auto& pages = Devices().Pages();
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].row == kMouseRow) Devices().ShowDeviceItem(static_cast<int>(i), true, true);
        EXPECT_EQ(wnd_->SelectedDevice(), mouse);
        EXPECT_FALSE(mouse->GetDocumentPath().empty());
        panel_ = mouse->SettingsPanel();
        EXPECT_NE(panel_, nullptr);
        return *mouse;
    }

    template <class T = QAbstractButton>
    T* Control(const char* prefix, int n = -1) {
        const QString name = QString::fromLatin1(prefix) + (n >= 0 ? QString::number(n) : QString());
        T* c = ui::FindControl<T>(panel_, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Profile 0's settings block in the mouse's memory.
    std::uint8_t Data(std::size_t at) const { return mouseSim_->Memory(SimMemory::kData).at(at); }
    std::uint16_t StageStep(std::size_t stage) const {
        const std::size_t at = mouse_byte::kStages + stage * kMouseDpiStageSize + 2;
        return static_cast<std::uint16_t>(Data(at) | Data(at + 1) << 8);
    }
    Json::Value Section() { return json_.ReadJson(Device(kMouseRow).GetDocumentPath())["Device"][0]; }

    std::shared_ptr<sim::EmulatedDevice> mouseSim_;
    Panel* panel_ = nullptr;
    CJsonFile json_;
};

TEST_F(MouseSettingsPageTest, ChangesReachTheMousesSettingsMemoryAndTheProfile) {
    ConnectMouse();
    ASSERT_NE(panel_, nullptr);
    // The DPI view is the mouse's: its highest step and its DPI per step.
    EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, 0)->maximum(), sim::kMouseMaxDpiStep);
    EXPECT_EQ(Control<QLineEdit>(Panel::kEditPrefix, 0)->text(), "400");

    Control(Panel::kPollingPrefix, 4)->click();
    EXPECT_EQ(Data(mouse_byte::kPolling), 4);
    EXPECT_EQ(Section()["ReportStages"]["StageActive"].asInt(), 4);
    EXPECT_EQ(Data(mouse_byte::kScreenFlag), 1);

    Control(Panel::kLiftOffPrefix, 1)->click();
    EXPECT_EQ(Data(mouse_byte::kLiftOff), 1);
    EXPECT_EQ(Section()["HeightStages"]["StageActive"].asInt(), 1);
    EXPECT_EQ(Control<QSlider>(Panel::kLiftOffIndicator)->value(), 1);

    Control(Panel::kRankPrefix, 3)->click();
    EXPECT_EQ(Data(mouse_byte::kActiveStage), 3);
    EXPECT_EQ(Section()["DPIStages"]["StageActive"].asInt(), 3);

    // Dragging shows the DPI; only the release writes.
    auto* slider = Control<QSlider>(Panel::kSliderPrefix, 1);
    slider->setSliderDown(true);
    slider->setSliderPosition(63);
    EXPECT_EQ(Control<QLineEdit>(Panel::kEditPrefix, 1)->text(), "3200");
    EXPECT_EQ(StageStep(1), 15);
    slider->setSliderDown(false);
    EXPECT_EQ(StageStep(1), 63);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][1]["StageDPIX"].asInt(), 63);

    // A DPI above the mouse's top is written as its top step.
    auto* edit = Control<QLineEdit>(Panel::kEditPrefix, 2);
    edit->setText(QStringLiteral("99999"));
    edit->setModified(true);
    ui::SendNotify(edit, ui::event::kKillFocus);
    EXPECT_EQ(StageStep(2), sim::kMouseMaxDpiStep);
    EXPECT_EQ(edit->text(), "26000");
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][2]["StageDPIX"].asInt(), sim::kMouseMaxDpiStep);

    // Another kind of device selected: the tab's notifications are not its.
    const ui::Notification click{ui::event::kSelectChanged, Control(Panel::kPollingPrefix, 1)};
    EXPECT_FALSE(CMainWnd::RouteToPage(click, &Device(kKeyboardRow)));
    EXPECT_FALSE(CMainWnd::RouteToPage(click, nullptr));
}

TEST_F(MouseSettingsPageTest, TheLastEnabledStageStaysOnTheMouse) {
    ConnectMouse();
    ASSERT_NE(panel_, nullptr);
    for (int n = 0; n < 4; ++n) {
        Control(Panel::kEnablePrefix, n)->click();
        EXPECT_EQ(Data(mouse_byte::kStages + static_cast<std::size_t>(n) * kMouseDpiStageSize), 0) << n;
    }
    auto* last = Control(Panel::kEnablePrefix, 4);
    EXPECT_FALSE(last->isEnabled());
    last->click();
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(Data(mouse_byte::kStages + 4 * kMouseDpiStageSize), 1);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][4]["StageActive"].asInt(), 1);
}

}  // namespace
}  // namespace r88
