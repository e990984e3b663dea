/*
 * Provides the EQ panel: ten band sliders with value labels, the preset options, the list of user
 * curves with a name field and save and delete buttons, and a mute option and volume slider for
 * the microphone and for monitoring. The Show methods set controls from the sound settings,
 * through the page as its view; the combo box and line edit are set under a QSignalBlocker so
 * showing does not re-enter the settings. HandleNotification turns user actions into calls on
 * CHeadsetSoundSettings. Controls are looked up by name on every call, and the band labels follow
 * their sliders once FollowBandValues has connected them.
 */
#include "headset/qt/voice6533_control_ui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "headset/headset_sound_settings.h"
#include "ui/control_names.h"
#include "ui/control_values.h"
#include "ui/find_control.h"

namespace r88 {

namespace {
// Any line other than the microphone maps to the monitoring controls.
const char* OptionOf(VolumeLine line) {
    return line == VolumeLine::kMicrophone ? CVoice6533ControlUI::kMicOption
                                           : CVoice6533ControlUI::kMonitorOption;
}
const char* SliderOf(VolumeLine line) {
    return line == VolumeLine::kMicrophone ? CVoice6533ControlUI::kMicSlider
                                           : CVoice6533ControlUI::kMonitorSlider;
}
}  // namespace

CVoice6533ControlUI::CVoice6533ControlUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
}

bool CVoice6533ControlUI::event(QEvent* e) {
    // The layout's children exist by the time the panel is first polished.
    if (e->type() == QEvent::Polish) FollowBandValues();
    return QWidget::event(e);
}

// Positive values get a plus sign, while zero and negatives get none: 6 gives "+6 dB", 0 gives "0
// dB", -4 gives "-4 dB".
QString CVoice6533ControlUI::BandValueText(int decibels) {
    return (decibels > 0 ? QStringLiteral("+%1 dB") : QStringLiteral("%1 dB")).arg(decibels);
}

void CVoice6533ControlUI::FollowBandValues() {
    for (int n = 0; n < kEqBandCount; ++n) {
        auto* slider = Find<QSlider>(kBandPrefix, n);
        // The property marks a slider that is already connected, so calls from both polish and
        // ShowEqBands connect each slider once. A slider not found yet is skipped and picked up on
        // a later call.
        if (slider == nullptr || slider->property("r88FollowedBand").isValid()) continue;
        slider->setProperty("r88FollowedBand", n);
        // The label follows valueChanged, so it updates during a drag as well.
        connect(slider, &QSlider::valueChanged, this, [this, n] { ShowBandValue(n); });
        // As wide as the widest value from the start, so the bands do not
        // shift sideways while one is dragged.
        if (auto* label = Find<QLabel>(kBandValuePrefix, n)) {
            const QFontMetrics metrics = label->fontMetrics();
            // For a slider of -12..12, the minimum width is the wider of "-12 dB" and "+12 dB".
            label->setMinimumWidth(std::max(metrics.horizontalAdvance(BandValueText(slider->minimum())),
                                            metrics.horizontalAdvance(BandValueText(slider->maximum()))));
        }
        // The label shows the current value straight away, before any change.
        ShowBandValue(n);
    }
}

void CVoice6533ControlUI::ShowBandValue(int band) {
    const auto* slider = Find<QSlider>(kBandPrefix, band);
    auto* label = Find<QLabel>(kBandValuePrefix, band);
    // If either the slider or its label is missing, nothing changes.
    if (slider != nullptr && label != nullptr) label->setText(BandValueText(slider->value()));
}

template <class T>
T* CVoice6533ControlUI::Find(const char* name) const {
    return ui::FindControl<T>(const_cast<CVoice6533ControlUI*>(this), QString::fromLatin1(name));
}

template <class T>
T* CVoice6533ControlUI::Find(const char* prefix, int n) const {
    return ui::FindControl<T>(const_cast<CVoice6533ControlUI*>(this), ui::NumberedName(prefix, n));
}

void CVoice6533ControlUI::ShowEqPreset(int preset) {
    // The options run 1..kUserEqPreset, so the user-curve option is included. Only `preset` is
    // checked, and any other value clears them all.
    for (int n = 1; n <= kUserEqPreset; ++n)
        ui::ShowChecked(Find<QAbstractButton>(kPresetPrefix, n), n == preset);
}

void CVoice6533ControlUI::EnableUserEqArea(bool enabled) {
    if (QWidget* area = Find(kUserArea)) area->setEnabled(enabled);
}

void CVoice6533ControlUI::ShowEqBands(const EqBandValues& bands) {
    // The sliders are connected first, in case this runs before polish, so their labels are
    // followed and sized.
    FollowBandValues();
    for (int n = 0; n < kEqBandCount; ++n) {
        ui::ShowSliderValue(Find<QSlider>(kBandPrefix, n), bands[static_cast<std::size_t>(n)]);
        ShowBandValue(n);  // the slider was set without its signals
    }
}

EqBandValues CVoice6533ControlUI::EqBandSliders() const {
    // A band whose slider is missing reads as zero.
    EqBandValues bands{};
    for (int n = 0; n < kEqBandCount; ++n)
        if (const auto* slider = Find<QSlider>(kBandPrefix, n))
            bands[static_cast<std::size_t>(n)] = slider->value();
    return bands;
}

void CVoice6533ControlUI::ShowUserEqPresets(const std::vector<std::string>& names, int selected) {
    auto* list = Find<QComboBox>(kUserList);
    if (list == nullptr) return;
    // The blocker keeps clear, addItem and setCurrentIndex from signalling a selection that would
    // apply a curve.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        list->addItem(text);
        const int row = list->count() - 1;
        // The tooltip carries the full name, and each row's height is fixed by
        // kUserListItemHeight.
        list->setItemData(row, text, Qt::ToolTipRole);
        list->setItemData(row, QSize(0, kUserListItemHeight), Qt::SizeHintRole);
    }
    // A `selected` of -1 leaves no row current.
    list->setCurrentIndex(selected);
    // Nothing to delete without a preset.
    if (QWidget* remove = Find(kDelete)) remove->setEnabled(!names.empty());
}

void CVoice6533ControlUI::ShowUserEqSelection(int index) {
    if (auto* list = Find<QComboBox>(kUserList)) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(index);
    }
}

int CVoice6533ControlUI::UserEqSelection() const {
    const auto* list = Find<QComboBox>(kUserList);
    return list != nullptr ? list->currentIndex() : -1;
}

std::string CVoice6533ControlUI::NewUserEqName() const {
    const auto* edit = Find<QLineEdit>(kUserName);
    // The name is trimmed, so a name of only spaces reads as empty.
    return edit != nullptr ? edit->text().trimmed().toStdString() : std::string();
}

void CVoice6533ControlUI::ClearNewUserEqName() {
    if (auto* edit = Find<QLineEdit>(kUserName)) {
        const QSignalBlocker block(edit);
        edit->clear();
    }
}

// The option is checked while the line is muted, and the slider shows its percent.
void CVoice6533ControlUI::ShowVolume(VolumeLine line, bool muted, int percent) {
    ui::ShowChecked(Find<QAbstractButton>(OptionOf(line)), muted);
    ui::ShowSliderValue(Find<QSlider>(SliderOf(line)), percent);
}

void CVoice6533ControlUI::ShowVolumeStep(VolumeLine line, int percentStep) {
    if (auto* slider = Find<QSlider>(SliderOf(line))) {
        slider->setSingleStep(percentStep);
        // The page step is at least 10: a step of 2 gives a single step of 2 and a page step of
        // 10, while a step of 25 gives 25 for both.
        slider->setPageStep(std::max(percentStep, 10));
    }
}

void CVoice6533ControlUI::ShowSoundAvailable(bool available, const SoundReach& reach) {
    // The hint shows only without a device; the equaliser note shows only when a device is there
    // but the equaliser is not reached.
    if (QWidget* hint = Find(kUnavailableHint)) hint->setVisible(!available);
    if (QWidget* note = Find(kEqKeptOnlyNote)) note->setVisible(available && !reach.equaliser);
    // Without a device the monitoring controls stay enabled; with one, they are enabled only when
    // the reach includes monitoring.
    const bool monitoring = !available || reach.monitoring;
    for (const char* name : {kMonitorOption, kMonitorSlider})
        if (QWidget* control = Find(name)) control->setEnabled(monitoring);
}

bool CVoice6533ControlUI::HandleNotification(const ui::Notification& n, CHeadsetSoundSettings& settings) {
    const QString name = n.SenderName();
    if (n.type == ui::event::kSelectChanged) {
        const bool checked = n.wParam != 0;
        // Preset options 1..kUserEqPreset reach the settings only when checked, so unchecking the
        // previous option makes no call.
        if (const int preset = ui::NumberOfName(name, kPresetPrefix, 1, kUserEqPreset); preset > 0) {
            if (checked) settings.SelectEqPreset(preset);
            return true;
        }
        if (ui::IsControl(name, kMicOption)) {
            // Mute options pass both states, unlike the presets.
            settings.SetMuted(VolumeLine::kMicrophone, checked);
            return true;
        }
        if (ui::IsControl(name, kMonitorOption)) {
            settings.SetMuted(VolumeLine::kMonitoring, checked);
            return true;
        }
        return false;
    }
    if (n.type == ui::event::kValueChanged) {
        // Value changes are taken only from sliders, whose current value is read directly.
        auto* slider = qobject_cast<QSlider*>(n.sender);
        if (slider == nullptr) return false;
        // Bands are numbered from 0, so a match is tested with >= 0 rather than > 0 as for
        // presets.
        if (const int band = ui::NumberOfName(name, kBandPrefix, 0, kEqBandCount - 1); band >= 0) {
            settings.SetEqBand(band, slider->value());
            return true;
        }
        if (ui::IsControl(name, kMicSlider)) {
            settings.SetVolume(VolumeLine::kMicrophone, slider->value());
            return true;
        }
        if (ui::IsControl(name, kMonitorSlider)) {
            settings.SetVolume(VolumeLine::kMonitoring, slider->value());
            return true;
        }
        return false;
    }
    // Choosing a row in the user list applies that curve.
    if (n.type == ui::event::kItemSelect && ui::IsControl(name, kUserList)) {
        settings.ApplyUserEqPreset();
        return true;
    }
    // Only the save and delete buttons are handled; other clicks fall through to false.
    if (n.type == ui::event::kClick) {
        if (ui::IsControl(name, kSave)) {
            settings.SaveUserEqPreset();
            return true;
        }
        if (ui::IsControl(name, kDelete)) {
            settings.DeleteUserEqPreset();
            return true;
        }
    }
    return false;
}

}  // namespace r88
