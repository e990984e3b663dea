// The mouse's settings tab on its real layout, driven by the notifications
// the user's actions produce, against a page of our own.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <vector>

#include "app/layout_tags.h"
#include "mouse/qt/mouse_settings_panel_ui.h"
#include "mouse/qt/shoot_control_ui.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"

namespace r88 {
namespace {

using Panel = CMouseSettingsPanelUI;

class CFakeSettingsPage : public IMouseSettingsPage {
public:
    MouseStageSettings StageSettings() override { return settings; }
    void ChangeStageSettings(const MouseStageSettings& s) override {
        settings = s;
        changes.push_back(s);
    }
    std::optional<DpiScale> MouseDpiScale() const override { return scale; }
    std::optional<SettingsHead> ReadSettingsHead() override {
        ++headReads;
        return head;
    }

    MouseStageSettings settings;
    std::vector<MouseStageSettings> changes;
    std::optional<DpiScale> scale = DpiScale{50, 50, 519};
    std::optional<SettingsHead> head;
    int headReads = 0;
};

DpiStage Stage(std::uint8_t enabled, std::uint16_t step, std::uint8_t red = 0) {
    return DpiStage{enabled, 0, step, step, red, 0, 0};
}

// Three stages (the third off), stage 1 active, polling 3, lift-off 0.
MouseStageSettings Start() {
    return {{Stage(1, 7, 0xFF), Stage(1, 15), Stage(0, 31)}, 1, 3, 0};
}

class MouseSettingsPanelTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        QWidget* w = tags_.CreateControl(QStringLiteral("MouseSettingControlUI"), &window_);
        panel_ = qobject_cast<Panel*>(w);
        ASSERT_NE(panel_, nullptr);
        panel_->BindControls();
        panel_->SetPage(&page_);
        new ui::CNotifyDispatcher(&window_, this);
        page_.settings = Start();
        panel_->Show();
    }

    void Notify(const ui::Notification& n) override { handled_ = panel_->HandleNotification(n); }

    template <class T = QAbstractButton>
    T* Control(const char* prefix, int n = -1) {
        const QString name = QString::fromLatin1(prefix) + (n >= 0 ? QString::number(n) : QString());
        T* c = ui::FindControl<T>(panel_, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    std::vector<bool> Checked(const char* prefix, int count) {
        std::vector<bool> on;
        for (int n = 0; n < count; ++n) on.push_back(Control(prefix, n)->isChecked());
        return on;
    }
    std::vector<bool> Usable(const char* prefix) {
        std::vector<bool> on;
        for (int n = 0; n < 5; ++n) on.push_back(Control<QWidget>(prefix, n)->isEnabled());
        return on;
    }
    QString EditText(int n) { return Control<QLineEdit>(Panel::kEditPrefix, n)->text(); }
    // The user typed text into stage n's DPI edit and left it.
    void Type(int n, const QString& text) {
        auto* edit = Control<QLineEdit>(Panel::kEditPrefix, n);
        edit->setText(text);
        edit->setModified(true);
        ui::SendNotify(edit, ui::event::kKillFocus);
    }
    // The user switched stage n's check to on (as a click on a usable check does).
    void Switch(int n, bool on) {
        auto* check = Control(Panel::kEnablePrefix, n);
        check->setChecked(on);
        ui::SendNotify(check, ui::event::kSelectChanged, on ? 1 : 0);
    }

    QWidget window_;
    CLayoutTagTable tags_;
    Panel* panel_ = nullptr;
    CFakeSettingsPage page_;
    bool handled_ = false;
};

TEST_F(MouseSettingsPanelTest, ShowsEveryStageOptionAndTheLiftOffTheMouseReports) {
    EXPECT_EQ(Checked(Panel::kEnablePrefix, 5), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Usable(Panel::kStageLayoutPrefix), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Checked(Panel::kRankPrefix, 5), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Checked(Panel::kPollingPrefix, 5), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(Checked(Panel::kLiftOffPrefix, 2), (std::vector<bool>{true, false}));
    const QString dpi[] = {"400", "800", "1600", "50", "50"};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(EditText(n), dpi[n]) << n;
        EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, n)->maximum(), 519);
    }
    EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, 2)->value(), 31);
    EXPECT_TRUE(Control<QWidget>(Panel::kColourPrefix, 0)->styleSheet().contains(QStringLiteral("#ff0000")));

    // The mouse's own scale, out-of-range options as option 0, and the
    // indicator from the lift-off byte of the memory the mouse reports.
    page_.scale = DpiScale{100, 100, 60};
    page_.settings.pollingOption = 5;
    page_.settings.liftOffOption = 2;
    page_.settings.stages[0].dpiX = 90;  // past the mouse's top step: shown at the top
    IMouseSettingsPage::SettingsHead head{};
    head[Panel::kLiftOffByte] = 1;
    page_.head = head;
    panel_->Show();
    EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, 4)->maximum(), 60);
    EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, 0)->value(), 60);
    EXPECT_EQ(EditText(0), "6100");
    EXPECT_EQ(EditText(1), "1600");
    EXPECT_EQ(Checked(Panel::kPollingPrefix, 5), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Checked(Panel::kLiftOffPrefix, 2), (std::vector<bool>{true, false}));
    EXPECT_EQ(Control<QSlider>(Panel::kLiftOffIndicator)->value(), 1);
    EXPECT_FALSE(Control<QSlider>(Panel::kLiftOffIndicator)->isEnabled());
    // A mouse that cannot be read leaves the indicator alone.
    page_.head.reset();
    panel_->Show();
    EXPECT_EQ(Control<QSlider>(Panel::kLiftOffIndicator)->value(), 1);
    EXPECT_TRUE(page_.changes.empty());
}

TEST_F(MouseSettingsPanelTest, DraggingShowsTheDpiAndReleasingStoresTheStep) {
    auto* slider = Control<QSlider>(Panel::kSliderPrefix, 1);
    slider->setSliderDown(true);
    slider->setSliderPosition(63);  // dragged: the edit follows, nothing is stored
    EXPECT_EQ(EditText(1), "3200");
    EXPECT_TRUE(handled_);
    EXPECT_TRUE(page_.changes.empty());
    slider->setSliderDown(false);  // released
    ASSERT_EQ(page_.changes.size(), 1u);
    MouseStageSettings want = Start();
    want.stages[1].dpiX = 63;
    EXPECT_EQ(page_.changes[0], want);

    // A stage past the list: the list grows to it, the new stage starts as zeros.
    page_.settings.stages.resize(2);
    auto* fourth = Control<QSlider>(Panel::kSliderPrefix, 3);
    fourth->setSliderDown(true);
    fourth->setSliderPosition(127);
    fourth->setSliderDown(false);
    ASSERT_EQ(page_.changes.size(), 2u);
    ASSERT_EQ(page_.changes[1].stages.size(), 4u);
    EXPECT_EQ(page_.changes[1].stages[2], DpiStage{});
    EXPECT_EQ(page_.changes[1].stages[3], (DpiStage{0, 0, 127, 0, 0, 0, 0}));
    EXPECT_EQ(EditText(3), "6400");
}

TEST_F(MouseSettingsPanelTest, TypedDpiIsStoredAsAStepTheMouseCanTake) {
    struct Case {
        const char* typed;
        std::uint16_t step;
        const char* shown;
    };
    const Case cases[] = {
        {"1600", 31, "1600"},
        {"30000", 519, "26000"},  // above the highest step
        {"50", 1, "100"},         // below 100
        {"1234", 23, "1200"},
    };
    for (const Case& c : cases) {
        page_.changes.clear();
        Type(0, QString::fromLatin1(c.typed));
        EXPECT_TRUE(handled_);
        ASSERT_EQ(page_.changes.size(), 1u) << c.typed;
        EXPECT_EQ(page_.changes[0].stages[0].dpiX, c.step) << c.typed;
        EXPECT_EQ(page_.changes[0].stages[0].dpiY, 7) << c.typed;
        EXPECT_EQ(EditText(0), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(Control<QSlider>(Panel::kSliderPrefix, 0)->value(), c.step) << c.typed;
    }
    // Leaving an edit without typing writes nothing.
    page_.changes.clear();
    ui::SendNotify(Control<QLineEdit>(Panel::kEditPrefix, 2), ui::event::kKillFocus);
    EXPECT_TRUE(page_.changes.empty());
}

TEST_F(MouseSettingsPanelTest, WithoutTheMousesScaleTheDpiControlsTakeNothing) {
    page_.scale.reset();
    panel_->Show();
    EXPECT_FALSE(panel_->DpiControlsUsable());
    for (const char* prefix : {Panel::kSliderPrefix, Panel::kEditPrefix, Panel::kEnablePrefix, Panel::kRankPrefix})
        EXPECT_EQ(Usable(prefix), std::vector<bool>(5, false)) << prefix;
    for (int n = 0; n < 5; ++n) EXPECT_EQ(EditText(n), QString()) << n;
    // The stages still show which are on and which is active.
    EXPECT_EQ(Checked(Panel::kEnablePrefix, 5), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Checked(Panel::kRankPrefix, 5), (std::vector<bool>{false, true, false, false, false}));

    // Whatever reaches them changes nothing.
    Type(0, QStringLiteral("1600"));
    EXPECT_TRUE(handled_);
    Switch(0, false);
    EXPECT_TRUE(Control(Panel::kEnablePrefix, 0)->isChecked());
    auto* rank = Control(Panel::kRankPrefix, 0);
    rank->setChecked(true);
    ui::SendNotify(rank, ui::event::kSelectChanged, 1);
    EXPECT_EQ(Checked(Panel::kRankPrefix, 5), (std::vector<bool>{false, true, false, false, false}));
    auto* slider = Control<QSlider>(Panel::kSliderPrefix, 1);
    ui::SendNotify(slider, ui::event::kValueChanged);
    EXPECT_TRUE(page_.changes.empty());
    // The polling rate is no DPI: it is still the user's.
    Control(Panel::kPollingPrefix, 0)->click();
    ASSERT_EQ(page_.changes.size(), 1u);
    EXPECT_EQ(page_.changes[0].pollingOption, 0);

    // The mouse told its scale: everything is usable and shows the DPI.
    page_.scale = DpiScale{50, 50, 519};
    panel_->Show();
    EXPECT_TRUE(panel_->DpiControlsUsable());
    EXPECT_EQ(Usable(Panel::kSliderPrefix), Usable(Panel::kStageLayoutPrefix));  // as their stages' rows
    EXPECT_EQ(Usable(Panel::kEnablePrefix), std::vector<bool>(5, true));
    EXPECT_EQ(EditText(0), "400");
}

TEST_F(MouseSettingsPanelTest, EnterCommitsATypedDpiOnce) {
    auto* edit = Control<QLineEdit>(Panel::kEditPrefix, 1);
    edit->setText(QStringLiteral("3200"));
    edit->setModified(true);
    ui::SendNotify(edit, ui::event::kReturn);
    ASSERT_EQ(page_.changes.size(), 1u);
    EXPECT_EQ(page_.changes[0].stages[1].dpiX, 63);
    EXPECT_EQ(EditText(1), "3200");
    // Leaving the edit afterwards commits nothing more.
    ui::SendNotify(edit, ui::event::kKillFocus);
    EXPECT_EQ(page_.changes.size(), 1u);
}

TEST_F(MouseSettingsPanelTest, TheLastEnabledStageCannotBeSwitchedOff) {
    // Two stages on: switching one off leaves the other's check unusable.
    Control(Panel::kEnablePrefix, 0)->click();
    ASSERT_EQ(page_.changes.size(), 1u);
    EXPECT_EQ(page_.changes[0].stages[0].enabled, 0);
    EXPECT_FALSE(Control<QWidget>(Panel::kStageLayoutPrefix, 0)->isEnabled());
    EXPECT_EQ(Usable(Panel::kEnablePrefix), (std::vector<bool>{true, false, true, true, true}));
    Control(Panel::kEnablePrefix, 1)->click();  // not usable: nothing happens
    EXPECT_EQ(page_.changes.size(), 1u);

    // Even a notification for it is refused: the check stays on.
    Switch(1, false);
    EXPECT_EQ(page_.changes.size(), 1u);
    EXPECT_TRUE(Control(Panel::kEnablePrefix, 1)->isChecked());
    EXPECT_EQ(page_.settings.stages[1].enabled, 1);

    // Switching any stage on makes every check usable again; a stage past
    // the list joins it.
    Switch(4, true);
    ASSERT_EQ(page_.changes.size(), 2u);
    ASSERT_EQ(page_.changes[1].stages.size(), 5u);
    EXPECT_EQ(page_.changes[1].stages[4].enabled, 1);
    EXPECT_TRUE(Control<QWidget>(Panel::kStageLayoutPrefix, 4)->isEnabled());
    EXPECT_EQ(Usable(Panel::kEnablePrefix), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(MouseSettingsPanelTest, OptionsStoreTheirIndexAndTabsSwitch) {
    Control(Panel::kRankPrefix, 0)->click();
    Control(Panel::kPollingPrefix, 4)->click();
    Control(Panel::kLiftOffPrefix, 1)->click();
    ASSERT_EQ(page_.changes.size(), 3u);
    MouseStageSettings want = Start();
    want.activeStage = 0;
    want.pollingOption = 4;
    want.liftOffOption = 1;
    EXPECT_EQ(page_.changes.back(), want);
    EXPECT_EQ(Checked(Panel::kRankPrefix, 5), (std::vector<bool>{true, false, false, false, false}));
    // A stage that is off cannot be made the active one.
    Control(Panel::kRankPrefix, 2)->click();
    EXPECT_EQ(page_.changes.size(), 3u);
    // The lift-off change reads the mouse's value back.
    EXPECT_EQ(page_.headReads, 2);

    auto* tabs = Control<QStackedWidget>(Panel::kTabLayout);
    EXPECT_EQ(tabs->currentIndex(), 0);
    Control(Panel::kTabOptionPrefix, 2)->click();
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_NE(tabs->currentWidget()->findChild<CShootControlUI*>(), nullptr);
    Control(Panel::kTabOptionPrefix, 1)->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(Checked(Panel::kTabOptionPrefix, 3), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(page_.changes.size(), 3u);

    QWidget foreign;
    foreign.setObjectName(QStringLiteral("polling_rate_option_2"));
    EXPECT_FALSE(panel_->HandleNotification(ui::Notification{ui::event::kSelectChanged, &foreign}));
    EXPECT_FALSE(panel_->HandleNotification(ui::Notification{ui::event::kClick, nullptr}));
}

TEST(MouseSettingsPanelRawDisplayTest, TheAlternativeDisplayShowsAndTakesRawSteps) {
    // A layout with the alternative display of stage 0 only.
    QWidget window;
    auto* panel = new Panel(&window);
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setObjectName(QStringLiteral("kestra_DPI_slider_0"));
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QStringLiteral("kestra_DPI_edit_0"));
    struct Handler : ui::INotifyHandler {
        Panel* panel;
        void Notify(const ui::Notification& n) override { panel->HandleNotification(n); }
    } handler;
    handler.panel = panel;
    new ui::CNotifyDispatcher(&window, &handler);
    CFakeSettingsPage page;
    page.settings = Start();
    panel->BindControls();
    panel->SetPage(&page);
    panel->Show();
    EXPECT_EQ(slider->maximum(), 519);
    EXPECT_EQ(edit->text(), "7");

    slider->setSliderDown(true);
    slider->setSliderPosition(40);
    EXPECT_EQ(edit->text(), "40");
    EXPECT_TRUE(page.changes.empty());
    slider->setSliderDown(false);
    ASSERT_EQ(page.changes.size(), 1u);
    EXPECT_EQ(page.changes[0].stages[0].dpiX, 40);

    edit->setText(QStringLiteral("600"));  // past the highest step
    edit->setModified(true);
    ui::SendNotify(edit, ui::event::kKillFocus);
    ASSERT_EQ(page.changes.size(), 2u);
    EXPECT_EQ(page.changes[1].stages[0].dpiX, 519);
    EXPECT_EQ(edit->text(), "519");
    EXPECT_EQ(slider->value(), 519);
}

}  // namespace
}  // namespace r88
