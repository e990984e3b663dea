/*
 * Binds the rules page of the settings window to an IFocusRulesHost, which holds the only copy of
 * the rules. Every edit reads host_.Settings(), changes a copy, hands it back through SetSettings
 * and then redraws the list. The constructor finds the controls by name, and each later use checks
 * for a null one. Notify routes the window's events: clicks reach Add, SaveRow and RemoveRow, and
 * a new device kind refills the profile choices. Choosing a list row copies that rule into the
 * editor, and UpdateButtons enables the buttons from what the editor holds.
 */
#include "profile/qt/focus_rules_panel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {

namespace {

// Filled by ShowRules with the application, the shown device kind text and the profile, in that
// order.
constexpr char kRowTextId[] = "focus_rule_row";  // "%1 → %2: %3"

// The text id each device kind is shown by, in kFocusDeviceKinds' order.
constexpr const char* kKindTextIds[] = {"focus_kind_keyboard", "focus_kind_mouse", "focus_kind_mousepad",
                                        "focus_kind_headset"};
// Keeps both tables the same length, since KindText reads kKindTextIds at the index it finds in
// kFocusDeviceKinds.
static_assert(std::size(kKindTextIds) == kFocusDeviceKinds.size());

// A kind not in kFocusDeviceKinds is shown as its raw text rather than as an empty entry.
QString KindText(std::string_view kind) {
    for (std::size_t i = 0; i < kFocusDeviceKinds.size(); ++i)
        if (kFocusDeviceKinds[i] == kind) return ui::TextOf(QString::fromLatin1(kKindTextIds[i]));
    return QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

bool Is(const QString& name, const char* control) {
    return name == QLatin1String(control);
}

}  // namespace

// X11 has one note; under Wayland, GNOME and Plasma get their own notes and every other desktop
// gets the general Wayland note. kNone, and any type the switch does not name, end in
// focus_note_none.
const char* FocusSessionNoteId(const SessionKind& session) {
    switch (session.type) {
        case SessionType::kX11:
            return "focus_note_x11";
        case SessionType::kWayland:
            if (session.desktop == DesktopKind::kGnome) return "focus_note_gnome";
            if (session.desktop == DesktopKind::kPlasma) return "focus_note_kwin";
            return "focus_note_wayland";
        case SessionType::kNone:
            break;
    }
    return "focus_note_none";
}

CFocusRulesPanel::CFocusRulesPanel(QWidget* root, IFocusRulesHost& host, SessionKind session)
    : QObject(root), host_(host), session_(session) {
    using namespace focus_panel;
    switch_ = ui::FindControl<QAbstractButton>(root, QString::fromLatin1(kSwitch));
    pages_ = ui::FindControl<QStackedWidget>(root, QString::fromLatin1(kPages));
    note_ = ui::FindControl<QLabel>(root, QString::fromLatin1(kNote));
    list_ = ui::FindControl<QListWidget>(root, QString::fromLatin1(kList));
    application_ = ui::FindControl<QLineEdit>(root, QString::fromLatin1(kApplication));
    device_ = ui::FindControl<QComboBox>(root, QString::fromLatin1(kDevice));
    profile_ = ui::FindControl<QComboBox>(root, QString::fromLatin1(kProfile));
    add_ = ui::FindControl<QAbstractButton>(root, QString::fromLatin1(kAddButton));
    save_ = ui::FindControl<QAbstractButton>(root, QString::fromLatin1(kSaveButton));
    remove_ = ui::FindControl<QAbstractButton>(root, QString::fromLatin1(kRemoveButton));

    if (application_) application_->setMaxLength(static_cast<int>(kMaxFocusTextBytes));
    if (profile_) {
        // Editable so that a profile can be typed for a device that is not connected; NoInsert
        // keeps typed text out of the items, so the items stay the connected device's profiles.
        profile_->setEditable(true);
        profile_->setInsertPolicy(QComboBox::NoInsert);
        connect(profile_, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    }
    if (application_) connect(application_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    if (list_) connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { OnRowChosen(row); });
    if (note_) {
        note_->setWordWrap(true);
        // The note is chosen once, from the session given at construction.
        ui::SetTextId(note_, QString::fromLatin1(FocusSessionNoteId(session_)));
    }
    if (pages_) pages_->setCurrentIndex(0);
    Retranslate();
    ShowSettings();
}

void CFocusRulesPanel::Retranslate() {
    if (device_) {
        // Blocked so that clearing and refilling emit no index changes. The item data holds the
        // untranslated kind, which EditedRule and OnRowChosen match on, so only the shown texts
        // change; an index of -1 on the first fill becomes 0.
        const QSignalBlocker block(device_);
        const int current = device_->currentIndex();
        device_->clear();
        for (const std::string_view kind : kFocusDeviceKinds)
            device_->addItem(KindText(kind), QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())));
        device_->setCurrentIndex(current < 0 ? 0 : current);
    }
    // Redrawn so the rows appear in the new language, keeping the selected row.
    if (list_) ShowRules(list_->currentRow());
}

void CFocusRulesPanel::ShowSettings() {
    const FocusRuleSettings settings = host_.Settings();
    if (switch_) {
        const QSignalBlocker block(switch_);
        switch_->setChecked(settings.enabled);
    }
    // -1 means no row is selected at first, so save and remove start disabled.
    ShowRules(-1);
    FillProfiles();
    UpdateButtons();
}

void CFocusRulesPanel::ShowRules(int select) {
    if (!list_) return;
    const std::vector<FocusRule> rules = host_.Settings().rules;
    // Blocked so that clearing and reselecting do not reach OnRowChosen and overwrite the editor.
    // A select at or past the rule count, such as 3 with three rules, selects nothing.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const FocusRule& r : rules)
        list_->addItem(ui::TextOf(QString::fromLatin1(kRowTextId))
                           .arg(Q(r.application), KindText(r.deviceKind), Q(r.profile)));
    list_->setCurrentRow(select < static_cast<int>(rules.size()) ? select : -1);
    UpdateButtons();
}

void CFocusRulesPanel::OnRowChosen(int row) {
    // A row outside the rules, such as -1 after the list is cleared, leaves the editor as it is
    // and only refreshes the buttons.
    const std::vector<FocusRule> rules = host_.Settings().rules;
    if (row >= 0 && row < static_cast<int>(rules.size())) {
        const FocusRule& r = rules[static_cast<std::size_t>(row)];
        if (application_) application_->setText(Q(r.application));
        if (device_) {
            // Set without signals, because the profile choices are refilled directly below. A kind
            // missing from the drop-down gives -1, which leaves no item selected.
            const QSignalBlocker block(device_);
            device_->setCurrentIndex(device_->findData(Q(r.deviceKind)));
        }
        FillProfiles();
        // Runs after FillProfiles, so the rule's profile replaces whatever FillProfiles offered.
        if (profile_) profile_->setEditText(Q(r.profile));
    }
    UpdateButtons();
}

void CFocusRulesPanel::FillProfiles() {
    if (!profile_ || !device_) return;
    // Read before clearing, which would reset the edit text. Signals stay blocked from here on, so
    // callers refresh the buttons themselves.
    const QString typed = profile_->currentText();
    const QSignalBlocker block(profile_);
    profile_->clear();
    // ProfileNames is empty when no device of this kind is connected, which leaves only typed
    // text. Example: with nothing typed and the device offering A and B, A is shown.
    for (const std::string& name : host_.ProfileNames(device_->currentData().toString().toStdString()))
        profile_->addItem(Q(name));
    // What was typed stays; with nothing typed the device's first profile is offered.
    if (!typed.isEmpty() || profile_->count() == 0)
        profile_->setEditText(typed);
    else
        profile_->setCurrentIndex(0);
}

FocusRule CFocusRulesPanel::EditedRule() const {
    FocusRule rule;
    // Application and profile are trimmed, so a value of only spaces becomes empty here; the kind
    // comes from the item data, not from the shown text.
    if (application_) rule.application = application_->text().trimmed().toStdString();
    if (device_) rule.deviceKind = device_->currentData().toString().toStdString();
    if (profile_) rule.profile = profile_->currentText().trimmed().toStdString();
    return rule;
}

int CFocusRulesPanel::SelectedRow() const {
    return list_ ? list_->currentRow() : -1;
}

void CFocusRulesPanel::UpdateButtons() {
    const bool valid = ValidFocusRule(EditedRule());
    const std::size_t count = host_.Settings().rules.size();
    const bool selected = SelectedRow() >= 0;
    // Add needs room, so it stays off once kMaxFocusRules rules are stored. Save needs a valid
    // rule and a selected row; remove needs only a selected row.
    if (add_) add_->setEnabled(valid && count < kMaxFocusRules);
    if (save_) save_->setEnabled(valid && selected);
    if (remove_) remove_->setEnabled(selected);
}

void CFocusRulesPanel::Store(std::vector<FocusRule> rules, int select) {
    // Only the rules are replaced; the enabled flag read here goes back unchanged.
    FocusRuleSettings settings = host_.Settings();
    settings.rules = std::move(rules);
    host_.SetSettings(settings);
    ShowRules(select);
}

void CFocusRulesPanel::Add() {
    const FocusRule rule = EditedRule();
    std::vector<FocusRule> rules = host_.Settings().rules;
    // Checked again here rather than relying only on the button's enabled state.
    if (!ValidFocusRule(rule) || rules.size() >= kMaxFocusRules) return;
    rules.push_back(rule);
    // The new rule is last: with three rules before it, row 3 is selected.
    const int row = static_cast<int>(rules.size()) - 1;
    Store(std::move(rules), row);
}

void CFocusRulesPanel::SaveRow() {
    const FocusRule rule = EditedRule();
    std::vector<FocusRule> rules = host_.Settings().rules;
    const int row = SelectedRow();
    if (!ValidFocusRule(rule) || row < 0 || row >= static_cast<int>(rules.size())) return;
    rules[static_cast<std::size_t>(row)] = rule;
    // The edited row stays selected.
    Store(std::move(rules), row);
}

void CFocusRulesPanel::RemoveRow() {
    std::vector<FocusRule> rules = host_.Settings().rules;
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(rules.size())) return;
    rules.erase(rules.begin() + row);
    // No row is selected afterwards. The editor keeps the removed rule's fields, since OnRowChosen
    // is not reached while ShowRules blocks the list.
    Store(std::move(rules), -1);
}

bool CFocusRulesPanel::Notify(const ui::Notification& n) {
    using namespace focus_panel;
    const QString name = n.SenderName();
    if (n.type == ui::event::kSelectChanged && Is(name, kSwitch)) {
        FocusRuleSettings settings = host_.Settings();
        // A missing switch turns the feature off.
        settings.enabled = switch_ && switch_->isChecked();
        host_.SetSettings(settings);
        return true;
    }
    if (n.type == ui::event::kItemSelect && Is(name, kDevice)) {
        FillProfiles();
        UpdateButtons();
        return true;
    }
    // Only clicks remain to handle here; any other event is not for this panel.
    if (n.type != ui::event::kClick) return false;
    if (Is(name, kOpenButton)) {
        if (pages_) pages_->setCurrentIndex(1);
        FillProfiles();  // a device may have come or gone meanwhile
    } else if (Is(name, kBackButton)) {
        if (pages_) pages_->setCurrentIndex(0);
    } else if (Is(name, kAddButton)) {
        Add();
    } else if (Is(name, kSaveButton)) {
        SaveRow();
    } else if (Is(name, kRemoveButton)) {
        RemoveRow();
    } else {
        // false: the click was not on one of this panel's controls.
        return false;
    }
    return true;
}

}  // namespace r88
