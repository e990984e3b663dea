// The lighting panel and its routes: the window turns what the user does on
// the panel into the selected device's light state, its profile document and
// the panel's groups.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QTest>
#include <functional>

#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "lighting/qt/color_pallet_ui.h"
#include "lighting/qt/light_control_ui.h"
#include "lighting/qt/logo_tool_tip.h"
#include "platform/json_file.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {
namespace {

// Fixture whose helpers reach a device page's lighting panel by row, find its named controls,
// raise the window's notifications and read back what was saved to the profile file; padSim_ holds
// the emulated pad that PlugPad connected, so a test can still read the pad's memory afterwards.
class LightPanelTest : public test::EmulatedWindowTest {
protected:
    // Dereferences the page's LightControl() unchecked, so every row passed must be a page with a
    // lighting panel.
    CLightControlUI& Panel(int row) { return *Device(row).LightControl(); }
    // T defaults to QWidget so the result can go straight to Send; with a narrower T the control
    // comes back as that type, and a test that dereferences it needs the name to exist on the
    // panel.
    template <class T = QWidget>
    T* Control(int row, const char* name) {
        return ui::FindControl<T>(&Panel(row), QString::fromLatin1(name));
    }

    // The mouse pad, connected, selected and with its profile loaded by the first read.
    COrvaneUSBDevice& PlugPad() {
        // Held in the field rather than a local so the emulated pad stays plugged and its kData
        // memory stays readable after PlugPad returns.
        padSim_ = sim::MakeEmulatedMousePad();
        bus_->Plug(padSim_);
        COrvaneUSBDevice& pad = Device(kPadRow);
        // Waits for the selection and for an object-valued profile section, since a test that acts
        // before the first read has no profile to update; the result is only EXPECTed, so a
        // timeout is reported but the test goes on.
        EXPECT_TRUE(test::WaitUntil(
            [&] { return wnd_->SelectedDevice() == &pad && pad.Profile()->GetSection().isObject(); }));
        return pad;
    }

    // Hands the window the notification a panel control would raise, so the window's route to the
    // page runs as for a user action without real input events.
    void Send(const QString& type, QWidget* sender) { wnd_->Notify(ui::Notification{type, sender}); }

    // "LightInfo" of the device's profile document on disk.
    static LightState Stored(COrvaneUSBDevice& device) {
        // Reads the file at the device's document path each time, so the test sees what reached
        // disk; only the first entry of "Device" is read.
        const Json::Value doc = CJsonFile().ReadJson(device.GetDocumentPath());
        const Json::Value& info = doc["Device"][0]["LightInfo"];
        LightState s;
        // Key names differ from the fields: SelectItem is the effect, Light the brightness, Fx the
        // direction.
        s.effect = static_cast<std::uint8_t>(info["SelectItem"].asInt());
        s.brightness = static_cast<std::uint8_t>(info["Light"].asInt());
        s.speed = static_cast<std::uint8_t>(info["Speed"].asInt());
        s.direction = static_cast<std::uint8_t>(info["Fx"].asInt());
        s.multiColor = static_cast<std::uint8_t>(info["MultiColor"].asInt());
        s.red = static_cast<std::uint8_t>(info["Red"].asInt());
        s.green = static_cast<std::uint8_t>(info["Green"].asInt());
        s.blue = static_cast<std::uint8_t>(info["Blue"].asInt());
        return s;
    }

    std::shared_ptr<sim::EmulatedDevice> padSim_;
};

TEST_F(LightPanelTest, EveryChangeIsStoredSavedAndEndsTheSynchronisedLighting) {
    COrvaneUSBDevice& pad = PlugPad();
    ASSERT_FALSE(pad.GetDocumentPath().empty());
    // act performs one user action; expect edits a copy of the state read just before into the
    // state the action should leave.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void(LightState&)> expect;
    };
    // The cases run in order on one state: "palette" clears the multicolour flag "multicolour"
    // set, "direction right" undoes "direction left", and the swatch's colour is what the checks
    // after the loop read.
    const Case cases[] = {
        {"effect",
         [&] {
             Control<QComboBox>(kPadRow, CLightControlUI::kEffectCombo)->setCurrentIndex(2);
             Send(ui::event::kItemSelect, Control(kPadRow, CLightControlUI::kEffectCombo));
         },
         [](LightState& s) { s.effect = 2; }},
        {"brightness",
         [&] {
             Control<QSlider>(kPadRow, CLightControlUI::kBrightnessSlider)->setValue(3);
             Send(ui::event::kValueChanged, Control(kPadRow, CLightControlUI::kBrightnessSlider));
         },
         [](LightState& s) { s.brightness = 3; }},
        {"speed",
         [&] {
             Control<QSlider>(kPadRow, CLightControlUI::kSpeedSlider)->setValue(1);
             Send(ui::event::kValueChanged, Control(kPadRow, CLightControlUI::kSpeedSlider));
         },
         [](LightState& s) { s.speed = 1; }},
        {"direction left", [&] { Send(ui::event::kSelectChanged, Control(kPadRow, CLightControlUI::kLeftCheck)); },
         [](LightState& s) { s.direction = 1; }},
        {"multicolour",
         [&] {
             Control<QAbstractButton>(kPadRow, CLightControlUI::kMultiColorCheck)->setChecked(true);
             Send(ui::event::kSelectChanged, Control(kPadRow, CLightControlUI::kMultiColorCheck));
         },
         [](LightState& s) { s.multiColor = 1; }},
        {"palette",
         [&] {
             Control<CColorPalletUI>(kPadRow, CLightControlUI::kPallet)->SetColor(0xFF102030u);
             Send(ui::event::kColorChanged, Control(kPadRow, CLightControlUI::kPallet));
         },
         [](LightState& s) {
             // 0xFF102030 splits as alpha 0xFF, red 0x10, green 0x20, blue 0x30; picking a palette
             // colour also clears the multicolour flag.
             s.red = 0x10, s.green = 0x20, s.blue = 0x30;
             s.multiColor = 0;
         }},
        {"direction right", [&] { Send(ui::event::kSelectChanged, Control(kPadRow, CLightControlUI::kRightCheck)); },
         [](LightState& s) { s.direction = 0; }},
        {"swatch", [&] { QTest::mouseClick(Control<QAbstractButton>(kPadRow, "color_option_2"), Qt::LeftButton); },
         [](LightState& s) { s.red = 255, s.green = 255, s.blue = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightState expected = pad.GetLightState();
        c.expect(expected);
        // Synchronised lighting is switched on before each action so that every case shows the
        // action switching it off.
        pad.CommandChannel().SetSyncLighting(true);
        c.act();
        EXPECT_EQ(pad.GetLightState(), expected);
        EXPECT_EQ(Stored(pad), expected);
        EXPECT_FALSE(pad.CommandChannel().IsSyncLighting());
        // The pad's settings block of profile 0 holds it (the speed sent as 4 - speed).
        const std::vector<uint8_t> block = padSim_->Memory(sim::SimMemory::kData);
        ASSERT_GE(block.size(), 9u);
        EXPECT_EQ(block[1], expected.effect);
        EXPECT_EQ(block[2], expected.brightness);
        // The pad holds the speed inverted: the "speed" case's 1 is expected as byte 3.
        EXPECT_EQ(block[3], 4 - expected.speed);
        EXPECT_EQ(block[5], expected.multiColor);
        // Bytes 6 to 8 of the block hold red, green and blue; byte 4 is not compared here, the
        // direction is checked on the panel only.
        EXPECT_EQ((std::vector<uint8_t>(block.begin() + 6, block.begin() + 9)),
                  (std::vector<uint8_t>{expected.red, expected.green, expected.blue}));
        // The panel shows what was stored.
        CLightControlUI& panel = Panel(kPadRow);
        EXPECT_EQ(panel.EffectSelection(), expected.effect);
        EXPECT_EQ(panel.MultiColorChecked(), expected.multiColor != 0);
        // Direction 1 is left and 0 right, so exactly one of the two checks is on.
        EXPECT_EQ(panel.LeftChecked(), expected.direction != 0);
        EXPECT_EQ(panel.RightChecked(), expected.direction == 0);
    }
    // The chosen colour is in the boxes, on the colour button and in the palette.
    CLightControlUI& panel = Panel(kPadRow);
    // After the swatch case (255, 255, 0) the red box reads 255, the blue box 0, and the palette
    // value carries alpha 0xFF in its top byte.
    EXPECT_EQ(panel.ChannelText(0), QStringLiteral("255"));
    EXPECT_EQ(panel.ChannelText(2), QStringLiteral("0"));
    EXPECT_EQ(panel.ShownColour(), QColor(255, 255, 0));
    EXPECT_EQ(panel.PalletColour(), 0xFFFFFF00u);
}

TEST_F(LightPanelTest, ColourBoxesTakeDecimalsUpTo255AndShowWhatWasTaken) {
    COrvaneUSBDevice& pad = PlugPad();
    auto* green = Control<QLineEdit>(kPadRow, CLightControlUI::kEditG);
    struct Case {
        const char* text;
        int stored;
        const char* shown;
        bool changes;
    };
    // Each case builds on the green the one before left: "300" clamps to 255, "12" stores 12, then
    // "012" (the same 12), "abc", "" and "-5" keep 12 and show it again; "999" clamps to 255 and
    // "0" stores 0.
    const Case cases[] = {
        {"300", 255, "255", true}, {"12", 12, "12", true},   {"012", 12, "12", false},
        {"abc", 12, "12", false},  {"", 12, "12", false},    {"-5", 12, "12", false},
        {"999", 255, "255", true}, {"0", 0, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LightState before = pad.GetLightState();
        // Every case starts with multicolour on, so the test can see whether leaving the box
        // switched it off.
        before.multiColor = 1;
        pad.SetLightState(before);
        Panel(kPadRow).SetMultiColorChecked(true);
        green->setText(QString::fromLatin1(c.text));
        // The box is taken when it loses focus, so kKillFocus stands for the user leaving it after
        // typing.
        Send(ui::event::kKillFocus, green);
        EXPECT_EQ(pad.GetLightState().green, c.stored);
        EXPECT_EQ(green->text(), QString::fromLatin1(c.shown));
        // A new value switches the multicolour flag off; leaving the box unchanged does not.
        EXPECT_EQ(pad.GetLightState().multiColor, c.changes ? 0 : 1);
        EXPECT_EQ(Panel(kPadRow).MultiColorChecked(), !c.changes);
        // Only a change is saved and reaches the palette; qGreen takes the green byte of the
        // palette's ARGB value.
        if (c.changes) {
            EXPECT_EQ(Stored(pad), pad.GetLightState());
            EXPECT_EQ(qGreen(Panel(kPadRow).PalletColour()), c.stored);
        }
    }
}

TEST_F(LightPanelTest, AnEffectThatIsNotOfferedCannotBeChosen) {
    COrvaneUSBDevice& pad = PlugPad();
    CLightControlUI& panel = Panel(kPadRow);
    auto* combo = Control<QComboBox>(kPadRow, CLightControlUI::kEffectCombo);
    // Nine effects, listed so that a row index is the effect id.
    ASSERT_EQ(combo->count(), 9);
    // Listed with its name, tall as every item, but not offered.
    EXPECT_FALSE(panel.EffectOffered(5));
    EXPECT_TRUE(panel.EffectOffered(4));
    const QString name = ui::TextOf(QStringLiteral("light_effect_sequence"));
    EXPECT_EQ(combo->itemText(5), name);
    EXPECT_EQ(combo->itemData(5, Qt::ToolTipRole).toString(), name);
    // The size hint of row 0 is checked as a sample of the common item height.
    EXPECT_EQ(combo->itemData(0, Qt::SizeHintRole).toSize().height(), CLightControlUI::kEffectItemHeight);

    // The keyboard steps over it.
    combo->setCurrentIndex(4);
    Send(ui::event::kItemSelect, combo);
    ASSERT_EQ(pad.GetLightState().effect, 4);
    // Down from 4 lands on 6, stepping over 5, which is not offered.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(pad.GetLightState().effect, 6);
    // Chosen some other way, it is refused and the combo shows the effect again.
    combo->setCurrentIndex(5);
    // Selecting row 5 directly is refused: state, combo and file all keep effect 6 from the step
    // before.
    Send(ui::event::kItemSelect, combo);
    EXPECT_EQ(pad.GetLightState().effect, 6);
    EXPECT_EQ(combo->currentIndex(), 6);
    EXPECT_EQ(Stored(pad).effect, 6);
}

TEST_F(LightPanelTest, TheEffectListLeavesOutWhatCannotBeChosenAndKeepsRowsAsEffectIds) {
    COrvaneUSBDevice& pad = PlugPad();
    auto keyboardSim = sim::MakeEmulatedKeyboard();
    bus_->Plug(keyboardSim);
    // The keyboard's profile must be read too, since both panels' offered effects are compared
    // below.
    ASSERT_TRUE(test::WaitUntil([&] { return Device(kKeyboardRow).Profile()->GetSection().isObject(); }));
    for (const int row : {kPadRow, kKeyboardRow}) {
        SCOPED_TRACE(row);
        auto* combo = Control<QComboBox>(row, CLightControlUI::kEffectCombo);
        auto* list = qobject_cast<QListView*>(combo->view());
        ASSERT_NE(list, nullptr);
        int hidden = 0;
        for (int effect = 0; effect < combo->count(); ++effect) {
            // Rows are hidden, not removed, so the loop index stays the effect id and a row is
            // hidden exactly when its effect is not offered.
            EXPECT_EQ(list->isRowHidden(effect), !Panel(row).EffectOffered(effect)) << effect;
            hidden += list->isRowHidden(effect) ? 1 : 0;
        }
        EXPECT_GT(hidden, 0);  // both kinds have effects they do not offer
        EXPECT_LT(hidden, combo->count());
    }

    // Picked in the open list, the row under the pointer is the effect taken,
    // the left-out rows above it notwithstanding.
    auto* combo = Control<QComboBox>(kPadRow, CLightControlUI::kEffectCombo);
    ASSERT_FALSE(Panel(kPadRow).EffectOffered(5));
    ASSERT_TRUE(Panel(kPadRow).EffectOffered(6));
    // The window is shown so the popup can open and its rows get geometry.
    wnd_->show();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(test::WaitUntil([&] { return view->isVisible(); }));
    const QRect sixth = view->visualRect(combo->model()->index(6, 0));
    const QRect fourth = view->visualRect(combo->model()->index(4, 0));
    // The hidden row 5 takes no height, so row 6 starts right under row 4.
    EXPECT_EQ(sixth.top(), fourth.bottom() + 1);  // nothing drawn between them
    // Row 6 is only the sixth drawn row, yet clicking its centre must yield effect 6, the model
    // row, not a visible position.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sixth.center());
    EXPECT_TRUE(test::WaitUntil([&] { return pad.GetLightState().effect == 6; }));
    EXPECT_EQ(combo->currentIndex(), 6);
}

TEST_F(LightPanelTest, SwatchesAndTheColourBoxFadeWithAnEffectWithoutColour) {
    COrvaneUSBDevice& pad = PlugPad();
    wnd_->show();
    // The strongest channel in the middle of a control as drawn.
    auto brightest = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
        return std::max({qRed(middle), qGreen(middle), qBlue(middle)});
    };
    std::vector<QWidget*> colours{Control(kPadRow, CLightControlUI::kColourButton)};
    for (int n = 0; n < 3; ++n)
        colours.push_back(Control(kPadRow, (std::string(CLightControlUI::kSwatchPrefix) + std::to_string(n)).c_str()));
    LightState state = pad.GetLightState();
    // Static with red 255 gives the lit controls a bright channel to compare against.
    state.effect = 3;  // static: a colour
    state.red = 255;
    pad.SetLightState(state);
    pad.RefreshControls();
    std::vector<int> lit;
    for (QWidget* w : colours) {
        ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        lit.push_back(brightest(w));
    }
    state.effect = 5;  // the user sequence: no colour
    pad.SetLightState(state);
    pad.RefreshControls();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(colours[i]->objectName().toStdString());
        EXPECT_FALSE(colours[i]->isEnabled());
        // Faded means under half the lit value: a lit 255 must drop below 127, to 126 or less.
        EXPECT_LT(brightest(colours[i]), lit[i] / 2);
    }
}

TEST_F(LightPanelTest, APadProfileOnItsUserSequenceShowsEveryGroupDisabled) {
    COrvaneUSBDevice& pad = PlugPad();
    LightState state = pad.GetLightState();
    state.effect = 5;
    state.red = 7;
    pad.SetLightState(state);
    pad.RefreshControls();
    // Under effect 5 these groups stay visible but disabled, while the effect chooser stays
    // usable.
    for (const char* group : {"deng_color_layout", "colorpallet_layout", "deng_light_layout", "deng_speed_layout",
                              "deng_fx_layout", CLightControlUI::kMultiColorCheck}) {
        EXPECT_FALSE(Control(kPadRow, group)->isEnabled()) << group;
        EXPECT_FALSE(Control(kPadRow, group)->isHidden()) << group;
    }
    EXPECT_TRUE(Control(kPadRow, "lighteffect_layout")->isEnabled());
    // The colour boxes still show the stored red of 7 while disabled.
    EXPECT_EQ(Panel(kPadRow).ChannelText(0), QStringLiteral("7"));
    EXPECT_EQ(Panel(kPadRow).EffectSelection(), 5);  // a profile may hold it
    // Static (3): colour and palette, no speed.
    state.effect = 3;
    pad.SetLightState(state);
    pad.RefreshControls();
    EXPECT_TRUE(Control(kPadRow, "deng_color_layout")->isEnabled());
    // Static enables the colour group but keeps speed disabled.
    EXPECT_FALSE(Control(kPadRow, "deng_speed_layout")->isEnabled());
}

TEST_F(LightPanelTest, TheMouseHidesWhatItsEffectDoesNotUse) {
    // The mouse never connects here; its page's panel takes the routes all the same.
    COrvaneUSBDevice& mouse = Device(kMouseRow);
    CLightControlUI& panel = Panel(kMouseRow);
    auto* combo = Control<QComboBox>(kMouseRow, CLightControlUI::kEffectCombo);
    ASSERT_EQ(combo->count(), 9);
    auto choose = [&](int effect) {
        combo->setCurrentIndex(effect);
        // RouteToPage is static and returns whether the page took the notification; the effect
        // must be stored even unconnected.
        ASSERT_TRUE(CMainWnd::RouteToPage(ui::Notification{ui::event::kItemSelect, combo}, &mouse));
        ASSERT_EQ(mouse.GetLightState().effect, effect);
    };
    // Effect 7 disables brightness and speed and hides brightness, direction and the on/off
    // control.
    choose(7);
    EXPECT_FALSE(Control(kMouseRow, "deng_light_layout")->isEnabled());
    EXPECT_FALSE(Control(kMouseRow, "deng_speed_layout")->isEnabled());
    EXPECT_TRUE(Control(kMouseRow, "deng_light_layout")->isHidden());
    EXPECT_TRUE(Control(kMouseRow, "deng_fx_layout")->isHidden());
    EXPECT_TRUE(Control(kMouseRow, "deng_on_or_off")->isHidden());
    // Effect 6 brings brightness and speed back, speed enabled.
    choose(6);
    EXPECT_FALSE(Control(kMouseRow, "deng_light_layout")->isHidden());
    EXPECT_FALSE(Control(kMouseRow, "deng_speed_layout")->isHidden());
    EXPECT_TRUE(Control(kMouseRow, "deng_speed_layout")->isEnabled());
    // The synchronise action shows while more than one device is shown.
    EXPECT_TRUE(Control(kMouseRow, CLightControlUI::kSameMode)->isHidden());
    mouse.SetSameMode(true);
    EXPECT_FALSE(Control(kMouseRow, CLightControlUI::kSameMode)->isHidden());
    mouse.SetSameMode(false);
    EXPECT_TRUE(Control(kMouseRow, CLightControlUI::kSameMode)->isHidden());
    EXPECT_FALSE(panel.SameMode());

    // The logo's tooltip names the effect and the button keeps its layout tooltip.
    choose(4);
    // The button keeps its own tooltip "logo" while the attached CLogoToolTip carries title "Logo"
    // and a text of two lines, the effect name appended to the second without a separator.
    QWidget* logo = FindLogoButton(mouse.GetSelectPanel());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->toolTip(), QStringLiteral("logo"));
    CLogoToolTip* tip = CLogoToolTip::For(logo);
    EXPECT_EQ(tip->Title(), QStringLiteral("Logo"));
    EXPECT_EQ(tip->Text(), ui::TextOf(QStringLiteral("Light_Set")) + QLatin1Char('\n') +
                               ui::TextOf(QStringLiteral("Overall_Light_Set")) +
                               ui::TextOf(QStringLiteral("light_effect_mouse_4")));
}

TEST_F(LightPanelTest, ASelectionOnTheKeyboardPictureReachesItsPanel) {
    COrvaneUSBDevice& keyboard = Device(kKeyboardRow);
    // Keys 3 and 70 are selected on the picture; click_select_end from the select panel must pass
    // them to the panel in that order.
    keyboard.KeyButton(3)->SetSelected(true);
    keyboard.KeyButton(70)->SetSelected(true);
    EXPECT_TRUE(CMainWnd::RouteToPage(
        ui::Notification{QStringLiteral("click_select_end"), keyboard.GetSelectPanel()}, &keyboard));
    EXPECT_EQ(Panel(kKeyboardRow).SelectedKeys(), (std::vector<int>{3, 70}));
    // A lighting notification from another page changes nothing here.
    const LightState before = keyboard.GetLightState();
    auto* otherSlider = Control<QSlider>(kPadRow, CLightControlUI::kBrightnessSlider);
    otherSlider->setValue(4);
    // A slider from the pad's page is still taken (true) on the keyboard's page, but leaves the
    // keyboard's light state unchanged.
    EXPECT_TRUE(CMainWnd::RouteToPage(ui::Notification{ui::event::kValueChanged, otherSlider}, &keyboard));
    EXPECT_EQ(keyboard.GetLightState(), before);
    // Without a selected device the window takes it and nothing happens.
    EXPECT_TRUE(CMainWnd::RouteToPage(ui::Notification{ui::event::kValueChanged, otherSlider}, nullptr));
    EXPECT_FALSE(CMainWnd::RouteToPage(ui::Notification{ui::event::kClick, otherSlider}, &keyboard));
}

}  // namespace
}  // namespace r88
