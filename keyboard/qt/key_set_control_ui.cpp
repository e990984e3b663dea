#include "keyboard/qt/key_set_control_ui.h"

#include "keyboard/qt/key_set_page.h"

namespace r88 {

CKeySetControlUI::CKeySetControlUI(QWidget* parent) : QWidget(parent) {}

void CKeySetControlUI::BindControls() {}

void CKeySetControlUI::SetDeviceKind(int kind) { state_.deviceKind = kind; }

void CKeySetControlUI::FillMacroList(const std::vector<std::string>& names) { state_.macroCount = names.size(); }

void CKeySetControlUI::ShowNoKey() { state_.layoutVisible = false; }

void CKeySetControlUI::ShowKey(const KeyAssignmentEntry& current, const KeyAssignmentEntry& defaults) {
    r88::ShowKey(state_, current, defaults);
}

void CKeySetControlUI::SetButtonsEnabled(bool) {}

bool CKeySetControlUI::ButtonsEnabled() const { return false; }

bool CKeySetControlUI::HandleNotification(const ui::Notification&) { return false; }

void CKeySetControlUI::OnCapturedKey(std::uint8_t, bool) {}

}  // namespace r88
