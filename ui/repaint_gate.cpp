/*
 * Pass lets a redraw through only when one refresh interval has elapsed since the last one it
 * allowed, and counts those. The interval comes from the widget's screen rate, capped at 60 Hz.
 * OnScreen checks visibility on a non-minimised window.
 */
#include "ui/repaint_gate.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace r88::ui {

namespace {
constexpr double kFallbackRefreshHz = 60.0;
// Faster displays get no more passes: a picture's light needs no more.
constexpr double kMostPassesPerSecond = 60.0;

qint64 RefreshIntervalNs(const QWidget* widget) {
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    double hz = screen != nullptr ? screen->refreshRate() : kFallbackRefreshHz;
    // The negated test also catches NaN, zero and negative rates.
    if (!(hz >= 1.0)) hz = kFallbackRefreshHz;
    hz = std::min(hz, kMostPassesPerSecond);
    // A 144 Hz screen is capped to 60, giving 1e9/60 rounded to 16,666,667 ns.
    return static_cast<qint64>(std::llround(1e9 / hz));
}
}  // namespace

bool CRepaintGate::Pass(const QWidget* widget) {
    if (last_.isValid() && last_.nsecsElapsed() < RefreshIntervalNs(widget)) return false;
    last_.start();
    ++count_;
    return true;
}

bool OnScreen(const QWidget* widget) {
    if (widget == nullptr || !widget->isVisible()) return false;
    const QWidget* top = widget->window();
    return !top->isMinimized();
}

}  // namespace r88::ui
