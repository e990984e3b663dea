/*
 * Paints a progress bar as a ring. A background disc is drawn first, then the filled share as a
 * pie wedge in the foreground colour, then a white disc inset by 10 scaled pixels that hollows the
 * middle out.
 */
#include "ui/controls/circle_progress_ui.h"

#include <QPainter>

#include "ui/dpi.h"

namespace r88::ui {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) {
    // The ring shows no text, so the base class's label is switched off.
    setTextVisible(false);
}

double CCircleProgressUI::SweepDegrees() const {
    const int span = maximum() - minimum();
    if (span <= 0) return 0.0;
    // The value is taken as a share of the range's width. For example, 25 in 0..100 gives 90
    // degrees. An empty or reversed range gives 0, which avoids a division by zero.
    return static_cast<double>(value()) / span * 360.0;
}

void CCircleProgressUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    p.setBrush(background_);
    p.drawEllipse(r);
    const double sweep = SweepDegrees();
    if (sweep > 0.0) {
        p.setBrush(foreground_);
        // Qt counts angles anticlockwise in 1/16 degree; ours run clockwise from 90°.
        p.drawPie(r, static_cast<int>(-90.0 * 16), static_cast<int>(-sweep * 16));
    }
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xFF));
    const int inset = CToolkitDpi::Scale(10);
    p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
}

}  // namespace r88::ui
