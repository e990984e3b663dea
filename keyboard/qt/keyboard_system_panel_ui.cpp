#include "keyboard/qt/keyboard_system_panel_ui.h"

namespace r88 {

CKeyboardSystemPanelUI::CKeyboardSystemPanelUI(QWidget* parent) : QWidget(parent) {}

void CKeyboardSystemPanelUI::BindControls() {}

void CKeyboardSystemPanelUI::Show(const KeyboardSystemSettings&) {}

void CKeyboardSystemPanelUI::ResetRepeatBox() {}

}  // namespace r88
