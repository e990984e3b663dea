#pragma once
// The mouse page's pointer tab: the desktop's pointer speed and precision,
// wheel lines or page scrolling, and double-click speed. Each change goes to
// the profile and to the desktop; a setting the desktop cannot set shows a
// hint and is kept in the profile only. Its controls are found by name in
// its layout ("XML/CustomControlXML/MousePointerControl.ui").
#include <QWidget>

#include "mouse/pointer_settings_writer.h"
#include "mouse/pointer_values.h"
#include "profile/profile_records.h"
#include "ui/notify.h"

namespace r88 {

class IMousePointerPage;

class CMousePointerPanelUI : public QWidget {
    Q_OBJECT
public:
    static constexpr char kSpeedSlider[] = "pointer_speed_slider";
    static constexpr char kPrecisionCheck[] = "pointer_precision_check";
    static constexpr char kWheelSlider[] = "scroll_speed_slider";
    static constexpr char kPageCheck[] = "scrolls_page_check";
    static constexpr char kDoubleClickSlider[] = "double_click_slider";
    // The hint beside each setting the desktop cannot set.
    static constexpr char kSpeedHint[] = "pointer_speed_unsupported";
    static constexpr char kPrecisionHint[] = "pointer_precision_unsupported";
    static constexpr char kWheelHint[] = "scroll_speed_unsupported";
    static constexpr char kDoubleClickHint[] = "double_click_unsupported";
    static constexpr char kUnsupportedTextId[] = "mouse_pointer_unsupported";

    explicit CMousePointerPanelUI(QWidget* parent = nullptr);

    // Slider ranges and the hints of the settings the desktop cannot set;
    // also done when the panel is first shown.
    void BindControls();
    // The page whose profile the user's changes go to (none: only shown).
    void SetPage(IMousePointerPage* page) { page_ = page; }
    // Where the values go besides the profile; the process's
    // SystemInputSettings() unless set. Before any change is made.
    void SetInputSettings(IInputSettings* settings);

    // The pointer part of the page's RefreshControls.
    void Show(const MouseSystemSettings& settings);
    // The profile's pointer values set on the desktop (another profile was
    // selected): speed, double-click time, precision, wheel.
    void ApplyToDesktop(const MouseSystemSettings& settings);
    // The profile's values where they differ from before (defaults were
    // restored): a value the profile never changed stays as the desktop has it.
    void ApplyChangesToDesktop(const MouseSystemSettings& before, const MouseSystemSettings& after);
    // The desktop's present values (after any change under way is set).
    // Only those the user chose in the desktop's own settings.
    PointerSettings ReadUserDesktop() { return writer_.ReadUser(); }
    // The double-click slider's maximum (the layout's, kDoubleClickMaximum without one).
    int DoubleClickMaximum() const;

    // A user action on one of the panel's controls, as its page hands it
    // over; false when the sender is not one of them.
    bool HandleNotification(const ui::Notification& n);

    // Tests: waits until the desktop has every change made so far.
    bool WaitForDesktop() { return writer_.WaitIdle(); }

protected:
    bool event(QEvent* e) override;

private:
    template <class T = QWidget>
    T* Find(const char* name) const;
    void ShowSupport();
    void ShowValues(const PointerProfileValues& values);
    // After the desktop did not take a value: shows and keeps its own.
    void ShowDesktopAfterRefusal(PointerSetting setting);
    int SliderValue(const char* name) const;
    // The page's pointer values changed by change, stored and saved.
    template <class ChangeFn>
    PointerProfileValues Change(ChangeFn change);

    IMousePointerPage* page_ = nullptr;
    CPointerSettingsWriter writer_;
};

}  // namespace r88
