#pragma once
// The settings window's controls for profiles that follow the focused
// application: the feature's switch, the list of rules with add, save
// (edit) and remove, the rule editor (application, device kind, profile:
// chosen from the device's profiles where that device is connected, typed
// otherwise) and a note on what the desktop session allows.
#include <QObject>
#include <QPointer>
#include <string>
#include <string_view>
#include <vector>

#include "platform/session_kind.h"
#include "profile/focus_rules.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QWidget;

namespace r88 {

namespace ui {
struct Notification;
}

// Who keeps the rules and knows the devices (the window's focus switcher).
class IFocusRulesHost {
public:
    virtual ~IFocusRulesHost() = default;
    virtual FocusRuleSettings Settings() const = 0;
    // Saves the settings; the switching follows them from now on.
    virtual void SetSettings(const FocusRuleSettings& settings) = 0;
    // The profiles of the connected device of `kind`; empty when none is connected.
    virtual std::vector<std::string> ProfileNames(std::string_view kind) = 0;
};

// Names of the controls.
namespace focus_panel {
inline constexpr char kSwitch[] = "focus_rules_switch";
inline constexpr char kOpenButton[] = "focus_rules_btn";
inline constexpr char kBackButton[] = "focus_rules_back_btn";
inline constexpr char kPages[] = "set_pages";  // page 0 the updates, page 1 the rules
inline constexpr char kNote[] = "focus_rules_note";
inline constexpr char kList[] = "focus_rules_list";
inline constexpr char kApplication[] = "focus_rule_application";
inline constexpr char kDevice[] = "focus_rule_device";
inline constexpr char kProfile[] = "focus_rule_profile";
inline constexpr char kAddButton[] = "focus_rule_add_btn";
inline constexpr char kSaveButton[] = "focus_rule_save_btn";
inline constexpr char kRemoveButton[] = "focus_rule_remove_btn";
}  // namespace focus_panel

// The text id of the note for a session (empty: no note).
const char* FocusSessionNoteId(const SessionKind& session);

class CFocusRulesPanel : public QObject {
    Q_OBJECT
public:
    // The controls are found under `root` by name; the missing ones are left out.
    CFocusRulesPanel(QWidget* root, IFocusRulesHost& host, SessionKind session);

    // The window's notifications; true when one was for these controls.
    bool Notify(const ui::Notification& n);
    // The language changed: the texts made here follow.
    void Retranslate();

    // What the editor holds as a rule.
    FocusRule EditedRule() const;
    int SelectedRow() const;

private:
    void ShowSettings();
    void ShowRules(int select);
    void OnRowChosen(int row);
    void FillProfiles();
    void UpdateButtons();
    void Store(std::vector<FocusRule> rules, int select);
    void Add();
    void SaveRow();
    void RemoveRow();

    IFocusRulesHost& host_;
    SessionKind session_;
    QPointer<QAbstractButton> switch_;
    QPointer<QStackedWidget> pages_;
    QPointer<QLabel> note_;
    QPointer<QListWidget> list_;
    QPointer<QLineEdit> application_;
    QPointer<QComboBox> device_;
    QPointer<QComboBox> profile_;
    QPointer<QAbstractButton> add_;
    QPointer<QAbstractButton> save_;
    QPointer<QAbstractButton> remove_;
};

}  // namespace r88
