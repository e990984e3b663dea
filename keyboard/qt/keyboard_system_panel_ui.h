#pragma once
// The keyboard page's settings tab: report rate, the three switches the
// keyboard applies itself, and the system's key repeat rate and delay with a
// box to try them. Its controls are found by name in its layout
// ("XML/CustomControlXML/KeyboardSystemControl.ui").
#include <QWidget>

#include "profile/profile_records.h"
#include "ui/notify.h"

namespace r88 {

class IInputSettings;
class IKeyboardSystemPage;

class CKeyboardSystemPanelUI : public QWidget {
    Q_OBJECT
public:
    // Control names of the layout; the numbered families take 0..3.
    static constexpr char kPollingPrefix[] = "polling_rate_option_";
    static constexpr char kRepeatPrefix[] = "repeat_rate_check_";
    static constexpr char kDelayPrefix[] = "repeat_delay_check_";
    static constexpr char kWinLockOption[] = "winlockflag_option";
    static constexpr char kWFlagOption[] = "wflag_option";
    static constexpr char kKey6Option[] = "6flag_option";
    static constexpr char kRepeatSlider[] = "repeat_rate_slider";
    static constexpr char kDelayLabel[] = "repeat_delay_time_label1";
    static constexpr char kRepeatBox[] = "repeat_input_richedit";
    static constexpr char kResetRepeatButton[] = "reset_repeat_btn";
    // The hints beside the repeat controls when the desktop cannot take them.
    static constexpr char kRepeatHint[] = "repeat_rate_unsupported";
    static constexpr char kDelayHint[] = "repeat_delay_unsupported";
    static constexpr int kOptionCount = 4;

    explicit CKeyboardSystemPanelUI(QWidget* parent = nullptr);

    // Slider range and the try-out box's hint; also done when the panel is
    // first shown.
    void BindControls();
    // The page whose settings the user's changes go to (none: only shown).
    void SetPage(IKeyboardSystemPage* page) { page_ = page; }
    // Where the repeat values go besides the profile; the process's
    // SystemInputSettings() unless set.
    void SetInputSettings(IInputSettings* settings) { input_ = settings; }

    // The settings part of the page's RefreshControls: every control shows
    // the values (out-of-range ones as option 0; the values are not changed).
    void Show(const KeyboardSystemSettings& settings);
    // Option value selected; values outside 0..3 select option 0.
    void ShowPollingRate(int value);
    // option is one of the three switch names.
    void ShowFlag(const char* option, bool value);
    // Option repeat div 8 selected; 32 and above select none.
    void ShowRepeat(int repeat);
    // Option value selected (outside 0..3: option 0) and the delay in ms
    // shown beside it.
    void ShowRepeatDelay(int value);
    // Empties the repeat try-out box.
    void ResetRepeatBox();

    // A user action on one of the panel's controls, as its page hands it
    // over; false when the sender is not one of them.
    bool HandleNotification(const ui::Notification& n);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    template <class T = QWidget>
    T* Find(const QString& name) const;
    void SelectOption(const char* prefix, int index);
    void ShowRepeatSlider(int repeat);
    // After the desktop refused a repeat value: shows and keeps its own.
    void ShowDesktopRepeat();
    void ShowDelayText();
    IInputSettings& Input() const;
    // The page's values changed by change, stored (and written to the keyboard).
    template <class ChangeFn>
    void Change(bool toKeyboard, ChangeFn change);

    IKeyboardSystemPage* page_ = nullptr;
    IInputSettings* input_ = nullptr;
    int shownDelay_ = 0;
};

}  // namespace r88
