/*
 * Adds window-manager resizing to a frameless window by filtering two objects. The widget is
 * filtered to learn when its native window exists or changes, and that QWindow is filtered because
 * it gets the mouse first. Hovering in the border band sets a matching resize cursor, and a left
 * press there starts a system resize. All of it is skipped while the window is maximised, full
 * screen or of fixed size.
 */
#include "ui/window_edges.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace r88::ui {

namespace {
// Corners take diagonal cursors: top-left and bottom-right one way, top-right and bottom-left the
// other. A single side takes a horizontal or a vertical cursor.
Qt::CursorShape CursorFor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
    if (left || right) return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}
}  // namespace

CWindowEdges::CWindowEdges(QWidget* window) : QObject(window), window_(window) {}

void CWindowEdges::Install(QWidget* window) {
    if (window == nullptr) return;
    auto* edges = new CWindowEdges(window);
    window->installEventFilter(edges);
    if (window->windowHandle() != nullptr) edges->Attach();
}

// With size 800x600 and band 6, the point (2, 300) gives the left edge. The point (797, 598) gives
// the right and bottom edges, since 797 >= 794 and 598 >= 594. A point outside the window gives
// none.
Qt::Edges CWindowEdges::EdgesAt(QPoint pos, QSize size, int band) {
    Qt::Edges edges;
    if (!QRect(QPoint(0, 0), size).contains(pos)) return edges;
    if (pos.x() < band) edges |= Qt::LeftEdge;
    if (pos.x() >= size.width() - band) edges |= Qt::RightEdge;
    if (pos.y() < band) edges |= Qt::TopEdge;
    if (pos.y() >= size.height() - band) edges |= Qt::BottomEdge;
    return edges;
}

void CWindowEdges::Attach() {
    QWindow* handle = window_->windowHandle();
    // Show and WinIdChange can both arrive for the same native window, and this check keeps it
    // from being filtered twice.
    if (handle == nullptr || handle == handle_) return;
    handle_ = handle;
    // The native window sees every press and move before the widget under the pointer does.
    handle_->installEventFilter(this);
}

bool CWindowEdges::Resizable() const {
    const Qt::WindowStates state = window_->windowState();
    return !(state & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           window_->minimumSize() != window_->maximumSize();
}

bool CWindowEdges::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window_) {
        if (e->type() == QEvent::Show || e->type() == QEvent::WinIdChange) Attach();
        return QObject::eventFilter(watched, e);
    }
    // Events on the native window pass through untouched while the window cannot be resized.
    if (watched != handle_ || !Resizable()) return QObject::eventFilter(watched, e);
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        const Qt::Edges edges = EdgesAt(me->position().toPoint(), handle_->size());
        if (e->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton) {
            if (edges != Qt::Edges()) {
                handle_->setCursor(CursorFor(edges));
                cursorSet_ = true;
            } else if (cursorSet_) {
                // Only a cursor that this filter set is taken back, so cursors set by others are
                // left alone.
                handle_->unsetCursor();
                cursorSet_ = false;
            }
        }
        // If the system resize cannot start, the press goes on as usual.
        if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && edges != Qt::Edges())
            return handle_->startSystemResize(edges);
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace r88::ui
