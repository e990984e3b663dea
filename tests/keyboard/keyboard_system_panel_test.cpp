// The keyboard's settings tab, built from its layout and driven through the
// notifications the user's clicks produce, on a page and a desktop of our own.
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <functional>
#include <memory>
#include <vector>

#include "app/layout_tags.h"
#include "keyboard/keyboard_records.h"
#include "keyboard/qt/keyboard_system_page.h"
#include "keyboard/qt/keyboard_system_panel_ui.h"
#include "platform/input_settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {
namespace {

// One call the panel made to the page: the settings it handed over and whether they are meant to
// be written to the keyboard (true) or kept in the profile only (false).
struct PageChange {
    KeyboardSystemSettings settings;
    bool toKeyboard;
};

// Stands in for the device page: SystemSettings returns whatever the last change stored, so each
// change the panel builds starts from the previous one, and every call is appended to changes in
// order.
class CFakeSystemPage : public IKeyboardSystemPage {
public:
    KeyboardSystemSettings SystemSettings() const override { return settings; }
    void ChangeSystemSettings(const KeyboardSystemSettings& s, bool toKeyboard) override {
        settings = s;
        changes.push_back({s, toKeyboard});
    }
    KeyboardSystemSettings settings;
    std::vector<PageChange> changes;
};

// Stands in for the desktop's key-repeat settings. Every rate or delay request is recorded, even
// when unsupported or refused; a request reports success only when supported is true and refuses
// is false. ReadKeyRepeat gives has only while supported.
class CFakeDesktopRepeat : public IInputSettings {
public:
    bool Supported() const override { return supported; }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return supported ? has : std::nullopt; }
    bool SetKeyRepeatRate(std::uint16_t r) override {
        rates.push_back(r);
        return supported && !refuses;
    }
    bool SetKeyRepeatDelay(std::uint16_t d) override {
        delays.push_back(d);
        return supported && !refuses;
    }
    bool supported = true;
    bool refuses = false;  // settings locked down
    std::optional<KeyRepeatSettings> has;
    std::vector<std::uint16_t> rates;
    std::vector<std::uint16_t> delays;
};

// Repeat 31, delay 1, Key6Flag 0, PollingRate 3, WFlag 1, WinFlag 0.
const KeyboardSystemSettings kStart{{31u | 1u << 16, 0u | 3u << 16, 1u | 0u << 16}};

// The fixture receives the notifications the panel's controls produce, forwards each one to the
// panel and remembers whether the panel claimed it.
class KeyboardSystemPanelTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    // The panel is created from its layout tag and its controls are bound before the page and
    // desktop are attached; page_ holds kStart before Show, so the panel displays and later reads
    // the same values.
    void SetUp() override {
        SkinTest::SetUp();
        QWidget* w = tags_.CreateControl(QStringLiteral("KeyboardSystemControlUI"), &window_);
        panel_ = qobject_cast<CKeyboardSystemPanelUI*>(w);
        ASSERT_NE(panel_, nullptr);
        panel_->BindControls();
        panel_->SetPage(&page_);
        panel_->SetInputSettings(&desktop_);
        // Once this dispatcher is on window_, clicks on the panel's controls arrive in Notify
        // below; Show itself produces no page change.
        new ui::CNotifyDispatcher(&window_, this);
        page_.settings = kStart;
        panel_->Show(page_.settings);
    }

    // handled_ reflects only the most recent notification.
    void Notify(const ui::Notification& n) override { handled_ = panel_->HandleNotification(n); }

    // A control missing from the layout adds a test failure but still returns null, so every
    // caller has to cope with nullptr.
    template <class T = QAbstractButton>
    T* Control(const QString& name) {
        T* c = ui::FindControl<T>(panel_, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Which of the four options of a family are selected.
    std::vector<bool> Selected(const char* prefix) {
        std::vector<bool> on;
        for (int n = 0; n < 4; ++n) {
            auto* option = Control(QString::fromLatin1(prefix) + QString::number(n));
            on.push_back(option != nullptr && option->isChecked());
        }
        return on;
    }
    void Click(const char* name) {
        if (auto* b = Control(QString::fromLatin1(name))) b->click();
    }
    // The value is set while the slider is held down; the tests expect the whole slide to produce
    // a single page change, not one for the drag and another for the release.
    void SlideRepeatTo(int value) {
        auto* slider = Control<QSlider>(QString::fromLatin1(CKeyboardSystemPanelUI::kRepeatSlider));
        ASSERT_NE(slider, nullptr);
        slider->setSliderDown(true);
        slider->setValue(value);
        slider->setSliderDown(false);  // released: the value is committed
    }

    QWidget window_;
    CLayoutTagTable tags_;
    CKeyboardSystemPanelUI* panel_ = nullptr;
    CFakeSystemPage page_;
    CFakeDesktopRepeat desktop_;
    bool handled_ = false;
};

TEST_F(KeyboardSystemPanelTest, LayoutHasEveryControlOfTheTab) {
    std::vector<QString> buttons = {"winlockflag_option", "wflag_option", "6flag_option", "reset_repeat_btn"};
    for (const char* prefix : {"polling_rate_option_", "repeat_rate_check_", "repeat_delay_check_"})
        for (int n = 0; n < 4; ++n) buttons.push_back(QString::fromLatin1(prefix) + QString::number(n));
    for (const QString& name : buttons) Control(name);
    auto* slider = Control<QSlider>(QStringLiteral("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 31);
    Control<QLabel>(QStringLiteral("repeat_delay_time_label1"));
    auto* box = Control<QPlainTextEdit>(QStringLiteral("repeat_input_richedit"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->placeholderText(), ui::TextOf(QStringLiteral("Repeat_input_text")));
}

// kStart has PollingRate 3 and Repeat 31, so option 3 is selected in both families; WFlag 1 checks
// wflag_option and WinFlag 0 leaves winlockflag_option clear.
TEST_F(KeyboardSystemPanelTest, ShowSelectsTheOptionsOfTheValuesWithoutChangingThem) {
    EXPECT_EQ(Selected("polling_rate_option_"), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(Control("wflag_option")->isChecked());
    EXPECT_FALSE(Control("winlockflag_option")->isChecked());

    // Out-of-range values: report rate and delay as option 0, Repeat 32 and
    // above as no option. Showing notifies nothing and stores nothing.
    KeyboardSystemSettings odd = kStart;
    // 6 and 9 lie outside their four options and show as option 0. Repeat 23 matches rate option 2
    // and also moves the slider.
    SetPollingRate(odd, 6);
    SetRepeatDelay(odd, 9);
    SetRepeatRate(odd, 23);
    panel_->Show(odd);
    EXPECT_EQ(Selected("polling_rate_option_"), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Selected("repeat_delay_check_"), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Control<QSlider>(QStringLiteral("repeat_rate_slider"))->value(), 23);
    // 40 is above the slider's maximum of 31 and matches no option.
    SetRepeatRate(odd, 40);
    panel_->Show(odd);
    EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(page_.changes.empty());
    EXPECT_EQ(page_.settings, kStart);

    // Stored 6 stays 6 when another control changes: the switch write sends it on.
    page_.settings = odd;
    Click("6flag_option");
    ASSERT_EQ(page_.changes.size(), 1u);
    EXPECT_EQ(PollingRate(page_.changes[0].settings), 6);
}

// The rate options stand for 5, 12, 23 and 31, in that order. Option 2 therefore stores 23, and
// the slider follows the option.
TEST_F(KeyboardSystemPanelTest, RepeatOptionsAndSliderGoToTheProfileAndTheDesktopOnly) {
    Click("repeat_rate_check_2");
    EXPECT_TRUE(handled_);
    ASSERT_EQ(page_.changes.size(), 1u);
    EXPECT_FALSE(page_.changes[0].toKeyboard);
    KeyboardSystemSettings want = kStart;
    SetRepeatRate(want, 23);
    EXPECT_EQ(page_.changes[0].settings, want);
    EXPECT_EQ(desktop_.rates, (std::vector<std::uint16_t>{23}));
    EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Control<QSlider>(QStringLiteral("repeat_rate_slider"))->value(), 23);

    // 5 equals option 0's value, so sliding to it selects that option.
    SlideRepeatTo(5);
    ASSERT_EQ(page_.changes.size(), 2u);
    EXPECT_FALSE(page_.changes[1].toKeyboard);
    EXPECT_EQ(RepeatRate(page_.changes[1].settings), 5);
    EXPECT_EQ(desktop_.rates, (std::vector<std::uint16_t>{23, 5}));
    EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{true, false, false, false}));

    // The rate stays at 5 because the delay change starts from the settings the slide stored.
    // Delay option 3 shows as 1000ms.
    Click("repeat_delay_check_3");
    ASSERT_EQ(page_.changes.size(), 3u);
    EXPECT_FALSE(page_.changes[2].toKeyboard);
    EXPECT_EQ(RepeatDelay(page_.changes[2].settings), 3);
    EXPECT_EQ(RepeatRate(page_.changes[2].settings), 5);
    EXPECT_EQ(desktop_.delays, (std::vector<std::uint16_t>{3}));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("repeat_delay_time_label1"))->text(),
              ui::TextOf(QStringLiteral("Repeat_Delay_Time")) + QStringLiteral("1000ms"));
}

// When the desktop refuses, the panel reads back what the desktop holds (rate 12, delay 2) and
// both stores and shows those values: rate option 1 and delay option 2.
TEST_F(KeyboardSystemPanelTest, ARepeatTheDesktopRefusesShowsAndKeepsWhatTheDesktopHas) {
    desktop_.refuses = true;
    desktop_.has = KeyRepeatSettings{12, 2};
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a rate option", [&] { Click("repeat_rate_check_0"); }},
        {"the rate slider", [&] { SlideRepeatTo(30); }},
        {"a delay option", [&] { Click("repeat_delay_check_0"); }},
    };
    // Each step restarts from kStart and shows it again, so no step inherits the previous step's
    // values. changes is never cleared, so back() is the change that step produced.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        page_.settings = kStart;
        panel_->Show(page_.settings);
        step.act();
        EXPECT_EQ(RepeatRate(page_.settings), 12);
        EXPECT_EQ(RepeatDelay(page_.settings), 2);
        EXPECT_FALSE(page_.changes.back().toKeyboard);
        EXPECT_EQ(Control<QSlider>(QStringLiteral("repeat_rate_slider"))->value(), 12);
        EXPECT_EQ(Selected("repeat_rate_check_"), (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(Selected("repeat_delay_check_"), (std::vector<bool>{false, false, true, false}));
    }
    // A desktop that keeps none of it: the profile has what was chosen.
    desktop_.supported = false;
    Click("repeat_rate_check_3");
    EXPECT_EQ(RepeatRate(page_.settings), 31);
}

// field selects the accessor that each control is expected to change. The cases run in order on
// the settings the previous case stored; before is taken fresh for each case.
TEST_F(KeyboardSystemPanelTest, ReportRateAndSwitchesGoToTheKeyboardAndLeaveRepeatAlone) {
    struct Case {
        const char* control;
        uint16_t (*field)(const KeyboardSystemSettings&);
        uint16_t want;
    };
    const Case cases[] = {
        {"6flag_option", Key6Flag, 1},
        {"winlockflag_option", WinKeyFlag, 1},
        {"wflag_option", WinLockFlag, 0},  // was on
        {"polling_rate_option_1", PollingRate, 1},
    };
    for (const Case& c : cases) {
        page_.changes.clear();
        const KeyboardSystemSettings before = page_.settings;
        Click(c.control);
        ASSERT_EQ(page_.changes.size(), 1u) << c.control;
        const PageChange& change = page_.changes[0];
        EXPECT_TRUE(change.toKeyboard) << c.control;
        EXPECT_EQ(c.field(change.settings), c.want) << c.control;
        // words[0] packs Repeat in its low 16 bits and RepeatDelay in its high 16 bits, as kStart
        // shows, so one comparison covers both values.
        EXPECT_EQ(change.settings.words[0], before.words[0])
            << c.control << ": Repeat and RepeatDelay untouched";
    }
    // Only the last report-rate click is left selected, and the desktop was never asked for
    // anything.
    EXPECT_EQ(Selected("polling_rate_option_"), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(desktop_.rates.empty());
    EXPECT_TRUE(desktop_.delays.empty());
}

TEST_F(KeyboardSystemPanelTest, ResetEmptiesTheBoxAndOtherControlsAreNotThePanels) {
    auto* box = Control<QPlainTextEdit>(QStringLiteral("repeat_input_richedit"));
    ASSERT_NE(box, nullptr);
    box->setPlainText(QStringLiteral("aaaaaaaa"));
    Click("reset_repeat_btn");
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_TRUE(page_.changes.empty());

    // A widget outside the panel that carries an option's name is rejected, so the panel matches
    // the sender and not its object name; a click with no sender is rejected too.
    QWidget foreign;
    foreign.setObjectName(QStringLiteral("repeat_rate_check_2"));
    EXPECT_FALSE(panel_->HandleNotification(ui::Notification{ui::event::kSelectChanged, &foreign}));
    EXPECT_FALSE(panel_->HandleNotification(ui::Notification{ui::event::kClick, nullptr}));
    EXPECT_TRUE(page_.changes.empty());
}

TEST_F(KeyboardSystemPanelTest, TheRepeatControlsSayWhenTheDesktopKeepsNoneOfIt) {
    // Cycling true, false, true checks that the hints hide again once the desktop supports repeat;
    // their text stays the same whether they are hidden or not.
    for (const bool supported : {true, false, true}) {
        desktop_.supported = supported;
        panel_->Show(page_.settings);
        for (const char* name : {CKeyboardSystemPanelUI::kRepeatHint, CKeyboardSystemPanelUI::kDelayHint}) {
            auto* hint = Control<QLabel>(QString::fromLatin1(name));
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->isHidden(), supported) << name;
            EXPECT_EQ(hint->text(), ui::TextOf(QStringLiteral("keyboard_repeat_unsupported"))) << name;
        }
    }
}

}  // namespace
}  // namespace r88
