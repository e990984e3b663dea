#pragma once
// The key-assignment page of a device page with keys: its key list, the
// selected key, the macro names, the key-assignment and macro panels and the
// panel's save to the device. The keyboard's page owns one; the mouse's page
// owns one too, and each gives it what differs through IKeyAssignmentKind.
#include <QPointer>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "keyboard/qt/key_set_control_ui.h"
#include "keyboard/qt/key_set_page.h"
#include "macro/macro_store.h"
#include "macro/qt/macro_control_ui.h"
#include "macro/qt/macro_page.h"
#include "profile/profile_records.h"

namespace r88 {

class COrvaneUSBDevice;
namespace ui {
class IDialogs;
}

// What the save's write of macros and key list came to.
struct SavedKeysOutcome {
    // The device took the key block; otherwise the save buttons stay on.
    bool keysTaken = true;
    // Every command of the write was taken.
    bool complete = true;
    // The macro write's result, for its message (MacroResultMessageFor).
    int macros = 0;
};

// What a device kind decides on its key-assignment page.
class IKeyAssignmentKind {
public:
    virtual ~IKeyAssignmentKind() = default;
    // Whether key `key` may take `entry`; a refusal has told the user why.
    virtual bool TakesAssignment(std::size_t /*key*/, const KeyAssignmentEntry& /*entry*/) { return true; }
    // Key `key` took a new entry that is not saved yet.
    virtual void AssignmentStored(int /*key*/) {}
    // Every key's label on the page from `keys` and `macroNames`;
    // `writePending`: the panel's save buttons are on.
    virtual void ShowAssignedLabels(const std::vector<KeyAssignmentPair>& keys,
                                    const std::vector<std::string>& macroNames, bool writePending) = 0;
    // The save's write to the device: the macros and the key block.
    virtual SavedKeysOutcome WriteKeysToDevice() = 0;
    // The profile bar's note after that write.
    virtual void ShowSavedKeysNote(bool keysTaken) = 0;
};

class CKeyAssignmentPage : public IKeySetPage, public IMacroPage {
public:
    // The name of the key-assignment panel in the page layouts.
    static constexpr char kKeySetPanelName[] = "KeySetControlItem";

    // `page` holds the picture whose key buttons are the keys.
    CKeyAssignmentPage(COrvaneUSBDevice& page, IKeyAssignmentKind& kind);

    // The page's key-assignment panel (by its name, else the first of its
    // class) and macro panel bound to this page for keys of `deviceKind`,
    // the macros kept in `folder`, the macro names read.
    void Bind(int deviceKind, const std::string& folder);
    // Where the messages are shown; none shows nothing.
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    ui::IDialogs* Dialogs() const { return dialogs_; }
    CKeySetControlUI* KeySetPanel() const { return keySet_.data(); }
    CMacroControlUI* MacroPanel() const { return macroPanel_.data(); }
    // The device's macros (their image goes with the kind's writes).
    const CMacroStore& Macros() const { return macros_; }
    // The profile's key list, completed by the kind.
    void SetKeyList(std::vector<KeyAssignmentPair> keys) { keyList_ = std::move(keys); }

    // A connection: no key selected, the macro names read again.
    void StartWithoutKey();
    // The selected key's pair on the panel again (after a profile load).
    void ShowSelectedKey();
    // The selected key's button marked, every other one unmarked.
    void MarkSelectedKey();
    // The macro list's names, read once per occasion (bind, connection,
    // language) rather than on every label refresh; the panel's combo follows.
    void ReloadMacroNames();
    // The key list went to the device (or the profile replaced it): the
    // panel's buttons disabled and the labels refreshed without the waiting mark.
    void MarkKeysWritten();
    // The macro write's result shown as its message.
    void ShowMacroResult(int result);

    // ---- IKeySetPage ----
    const std::vector<KeyAssignmentPair>& KeyList() const override { return keyList_; }
    int SelectedKey() const override { return selectedKey_; }
    void SelectKey(int key) override;
    void StoreAssignment(const KeyAssignmentEntry& entry) override;
    void RefreshKeyLabels() override;
    bool SaveKeysToDevice() override;
    std::vector<std::string> MacroNames() const override { return macroNames_; }

    // ---- IMacroPage ----
    void MacroListChanged() override;

private:
    bool HasSelectedKey() const;

    COrvaneUSBDevice& page_;
    IKeyAssignmentKind& kind_;
    CMacroStore macros_;
    std::vector<KeyAssignmentPair> keyList_;
    std::vector<std::string> macroNames_;
    int selectedKey_ = -1;
    ui::IDialogs* dialogs_ = nullptr;
    QPointer<CKeySetControlUI> keySet_;
    QPointer<CMacroControlUI> macroPanel_;
};

}  // namespace r88
