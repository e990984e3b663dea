/*
 * Turns the window's clicks and drop-down choices on the profile bar into CDeviceProfileUI
 * operations, wrapping the lasting ones in dialogs. Export and import first ask for a path, and a
 * cancelled dialog ends the command quietly. Delete, reset and restore defaults ask for
 * confirmation. Each outcome's message text id is shown when it is set. hasProfile is read from
 * the drop-down before any branch and gates every command except add, copy and the menu toggle.
 */
#include "profile/qt/profile_bar_commands.h"

#include <QDir>
#include <optional>

#include "profile/device_profile_list.h"
#include "profile/profile_tabs.h"
#include "profile/qt/device_profile_ui.h"
#include "ui/control_names.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {

namespace {

using ui::IsControl;

// The text id is passed as the message text; the result is the button the user pressed.
int Show(ui::IDialogs& dialogs, QWidget* owner, const char* textId, int buttons) {
    return dialogs.ShowMessage(owner, QString(), QString::fromLatin1(textId), ui::kMessageDpi, true, buttons);
}

void ShowOutcome(ui::IDialogs& dialogs, QWidget* owner, const ProfileOutcome& outcome) {
    if (!outcome.message.empty()) Show(dialogs, owner, outcome.message.c_str(), ui::kConfirmOnly);
}

bool Confirmed(ui::IDialogs& dialogs, QWidget* owner, const char* textId) {
    // Only a result of 1 counts as confirmed; cancelling or closing the dialog refuses.
    return Show(dialogs, owner, textId, ui::kConfirmCancel) == 1;
}

// A text with the file or profile it speaks of in place of "%1".
QString TextWith(const char* textId, const QString& what) {
    QString text = ui::TextOf(QString::fromLatin1(textId));
    // Every occurrence of %1 is replaced, not only the first.
    text.replace(QStringLiteral("%1"), what);
    return text;
}

// Asks about the current profile, named in the question.
bool ConfirmedForCurrent(CDeviceProfileUI& bar, ui::IDialogs& dialogs, QWidget* owner, const char* textId) {
    const QString name = QString::fromStdString(bar.List().GetCurrentName());
    return dialogs.ShowMessage(owner, QString(), TextWith(textId, name), ui::kMessageDpi, false,
                               ui::kConfirmCancel) == 1;
}

void Export(CDeviceProfileUI& bar, ui::IDialogs& dialogs, QWidget* owner) {
    const std::optional<QString> path =
        dialogs.SaveFile(owner, ui::kProfileFilter, QString::fromStdString(bar.List().GetCurrentName()));
    if (!path) return;  // a cancelled dialog ends it quietly
    const ProfileOutcome outcome = bar.ExportProfile(*path);
    if (outcome.done) {
        // Nothing on the page changes: the notice is the only sign it worked.
        ui::CToast::Show(owner, TextWith(kTextExported, QDir::toNativeSeparators(*path)));
    } else if (!outcome.message.empty()) {
        // The failure text receives the path with native separators, which are backslashes on
        // Windows.
        dialogs.ShowMessage(owner, QString(),
                            TextWith(outcome.message.c_str(), QDir::toNativeSeparators(*path)),
                            ui::kMessageDpi, false, ui::kConfirmOnly);
    }
}

void Delete(CDeviceProfileUI& bar, ui::IDialogs& dialogs, QWidget* owner) {
    // The last profile is refused at once; any other is removed with its
    // file, which nothing brings back, so the user is asked first.
    if (bar.List().GetCount() >= 2 && !ConfirmedForCurrent(bar, dialogs, owner, kTextConfirmDelete)) return;
    ShowOutcome(dialogs, owner, bar.DeleteProfile());
}

}  // namespace

bool HandleProfileBarClick(CDeviceProfileUI& bar, ui::IDialogs& dialogs, QWidget* owner,
                           const QString& controlName) {
    using namespace profile_bar;
    const bool hasProfile = bar.GetCurrentIndex() >= 0;
    if (IsControl(controlName, kAddButton)) {
        bar.NewProfile();
    } else if (IsControl(controlName, kDeleteButton)) {
        if (hasProfile) Delete(bar, dialogs, owner);
    } else if (IsControl(controlName, kCopyButton)) {
        bar.CopyProfile();
    } else if (IsControl(controlName, kExportButton)) {
        if (hasProfile) Export(bar, dialogs, owner);
    } else if (IsControl(controlName, kImportButton)) {
        // The click counts as handled even without a profile, so true is still returned.
        if (!hasProfile) return true;
        const std::optional<QString> path = dialogs.OpenFile(owner, ui::kProfileFilter);
        if (path) ShowOutcome(dialogs, owner, bar.ImportProfile(*path));
    } else if (IsControl(controlName, kResetButton)) {
        if (hasProfile && ConfirmedForCurrent(bar, dialogs, owner, kTextConfirmReset)) bar.ResetProfile();
    } else if (IsControl(controlName, kDefaultButton)) {
        if (hasProfile && Confirmed(dialogs, owner, kTextConfirmDefaults)) bar.RestoreDefaults();
    } else if (IsControl(controlName, kRenameButton)) {
        // The name box's text becomes the new name; the outcome's message, if any, is shown.
        if (hasProfile) ShowOutcome(dialogs, owner, bar.RenameProfile(bar.GetNameEditText()));
    } else if (IsControl(controlName, kSpreadButton)) {
        // Toggles based on the menu's current visibility.
        bar.ShowMenu(!bar.IsMenuVisible());
    } else {
        // false: the name is not one of the bar's controls.
        return false;
    }
    return true;
}

bool HandleProfileBarItemSelect(CDeviceProfileUI& bar, const QString& controlName) {
    if (!IsControl(controlName, profile_bar::kCombo)) return false;
    // The drop-down already shows the user's choice; SelectAndLoad makes it current and loads it,
    // and does nothing when it is current already.
    bar.SelectAndLoad(bar.GetCurrentIndex());
    return true;
}

int FunctionTabNumber(const QString& controlName) {
    // Tab numbers run from 1 to kFunctionTabs.size(); for example, the name FunctionTabName(3)
    // gives 3, and an unknown name gives 0.
    for (int n = 1; n <= static_cast<int>(kFunctionTabs.size()); ++n)
        if (IsControl(controlName, FunctionTabName(n))) return n;
    return 0;
}

}  // namespace r88
