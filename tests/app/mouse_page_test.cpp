// The mouse's page on an emulated mouse: its buttons' rows and tooltips,
// assigning a button through the key-assignment panel (and the left click a
// mouse always keeps), the defaults, a language change, and the picture's
// further LED displays.
#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/hid_command_set.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "lighting/led_value.h"
#include "lighting/qt/logo_tool_tip.h"
#include "macro/macro_store.h"
#include "mouse/mouse_key_list.h"
#include "mouse/qt/mouse_button_rows.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/json_file.h"
#include "platform/window_messages.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "sim/fault_injector.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_window_test.h"
#include "tests/sim/bus_paths.h"
#include "ui/find_control.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

using sim::SimMemory;

// Ids no row of the product's tables has: the discovery leaves this mouse alone
// and the test connects it to the page itself.
constexpr uint16_t kVendor = 0x1234;
constexpr uint16_t kProduct = 0x5678;
// The factory mouse's slots of the logical buttons (back before forward).
constexpr size_t kSlotOfRight = 1;
constexpr size_t kSlotOfBack = 3;
constexpr int kFunctionMouseButton = 1;
// Items of the panel's mouse-button combo.
constexpr int kMiddleItem = 1;
constexpr int kRightItem = 2;

class MousePageTest : public test::EmulatedWindowTest {
protected:
    COrvaneMouseDevice& Mouse() { return static_cast<COrvaneMouseDevice&>(Device(kMouseRow)); }

    // The emulated mouse on the page's command channel, the page selected and read.
    void Connect() {
        bus_->Plug(sim_);
        DeviceInterfaceSlot slot;
        slot.vendorId = kVendor;
        slot.productId = kProduct;
        slot.interfaceNumber = 1;
        slot.collectionNumber = 4;
        slot.type = kDeviceMouse;
        slot.path = test::CommandInterfacePath(*bus_);
        ASSERT_TRUE(Mouse().OpenCommand(slot));
        const auto& pages = Devices().Pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].row == kMouseRow) Devices().ShowDeviceItem(static_cast<int>(i), true, true);
        ASSERT_EQ(wnd_->SelectedDevice(), &Mouse());
        Mouse().ReadAllFromDevice();
        ASSERT_EQ(Mouse().KeyList().size(), kMouseLogicalButtons);
        sim_->Log().Clear();
    }

    QWidget* Control(const char* name) {
        QWidget* w = ui::FindControl(&Mouse(), QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A user action, through the window's routes.
    void Send(const QString& type, const char* name) { wnd_->Notify(ui::Notification{type, Control(name)}); }
    void Choose(const char* comboName, int item) {
        auto* combo = qobject_cast<QComboBox*>(Control(comboName));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(item);
        wnd_->Notify(ui::Notification{ui::event::kItemSelect, combo});
    }
    // Button `key` selected on the key tab and given panel function `function`.
    void AssignFunction(int key, int function) {
        Mouse().SetFunctionTab(kKeyTab);
        Send(ui::event::kClick, ("key_" + std::to_string(key)).c_str());
        ASSERT_EQ(Mouse().SelectedKey(), key);
        auto* functions = qobject_cast<QComboBox*>(Control(CKeySetControlUI::kFunctionCombo));
        ASSERT_NE(functions, nullptr);
        Choose(CKeySetControlUI::kFunctionCombo, functions->findData(function));
    }
    // ... with mouse-button item `item`.
    void AssignMouseButton(int key, int item) {
        AssignFunction(key, kFunctionMouseButton);
        Choose("keyset_mousekey_combo", item);
    }
    // A key as the hook hands it over while a macro is recorded.
    void RecordKey(std::uintptr_t upOrDown, std::uint32_t scanCode) {
        HookKeyRecord record;
        record.scanCode = scanCode;
        wnd_->HandleMessage(kMsgHookKeyKbMacro, upOrDown, reinterpret_cast<intptr_t>(&record));
    }

    QWidget* List() { return Control(mouse_rows::kListName); }
    QString RowText(int row, const char* label) {
        QWidget* r = MouseButtonRow(List(), row);
        if (r == nullptr) return QStringLiteral("(no row)");
        return r->findChild<QLabel*>(QLatin1String(label))->toolTip();
    }
    bool KeyBlockWritten() const {
        for (const sim::SimPacket& p : sim_->Log().Received())
            if (p.bytes.size() > kPacketCommand && p.bytes[kPacketCommand] == kCmdWriteKeymap) return true;
        return false;
    }
    std::vector<uint8_t> Slot(size_t slot) const {
        const std::vector<uint8_t> block = sim_->Memory(SimMemory::kKeyBlock);
        return {block.begin() + static_cast<long>(3 * slot), block.begin() + static_cast<long>(3 * slot + 3)};
    }
    KeyAssignment Stored(size_t button) {
        const Json::Value doc = CJsonFile().ReadJson(Mouse().GetDocumentPath());
        return KeyAssignment::FromPacked(
            doc["Device"][0]["KeyList"][static_cast<int>(button)]["Assignment"].asUInt());
    }
    static QString Text(const char* id) { return ui::TextOf(QString::fromLatin1(id)); }

    std::shared_ptr<sim::EmulatedDevice> sim_ = sim::MakeEmulatedMouse(kVendor, kProduct);
};

TEST_F(MousePageTest, EachButtonOnThePictureHasARowWithItsNameAndWhatItSends) {
    Connect();
    COrvaneMouseDevice& mouse = Mouse();
    ASSERT_EQ(List()->layout()->count(), mouse.GetKeyCount());  // buttons 8-10 are not on the picture
    for (int i = 0; i < mouse.GetKeyCount(); ++i) {
        SCOPED_TRACE(i);
        QWidget* row = MouseButtonRow(List(), i);
        EXPECT_FALSE(row->isHidden());
        EXPECT_EQ(row->height(), mouse_rows::kRowHeight);
        EXPECT_EQ(RowText(i, mouse_rows::kNameLabel), Text(MouseButtonNameId(static_cast<size_t>(i))));
        CLogoToolTip* tip = CLogoToolTip::For(mouse.KeyButton(i));
        EXPECT_EQ(tip->Title(), RowText(i, mouse_rows::kNameLabel));
        EXPECT_EQ(tip->Text(), Text("Key_Set") + RowText(i, mouse_rows::kKeyLabel));
    }
    EXPECT_EQ(RowText(1, mouse_rows::kKeyLabel), Text("mouse_key_right"));
    EXPECT_EQ(RowText(5, mouse_rows::kKeyLabel), Text("mouse_key_DPI_add"));
    // A hidden button keeps its row hidden.
    mouse.KeyButton(6)->hide();
    mouse.RefreshButtonLabels();
    EXPECT_TRUE(MouseButtonRow(List(), 6)->isHidden());
    EXPECT_FALSE(MouseButtonRow(List(), 5)->isHidden());

    // The logo's tooltip names the profile's effect.
    QWidget* logo = FindLogoButton(mouse.GetSelectPanel());
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(CLogoToolTip::For(logo)->Text().startsWith(Text("Light_Set")));
    EXPECT_TRUE(CLogoToolTip::For(logo)->Text().endsWith(
        Text(("light_effect_mouse_" + std::to_string(mouse.GetLightState().effect)).c_str())));
}

TEST_F(MousePageTest, TheOnlyLeftClickCannotBeTakenAway) {
    Connect();
    AssignMouseButton(0, kRightItem);
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{QStringLiteral("message_text_6")});
    EXPECT_EQ(Mouse().KeyList()[0].current.code, kLeftClickCode);
    EXPECT_EQ(Mouse().MouseProfile().ReadKeyList()[0].current.code, kLeftClickCode);
    EXPECT_EQ(RowText(0, mouse_rows::kKeyLabel), Text("mouse_key_left"));
    // Saving now writes the left click back where it was.
    Send(ui::event::kClick, CKeySetControlUI::kProSaveButton);
    EXPECT_EQ(Slot(0), (std::vector<uint8_t>{0x10, 0x01, 0x00}));
    EXPECT_EQ(Stored(0), kLeftClickCode);

    // With left click on a second button, the first may go.
    dialogs_.shown.clear();
    sim_->Log().Clear();
    AssignMouseButton(4, 0);  // back clicks left
    AssignMouseButton(0, kRightItem);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_FALSE(KeyBlockWritten());  // nothing written before the save
    EXPECT_EQ(Mouse().KeyList()[0].current.code, (KeyAssignment{0x10, 0x02, 0x00}));
}

TEST_F(MousePageTest, ASavedAssignmentReachesTheMouseAndTheProfile) {
    Connect();
    AssignMouseButton(1, kMiddleItem);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(RowText(1, mouse_rows::kKeyLabel), Text("mouse_key_middle"));
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x02, 0x00}));  // not before the save
    Send(ui::event::kClick, CKeySetControlUI::kProSaveButton);
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x04, 0x00}));
    EXPECT_EQ(Stored(1), (KeyAssignment{0x10, 0x04, 0x00}));
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(Control(CKeySetControlUI::kProSaveButton))->isEnabled());

    // An assignment not saved is dropped when another tab is shown.
    AssignMouseButton(4, kRightItem);
    EXPECT_EQ(RowText(4, mouse_rows::kKeyLabel), Text("mouse_key_right"));
    Mouse().SetFunctionTab(1);
    EXPECT_EQ(Mouse().KeyList()[4].current.code, kMouseDefaultButtonCodes[4]);
    EXPECT_EQ(RowText(4, mouse_rows::kKeyLabel), Text("mouse_key_back"));
    EXPECT_EQ(Slot(kSlotOfBack), (std::vector<uint8_t>{0x10, 0x08, 0x00}));

    // A keyboard key for a button comes from the key capture, as on the keyboard's page.
    constexpr int kFunctionKeyboardKey = 6;
    AssignFunction(3, kFunctionKeyboardKey);
    HookKeyRecord a;
    a.scanCode = 0x1E;
    wnd_->HandleMessage(kMsgHookKeySingleKey, kHookKeyDown, reinterpret_cast<intptr_t>(&a));
    EXPECT_EQ(Mouse().KeyList()[3].current.code, (KeyAssignment{0x20, 0x00, 0x04}));
    EXPECT_EQ(RowText(3, mouse_rows::kKeyLabel), Text("keyboard_key_A"));
}

TEST_F(MousePageTest, AKeySaveTheMouseRefusesIsSaidAndCanBeMadeAgain) {
    Connect();
    AssignMouseButton(1, kMiddleItem);
    auto* save = qobject_cast<QAbstractButton*>(Control(CKeySetControlUI::kProSaveButton));
    ASSERT_NE(save, nullptr);
    sim_->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdWriteKeymap, .status = 0xFF});
    Send(ui::event::kClick, CKeySetControlUI::kProSaveButton);
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x02, 0x00}));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(Mouse().ProfileBar()->DeviceNote().contains(Text("mouse_keys_not_written")));
    // No notice claims a save the mouse refused.
    const ui::CToast* toast = ui::CToast::Of(&Mouse());
    EXPECT_TRUE(toast == nullptr || !toast->isVisible());

    sim_->Faults().Clear();
    Send(ui::event::kClick, CKeySetControlUI::kProSaveButton);
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x04, 0x00}));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(Mouse().ProfileBar()->DeviceNote().contains(Text("mouse_keys_not_written")));
    toast = ui::CToast::Of(&Mouse());
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), Text("keys_saved_to_device"));
}

TEST_F(MousePageTest, SwitchingFunctionTabsDoesNotTalkToTheMouse) {
    Connect();
    for (int tab : {kLightingTab, kKeyTab, kSystemTab, kLightingTab}) Mouse().SetFunctionTab(tab);
    for (const sim::SimPacket& p : sim_->Log().Received()) {
        if (p.bytes.size() > kPacketCommand) {
            EXPECT_EQ(p.bytes[kPacketCommand], kCmdStreamLight);  // the light frames go on
        }
    }
}

TEST_F(MousePageTest, TheHintAndTheButtonsFollowTheFunctionTab) {
    Connect();
    QWidget* hint = Control("device_tishi_info");
    struct Case {
        int tab;
        bool shown;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false}}) {
        Mouse().SetFunctionTab(c.tab);
        EXPECT_EQ(!hint->isHidden(), c.shown) << c.tab;
    }
    // Off the key tab a click on a button selects nothing.
    Mouse().SetFunctionTab(1);
    Send(ui::event::kClick, "key_3");
    EXPECT_EQ(Mouse().SelectedKey(), -1);
    Mouse().SetFunctionTab(kKeyTab);
    Send(ui::event::kClick, "key_3");
    EXPECT_EQ(Mouse().SelectedKey(), 3);
    EXPECT_TRUE(Mouse().KeyButton(3)->Marked());

    // The pointer entering the wheel button takes its pressed and hovered look away.
    auto* wheel = Mouse().KeyButton(2);
    wheel->setDown(true);
    wheel->setAttribute(Qt::WA_UnderMouse, true);
    Send(ui::event::kMouseEnter, "key_2");
    EXPECT_FALSE(wheel->isDown());
    EXPECT_FALSE(wheel->underMouse());
}

TEST_F(MousePageTest, DefaultsWriteTheFactoryButtonsAndTheSettingsWithTheScreenSize) {
    Connect();
    AssignMouseButton(1, kMiddleItem);
    Send(ui::event::kClick, CKeySetControlUI::kProSaveButton);
    ASSERT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x04, 0x00}));
    dialogs_.shown.clear();

    Send(ui::event::kClick, "default_btn");
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{QStringLiteral("device_defaults_confirm")});
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x02, 0x00}));
    EXPECT_EQ(Stored(1), kMouseDefaultButtonCodes[1]);
    EXPECT_EQ(RowText(1, mouse_rows::kKeyLabel), Text("mouse_key_right"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const std::vector<uint8_t> data = sim_->Memory(SimMemory::kData);
    EXPECT_EQ(data[mouse_byte::kScreenFlag], 1);
    EXPECT_EQ(data[mouse_byte::kScreenWidth] | data[mouse_byte::kScreenWidth + 1] << 8, screen.width());
    EXPECT_EQ(data[mouse_byte::kScreenHeight] | data[mouse_byte::kScreenHeight + 1] << 8, screen.height());

    // Declined, nothing is written.
    sim_->Log().Clear();
    dialogs_.answers.push_back(0);
    Send(ui::event::kClick, "default_btn");
    EXPECT_FALSE(KeyBlockWritten());
    EXPECT_EQ(Slot(kSlotOfRight), (std::vector<uint8_t>{0x10, 0x02, 0x00}));
}

TEST_F(MousePageTest, ALanguageChangeRebuildsTheRows) {
    Connect();
    const QString english = RowText(0, mouse_rows::kNameLabel);
    wnd_->HandleMessage(kMsgLanguageChanged, 1, 0);
    const QString chinese = RowText(0, mouse_rows::kNameLabel);
    EXPECT_EQ(chinese, Text("mouse_key_left"));
    EXPECT_EQ(CLogoToolTip::For(Mouse().KeyButton(0))->Title(), chinese);
    wnd_->HandleMessage(kMsgLanguageChanged, 0, 0);
    EXPECT_EQ(RowText(0, mouse_rows::kNameLabel), english);
    EXPECT_NE(chinese, english);
}

TEST_F(MousePageTest, FurtherLedDisplaysAndTheLogoShowTheirLeds) {
    Connect();
    COrvaneMouseDevice& mouse = Mouse();
    // A second LED list beside the picture: its button n shows LED n.
    auto* display = new ui::CDeviceKeyButtonUI(&mouse);
    display->setObjectName(QStringLiteral("light_0_4"));
    display->show();
    mouse.BindPictureButtons();
    mouse.SetLogoLed(2);
    mouse.SetLedValue(4, PackLed(Rgb{10, 20, 30}, 0xFF));
    mouse.SetLedValue(2, PackLed(Rgb{40, 50, 60}, 0x80));
    // They follow the frame also while the host does not drive the lighting.
    mouse.SetSoftwareLighting(false);
    mouse.SendLightFrame();
    EXPECT_EQ(display->LightColour(), QColor(10, 20, 30));
    auto* logo = qobject_cast<ui::CDeviceKeyButtonUI*>(FindLogoButton(mouse.GetSelectPanel()));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->LightColour(), QColor(40, 50, 60));
    EXPECT_EQ(logo->LightLevel(), 0x80);
    // Without a logo LED the mouse's own step leaves the logo alone.
    mouse.SetLogoLed(-1);
    mouse.SetLedValue(2, PackLed(Rgb{1, 2, 3}, 0xFF));
    mouse.SendLightFrame();
    EXPECT_EQ(logo->LightColour(), QColor(40, 50, 60));
}

TEST_F(MousePageTest, MacrosMadeOnThePageReachTheMouseAndNameTheButtonsThatPlayThem) {
    Connect();
    COrvaneMouseDevice& mouse = Mouse();
    ASSERT_NE(mouse.MacroPanel(), nullptr);
    mouse.SetFunctionTab(3);
    Send(ui::event::kClick, "macro_btn_name_add");
    qobject_cast<QLineEdit*>(Control("macro_edit_macroname"))->setText(QStringLiteral("Reload"));
    Send(ui::event::kClick, "macro_btn_name_edit");
    EXPECT_EQ(mouse.MacroNames(), std::vector<std::string>{"Reload"});
    EXPECT_EQ(qobject_cast<QComboBox*>(Control("keyset_macro_combo"))->count(), 1);

    // Recorded on the mouse page and saved to its file; the mouse's memory is not written yet.
    const std::vector<uint8_t> held = sim_->Memory(SimMemory::kMacro);
    Send(ui::event::kClick, "macro_btn_starredio");
    RecordKey(kHookKeyDown, 0x1E);
    RecordKey(kHookKeyUp, 0x1E);
    Send(ui::event::kClick, "macro_btn_stopredio");
    EXPECT_EQ(sim_->Memory(SimMemory::kMacro), held);

    // A button that plays it shows the macro's name.
    constexpr int kFunctionMacro = 9;
    AssignFunction(4, kFunctionMacro);
    Choose("keyset_macro_combo", 0);
    Choose("keyset_macro_over_combo", 0);
    EXPECT_EQ(mouse.KeyList()[4].current.code, (KeyAssignment{0x70, 0x00, 0x00}));
    EXPECT_EQ(RowText(4, mouse_rows::kKeyLabel), QStringLiteral("Reload"));

    // The key panel's save takes the macros to the mouse with the buttons.
    mouse.SaveKeysToDevice();
    const MacroImage image = CMacroStore(DeviceDataFolder(mouse.GetDeviceName()))
                                 .BuildMacroImage(mouse.Protocol().Info().MacroCapacity());
    ASSERT_EQ(image.result, 0);
    ASSERT_FALSE(image.bytes.empty());
    const std::vector<uint8_t> memory = sim_->Memory(SimMemory::kMacro);
    ASSERT_GE(memory.size(), image.bytes.size());
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), memory.begin()));
}

}  // namespace
}  // namespace r88
