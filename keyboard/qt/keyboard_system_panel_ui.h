#pragma once
// The keyboard page's settings tab: report rate, the three switches the
// keyboard applies itself, and the system's key repeat rate and delay with a
// box to try them. Its controls are found by name in its layout.
#include <QWidget>

#include "profile/profile_records.h"
#include "ui/notify.h"

namespace r88 {

class CKeyboardSystemPanelUI : public QWidget {
    Q_OBJECT
public:
    explicit CKeyboardSystemPanelUI(QWidget* parent = nullptr);

    void BindControls();
    // The settings part of the page's RefreshControls: every control shows
    // the values (out-of-range ones as option 0; the values are not changed).
    void Show(const KeyboardSystemSettings& settings);
    // Empties the repeat try-out box.
    void ResetRepeatBox();
};

}  // namespace r88
