#pragma once
// The mouse page's settings tab: five DPI stages (enabled, active, DPI by
// slider or typed), the polling rate and the lift-off height with the value
// the mouse reports, and the shooting-assist panel on a tab of its own. Its
// controls are found by name in its layout
// ("XML/CustomControlXML/MouseSettingControl.ui"). Nothing runs while the
// user does nothing: every change comes from a notification.
#include <QPointer>
#include <QWidget>
#include <optional>

#include "mouse/mouse_stage_edits.h"
#include "mouse/qt/mouse_settings_page.h"
#include "ui/notify.h"

class QButtonGroup;
class QLineEdit;

namespace r88 {

class CMouseSettingsPanelUI : public QWidget {
    Q_OBJECT
public:
    // Control names of the layout; numbered families take 0..4 (stages and
    // polling rates), 0..1 (lift-off) and 0..2 (tabs).
    static constexpr char kTabLayout[] = "mouse_device_seting_layout";
    static constexpr char kTabOptionPrefix[] = "mouse_device_seting_option_";
    static constexpr char kStageLayoutPrefix[] = "DPI_layout_";
    static constexpr char kEnablePrefix[] = "DPI_enable_check_";
    static constexpr char kRankPrefix[] = "DPI_rank_check_";
    static constexpr char kSliderPrefix[] = "DPI_slider_";
    static constexpr char kEditPrefix[] = "DPI_edit_";
    static constexpr char kColourPrefix[] = "DPI_color_";
    // The alternative display: the raw step instead of the DPI.
    static constexpr char kRawSliderPrefix[] = "kestra_DPI_slider_";
    static constexpr char kRawEditPrefix[] = "kestra_DPI_edit_";
    static constexpr char kPollingPrefix[] = "polling_rate_option_";
    static constexpr char kLiftOffPrefix[] = "Height_rate_option_";
    static constexpr char kLiftOffIndicator[] = "height_click_slider";
    static constexpr int kTabCount = 3;
    // Byte of the settings memory that holds profile 0's lift-off option.
    static constexpr std::size_t kLiftOffByte = 13;

    explicit CMouseSettingsPanelUI(QWidget* parent = nullptr);

    // The stage options' group and the lift-off indicator; also done when
    // the panel is first shown.
    void BindControls();
    // The page whose values the tab shows and changes (none: nothing changes).
    void SetPage(IMouseSettingsPage* page) { page_ = page; }

    // The tab's part of the page's RefreshControls: the page's values and
    // scale, then (`readMouse`) the lift-off the mouse reports.
    void Show(bool readMouse = true);
    // Every control shows the values; stages missing from the list show as
    // switched off. Nothing is notified or stored. Without a scale (the
    // mouse has not told it) the DPI controls show no DPI and stay disabled.
    void ShowSettings(const MouseStageSettings& settings, const std::optional<DpiScale>& scale);
    // The lift-off indicator: 1 when the memory's lift-off byte is set.
    void ShowLiftOffIndicator(const IMouseSettingsPage::SettingsHead& head);
    // Whether the DPI controls take changes (the mouse's scale is known).
    bool DpiControlsUsable() const { return scale_.has_value(); }
    // Tab n of the tab layout (tab 0 when there is no tab n) and its option.
    void ShowTab(int n);

    // A user action on one of the tab's controls, as its page hands it
    // over; false when the sender is not one of them.
    bool HandleNotification(const ui::Notification& n);

protected:
    bool event(QEvent* e) override;

private:
    template <class T = QWidget>
    T* Find(const char* prefix, int n) const;
    template <class T = QWidget>
    T* Find(const char* name) const;
    void ApplyScale(const std::optional<DpiScale>& scale);
    void SelectOption(const char* prefix, int count, int index);
    void ShowStage(int n, const DpiStage* stage, bool active);
    void ShowStageSwitch(int n, bool on);
    void ShowStep(int n, std::uint16_t step);
    void ShowCheckUsability();
    // A DPI edit's typed text, when the user typed any, becomes its stage's step.
    bool CommitEdit(const QString& name, const QLineEdit* edit);
    void ShowActiveStage(int n);
    void ReadLiftOffIndicator();
    // The page's values changed by change, stored and written to the mouse.
    template <class ChangeFn>
    bool Change(ChangeFn change);
    bool OnSelectChanged(const QString& name, bool checked);
    bool OnStepCommitted(int n, std::uint16_t step);

    IMouseSettingsPage* page_ = nullptr;
    std::optional<DpiScale> scale_;
    QPointer<QButtonGroup> rankGroup_;
};

}  // namespace r88
