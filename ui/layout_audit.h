#pragma once
// Checks a shown window the way a user on a small screen meets it: every
// enabled control must lie fully inside the window's visible area without
// scrolling, and every label or button must show its whole text. Geometry
// only, no pixels, so it runs offscreen as well as on a desktop.
#include <QString>
#include <vector>

class QWidget;

namespace r88::ui {

struct LayoutFault {
    enum class Kind { OutOfView, Clipped };
    Kind kind;
    QString control;  // the control's name under its nearest named holders, e.g. "MacroControlItem/macro_name_tab/macro_btn_import"
    QString detail;   // what does not fit, in pixels
};

// The faults of `window` as it is laid out now. A device picture counts as
// one control: its keys are parts of it, not controls of the window.
std::vector<LayoutFault> AuditLayout(const QWidget* window);

// "out of view" or "clipped", for reports.
QString FaultKindName(LayoutFault::Kind kind);

}  // namespace r88::ui
