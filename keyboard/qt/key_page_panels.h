#pragma once
// The key-assignment and macro panels a device page with keys carries (the
// keyboard's and the mouse's), bound to that page.
#include <string>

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

}  // namespace r88
