// The pointer tab on the mouse page of the window: where it sits, its route,
// the user's desktop values taken at connection, a selected profile's values
// set on the desktop and the defaults restored.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QSlider>
#include <QStackedWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "mouse/pointer_values.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/json_file.h"
#include "profile/qt/device_profile_ui.h"
#include "tests/app/emulated_window_test.h"
#include "tests/platform/recording_input_settings.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

using Calls = std::vector<std::string>;

class MousePointerPageTest : public test::EmulatedWindowTest {
protected:
    void SetUp() override {
        EmulatedWindowTest::SetUp();
        Mouse().SetInputSettings(&recorder_);
    }

    COrvaneMouseDevice& Mouse() { return static_cast<COrvaneMouseDevice&>(Device(kMouseRow)); }
    Json::Value Stages(const std::string& path) { return json_.ReadJson(path)["Device"][0]["SystemStages"]; }
    // Sets the pointer values of the profile document at path.
    void WriteStages(const std::string& path, int doubleClick, int speed, int precision, int lines) {
        Json::Value document = json_.ReadJson(path);
        Json::Value& stages = document["Device"][0]["SystemStages"];
        stages["DoubleClickTime"] = doubleClick;
        stages["MouseSpeed"] = speed;
        stages["PointerPrecision"] = precision;
        stages["ScorllPage"] = 0;
        stages["WheelScorlllinse"] = lines;
        ASSERT_EQ(json_.WriteJson(path, document), 0);
    }
    QSlider* Slider(const char* name) {
        return ui::FindControl<QSlider>(Mouse().PointerPanel(), QString::fromLatin1(name));
    }

    CRecordingInputSettings::Desktop desktop_;
    CRecordingInputSettings recorder_{desktop_};
    CJsonFile json_;
};

TEST_F(MousePointerPageTest, TheTabShowsThePanelAndItsRouteIsTheSelectedMouses) {
    CMousePointerPanelUI* panel = Mouse().PointerPanel();
    ASSERT_NE(panel, nullptr);
    Mouse().SetFunctionTab(5);
    auto* functions = ui::FindControl<QStackedWidget>(&Mouse(), QStringLiteral("device_function_switch"));
    ASSERT_NE(functions, nullptr);
    EXPECT_TRUE(functions->currentWidget()->isAncestorOf(panel));

    QSlider* speed = Slider(CMousePointerPanelUI::kSpeedSlider);
    ASSERT_NE(speed, nullptr);
    {
        const QSignalBlocker quiet(speed);
        speed->setValue(13);
    }
    const ui::Notification changed{ui::event::kValueChanged, speed};
    EXPECT_FALSE(CMainWnd::RouteToPage(changed, &Device(kKeyboardRow)));
    EXPECT_FALSE(CMainWnd::RouteToPage(changed, nullptr));
    EXPECT_TRUE(desktop_.calls.empty());
    EXPECT_TRUE(CMainWnd::RouteToPage(changed, &Mouse()));
    ASSERT_TRUE(panel->WaitForDesktop());
    EXPECT_EQ(desktop_.calls, (Calls{"speed 13"}));
    EXPECT_EQ(PointerValuesOf(Mouse().PointerSystemSettings()).speed, 13);
}

TEST_F(MousePointerPageTest, ConnectionTakesOnlyTheUsersDesktopValuesAndAnotherProfileSetsItsOwn) {
    // An X server: pointer speed and precision only, and nothing tells what
    // the user chose: the desktop's values stay out of the profile.
    desktop_.pointerSupport = kPointerSpeedSetting | kPointerPrecisionSetting;
    desktop_.pointer = {14, false, 5, 700};
    const std::string first = Mouse().GetDocumentPath();
    ASSERT_FALSE(first.empty());
    WriteStages(first, 3, 5, 1, 7);

    Mouse().ReadAllFromDevice();
    Json::Value stages = Stages(first);
    EXPECT_EQ(stages["MouseSpeed"].asInt(), 5);
    EXPECT_EQ(stages["PointerPrecision"].asInt(), 1);
    EXPECT_EQ(stages["DoubleClickTime"].asInt(), 3);
    EXPECT_EQ(stages["WheelScorlllinse"].asInt(), 7);
    EXPECT_EQ(Slider(CMousePointerPanelUI::kSpeedSlider)->value(), 5);
    // The profile's values go to the desktop instead (what it can set).
    ASSERT_TRUE(Mouse().PointerPanel()->WaitForDesktop());
    EXPECT_EQ(desktop_.pointer, (PointerSettings{5, true, 5, 700}));

    // A desktop with every setting where the user chose the speed and the
    // double-click time: those come in, the double-click time on the
    // slider's scale; the rest stays the profile's and goes out.
    desktop_.pointerSupport = kAllPointerSettings;
    desktop_.pointer = {9, false, 4, 300};
    desktop_.userPointer = {9, std::nullopt, std::nullopt, 300};
    Mouse().ReadAllFromDevice();
    stages = Stages(first);
    EXPECT_EQ(stages["DoubleClickTime"].asInt(), 8);
    EXPECT_EQ(stages["MouseSpeed"].asInt(), 9);
    EXPECT_EQ(stages["PointerPrecision"].asInt(), 1);
    EXPECT_EQ(stages["WheelScorlllinse"].asInt(), 7);
    ASSERT_TRUE(Mouse().PointerPanel()->WaitForDesktop());
    EXPECT_EQ(desktop_.pointer, (PointerSettings{9, true, 7, 300}));
    desktop_.userPointer = {};

    // Another profile whose speed is out of range: the desktop gets it held to 1..20.
    CDeviceProfileUI& bar = *Mouse().ProfileBar();
    bar.NewProfile();
    const std::string second = bar.List().GetDocumentPath(bar.GetCurrentProfileId());
    WriteStages(second, 10, 25, 0, 12);
    bar.Select(0, true);
    ASSERT_TRUE(Mouse().PointerPanel()->WaitForDesktop());
    desktop_.calls.clear();
    bar.Select(1, true);
    ASSERT_TRUE(Mouse().PointerPanel()->WaitForDesktop());
    Calls calls = desktop_.calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{"double-click 100", "precision 0", "speed 20", "wheel 12"}));
    EXPECT_EQ(Slider(CMousePointerPanelUI::kSpeedSlider)->value(), 20);
    // The profile keeps what it had.
    EXPECT_EQ(Stages(second)["MouseSpeed"].asInt(), 25);
}

TEST_F(MousePointerPageTest, RestoringTheDefaultsChangesOnlyTheDesktopValuesTheProfileHadChanged) {
    // The factory profile: double-click 6, speed 10, precision on, 3 lines.
    const std::string path = Mouse().GetDocumentPath();
    ASSERT_FALSE(path.empty());
    WriteStages(path, 6, 10, 0, 12);
    ASSERT_NE(Mouse().LoadProfile(), 0);
    desktop_.calls.clear();
    ASSERT_TRUE(Mouse().RestoreDefaults());
    ASSERT_TRUE(Mouse().PointerPanel()->WaitForDesktop());
    Calls calls = desktop_.calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{"precision 1", "wheel 3"}));
    EXPECT_EQ(Stages(path)["WheelScorlllinse"].asInt(), 3);
}

TEST_F(MousePointerPageTest, AValueTheDesktopRefusesShowsAndKeepsWhatTheDesktopHas) {
    CMousePointerPanelUI* panel = Mouse().PointerPanel();
    ASSERT_NE(panel, nullptr);
    desktop_.pointer = {10, true, 3, 500};
    desktop_.refuses = true;  // its settings locked down
    const int doubleClickShown = DoubleClickPosition(500, panel->DoubleClickMaximum());
    struct Case {
        const char* control;
        int asked;  // slider position, or 0/1 for the check box
        std::uint16_t PointerProfileValues::*field;
        int desktopHas;
    };
    const Case cases[] = {
        {CMousePointerPanelUI::kSpeedSlider, 17, &PointerProfileValues::speed, 10},
        {CMousePointerPanelUI::kWheelSlider, 7, &PointerProfileValues::wheelLines, 3},
        {CMousePointerPanelUI::kDoubleClickSlider, doubleClickShown == 2 ? 8 : 2, &PointerProfileValues::doubleClick,
         doubleClickShown},
        {CMousePointerPanelUI::kPrecisionCheck, 0, &PointerProfileValues::precision, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = ui::FindControl<QWidget>(panel, QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        auto* slider = qobject_cast<QSlider*>(control);
        auto* check = qobject_cast<QAbstractButton*>(control);
        {
            const QSignalBlocker quiet(control);
            if (slider != nullptr) slider->setValue(c.asked);
            if (check != nullptr) check->setChecked(c.asked != 0);
        }
        desktop_.calls.clear();
        const ui::Notification changed{slider != nullptr ? ui::event::kValueChanged : ui::event::kSelectChanged,
                                       control};
        ASSERT_TRUE(CMainWnd::RouteToPage(changed, &Mouse()));
        ASSERT_TRUE(panel->WaitForDesktop());
        QCoreApplication::processEvents();
        EXPECT_EQ(desktop_.calls.size(), 1u);  // it was asked, and said no
        const int shown = slider != nullptr ? slider->value() : (check->isChecked() ? 1 : 0);
        EXPECT_EQ(shown, c.desktopHas);
        EXPECT_EQ(PointerValuesOf(Mouse().PointerSystemSettings()).*(c.field), c.desktopHas);
    }
}

}  // namespace
}  // namespace r88
