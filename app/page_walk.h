#pragma once
// Every page, tab and view of the main window a user can reach, visited in
// turn through the window's own controls as clicks would: each device page,
// each of its function tabs, the mouse settings' pages, a chosen key, the
// macro editor and the profile bar's menu row. The screenshot tour and the
// layout check walk the same way.
#include <QString>
#include <functional>

namespace r88 {

class CMainWnd;

// The name of a stop, e.g. "keyboard-macro-editor".
using PageVisit = std::function<void(const QString& stop)>;
// Lets the event loop run for about `ms` so layouts settle.
using PageSettle = std::function<void(int ms)>;

// Visits every stop of every device page the window has; returns the
// pages it found no connected page for ("mouse", ...), empty when none.
QStringList WalkPages(CMainWnd& wnd, const PageVisit& visit, const PageSettle& settle);

}  // namespace r88
