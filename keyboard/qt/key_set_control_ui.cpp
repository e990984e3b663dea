/*
 * A key-assignment panel widget that finds its controls by name in the loaded layout and keeps the
 * edit in a state record. Values move in two directions: ReadControls copies every control into
 * the state, the state helpers (ChooseFunction, CaptureKey, ApplyPanel and the rest) work on it,
 * and ShowState writes it back with signals blocked so nothing re-enters. Control changes arrive
 * as notifications in HandleNotification, which reads, updates, shows and then calls Apply to hand
 * the resulting entry to the page. BindControls must run first, because every control pointer
 * stays null until then and the helpers skip null controls.
 */
#include "keyboard/qt/key_set_control_ui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <span>

#include "keyboard/key_assignment_tables.h"
#include "keyboard/key_labels.h"
#include "keyboard/qt/key_set_page.h"
#include "ui/control_names.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/stack_sizing.h"
#include "ui/texts.h"

namespace r88 {

namespace {
// The function number of a function combo item.
constexpr int kFunctionRole = Qt::UserRole;
// The language text id of an item, kept so the item follows a language change.
constexpr int kTextIdRole = Qt::UserRole + 1;

void Show(QWidget* w, bool on) {
    if (w != nullptr) w->setVisible(on);
}

void SetIndex(QComboBox* combo, int item) {
    if (combo == nullptr) return;
    // Blocked so the change is not reported back as a user selection; an out-of-range item clears
    // the selection, e.g. item 5 on a 3-item combo gives -1.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
}

void SetText(QLineEdit* edit, const std::string& text) {
    if (edit == nullptr) return;
    const QString t = QString::fromStdString(text);
    // Text that is already shown is not set again.
    if (edit->text() == t) return;
    const QSignalBlocker block(edit);
    edit->setText(t);
}

void ReadIndex(const QComboBox* combo, int& item) {
    if (combo != nullptr) item = combo->currentIndex();
}

void ReadText(const QLineEdit* edit, std::string& text) {
    if (edit != nullptr) text = edit->text().toStdString();
}

// The layout's item texts are text ids: keep each id and show its text.
void TakeItemTextIds(QComboBox* combo) {
    if (combo == nullptr) return;
    for (int i = 0; i < combo->count(); ++i) {
        // The id is stored only on the first call; a later call would otherwise take the already
        // translated text as the id.
        if (!combo->itemData(i, kTextIdRole).isValid())
            combo->setItemData(i, combo->itemText(i), kTextIdRole);
        combo->setItemText(i, ui::TextOf(combo->itemData(i, kTextIdRole).toString()));
    }
}

template <class Row>
void FillFromTable(QComboBox* combo, std::span<const Row> table) {
    if (combo == nullptr) return;
    // Filled with signals blocked and left with no selection, so filling never counts as a choice.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const Row& row : table) {
        const QString id = QString::fromLatin1(row.textId);
        combo->addItem(ui::TextOf(id));
        combo->setItemData(combo->count() - 1, id, kTextIdRole);
    }
    combo->setCurrentIndex(-1);
}

// An unselected option group: exclusive options refuse to clear the checked
// one, so the exclusivity is lifted while it is cleared.
void Uncheck(QAbstractButton* b) {
    if (b == nullptr || !b->isChecked()) return;
    const QSignalBlocker block(b);
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
}

// The functions whose pages take a delay and a speed (the hint explains their range).
bool HasDelayAndSpeed(int function) {
    return function == key_function::kMouseSwing || function == key_function::kMouseWheel;
}
}  // namespace

CKeySetControlUI::CKeySetControlUI(QWidget* parent) : QWidget(parent) {
    // Lets style sheet backgrounds paint on this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
}

template <class T>
T* CKeySetControlUI::Find(const QString& name) const {
    return ui::FindControl<T>(const_cast<CKeySetControlUI*>(this), name);
}

void CKeySetControlUI::BindControls() {
    // Reset first, so a control missing from a newly loaded layout is null instead of a stale
    // pointer.
    c_ = Controls{};
    c_.keySetLayout = Find<QWidget>(QStringLiteral("keyset_layout"));
    c_.noKeyHint = Find<QWidget>(QStringLiteral("keytishi_layout"));
    c_.mouseHint = Find<QWidget>(QStringLiteral("mstishi_layout"));
    c_.function = Find<QComboBox>(QLatin1String(kFunctionCombo));
    c_.tabs = Find<QStackedWidget>(QLatin1String(kFunctionTabs));
    // The panel is as tall as the function shown, not as its tallest function.
    ui::SizeStackToCurrentPage(c_.tabs);
    c_.mouseKey = Find<QComboBox>(QStringLiteral("keyset_mousekey_combo"));
    c_.swingDirection = Find<QComboBox>(QStringLiteral("keyset_mouseswing_combo"));
    c_.swingCount = Find<QLineEdit>(QStringLiteral("keyset_mouseswing_num_edit"));
    c_.swingDelay = Find<QLineEdit>(QStringLiteral("keyset_mouseswing_delay_edit"));
    c_.swingSpeed = Find<QLineEdit>(QStringLiteral("keyset_mouseswing_speed_edit"));
    c_.wheelDirection = Find<QComboBox>(QStringLiteral("keyset_mousewheel_combo"));
    c_.wheelCount = Find<QLineEdit>(QStringLiteral("keyset_mousewheel_num_edit"));
    c_.wheelDelay = Find<QLineEdit>(QStringLiteral("keyset_mousewheel_delay_edit"));
    c_.wheelSpeed = Find<QLineEdit>(QStringLiteral("keyset_mousewheel_speed_edit"));
    c_.dpi = Find<QComboBox>(QStringLiteral("keyset_mousedpi_combo"));
    c_.fireInterval = Find<QLineEdit>(QStringLiteral("keyset_mousefire_interval_edit"));
    c_.fireCount = Find<QLineEdit>(QStringLiteral("keyset_mousefire_num_edit"));
    c_.keyText = Find<QLineEdit>(QLatin1String(kKeyTextEdit));
    for (std::size_t k = 0; k < c_.modifiers.size(); ++k)
        c_.modifiers[k] = Find<QAbstractButton>(QLatin1String(kModifierPrefix) + QString::number(k));
    c_.media = Find<QComboBox>(QStringLiteral("keyset_media_combo"));
    c_.system = Find<QComboBox>(QStringLiteral("keyset_system_combo"));
    c_.macro = Find<QComboBox>(QStringLiteral("keyset_macro_combo"));
    c_.macroPlay = Find<QComboBox>(QStringLiteral("keyset_macro_over_combo"));
    c_.macroCycleCaption = Find<QWidget>(QStringLiteral("keyset_macro_cycle_caption"));
    c_.macroCycleLayout = Find<QWidget>(QStringLiteral("keyset_macro_cycle_layout"));
    c_.macroCycle = Find<QLineEdit>(QStringLiteral("keyset_macro_cycle_edit"));
    c_.gunKey = Find<QComboBox>(QStringLiteral("keyset_gunkey_combo"));
    c_.combinationKey = Find<QComboBox>(QStringLiteral("keyset_combokey_combo"));
    c_.save = Find<QAbstractButton>(QLatin1String(kSaveButton));
    c_.cancel = Find<QAbstractButton>(QLatin1String(kCancelButton));
    c_.proSave = Find<QAbstractButton>(QLatin1String(kProSaveButton));
    c_.textTest = Find<QLabel>(QStringLiteral("text_test"));
    c_.title = Find<QLabel>(QLatin1String(kTitle));

    // These combos get their items from the layout, while the four below are filled from tables.
    for (QComboBox* combo :
         {c_.function, c_.swingDirection, c_.wheelDirection, c_.macroPlay, c_.gunKey, c_.combinationKey}) {
        TakeItemTextIds(combo);
    }
    FillFromTable<NamedCode>(c_.mouseKey, kMouseButtonTable);
    FillFromTable<NamedCode>(c_.dpi, kDpiTable);
    FillFromTable<NamedCode>(c_.media, kMediaTable);
    FillFromTable<NamedCode>(c_.system, kSystemTable);

    if (c_.function != nullptr) {
        // The panel works with the items' function numbers, not their positions.
        const QStringList numbers =
            c_.function->property(kUserDataProperty).toString().split(QLatin1Char(','));
        state_.functionItems.clear();
        for (int i = 0; i < c_.function->count(); ++i) {
            bool ok = false;
            // For example, "0, 2, 5" gives items 0, 1 and 2 the function numbers 0, 2 and 5; a
            // fourth item, or an entry that does not parse, takes its own position.
            const int n = i < numbers.size() ? numbers[i].trimmed().toInt(&ok) : 0;
            const int number = ok ? n : i;
            c_.function->setItemData(i, number, kFunctionRole);
            state_.functionItems.push_back(number);
        }
    }

    // Counts, delays and speeds: at most three decimal digits.
    static const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
    for (QLineEdit* edit : {c_.swingCount, c_.swingDelay, c_.swingSpeed, c_.wheelCount, c_.wheelDelay,
                            c_.wheelSpeed, c_.fireInterval, c_.fireCount, c_.macroCycle}) {
        if (edit == nullptr) continue;
        edit->setMaxLength(3);
        // Added only when the edit has none, so a validator set by the layout is kept; the edit
        // owns it.
        if (edit->validator() == nullptr) edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    // The key edit shows the captured key's name; typing goes to the capture.
    if (c_.keyText != nullptr) {
        c_.keyText->setReadOnly(true);
        c_.keyText->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // The styled delegate honours the item heights (the macro items' and the skin's).
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        // The property marks combos that already have the delegate, so binding again does not
        // replace it.
        if (!combo->property("r88Delegate").isNull()) continue;
        combo->setItemDelegate(new QStyledItemDelegate(combo));
        combo->setProperty("r88Delegate", true);
    }
    // The label is only a means for DisplayText to resolve a text and is never shown.
    if (c_.textTest != nullptr) c_.textTest->hide();
    // Re-applies the remembered device kind and button state to the controls just found, then
    // shows the state.
    SetDeviceKind(state_.deviceKind);
    SetButtonsEnabled(buttonsEnabled_);
    ShowState();
}

void CKeySetControlUI::SetDeviceKind(int kind) {
    state_.deviceKind = kind;
    if (c_.function == nullptr) return;
    auto* model = qobject_cast<QStandardItemModel*>(c_.function->model());
    auto* view = qobject_cast<QListView*>(c_.function->view());
    for (int i = 0; i < c_.function->count(); ++i) {
        // Uses the function number in the item data, so this needs BindControls to have stored it.
        const bool shown = IsFunctionShown(kind, c_.function->itemData(i, kFunctionRole).toInt());
        // Hidden from the list and skipped by the keyboard and the wheel.
        if (view != nullptr) view->setRowHidden(i, !shown);
        if (QStandardItem* item = model != nullptr ? model->item(i) : nullptr) {
            const Qt::ItemFlags on = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            item->setFlags(shown ? item->flags() | on : item->flags() & ~on);
        }
    }
}

void CKeySetControlUI::FillMacroList(const std::vector<std::string>& names) {
    // Recorded even when the combo is missing.
    state_.macroCount = names.size();
    if (c_.macro == nullptr) return;
    {
        const QSignalBlocker block(c_.macro);
        c_.macro->clear();
        for (const std::string& name : names) {
            const QString text = QString::fromStdString(name);
            c_.macro->addItem(text);
            const int row = c_.macro->count() - 1;
            c_.macro->setItemData(row, text, Qt::ToolTipRole);
            // The styled delegate set in BindControls honours this height.
            c_.macro->setItemData(row, QSize(0, kMacroItemHeight), Qt::SizeHintRole);
        }
    }
    // Reselects the state's macro after a refill; if the list became shorter, e.g. item 4 with 3
    // names, the combo shows none while state_.macroItem stays 4 until the next ReadControls.
    SetIndex(c_.macro, state_.macroItem);
}

void CKeySetControlUI::ShowNoKey() {
    keySelected_ = false;
    state_.layoutVisible = false;
    ShowState();
    ShowTitle();
}

void CKeySetControlUI::ShowKey(const KeyAssignmentEntry& current, const KeyAssignmentEntry& defaults) {
    keySelected_ = true;
    // Qualified because the member ShowKey would hide the free function that fills the state.
    r88::ShowKey(state_, current, defaults);
    ShowState();
    ShowTitle();
}

QString CKeySetControlUI::EditedKeyName() const {
    if (!keySelected_) return QString();
    // The key is named by what it sends by default: its key-table name, or
    // the label its default code gives (mouse buttons).
    if (const char* id = DefaultKeyName(state_.defaults.code)) return ui::TextOf(QString::fromLatin1(id));
    // No macro names are passed: the name comes from the default code alone.
    const std::optional<KeyLabel> label = DeriveKeyLabel(state_.defaults.code, {});
    if (!label) return QString();
    return QString::fromStdString(KeyLabelText(*label, [](std::string_view id) {
        return ui::TextOf(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
    }));
}

void CKeySetControlUI::ShowTitle() {
    if (c_.title == nullptr) return;
    const QString key = EditedKeyName();
    // Without a selected key, or when its name resolves to nothing, the layout's generic title is
    // shown; otherwise the key name fills the title text's first placeholder.
    if (key.isEmpty())
        ui::SetTextId(c_.title, QLatin1String(kTitleText));
    else
        ui::SetPlainText(c_.title, ui::TextOf(QLatin1String(kTitleOfKeyText)).arg(key));
}

void CKeySetControlUI::SetButtonsEnabled(bool enabled) {
    // Remembered so BindControls can put it back on controls found later.
    buttonsEnabled_ = enabled;
    for (QAbstractButton* b : {c_.save, c_.cancel, c_.proSave})
        if (b != nullptr) b->setEnabled(enabled);
}

bool CKeySetControlUI::ButtonsEnabled() const {
    return buttonsEnabled_;
}

void CKeySetControlUI::ReadControls() {
    if (c_.function != nullptr) {
        const int item = c_.function->currentIndex();
        // Taken from the item data rather than the index; no selection gives kNoSelection.
        state_.function = item >= 0 ? c_.function->itemData(item, kFunctionRole).toInt() : kNoSelection;
    }
    ReadIndex(c_.mouseKey, state_.mouseKeyItem);
    ReadIndex(c_.swingDirection, state_.swingDirectionItem);
    ReadText(c_.swingCount, state_.swingCount);
    ReadText(c_.swingDelay, state_.swingDelay);
    ReadText(c_.swingSpeed, state_.swingSpeed);
    ReadIndex(c_.wheelDirection, state_.wheelDirectionItem);
    ReadText(c_.wheelCount, state_.wheelCount);
    ReadText(c_.wheelDelay, state_.wheelDelay);
    ReadText(c_.wheelSpeed, state_.wheelSpeed);
    ReadIndex(c_.dpi, state_.dpiItem);
    ReadText(c_.fireInterval, state_.fireInterval);
    ReadText(c_.fireCount, state_.fireCount);
    // The key edit is read-only: its key is the state's, shown by name.
    if (c_.modifiers[0] != nullptr) {
        // When several options are checked, the last one wins; this only runs when the first
        // option exists.
        state_.modifierOption = kNoSelection;
        for (std::size_t k = 0; k < c_.modifiers.size(); ++k)
            if (c_.modifiers[k] != nullptr && c_.modifiers[k]->isChecked())
                state_.modifierOption = static_cast<int>(k);
    }
    ReadIndex(c_.media, state_.mediaItem);
    ReadIndex(c_.system, state_.systemItem);
    ReadIndex(c_.macro, state_.macroItem);
    ReadIndex(c_.macroPlay, state_.macroPlayItem);
    // isHidden reads the widget's own flag, so the state is right even while the panel itself is
    // hidden.
    if (c_.macroCycleLayout != nullptr) state_.macroCycleVisible = !c_.macroCycleLayout->isHidden();
    ReadText(c_.macroCycle, state_.macroCycleCount);
    ReadIndex(c_.gunKey, state_.gunKeyItem);
    ReadIndex(c_.combinationKey, state_.combinationKeyItem);
}

void CKeySetControlUI::ShowState() {
    const int fn = state_.function;
    Show(c_.noKeyHint, !keySelected_);
    Show(c_.keySetLayout, keySelected_ && state_.layoutVisible);
    if (c_.function != nullptr) {
        int item = -1;
        // Finds the item whose function number matches; a number with no item leaves -1, which
        // clears the combo.
        for (int i = 0; i < c_.function->count() && item < 0; ++i)
            if (c_.function->itemData(i, kFunctionRole).toInt() == fn) item = i;
        SetIndex(c_.function, item);
    }
    // The stack's pages are indexed by function number; a number outside the stack keeps the page
    // already shown.
    if (c_.tabs != nullptr && fn >= 0 && fn < c_.tabs->count()) c_.tabs->setCurrentIndex(fn);
    Show(c_.mouseHint, HasDelayAndSpeed(fn));

    SetIndex(c_.mouseKey, state_.mouseKeyItem);
    SetIndex(c_.swingDirection, state_.swingDirectionItem);
    SetText(c_.swingCount, state_.swingCount);
    SetText(c_.swingDelay, state_.swingDelay);
    SetText(c_.swingSpeed, state_.swingSpeed);
    SetIndex(c_.wheelDirection, state_.wheelDirectionItem);
    SetText(c_.wheelCount, state_.wheelCount);
    SetText(c_.wheelDelay, state_.wheelDelay);
    SetText(c_.wheelSpeed, state_.wheelSpeed);
    SetIndex(c_.dpi, state_.dpiItem);
    SetText(c_.fireInterval, state_.fireInterval);
    SetText(c_.fireCount, state_.fireCount);
    if (c_.keyText != nullptr) {
        const QSignalBlocker block(c_.keyText);
        c_.keyText->setText(state_.keyTextId.empty() ? QString()
                                                     : DisplayText(QString::fromStdString(state_.keyTextId)));
    }
    for (std::size_t k = 0; k < c_.modifiers.size(); ++k) {
        QAbstractButton* b = c_.modifiers[k];
        if (b == nullptr) continue;
        // Only the state's option is checked; every other option goes through Uncheck.
        if (static_cast<int>(k) == state_.modifierOption) {
            const QSignalBlocker block(b);
            b->setChecked(true);
        } else {
            Uncheck(b);
        }
    }
    SetIndex(c_.media, state_.mediaItem);
    SetIndex(c_.system, state_.systemItem);
    SetIndex(c_.macro, state_.macroItem);
    SetIndex(c_.macroPlay, state_.macroPlayItem);
    // The count's caption goes with the count, never left on its own.
    Show(c_.macroCycleCaption, state_.macroCycleVisible);
    Show(c_.macroCycleLayout, state_.macroCycleVisible);
    SetText(c_.macroCycle, state_.macroCycleCount);
    SetIndex(c_.gunKey, state_.gunKeyItem);
    SetIndex(c_.combinationKey, state_.combinationKeyItem);
}

void CKeySetControlUI::Apply() {
    if (!keySelected_) return;  // nothing to store the choices in
    // Turned on before anything else, so the save buttons show a pending change even with no page
    // or when the page refuses the entry.
    SetButtonsEnabled(true);
    const KeyAssignmentEntry entry = ApplyPanel(state_);
    if (page_ == nullptr) return;
    page_->StoreAssignment(entry);
    // Labels are refreshed after the store; a refusal has already put the key's held entry back on
    // the panel.
    page_->RefreshKeyLabels();
}

QString CKeySetControlUI::DisplayText(const QString& textId) const {
    // Without the test label, the text is looked up directly; with it, the label's text-setting
    // path resolves the id and its text is read back.
    if (c_.textTest == nullptr) return ui::TextOf(textId);
    ui::SetTextId(c_.textTest, textId);
    return c_.textTest->text();
}

bool CKeySetControlUI::IsNumberEdit(const QWidget* w) const {
    for (const QLineEdit* edit : {c_.swingCount, c_.swingDelay, c_.swingSpeed, c_.wheelCount, c_.wheelDelay,
                                  c_.wheelSpeed, c_.fireInterval, c_.fireCount, c_.macroCycle}) {
        if (edit != nullptr && edit == w) return true;
    }
    return false;
}

bool CKeySetControlUI::IsItemCombo(const QWidget* w) const {
    for (const QComboBox* combo : {c_.mouseKey, c_.swingDirection, c_.wheelDirection, c_.dpi, c_.media,
                                   c_.system, c_.macro, c_.gunKey, c_.combinationKey}) {
        if (combo != nullptr && combo == w) return true;
    }
    return false;
}

bool CKeySetControlUI::HandleNotification(const ui::Notification& n) {
    QWidget* sender = n.sender;
    // Notifications from outside the panel return false and are left to other handlers.
    if (sender == nullptr || !isAncestorOf(sender)) return false;
    if (n.type == ui::event::kItemSelect) {
        if (sender == c_.function) {
            // Kept, so a function this device does not show can be put back.
            const int shown = state_.function;
            ReadControls();
            if (!IsFunctionShown(state_.deviceKind, state_.function)) {
                state_.function = shown;  // not this device's: keep what was shown
                ShowState();
                return true;
            }
            // The new function's defaults are put into the state before they are shown and
            // applied.
            ChooseFunction(state_, state_.function);
            ShowState();
            Apply();
            return true;
        }
        if (sender == c_.macroPlay) {
            ReadControls();
            ChooseMacroPlayMode(state_, state_.macroPlayItem);
            ShowState();
            Apply();
            return true;
        }
        // The remaining item combos only read and apply.
        if (!IsItemCombo(sender)) return false;
        ReadControls();
        Apply();
        return true;
    }
    if (IsNumberEdit(sender)) {
        // Every accepted keystroke applies the edit.
        if (n.type == ui::event::kTextChanged) {
            ReadControls();
            Apply();
        }
        return true;  // its other events (focus changes) ask nothing of the panel
    }
    for (QAbstractButton* option : c_.modifiers) {
        if (option == nullptr || option != sender) continue;
        // An option that became selected applies; the click itself and the
        // option that lost its selection do nothing.
        if (n.type == ui::event::kSelectChanged && n.wParam != 0) {
            ReadControls();
            Apply();
        }
        return true;
    }
    if (n.type != ui::event::kClick) return false;
    const QString name = n.SenderName();
    if (ui::IsControl(name, kSaveButton)) {
        ReadControls();
        // Checked after ReadControls, so the combo's current choice counts; a negative item means
        // no macro is chosen.
        if (keySelected_ && state_.function == key_function::kMacro && state_.macroItem < 0) {
            // A macro key without a macro would store the key's old code as if it were set.
            if (dialogs_ != nullptr)
                dialogs_->ShowMessage(window(), QString(), QLatin1String(kMacroMissingText), ui::kMessageDpi,
                                      true, ui::kConfirmOnly);
            return true;
        }
        Apply();
    } else if (ui::IsControl(name, kClearButton)) {
        ReadControls();
        // The key is dropped from the state, so the entry that gets applied carries no key.
        state_.keyTextId.clear();
        ShowState();
        Apply();
    } else if (ui::IsControl(name, kDefaultButton)) {
        // Only the panel changes: no Apply runs, so the page's key list keeps its entry until a
        // later change or Save applies it.
        ShowDefault(state_);
        ShowState();
        SetButtonsEnabled(true);
    } else if (ui::IsControl(name, kCancelButton)) {
        // No Apply: the page keeps what it already stored, and the buttons go off.
        CancelEdit(state_);
        ShowState();
        SetButtonsEnabled(false);
    } else if (ui::IsControl(name, kProSaveButton)) {
        // With no page the save counts as done; otherwise the page's result sets the buttons again
        // after SaveKeysToDevice has set them.
        const bool saved = page_ == nullptr || page_->SaveKeysToDevice();
        SetButtonsEnabled(!saved);
        // The marks of changed keys follow: nothing waits for the device now.
        if (page_ != nullptr) page_->RefreshKeyLabels();
    } else {
        return false;
    }
    return true;
}

void CKeySetControlUI::OnCapturedKey(std::uint8_t scanCode, bool extended) {
    // Ignored when no key is selected or the layout is hidden; a key that CaptureKey refuses
    // changes nothing.
    if (!keySelected_ || !state_.layoutVisible) return;
    ReadControls();
    if (!CaptureKey(state_, scanCode, extended)) return;
    ShowState();
    Apply();
}

void CKeySetControlUI::ResolveItemTexts() {
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant id = combo->itemData(i, kTextIdRole);
            // Only items with a stored id are retranslated; macro names have none and stay as they
            // are.
            if (id.isValid()) combo->setItemText(i, ui::TextOf(id.toString()));
        }
    }
}

void CKeySetControlUI::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // The title and the key name are resolved again too, since both hold translated text.
        ResolveItemTexts();
        ShowTitle();
        if (c_.keyText != nullptr && !state_.keyTextId.empty()) {
            const QSignalBlocker block(c_.keyText);
            c_.keyText->setText(DisplayText(QString::fromStdString(state_.keyTextId)));
        }
    }
    QWidget::changeEvent(e);
}

}  // namespace r88
