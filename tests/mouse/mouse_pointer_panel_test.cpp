// The mouse page's pointer tab, built from its layout and driven through the
// notifications the user's actions produce, on a page of our own and a
// recording desktop.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <string>
#include <vector>

#include "app/layout_tags.h"
#include "mouse/pointer_values.h"
#include "mouse/qt/mouse_pointer_page.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "tests/platform/recording_input_settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {
namespace {

using Calls = std::vector<std::string>;

// Stands in for the mouse page. It hands back the stored settings, and each change replaces them
// and adds one to saves, so tests read the profile from settings and count how often the panel
// saved.
class CFakePointerPage : public IMousePointerPage {
public:
    MouseSystemSettings PointerSystemSettings() override { return settings; }
    void ChangePointerSettings(const MouseSystemSettings& s) override {
        settings = s;
        ++saves;
    }
    MouseSystemSettings settings;
    int saves = 0;
};

// double-click 4, speed 10, precision 1, page off, 3 lines, polling 2, lift-off 1.
const MouseSystemSettings kStart{{4u | 10u << 16, 1u, 3u | 2u << 16}, 1};

// The fixture is also the notification handler: the dispatcher made in SetUp routes notifications
// from the window to Notify, which hands them to the panel.
class MousePointerPanelTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        QWidget* w = tags_.CreateControl(QStringLiteral("MousePointerControlUI"), &window_);
        panel_ = qobject_cast<CMousePointerPanelUI*>(w);
        ASSERT_NE(panel_, nullptr);
        panel_->BindControls();
        panel_->SetPage(&page_);
        panel_->SetInputSettings(&recorder_);
        new ui::CNotifyDispatcher(&window_, this);
        // The fake page holds kStart before Show, so the panel and the stored profile start from
        // the same values.
        page_.settings = kStart;
        panel_->Show(page_.settings);
    }

    // Keeps the panel's answer for the last notification, so a test can check that the panel
    // claimed what a slide or click produced.
    void Notify(const ui::Notification& n) override { handled_ = panel_->HandleNotification(n); }

    // A missing control fails the test with its name but still returns null. Callers that
    // dereference the result must assert first, as Slide does.
    template <class T = QAbstractButton>
    T* Control(const char* name) {
        T* c = ui::FindControl<T>(panel_, QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The value is set while the slider is held down and committed on release. Waiting for the
    // desktop afterwards lets the recorded calls settle before they are compared.
    void Slide(const char* name, int value) {
        auto* slider = Control<QSlider>(name);
        ASSERT_NE(slider, nullptr);
        slider->setSliderDown(true);
        slider->setValue(value);
        slider->setSliderDown(false);  // released: the value is committed
        ASSERT_TRUE(panel_->WaitForDesktop());
    }
    void Click(const char* name) {
        if (auto* b = Control(name)) b->click();
        ASSERT_TRUE(panel_->WaitForDesktop());
    }
    PointerProfileValues Stored() const { return PointerValuesOf(page_.settings); }
    // The hints shown, in the order speed, precision, wheel, double-click.
    std::vector<bool> HintsShown() {
        std::vector<bool> shown;
        for (const char* hint : {CMousePointerPanelUI::kSpeedHint, CMousePointerPanelUI::kPrecisionHint,
                                 CMousePointerPanelUI::kWheelHint, CMousePointerPanelUI::kDoubleClickHint}) {
            auto* label = Control<QLabel>(hint);
            shown.push_back(label != nullptr && !label->isHidden());
        }
        return shown;
    }

    QWidget window_;
    CLayoutTagTable tags_;
    CMousePointerPanelUI* panel_ = nullptr;
    CFakePointerPage page_;
    // Declared before recorder_, which is built from it by reference. Members are constructed in
    // declaration order, so the desktop exists when the recorder is made.
    CRecordingInputSettings::Desktop desktop_;
    CRecordingInputSettings recorder_{desktop_};
    bool handled_ = false;
};

TEST_F(MousePointerPanelTest, LayoutHasTheControlsAndShowsTheProfileWithoutChangingIt) {
    const struct {
        const char* name;
        int minimum, maximum, shown;
    } sliders[] = {{"pointer_speed_slider", 1, 20, 10},
                   {"scroll_speed_slider", 1, 20, 3},
                   {"double_click_slider", 0, 10, 4}};
    for (const auto& s : sliders) {
        auto* slider = Control<QSlider>(s.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), s.minimum) << s.name;
        EXPECT_EQ(slider->maximum(), s.maximum) << s.name;
        EXPECT_EQ(slider->value(), s.shown) << s.name;
    }
    EXPECT_TRUE(Control("pointer_precision_check")->isChecked());
    EXPECT_FALSE(Control("scrolls_page_check")->isChecked());
    EXPECT_EQ(HintsShown(), (std::vector<bool>{false, false, false, false}));

    // Values beyond the sliders show at their ends; page scrolling shows ticked.
    panel_->Show(WithPointerValues(kStart, {30, 0, 0, 1, 0xFFFF}));
    // The values shown above run double-click, speed, precision, page scrolling, wheel lines.
    // Double-click 30 shows at that slider's maximum 10, speed 0 at its minimum 1, and 0xFFFF
    // lines at 20.
    EXPECT_EQ(Control<QSlider>("double_click_slider")->value(), 10);
    EXPECT_EQ(Control<QSlider>("pointer_speed_slider")->value(), 1);
    EXPECT_EQ(Control<QSlider>("scroll_speed_slider")->value(), 20);
    EXPECT_TRUE(Control("scrolls_page_check")->isChecked());
    EXPECT_FALSE(Control("pointer_precision_check")->isChecked());
    EXPECT_EQ(page_.saves, 0);
    EXPECT_TRUE(desktop_.calls.empty());
}

// Each user change stores once and sends one desktop call, so five changes give five saves. The
// recorded double-click value drops by 100 per slider step: 0 gives 1100 and 10 gives 100.
TEST_F(MousePointerPanelTest, EachControlChangesTheProfileAndTheDesktop) {
    Slide("pointer_speed_slider", 17);
    EXPECT_TRUE(handled_);
    EXPECT_EQ(Stored().speed, 17);
    Click("pointer_precision_check");
    EXPECT_EQ(Stored().precision, 0);
    Click("pointer_precision_check");
    EXPECT_EQ(Stored().precision, 1);
    Slide("double_click_slider", 10);
    EXPECT_EQ(Stored().doubleClick, 10);
    Slide("double_click_slider", 0);
    EXPECT_EQ(Stored().doubleClick, 0);
    EXPECT_EQ(desktop_.calls,
              (Calls{"speed 17", "precision 0", "precision 1", "double-click 100", "double-click 1100"}));
    // The options the mouse takes are never touched.
    EXPECT_EQ(page_.settings.words[2] >> 16, 2u);
    // word3 still holds kStart's lift-off 1, just as the high half of words[2] still holds its
    // polling 2.
    EXPECT_EQ(page_.settings.word3, 1);
    EXPECT_EQ(page_.saves, 5);
}

// While page scrolling is ticked, the wheel call carries 4294967295 instead of a line count, and
// the stored line count stays 6 underneath. Unticking sends the lines again.
TEST_F(MousePointerPanelTest, PageScrollingAndWheelLinesTakeTurns) {
    Slide("scroll_speed_slider", 6);
    Click("scrolls_page_check");
    EXPECT_EQ(Stored().scrollsPage, 1);
    EXPECT_EQ(Stored().wheelLines, 6);
    Click("scrolls_page_check");
    EXPECT_EQ(Stored().scrollsPage, 0);
    Click("scrolls_page_check");
    // Lines chosen again: page scrolling ends and the box is cleared.
    Slide("scroll_speed_slider", 8);
    EXPECT_FALSE(Control("scrolls_page_check")->isChecked());
    EXPECT_EQ(Stored().scrollsPage, 0);
    EXPECT_EQ(Stored().wheelLines, 8);
    EXPECT_EQ(desktop_.calls,
              (Calls{"wheel 6", "wheel 4294967295", "wheel 6", "wheel 4294967295", "wheel 8"}));
}

// ApplyToDesktop sends a profile's values without saving them. Speed is held to 1..20, so 0 goes
// out as 1 and 25 as 20. Double-click 6 gives 500 by the same 100-per-step rule, and page
// scrolling on replaces the wheel lines.
TEST_F(MousePointerPanelTest, AProfilesValuesGoToTheDesktopWithTheSpeedHeldToItsRange) {
    const struct {
        PointerProfileValues values;
        Calls calls;
    } cases[] = {
        {{10, 0, 1, 0, 3}, {"speed 1", "double-click 100", "precision 1", "wheel 3"}},
        {{0, 25, 0, 1, 3}, {"speed 20", "double-click 1100", "precision 0", "wheel 4294967295"}},
        {{6, 7, 1, 0, 12}, {"speed 7", "double-click 500", "precision 1", "wheel 12"}},
    };
    for (const auto& c : cases) {
        desktop_.calls.clear();
        panel_->ApplyToDesktop(WithPointerValues(kStart, c.values));
        ASSERT_TRUE(panel_->WaitForDesktop());
        // The wheel's worker may finish before the speed's: compare as sets.
        Calls calls = desktop_.calls;
        Calls expected = c.calls;
        std::sort(calls.begin(), calls.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(calls, expected) << c.values.speed;
    }
    EXPECT_EQ(desktop_.pointer.speed, 7u);
    EXPECT_EQ(page_.saves, 0);
}

// With only speed and precision supported, the wheel and double-click controls show hints and
// carry the unsupported text as their tooltip. Their changes still reach the profile, and the
// slider stays enabled. No desktop call is made, so the desktop keeps kStart's 3 lines.
TEST_F(MousePointerPanelTest, SettingsTheDesktopCannotSetShowAHintAndStayInTheProfile) {
    desktop_.pointerSupport = kPointerSpeedSetting | kPointerPrecisionSetting;
    panel_->Show(page_.settings);
    EXPECT_EQ(HintsShown(), (std::vector<bool>{false, false, true, true}));
    const QString hint = ui::TextOf(QString::fromLatin1(CMousePointerPanelUI::kUnsupportedTextId));
    EXPECT_EQ(Control<QSlider>("double_click_slider")->toolTip(), hint);
    EXPECT_EQ(Control("scrolls_page_check")->toolTip(), hint);
    EXPECT_TRUE(Control<QSlider>("pointer_speed_slider")->toolTip().isEmpty());

    Slide("scroll_speed_slider", 9);
    Click("scrolls_page_check");
    Slide("double_click_slider", 2);
    EXPECT_TRUE(Control<QSlider>("double_click_slider")->isEnabled());
    EXPECT_EQ(Stored().wheelLines, 9);
    EXPECT_EQ(Stored().scrollsPage, 1);
    EXPECT_EQ(Stored().doubleClick, 2);
    EXPECT_TRUE(desktop_.calls.empty());
    EXPECT_EQ(desktop_.pointer.wheelLines, 3u);

    // A desktop that has them again drops the hints.
    desktop_.pointerSupport = kAllPointerSettings;
    // Showing the panel again after support returns is what clears the hints and tooltips.
    panel_->Show(page_.settings);
    EXPECT_EQ(HintsShown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Control<QSlider>("double_click_slider")->toolTip().isEmpty());
}

}  // namespace
}  // namespace r88
