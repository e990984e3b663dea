/*
 * Keeps the key-assignment page's state (the profile key list, the selected key index and the
 * macro names) and carries it between the key panel, the picture's key buttons, the profile and
 * the device kind. A click selects through SelectKey, which marks the button and shows the key's
 * current and default entries on the panel. Panel edits come back through StoreAssignment, where
 * the kind may refuse; the entry then goes to the profile, and the device only gets it on
 * SaveKeysToDevice. Bind has to run first, since it finds and binds the panels and reads the macro
 * names the labels use.
 */
#include "keyboard/qt/key_assignment_page.h"

#include "device/qt/orvane_usb_device.h"
#include "keyboard/qt/key_page_panels.h"
#include "macro/macro_result_messages.h"
#include "profile/profile_data.h"
#include "profile/profile_tabs.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

// Only references are held, so the page and the kind must outlive this object; nothing is looked
// up until Bind.
CKeyAssignmentPage::CKeyAssignmentPage(COrvaneUSBDevice& page, IKeyAssignmentKind& kind)
    : page_(page), kind_(kind) {}

void CKeyAssignmentPage::Bind(int deviceKind, const std::string& folder) {
    macros_.SetFolder(folder);
    keySet_ = ui::FindControl<CKeySetControlUI>(&page_, QString::fromLatin1(kKeySetPanelName));
    if (keySet_.isNull()) keySet_ = page_.findChild<CKeySetControlUI*>();
    macroPanel_ = page_.findChild<CMacroControlUI*>();
    // This object is passed as both the key page and the macro page, so both panels call back into
    // it.
    BindKeyPagePanels(keySet_.data(), macroPanel_.data(), *this, *this, deviceKind, folder);
    // Read after binding, so the panel's macro combo is there to be filled.
    ReloadMacroNames();
}

bool CKeyAssignmentPage::HasSelectedKey() const {
    // Also false after SetKeyList installs a shorter list than the one the selection was made in.
    return selectedKey_ >= 0 && static_cast<std::size_t>(selectedKey_) < keyList_.size();
}

void CKeyAssignmentPage::StartWithoutKey() {
    selectedKey_ = -1;
    // With -1 no button matches, so every mark is cleared.
    MarkSelectedKey();
    ReloadMacroNames();
    if (CKeySetControlUI* panel = keySet_.data()) panel->ShowNoKey();
}

void CKeyAssignmentPage::ShowSelectedKey() {
    CKeySetControlUI* panel = keySet_.data();
    if (panel == nullptr || !HasSelectedKey()) return;
    const KeyAssignmentPair& pair = keyList_[static_cast<std::size_t>(selectedKey_)];
    panel->ShowKey(pair.current, pair.defaults);
}

void CKeyAssignmentPage::MarkSelectedKey() {
    // The mark belongs to the key tab: on the others a click means something else.
    const int marked = page_.GetFunctionTab() == kKeyTab ? selectedKey_ : -1;
    // Runs over the page's buttons rather than keyList_, so buttons beyond the list are unmarked
    // too.
    for (int i = 0; i < page_.GetKeyCount(); ++i)
        if (ui::CDeviceKeyButtonUI* button = page_.KeyButton(i)) button->SetMarked(i == marked);
}

void CKeyAssignmentPage::ReloadMacroNames() {
    macroNames_.clear();
    // The names keep LoadMacroList's order, which is the position a macro-bound key refers to.
    for (const MacroEntry& e : macros_.LoadMacroList()) macroNames_.push_back(e.name);
    if (CKeySetControlUI* panel = keySet_.data()) panel->FillMacroList(macroNames_);
}

void CKeyAssignmentPage::SelectKey(int key) {
    // An out-of-range key leaves the previous selection and its mark unchanged.
    if (key < 0 || static_cast<std::size_t>(key) >= keyList_.size()) return;
    selectedKey_ = key;
    MarkSelectedKey();
    ShowSelectedKey();
}

void CKeyAssignmentPage::StoreAssignment(const KeyAssignmentEntry& entry) {
    if (!HasSelectedKey()) return;
    const auto key = static_cast<std::size_t>(selectedKey_);
    if (!kind_.TakesAssignment(key, entry)) {
        // The panel goes back to what the key holds.
        ShowSelectedKey();
        return;
    }
    // Only the in-memory list and the profile change here; nothing reaches the device until
    // SaveKeysToDevice.
    keyList_[key].current = entry;
    kind_.AssignmentStored(selectedKey_);
    if (CBasicProfiledata* profile = page_.Profile()) profile->WriteKeyList(keyList_);
}

void CKeyAssignmentPage::RefreshKeyLabels() {
    // A panel that is gone or was never found counts as nothing pending.
    const bool pending = keySet_ && keySet_->ButtonsEnabled();
    kind_.ShowAssignedLabels(keyList_, macroNames_, pending);
}

bool CKeyAssignmentPage::SaveKeysToDevice() {
    const SavedKeysOutcome written = kind_.WriteKeysToDevice();
    ShowMacroResult(written.macros);
    // The profile is saved whether or not the device took the key block.
    page_.SaveProfile();
    kind_.ShowSavedKeysNote(written.keysTaken);
    if (!written.keysTaken) {
        // Not on the device: the save buttons stay, so the user can save again.
        if (CKeySetControlUI* panel = keySet_.data()) panel->SetButtonsEnabled(true);
        // Refreshing with the buttons on keeps the waiting mark on changed keys.
        RefreshKeyLabels();
        return false;
    }
    MarkKeysWritten();
    ConfirmKeysSaved(&page_, written.complete, written.macros);
    return true;
}

void CKeyAssignmentPage::MarkKeysWritten() {
    // Every save path ends here: the panel's buttons go off and no key waits.
    // The labels alone would leave the mark on a key that is back to its default.
    if (CKeySetControlUI* panel = keySet_.data()) panel->SetButtonsEnabled(false);
    for (int i = 0; i < page_.GetKeyCount(); ++i)
        if (ui::CDeviceKeyButtonUI* button = page_.KeyButton(i)) button->SetShowUnsetImage(false);
    RefreshKeyLabels();
}

void CKeyAssignmentPage::ShowMacroResult(int result) {
    const MacroResultMessage message = MacroResultMessageFor(result);
    // An empty text id means the result raises no message; ConfirmKeysSaved uses the same test to
    // hold back its notice.
    if (message.textId.empty() || dialogs_ == nullptr) return;
    QString text = ui::TextOf(QString::fromStdString(message.textId));
    // For example, a count of 3 turns "%d" into "3"; with a count of 0 the text is shown as it
    // stands.
    if (message.count > 0) text.replace(QStringLiteral("%d"), QString::number(message.count));
    dialogs_->ShowMessage(page_.MainWindow(), QString(), text, ui::kMessageDpi, false, ui::kConfirmOnly);
}

void CKeyAssignmentPage::MacroListChanged() {
    // Keys bound to a macro name it by its list position.
    ReloadMacroNames();
    RefreshKeyLabels();
}

}  // namespace r88
