/*
 * Shows the profile's DPI stages, polling rate and lift-off option in named controls, and turns
 * user notifications into changes of the page's values. Each change reads the page's present
 * values, alters one field and hands the whole set back through Change, which makes the page
 * store, save and write it. The mouse's DPI scale, kept in scale_, gates the DPI controls: until
 * ApplyScale receives one, sliders, edits, rank options and stage switches are disabled, and any
 * toggle is put back to the profile's state. Edit texts and slider ranges are set with signals
 * blocked, so showing them raises no notification.
 */
#include "mouse/qt/mouse_settings_panel_ui.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>

#include "ui/control_values.h"
#include "ui/find_control.h"

namespace r88 {

namespace {
constexpr int kStages = static_cast<int>(kMouseDpiStages);

// "<prefix>n" for n in 0..count-1: its n, else -1.
int Index(const QString& name, const char* prefix, int count) {
    // Example: "DPI_rank_check_3" with count 5 gives 3, while "DPI_rank_check_5" lies outside 0..4
    // and gives -1.
    return ui::NumberOfName(name, prefix, 0, count - 1);
}

void SetText(QLineEdit* edit, const QString& text) {
    // A control the layout lacks is skipped, so the rest still show.
    if (edit == nullptr) return;
    // Blocked so filling the edit is not taken as the user's change; together with the cleared
    // modified flag, this keeps CommitEdit from committing text the panel put there.
    const QSignalBlocker block(edit);
    edit->setText(text);  // also clears the modified flag
}

void SetText(QLineEdit* edit, std::uint32_t value) {
    SetText(edit, QString::number(value));
}

}  // namespace

CMouseSettingsPanelUI::CMouseSettingsPanelUI(QWidget* parent) : QWidget(parent) {
    // Lets a stylesheet background paint on this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
}

template <class T>
T* CMouseSettingsPanelUI::Find(const char* prefix, int n) const {
    // The const_cast only lets const members search the panel's own children.
    return ui::FindControl<T>(const_cast<CMouseSettingsPanelUI*>(this), ui::NumberedName(prefix, n));
}

template <class T>
T* CMouseSettingsPanelUI::Find(const char* name) const {
    return ui::FindControl<T>(const_cast<CMouseSettingsPanelUI*>(this), QString::fromLatin1(name));
}

bool CMouseSettingsPanelUI::event(QEvent* e) {
    // The layout's children exist by the time the panel is first polished.
    if (e->type() == QEvent::Polish) BindControls();
    return QWidget::event(e);
}

void CMouseSettingsPanelUI::BindControls() {
    // May run more than once, from event and from the owner: scale and usability are simply
    // reapplied.
    ApplyScale(scale_);
    ShowCheckUsability();
    if (auto* indicator = Find<QSlider>(kLiftOffIndicator)) {
        const QSignalBlocker block(indicator);
        // The range 0..1 matches ShowLiftOffIndicator, which shows only 0 or 1.
        indicator->setRange(0, 1);
        indicator->setEnabled(false);  // it shows what the mouse reports
    }
    // The active-stage options sit in their stages' rows: one group makes them exclusive.
    if (rankGroup_.isNull()) {
        rankGroup_ = new QButtonGroup(this);
        for (int n = 0; n < kStages; ++n)
            if (auto* rank = Find<QAbstractButton>(kRankPrefix, n)) rankGroup_->addButton(rank, n);
    }
}

void CMouseSettingsPanelUI::ApplyScale(const std::optional<DpiScale>& scale) {
    // Stored first because ShowStep and ShowCheckUsability read scale_.
    scale_ = scale;
    for (int n = 0; n < kStages; ++n) {
        for (const char* prefix : {kSliderPrefix, kRawSliderPrefix}) {
            auto* slider = Find<QSlider>(prefix, n);
            if (slider == nullptr) continue;
            // Without the mouse's scale a slider could go past its top.
            if (scale) {
                // Blocked so Qt's clamping of the value into the new range is not reported as a
                // move; without a scale the old range stays and the slider is only disabled.
                const QSignalBlocker block(slider);
                slider->setRange(0, scale->maxStep);
            }
            slider->setEnabled(scale.has_value());
        }
        for (const char* prefix : {kEditPrefix, kRawEditPrefix, kRankPrefix})
            if (auto* control = Find<QWidget>(prefix, n)) control->setEnabled(scale.has_value());
    }
}

void CMouseSettingsPanelUI::SelectOption(const char* prefix, int count, int index) {
    // An index outside 0..count-1, such as -1, leaves every option unchecked.
    for (int n = 0; n < count; ++n) ui::ShowChecked(Find<QAbstractButton>(prefix, n), n == index);
}

void CMouseSettingsPanelUI::Show(bool readMouse) {
    if (page_ == nullptr) return;
    // The scale is asked for each time, so one that arrived since the last show enables the DPI
    // controls.
    ShowSettings(page_->StageSettings(), page_->MouseDpiScale());
    if (readMouse) ReadLiftOffIndicator();
}

void CMouseSettingsPanelUI::ReadLiftOffIndicator() {
    if (page_ == nullptr) return;
    // A mouse that cannot be read leaves the indicator as it was.
    if (const std::optional<IMouseSettingsPage::SettingsHead> head = page_->ReadSettingsHead())
        ShowLiftOffIndicator(*head);
}

void CMouseSettingsPanelUI::ShowSettings(const MouseStageSettings& settings,
                                         const std::optional<DpiScale>& scale) {
    // The scale goes first because ShowStep needs it, and usability is worked out after the stages
    // because it reads the switches they just ticked.
    ApplyScale(scale);
    for (int n = 0; n < kStages; ++n) {
        const auto i = static_cast<std::size_t>(n);
        ShowStage(n, i < settings.stages.size() ? &settings.stages[i] : nullptr, n == settings.activeStage);
    }
    ShowCheckUsability();
    SelectOption(kPollingPrefix, kPollingOptions, ShownPollingOption(settings.pollingOption));
    SelectOption(kLiftOffPrefix, kLiftOffOptions, ShownLiftOffOption(settings.liftOffOption));
}

void CMouseSettingsPanelUI::ShowStage(int n, const DpiStage* stage, bool active) {
    // Each stage shows its own switch; a stage the list lacks reaches the mouse as zeros (off).
    ShowStageSwitch(n, stage != nullptr && stage->enabled != 0);
    const std::uint16_t step = stage != nullptr ? stage->dpiX : 0;
    // Only dpiX is shown; with a scale it passes through ClampStep first.
    ShowStep(n, scale_ ? ClampStep(*scale_, step) : step);
    ui::ShowChecked(Find<QAbstractButton>(kRankPrefix, n), active);
    if (auto* swatch = Find<QWidget>(kColourPrefix, n)) {
        // A missing stage shows black; the colour goes into the stylesheet as #rrggbb.
        const QColor c = stage != nullptr ? QColor(stage->red, stage->green, stage->blue) : QColor(Qt::black);
        swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name(QColor::HexRgb)));
    }
}

void CMouseSettingsPanelUI::ShowStageSwitch(int n, bool on) {
    // Switching a stage off disables its whole row, not only its switch.
    if (auto* row = Find<QWidget>(kStageLayoutPrefix, n)) row->setEnabled(on);
    ui::ShowChecked(Find<QAbstractButton>(kEnablePrefix, n), on);
}

void CMouseSettingsPanelUI::ShowStep(int n, std::uint16_t step) {
    // Without a scale only the edits are cleared; the sliders keep their last value but ApplyScale
    // has disabled them.
    if (!scale_) {
        // No DPI without the mouse's scale: nothing shown is a guess.
        for (const char* prefix : {kEditPrefix, kRawEditPrefix}) SetText(Find<QLineEdit>(prefix, n), QString());
        return;
    }
    // Both displays of a stage take the same step: the DPI edit converts it with StageDpi, the raw
    // edit shows the step itself.
    ui::ShowSliderValue(Find<QSlider>(kSliderPrefix, n), step);
    SetText(Find<QLineEdit>(kEditPrefix, n), StageDpi(*scale_, step));
    ui::ShowSliderValue(Find<QSlider>(kRawSliderPrefix, n), step);
    SetText(Find<QLineEdit>(kRawEditPrefix, n), step);
}

void CMouseSettingsPanelUI::ShowCheckUsability() {
    // Which switches may be clicked depends on all of them together, so every ticked state is
    // gathered first; a missing switch counts as unticked.
    std::array<bool, kMouseDpiStages> ticked{};
    for (int n = 0; n < kStages; ++n) {
        const auto* check = Find<QAbstractButton>(kEnablePrefix, n);
        ticked[static_cast<std::size_t>(n)] = check != nullptr && check->isChecked();
    }
    const std::array<bool, kMouseDpiStages> usable = StageChecksUsable(ticked);
    for (int n = 0; n < kStages; ++n)
        if (auto* check = Find<QAbstractButton>(kEnablePrefix, n))
            check->setEnabled(scale_.has_value() && usable[static_cast<std::size_t>(n)]);
}

void CMouseSettingsPanelUI::ShowActiveStage(int n) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while the tick moves; this also lets n = -1 leave no stage checked.
    if (rankGroup_ != nullptr) rankGroup_->setExclusive(false);
    SelectOption(kRankPrefix, kStages, n);
    if (rankGroup_ != nullptr) rankGroup_->setExclusive(true);
}

void CMouseSettingsPanelUI::ShowLiftOffIndicator(const IMouseSettingsPage::SettingsHead& head) {
    ui::ShowSliderValue(Find<QSlider>(kLiftOffIndicator), head[kLiftOffByte] != 0 ? 1 : 0);
}

void CMouseSettingsPanelUI::ShowTab(int n) {
    auto* tabs = Find<QStackedWidget>(kTabLayout);
    // An n outside the stack's count shows tab 0, while SelectOption then checks no tab option.
    if (tabs != nullptr) tabs->setCurrentIndex(n >= 0 && n < tabs->count() ? n : 0);
    SelectOption(kTabOptionPrefix, kTabCount, n);
}

template <class ChangeFn>
bool CMouseSettingsPanelUI::Change(ChangeFn change) {
    // Nothing is stored without a page or when change returns false; only a true result reaches
    // ChangeStageSettings.
    if (page_ == nullptr) return false;
    MouseStageSettings settings = page_->StageSettings();
    if (!change(settings)) return false;
    page_->ChangeStageSettings(settings);
    return true;
}

bool CMouseSettingsPanelUI::OnStepCommitted(int n, std::uint16_t step) {
    // Shown first, so both displays of stage n agree with the step whether or not SetStageStep
    // accepts it.
    ShowStep(n, step);
    return Change([n, step](MouseStageSettings& s) {
        return SetStageStep(s.stages, static_cast<std::size_t>(n), step);
    });
}

bool CMouseSettingsPanelUI::OnSelectChanged(const QString& name, bool checked) {
    // The scale-less cases come first, so without a scale no switch or rank toggle reaches Change.
    // Example: ticking DPI_enable_check_2 then puts the switch back to stage 2's stored flag.
    if (const int n = Index(name, kEnablePrefix, kStages); n >= 0 && !scale_) {
        // The stage controls wait for the mouse's scale: the switch shows the stage as it is.
        const MouseStageSettings settings = page_ != nullptr ? page_->StageSettings() : MouseStageSettings{};
        const auto i = static_cast<std::size_t>(n);
        ShowStageSwitch(n, i < settings.stages.size() && settings.stages[i].enabled != 0);
        ShowCheckUsability();
        return true;
    }
    if (const int n = Index(name, kRankPrefix, kStages); n >= 0 && checked && !scale_) {
        // Without a page -1 is passed, which leaves every rank unchecked.
        ShowActiveStage(page_ != nullptr ? page_->StageSettings().activeStage : -1);
        return true;
    }
    if (const int n = Index(name, kEnablePrefix, kStages); n >= 0) {
        const bool stored = Change([n, checked](MouseStageSettings& s) {
            return SetStageEnabled(s.stages, static_cast<std::size_t>(n), checked);
        });
        // Refused (the mouse's last stage) or no page: the switch shows the stage as it is.
        ShowStageSwitch(n, stored ? checked : !checked);
        // Recomputed because the set of ticked switches may have changed.
        ShowCheckUsability();
        return true;
    }
    // Unchecking an option changes nothing; the notification is still reported as handled when the
    // sender is one of the panel's options.
    if (!checked)
        return Index(name, kRankPrefix, kStages) >= 0 || Index(name, kPollingPrefix, kPollingOptions) >= 0 ||
               Index(name, kLiftOffPrefix, kLiftOffOptions) >= 0 ||
               Index(name, kTabOptionPrefix, kTabCount) >= 0;
    // A checked option is shown at once, then stored through Change.
    if (const int n = Index(name, kRankPrefix, kStages); n >= 0) {
        ShowActiveStage(n);
        Change([n](MouseStageSettings& s) {
            s.activeStage = n;
            return true;
        });
    } else if (const int p = Index(name, kPollingPrefix, kPollingOptions); p >= 0) {
        SelectOption(kPollingPrefix, kPollingOptions, p);
        Change([p](MouseStageSettings& s) {
            s.pollingOption = p;
            return true;
        });
    } else if (const int h = Index(name, kLiftOffPrefix, kLiftOffOptions); h >= 0) {
        SelectOption(kLiftOffPrefix, kLiftOffOptions, h);
        // The indicator then shows what the mouse took.
        if (Change([h](MouseStageSettings& s) {
                s.liftOffOption = h;
                return true;
            }))
            ReadLiftOffIndicator();
    } else if (const int t = Index(name, kTabOptionPrefix, kTabCount); t >= 0) {
        // A tab choice is only shown, never stored.
        ShowTab(t);
    } else {
        return false;
    }
    return true;
}

bool CMouseSettingsPanelUI::HandleNotification(const ui::Notification& n) {
    // A sender outside the panel is left to the caller with false.
    if (n.sender == nullptr || !isAncestorOf(n.sender)) return false;
    const QString name = n.SenderName();

    if (n.type == ui::event::kSelectChanged) {
        const auto* button = qobject_cast<const QAbstractButton*>(n.sender);
        // The button's present state is read, not any value carried by the notification.
        return button != nullptr && OnSelectChanged(name, button->isChecked());
    }
    const bool dpiControl = Index(name, kSliderPrefix, kStages) >= 0 || Index(name, kRawSliderPrefix, kStages) >= 0 ||
                            Index(name, kEditPrefix, kStages) >= 0 || Index(name, kRawEditPrefix, kStages) >= 0;
    // Nothing of a DPI control counts until the mouse has told its scale.
    if (dpiControl && !scale_) return true;
    if (n.type == ui::event::kMoveValueChanged) {
        // While dragging only the edit follows; nothing is stored.
        const auto step = [&] { return ClampStep(*scale_, static_cast<long long>(n.wParam)); };
        if (const int i = Index(name, kSliderPrefix, kStages); i >= 0) {
            SetText(Find<QLineEdit>(kEditPrefix, i), StageDpi(*scale_, step()));
            return true;
        }
        if (const int i = Index(name, kRawSliderPrefix, kStages); i >= 0) {
            SetText(Find<QLineEdit>(kRawEditPrefix, i), step());
            return true;
        }
        return false;
    }
    if (n.type == ui::event::kValueChanged) {
        const auto* slider = qobject_cast<const QSlider*>(n.sender);
        if (slider == nullptr) return false;
        int i = Index(name, kSliderPrefix, kStages);
        if (i < 0) i = Index(name, kRawSliderPrefix, kStages);
        if (i < 0) return false;
        // Both slider families commit through the same path, so releasing either one sets stage i
        // in both displays.
        OnStepCommitted(i, ClampStep(*scale_, slider->value()));
        return true;
    }
    // Leaving the edit or pressing Enter in it commits what was typed.
    if (n.type == ui::event::kKillFocus || n.type == ui::event::kReturn)
        return CommitEdit(name, qobject_cast<const QLineEdit*>(n.sender));
    return false;
}

bool CMouseSettingsPanelUI::CommitEdit(const QString& name, const QLineEdit* edit) {
    // Without a scale typed text cannot become a step, so nothing is committed.
    if (edit == nullptr || !scale_) return false;
    const int dpi = Index(name, kEditPrefix, kStages);
    const int raw = Index(name, kRawEditPrefix, kStages);
    if (dpi < 0 && raw < 0) return false;
    // An edit the user did not type in commits nothing (Enter, then leaving, commits once).
    if (!edit->isModified()) return true;
    // For the DPI edit the number is a DPI that StepForTypedDpi turns into a step; for the raw
    // edit it is a step that is only clamped.
    const long long value = DpiTextValue(edit->text().toStdString());
    // OnStepCommitted re-shows the step, which clears the modified flag: that is how Enter
    // followed by leaving commits only once.
    if (dpi >= 0)
        OnStepCommitted(dpi, StepForTypedDpi(*scale_, value));
    else
        OnStepCommitted(raw, ClampStep(*scale_, value));
    return true;
}

}  // namespace r88
