/*
 * Binds the pointer tab's sliders and checks to the page's system settings and to the desktop. A
 * change from a control goes through Change, which reads the page's settings, edits the unpacked
 * pointer values and stores them back, and then through the writer to the desktop. Values shown
 * from the profile are set with signals blocked, so they do not come back as changes. When the
 * desktop refuses a value, the writer's callback is queued onto the panel's thread, which re-reads
 * the desktop and puts what it really holds into the profile and the controls.
 */
#include "mouse/qt/mouse_pointer_panel_ui.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <algorithm>

#include "mouse/qt/mouse_pointer_page.h"
#include "platform/pointer_control.h"
#include "ui/control_names.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
constexpr char kToolTipId[] = "toolTipId";
// Upper bound of the wheel slider, also used to clamp line counts read back from the desktop.
constexpr int kMaxWheelLines = 20;

void ShowSlider(QSlider* slider, int value) {
    if (slider == nullptr) return;
    const QSignalBlocker block(slider);
    // Signals are blocked so that showing a stored value raises no change notification; the value
    // is first held to the slider's range.
    slider->setValue(std::clamp(value, slider->minimum(), slider->maximum()));
}

void ShowCheck(QAbstractButton* check, bool on) {
    if (check == nullptr) return;
    const QSignalBlocker block(check);
    check->setChecked(on);
}

void SetRange(QSlider* slider, int minimum, int maximum) {
    if (slider == nullptr) return;
    const QSignalBlocker block(slider);
    slider->setRange(minimum, maximum);
}

// The hint and the control's tooltip say that the desktop does not take the
// setting; the control stays usable and edits the profile.
void ShowSupported(QWidget* control, QWidget* hint, bool supported) {
    if (hint != nullptr) hint->setVisible(!supported);
    if (control == nullptr) return;
    if (supported) {
        // Clearing both the id property and the tooltip undoes an earlier unsupported state.
        control->setProperty(kToolTipId, QVariant());
        control->setToolTip(QString());
    } else {
        const QString id = QString::fromLatin1(CMousePointerPanelUI::kUnsupportedTextId);
        control->setProperty(kToolTipId, id);
        control->setToolTip(ui::TextOf(id));
    }
}
}  // namespace

CMousePointerPanelUI::CMousePointerPanelUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
    // A refusal may come from a worker: the panel looks at the desktop on its own thread.
    writer_.OnRefused([this](PointerSetting setting) {
        // Queued, so ShowDesktopAfterRefusal runs on the panel's thread after the worker's set has
        // returned.
        QMetaObject::invokeMethod(this, [this, setting] { ShowDesktopAfterRefusal(setting); }, Qt::QueuedConnection);
    });
}

void CMousePointerPanelUI::ShowDesktopAfterRefusal(PointerSetting setting) {
    // The panel and the profile keep what the desktop really has, not the
    // value it did not take; a value it cannot even read stays as it was.
    const PointerSettings desktop = writer_.Read();
    const MouseSystemSettings settings = page_ != nullptr ? page_->PointerSystemSettings() : MouseSystemSettings{};
    PointerProfileValues values = PointerValuesOf(settings);
    switch (setting) {
        case kPointerSpeedSetting:
            // Each case returns early when the desktop gives no value for its setting, leaving the
            // profile and the controls unchanged.
            if (!desktop.speed) return;
            values.speed = static_cast<std::uint16_t>(ClampPointerSpeed(*desktop.speed));
            break;
        case kPointerPrecisionSetting:
            if (!desktop.precision) return;
            values.precision = *desktop.precision ? 1 : 0;
            break;
        case kWheelLinesSetting:
            if (!desktop.wheelLines) return;
            // A page-scrolling wheel sets scrollsPage and keeps the stored line count. Otherwise
            // the lines are clamped: 50 becomes 20 and 0 becomes 1.
            values.scrollsPage = *desktop.wheelLines == kWheelScrollsPage ? 1 : 0;
            if (values.scrollsPage == 0)
                values.wheelLines = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(*desktop.wheelLines, 1, kMaxWheelLines));
            break;
        case kDoubleClickTimeSetting:
            if (!desktop.doubleClickMs) return;
            // The slider's own maximum is used, so the position is on the same scale the time was
            // set with.
            values.doubleClick = static_cast<std::uint16_t>(DoubleClickPosition(*desktop.doubleClickMs, DoubleClickMaximum()));
            break;
    }
    // Without a page, only the controls are updated.
    if (page_ != nullptr) page_->ChangePointerSettings(WithPointerValues(settings, values));
    ShowValues(values);
}

template <class T>
T* CMousePointerPanelUI::Find(const char* name) const {
    return ui::FindControl<T>(const_cast<CMousePointerPanelUI*>(this), QString::fromLatin1(name));
}

bool CMousePointerPanelUI::event(QEvent* e) {
    // The layout's children exist by the time the panel is first polished.
    if (e->type() == QEvent::Polish) BindControls();
    return QWidget::event(e);
}

void CMousePointerPanelUI::SetInputSettings(IInputSettings* settings) {
    writer_.SetInputSettings(settings);
    // A new backend may support other settings, so the hints are refreshed.
    ShowSupport();
}

void CMousePointerPanelUI::BindControls() {
    // The double-click maximum is the layout's: the times follow from it.
    SetRange(Find<QSlider>(kSpeedSlider), static_cast<int>(kMinPointerSpeed),
             static_cast<int>(kMaxPointerSpeed));
    SetRange(Find<QSlider>(kWheelSlider), 1, kMaxWheelLines);
    ShowSupport();
}

void CMousePointerPanelUI::ShowSupport() {
    const std::uint32_t support = writer_.Support();
    ShowSupported(Find(kSpeedSlider), Find(kSpeedHint), (support & kPointerSpeedSetting) != 0);
    ShowSupported(Find(kPrecisionCheck), Find(kPrecisionHint), (support & kPointerPrecisionSetting) != 0);
    const bool wheel = (support & kWheelLinesSetting) != 0;
    ShowSupported(Find(kWheelSlider), Find(kWheelHint), wheel);
    // The page check follows the wheel's support but has no hint of its own.
    ShowSupported(Find(kPageCheck), nullptr, wheel);
    ShowSupported(Find(kDoubleClickSlider), Find(kDoubleClickHint), (support & kDoubleClickTimeSetting) != 0);
}

int CMousePointerPanelUI::DoubleClickMaximum() const {
    const auto* slider = Find<QSlider>(kDoubleClickSlider);
    // Without the slider, the default maximum of 10 is used.
    return slider != nullptr ? slider->maximum() : kDoubleClickMaximum;
}

int CMousePointerPanelUI::SliderValue(const char* name) const {
    const auto* slider = Find<QSlider>(name);
    return slider != nullptr ? slider->value() : 0;
}

void CMousePointerPanelUI::Show(const MouseSystemSettings& settings) {
    ShowValues(PointerValuesOf(settings));
    ShowSupport();
}

void CMousePointerPanelUI::ShowValues(const PointerProfileValues& values) {
    ShowSlider(Find<QSlider>(kSpeedSlider), values.speed);
    ShowCheck(Find<QAbstractButton>(kPrecisionCheck), values.precision != 0);
    ShowSlider(Find<QSlider>(kDoubleClickSlider), values.doubleClick);
    ShowCheck(Find<QAbstractButton>(kPageCheck), values.scrollsPage != 0);
    ShowSlider(Find<QSlider>(kWheelSlider), values.wheelLines);
}

void CMousePointerPanelUI::ApplyToDesktop(const MouseSystemSettings& settings) {
    const PointerProfileValues values = PointerValuesOf(settings);
    // All four values are sent; the writer drops any the desktop cannot set.
    writer_.SetSpeed(values.speed);
    // Position 3 on a 0..10 slider gives (10 - 3 + 1) × 100 = 800 ms.
    writer_.SetDoubleClickTime(DoubleClickMs(values.doubleClick, DoubleClickMaximum()));
    writer_.SetPrecision(values.precision != 0);
    writer_.SetWheelLines(WheelSetting(values));
}

void CMousePointerPanelUI::ApplyChangesToDesktop(const MouseSystemSettings& before,
                                                 const MouseSystemSettings& after) {
    const PointerProfileValues was = PointerValuesOf(before);
    const PointerProfileValues now = PointerValuesOf(after);
    if (now.speed != was.speed) writer_.SetSpeed(now.speed);
    const int maximum = DoubleClickMaximum();
    // Compared as times, not positions. Positions 12 and 15 with maximum 10 both clamp to 10, give
    // 100 ms, and send nothing.
    if (DoubleClickMs(now.doubleClick, maximum) != DoubleClickMs(was.doubleClick, maximum))
        writer_.SetDoubleClickTime(DoubleClickMs(now.doubleClick, maximum));
    if ((now.precision != 0) != (was.precision != 0)) writer_.SetPrecision(now.precision != 0);
    // Compared as the desktop's setting: toggling page scrolling sends kWheelScrollsPage or the
    // lines, while a line change under page scrolling sends nothing.
    if (WheelSetting(now) != WheelSetting(was)) writer_.SetWheelLines(WheelSetting(now));
}

template <class ChangeFn>
PointerProfileValues CMousePointerPanelUI::Change(ChangeFn change) {
    // Without a page, the change is applied to default values and nothing is stored.
    if (page_ == nullptr) {
        PointerProfileValues values;
        change(values);
        return values;
    }
    const MouseSystemSettings settings = page_->PointerSystemSettings();
    PointerProfileValues values = PointerValuesOf(settings);
    change(values);
    page_->ChangePointerSettings(WithPointerValues(settings, values));
    return values;
}

bool CMousePointerPanelUI::HandleNotification(const ui::Notification& n) {
    // Notifications from controls outside the panel are left to others (false). Any from inside
    // are taken (true), even when no branch handles them.
    if (n.sender == nullptr || !isAncestorOf(n.sender)) return false;
    const QString name = n.SenderName();
    auto is = [&name](const char* control) { return ui::IsControl(name, control); };

    if (n.type == ui::event::kValueChanged) {
        const auto* slider = qobject_cast<const QSlider*>(n.sender);
        if (slider == nullptr) return true;
        // A negative slider value becomes 0 before it is narrowed.
        const auto value = static_cast<std::uint16_t>(std::max(slider->value(), 0));
        if (is(kSpeedSlider)) {
            Change([value](PointerProfileValues& v) { v.speed = value; });
            writer_.SetSpeed(value);
        } else if (is(kWheelSlider)) {
            // Lines chosen: the wheel no longer scrolls by pages.
            ShowCheck(Find<QAbstractButton>(kPageCheck), false);
            Change([value](PointerProfileValues& v) {
                v.wheelLines = value;
                v.scrollsPage = 0;
            });
            writer_.SetWheelLines(value);
        } else if (is(kDoubleClickSlider)) {
            Change([value](PointerProfileValues& v) { v.doubleClick = value; });
            // The sending slider's maximum is the same scale DoubleClickMaximum reads.
            writer_.SetDoubleClickTime(DoubleClickMs(value, slider->maximum()));
        }
    } else if (n.type == ui::event::kSelectChanged) {
        const auto* check = qobject_cast<const QAbstractButton*>(n.sender);
        if (check == nullptr) return true;
        const bool on = check->isChecked();
        if (is(kPrecisionCheck)) {
            Change([on](PointerProfileValues& v) { v.precision = on ? 1 : 0; });
            writer_.SetPrecision(on);
        } else if (is(kPageCheck)) {
            // The lines come from the slider, so turning page scrolling off sends the shown line
            // count to the desktop.
            const auto lines = static_cast<std::uint16_t>(std::max(SliderValue(kWheelSlider), 0));
            const PointerProfileValues values = Change([on, lines](PointerProfileValues& v) {
                v.scrollsPage = on ? 1 : 0;
                v.wheelLines = lines;
            });
            // WheelSetting gives kWheelScrollsPage when the check is on, else the slider's lines.
            writer_.SetWheelLines(WheelSetting(values));
        }
    }
    return true;
}

}  // namespace r88
