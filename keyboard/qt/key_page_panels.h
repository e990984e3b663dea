#pragma once
// The key-assignment and macro panels a device page with keys carries (the
// keyboard's and the mouse's), bound to that page.
#include <string>

class QWidget;

namespace r88 {

class CKeySetControlUI;
class CMacroControlUI;
class IKeySetPage;
class IMacroPage;

// Each panel that is there gets its controls and the page; the key panel
// edits keys of `deviceKind` and starts with none selected, the macro panel
// works in the device's data folder `folder`.
void BindKeyPagePanels(CKeySetControlUI* keySet, CMacroControlUI* macros, IKeySetPage& keyPage,
                       IMacroPage& macroPage, int deviceKind, const std::string& folder);

// After "key_butt_prosave": the device took every command of the write and
// the macros raised no message, so a short notice over the page's window
// says it is saved; otherwise nothing is added to what the page shows.
void ConfirmKeysSaved(QWidget* page, bool everyCommandTaken, int macroResult);

}  // namespace r88
