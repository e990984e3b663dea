#pragma once
// The key-assignment panel of the keyboard and mouse pages: the function
// list, one tab page per function, the modifier options and the save
// buttons. Its controls are found by name in its layout
// ("XML/CustomControlXML/KeySetControl.ui"); what they mean lives in
// KeySetPanelState and the encode/decode rules of key_set_panel_model.h.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/key_set_panel_model.h"
#include "ui/notify.h"

namespace r88 {

class IKeySetPage;

class CKeySetControlUI : public QWidget {
    Q_OBJECT
public:
    explicit CKeySetControlUI(QWidget* parent = nullptr);

    // ---- set-up by the page, in this order ----
    void BindControls();
    void SetPage(IKeySetPage* page) { page_ = page; }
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

private:
    IKeySetPage* page_ = nullptr;
    KeySetPanelState state_;
};

}  // namespace r88
