/*
 * Two helpers for device pages with keys: one binds whichever of the key and macro panels exist,
 * the other shows a short saved notice once a device write has fully succeeded.
 */
#include "keyboard/qt/key_page_panels.h"

#include "keyboard/qt/key_set_control_ui.h"
#include "macro/macro_result_messages.h"
#include "macro/qt/macro_control_ui.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {

void BindKeyPagePanels(CKeySetControlUI* keySet, CMacroControlUI* macros, IKeySetPage& keyPage,
                       IMacroPage& macroPage, int deviceKind, const std::string& folder) {
    if (keySet != nullptr) {
        keySet->BindControls();
        keySet->SetPage(&keyPage);
        keySet->SetDeviceKind(deviceKind);
        keySet->ShowNoKey();
    }
    if (macros != nullptr) {
        macros->BindControls();
        macros->SetPage(&macroPage);
        macros->SetFolder(folder);
    }
}

void ConfirmKeysSaved(QWidget* page, bool everyCommandTaken, int macroResult) {
    // The same message test as the page's macro result, so this notice never comes on top of a
    // macro message.
    if (!everyCommandTaken || !MacroResultMessageFor(macroResult).textId.empty()) return;
    ui::CToast::Show(page, ui::TextOf(QStringLiteral("keys_saved_to_device")));
}

}  // namespace r88
