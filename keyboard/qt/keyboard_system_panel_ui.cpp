/*
 * Shows the keyboard's system settings in the controls of its layout, found by name, and turns the
 * user's changes there into changes of the page's settings. Show and its helpers set every control
 * with its signals blocked, so that setting them raises no notification. HandleNotification
 * matches the sender's name to an option family or switch, reshows the affected controls, and
 * passes the change through Change. Change reads the page's values, alters one field and hands
 * them back, written to the keyboard only for the report rate and the switches. Repeat values also
 * go to Input(), and when it refuses them ShowDesktopRepeat reads the desktop's own values back.
 */
#include "keyboard/qt/keyboard_system_panel_ui.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <algorithm>

#include "keyboard/keyboard_records.h"
#include "keyboard/qt/keyboard_system_page.h"
#include "platform/input_settings.h"
#include "platform/key_repeat_timing.h"
#include "ui/control_names.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
constexpr char kDelayTextId[] = "Repeat_Delay_Time";
constexpr char kRepeatHintId[] = "Repeat_input_text";
// Four options of 8 values cover repeat 0..31; ShowRepeat divides by this width, so repeat 20
// selects option 2.
constexpr int kRepeatOptionWidth = 8;  // Repeat values per repeat option

QString Numbered(const char* prefix, int n) {
    return QString::fromLatin1(prefix) + QString::number(n);
}

// The n of "<prefix>n" for n in 0..3, or -1.
int OptionIndex(const QString& name, const char* prefix) {
    const QLatin1String p(prefix);
    if (!name.startsWith(p)) return -1;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    return ok && n >= 0 && n < CKeyboardSystemPanelUI::kOptionCount && name == Numbered(prefix, n) ? n : -1;
}
}  // namespace

CKeyboardSystemPanelUI::CKeyboardSystemPanelUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
}

template <class T>
T* CKeyboardSystemPanelUI::Find(const QString& name) const {
    return ui::FindControl<T>(const_cast<CKeyboardSystemPanelUI*>(this), name);
}

// Without SetInputSettings, the process-wide settings object is used.
IInputSettings& CKeyboardSystemPanelUI::Input() const {
    return input_ != nullptr ? *input_ : SystemInputSettings();
}

bool CKeyboardSystemPanelUI::event(QEvent* e) {
    // The layout's children exist by the time the panel is first polished.
    if (e->type() == QEvent::Polish) BindControls();
    return QWidget::event(e);
}

void CKeyboardSystemPanelUI::changeEvent(QEvent* e) {
    // Texts come from ui::TextOf, so a language change must rebuild the box's hint and the delay
    // label.
    if (e->type() == QEvent::LanguageChange) {
        BindControls();
        ShowDelayText();
    }
    QWidget::changeEvent(e);
}

void CKeyboardSystemPanelUI::BindControls() {
    if (auto* slider = Find<QSlider>(QString::fromLatin1(kRepeatSlider))) {
        // The block keeps setRange from emitting valueChanged if it clamps the value; that signal
        // would come back as a notification and store a repeat rate.
        const QSignalBlocker block(slider);
        slider->setRange(0, kMaxKeyRepeat);
    }
    if (auto* box = Find<QPlainTextEdit>(QString::fromLatin1(kRepeatBox)))
        box->setPlaceholderText(ui::TextOf(QString::fromLatin1(kRepeatHintId)));
}

void CKeyboardSystemPanelUI::SelectOption(const char* prefix, int index) {
    for (int n = 0; n < kOptionCount; ++n) {
        auto* option = Find<QAbstractButton>(Numbered(prefix, n));
        if (option == nullptr) continue;
        const QSignalBlocker block(option);
        // A group with nothing selected needs its options free of each other
        // while they are set.
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(n == index);
        option->setAutoExclusive(exclusive);
    }
}

void CKeyboardSystemPanelUI::Show(const KeyboardSystemSettings& settings) {
    ShowPollingRate(PollingRate(settings));
    ShowFlag(kWinLockOption, WinKeyFlag(settings) != 0);
    ShowFlag(kWFlagOption, WinLockFlag(settings) != 0);
    ShowFlag(kKey6Option, Key6Flag(settings) != 0);
    ShowRepeat(RepeatRate(settings));
    ShowRepeatSlider(RepeatRate(settings));
    ShowRepeatDelay(RepeatDelay(settings));
    // The repeat then lives in the profile only, and the panel says so.
    const bool desktop = Input().Supported();
    for (const char* hint : {kRepeatHint, kDelayHint})
        if (auto* label = Find<QWidget>(QString::fromLatin1(hint))) label->setVisible(!desktop);
}

void CKeyboardSystemPanelUI::ShowPollingRate(int value) {
    SelectOption(kPollingPrefix, value >= 0 && value < kOptionCount ? value : 0);
}

void CKeyboardSystemPanelUI::ShowFlag(const char* option, bool value) {
    if (auto* button = Find<QAbstractButton>(QString::fromLatin1(option))) {
        const QSignalBlocker block(button);
        button->setChecked(value);
    }
}

void CKeyboardSystemPanelUI::ShowRepeat(int repeat) {
    // A negative repeat maps to kOptionCount, which matches no option, so every option ends up
    // unchecked.
    SelectOption(kRepeatPrefix, repeat >= 0 ? repeat / kRepeatOptionWidth : kOptionCount);
}

void CKeyboardSystemPanelUI::ShowRepeatSlider(int repeat) {
    if (auto* slider = Find<QSlider>(QString::fromLatin1(kRepeatSlider))) {
        const QSignalBlocker block(slider);
        // The slider never shows a value outside 0..kMaxKeyRepeat, even when the settings hold
        // one.
        slider->setValue(std::clamp(repeat, 0, static_cast<int>(kMaxKeyRepeat)));
    }
}

void CKeyboardSystemPanelUI::ShowRepeatDelay(int value) {
    // The label follows the option shown, so an out-of-range value reads as option 0's delay.
    shownDelay_ = value >= 0 && value < kOptionCount ? value : 0;
    SelectOption(kDelayPrefix, shownDelay_);
    ShowDelayText();
}

void CKeyboardSystemPanelUI::ShowDelayText() {
    // The label reads the delay option, not a stored time: shownDelay_ goes through
    // KeyRepeatDelayMs, and "ms" is appended.
    const QString text = ui::TextOf(QString::fromLatin1(kDelayTextId)) +
                         QString::number(KeyRepeatDelayMs(static_cast<std::uint16_t>(shownDelay_))) +
                         QStringLiteral("ms");
    ui::SetPlainText(Find<QLabel>(QString::fromLatin1(kDelayLabel)), text);
}

void CKeyboardSystemPanelUI::ResetRepeatBox() {
    if (auto* box = Find<QPlainTextEdit>(QString::fromLatin1(kRepeatBox))) box->clear();
}

template <class ChangeFn>
void CKeyboardSystemPanelUI::Change(bool toKeyboard, ChangeFn change) {
    // Without a page nothing is stored. The lambda edits a copy of all of the page's values, so
    // the fields it does not touch go back unchanged.
    if (page_ == nullptr) return;
    KeyboardSystemSettings settings = page_->SystemSettings();
    change(settings);
    page_->ChangeSystemSettings(settings, toKeyboard);
}

void CKeyboardSystemPanelUI::ShowDesktopRepeat() {
    // The desktop did not take the value: the panel and the profile keep what
    // it really has, not what was asked of it.
    if (!Input().Supported()) return;
    const std::optional<KeyRepeatSettings> desktop = Input().ReadKeyRepeat();
    if (!desktop) return;
    // Goes to the profile only, because the repeat values never go to the keyboard.
    Change(false, [&desktop](KeyboardSystemSettings& s) {
        SetRepeatRate(s, desktop->repeat);
        SetRepeatDelay(s, desktop->delay);
    });
    ShowRepeat(desktop->repeat);
    ShowRepeatSlider(desktop->repeat);
    ShowRepeatDelay(desktop->delay);
}

bool CKeyboardSystemPanelUI::HandleNotification(const ui::Notification& n) {
    // Only notifications from the panel's descendants are handled; any other sender is left to the
    // caller.
    if (n.sender == nullptr || !isAncestorOf(n.sender)) return false;
    const QString name = n.SenderName();
    const auto* button = qobject_cast<const QAbstractButton*>(n.sender);

    if (n.type == ui::event::kSelectChanged && button != nullptr) {
        const bool checked = button->isChecked();
        if (const int i = OptionIndex(name, kPollingPrefix); i >= 0) {
            // A radio switch also notifies for the option that loses its check; that notification
            // is taken but ignored.
            if (!checked) return true;
            ShowPollingRate(i);
            Change(true,
                   [i](KeyboardSystemSettings& s) { SetPollingRate(s, static_cast<std::uint16_t>(i)); });
        } else if (ui::IsControl(name, kWinLockOption)) {
            Change(true, [checked](KeyboardSystemSettings& s) { SetWinKeyFlag(s, checked ? 1 : 0); });
        } else if (ui::IsControl(name, kWFlagOption)) {
            Change(true, [checked](KeyboardSystemSettings& s) { SetWinLockFlag(s, checked ? 1 : 0); });
        } else if (ui::IsControl(name, kKey6Option)) {
            Change(true, [checked](KeyboardSystemSettings& s) { SetKey6Flag(s, checked ? 1 : 0); });
        } else if (const int r = OptionIndex(name, kRepeatPrefix); r >= 0) {
            if (!checked) return true;
            // An option stands for the fastest value of its eighth of the range.
            const auto repeat = static_cast<std::uint16_t>(r * kRepeatOptionWidth + kRepeatOptionWidth - 1);
            ShowRepeat(r * kRepeatOptionWidth);
            ShowRepeatSlider(repeat);
            Change(false, [repeat](KeyboardSystemSettings& s) { SetRepeatRate(s, repeat); });
            // The profile takes the value first. A refusal from the desktop then overwrites both
            // the profile and the controls with what the desktop really has.
            if (!Input().SetKeyRepeatRate(repeat)) ShowDesktopRepeat();
        } else if (const int d = OptionIndex(name, kDelayPrefix); d >= 0) {
            if (!checked) return true;
            ShowRepeatDelay(d);
            Change(false,
                   [d](KeyboardSystemSettings& s) { SetRepeatDelay(s, static_cast<std::uint16_t>(d)); });
            // The delay is stored as its option index (0..3), not in milliseconds.
            if (!Input().SetKeyRepeatDelay(static_cast<std::uint16_t>(d))) ShowDesktopRepeat();
        }
    } else if (n.type == ui::event::kValueChanged && ui::IsControl(name, kRepeatSlider)) {
        const auto* slider = qobject_cast<const QSlider*>(n.sender);
        // The slider is not reshown here because it is the sender; only the option group follows
        // its value. For example, 20 selects option 2.
        if (slider == nullptr) return true;
        const auto repeat =
            static_cast<std::uint16_t>(std::clamp(slider->value(), 0, static_cast<int>(kMaxKeyRepeat)));
        ShowRepeat(repeat);
        Change(false, [repeat](KeyboardSystemSettings& s) { SetRepeatRate(s, repeat); });
        if (!Input().SetKeyRepeatRate(repeat)) ShowDesktopRepeat();
    } else if (n.type == ui::event::kClick && ui::IsControl(name, kResetRepeatButton)) {
        // Reset only empties the try-out box; no setting changes.
        ResetRepeatBox();
    }
    // Any control of the panel counts as handled, even when no branch above matched it.
    return true;
}

}  // namespace r88
