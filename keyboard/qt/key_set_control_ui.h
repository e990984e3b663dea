#pragma once
// The key-assignment panel of the keyboard and mouse pages: the function
// list, one tab page per function, the modifier options and the save
// buttons. Its controls are found by name in its layout
// ("XML/CustomControlXML/KeySetControl.ui"); what they mean lives in
// KeySetPanelState and the encode/decode rules of key_set_panel_model.h.
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/key_set_panel_model.h"
#include "ui/notify.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace r88 {

class IKeySetPage;
namespace ui {
class IDialogs;
}

class CKeySetControlUI : public QWidget {
    Q_OBJECT
public:
    // Control names of the layout.
    static constexpr char kFunctionCombo[] = "keyset_function_combo";
    static constexpr char kFunctionTabs[] = "function_switch_tablayout";
    static constexpr char kKeyTextEdit[] = "keyset_keyboard_text_edit";
    static constexpr char kModifierPrefix[] = "key_ComBox_check_";
    static constexpr char kSaveButton[] = "key_butt_keysave";
    static constexpr char kDefaultButton[] = "key_butt_keydefalut";
    static constexpr char kCancelButton[] = "key_butt_keycancel";
    static constexpr char kProSaveButton[] = "key_butt_prosave";
    static constexpr char kClearButton[] = "key_butt_clear";
    // The panel's title names the key being edited.
    static constexpr char kTitle[] = "keysetcontrol_title";
    static constexpr char kTitleText[] = "panel_keyset";
    static constexpr char kTitleOfKeyText[] = "panel_keyset_of_key";
    // The function combo's user-data numbers, one per item in item order
    // ("0,1,2,..."), as the layout sets them.
    static constexpr char kUserDataProperty[] = "userdata";
    static constexpr int kMacroItemHeight = 30;
    // Shown when the function is Macro and no macro is chosen.
    static constexpr char kMacroMissingText[] = "keyset_macro_missing";

    explicit CKeySetControlUI(QWidget* parent = nullptr);

    // ---- set-up by the page, in this order ----
    void BindControls();
    void SetPage(IKeySetPage* page) { page_ = page; }
    // Where the panel says why it refuses a choice (none: it refuses silently).
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    // 1 keyboard (no DPI and no gun-key functions), 2 mouse.
    void SetDeviceKind(int kind);
    void FillMacroList(const std::vector<std::string>& names);
    // No key selected: the function area hidden, the hint shown.
    void ShowNoKey();

    // ---- called by the page ----
    void ShowKey(const KeyAssignmentEntry& current, const KeyAssignmentEntry& defaults);
    void SetButtonsEnabled(bool enabled);
    // Whether the assignment waits for "key_butt_prosave" (the key labels
    // mark changed keys while it does).
    bool ButtonsEnabled() const;
    const KeySetPanelState& State() const { return state_; }

    // ---- called by the main window ----
    // A user action on one of the panel's controls; false when n is not the panel's.
    bool HandleNotification(const ui::Notification& n);
    // A single key from the key capture (set-1 scan code, extended flag).
    void OnCapturedKey(std::uint8_t scanCode, bool extended);

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Controls {
        QWidget* keySetLayout = nullptr;
        QWidget* noKeyHint = nullptr;
        QWidget* mouseHint = nullptr;
        QComboBox* function = nullptr;
        QStackedWidget* tabs = nullptr;
        QComboBox* mouseKey = nullptr;
        QComboBox* swingDirection = nullptr;
        QLineEdit* swingCount = nullptr;
        QLineEdit* swingDelay = nullptr;
        QLineEdit* swingSpeed = nullptr;
        QComboBox* wheelDirection = nullptr;
        QLineEdit* wheelCount = nullptr;
        QLineEdit* wheelDelay = nullptr;
        QLineEdit* wheelSpeed = nullptr;
        QComboBox* dpi = nullptr;
        QLineEdit* fireInterval = nullptr;
        QLineEdit* fireCount = nullptr;
        QLineEdit* keyText = nullptr;
        std::array<QAbstractButton*, 5> modifiers{};
        QComboBox* media = nullptr;
        QComboBox* system = nullptr;
        QComboBox* macro = nullptr;
        QComboBox* macroPlay = nullptr;
        QWidget* macroCycleCaption = nullptr;
        QWidget* macroCycleLayout = nullptr;
        QLineEdit* macroCycle = nullptr;
        QComboBox* gunKey = nullptr;
        QComboBox* combinationKey = nullptr;
        QAbstractButton* save = nullptr;
        QAbstractButton* cancel = nullptr;
        QAbstractButton* proSave = nullptr;
        QLabel* textTest = nullptr;
        QLabel* title = nullptr;
    };

    template <class T>
    T* Find(const QString& name) const;
    // The controls' present choices into state_, and state_ back into the controls.
    void ReadControls();
    void ShowState();
    // Stores the encoded choices as the selected key's assignment.
    void Apply();
    // A text id as the user reads it, through the hidden label when there is one.
    QString DisplayText(const QString& textId) const;
    void ResolveItemTexts();
    // The selected key's name as the user reads it; empty without a key.
    QString EditedKeyName() const;
    void ShowTitle();
    bool IsNumberEdit(const QWidget* w) const;
    bool IsItemCombo(const QWidget* w) const;

    IKeySetPage* page_ = nullptr;
    ui::IDialogs* dialogs_ = nullptr;
    KeySetPanelState state_;
    Controls c_;
    bool keySelected_ = false;
    bool buttonsEnabled_ = false;
};

}  // namespace r88
