/*
 * Keeps a hosted native window on this widget's rectangle. Follow sets its geometry and visibility
 * after the widget moves, resizes, shows, hides or changes parent, and after the top-level window
 * moves, which it watches through an event filter that Follow moves whenever the top-level
 * changes.
 */
#include "ui/controls/wnd_ui.h"

#include <QEvent>

namespace r88::ui {

CWndUI::CWndUI(QWidget* parent) : QWidget(parent) {}

void CWndUI::Attach(QWindow* native) {
    native_ = native;
    Follow();
}

QRect CWndUI::NativeGeometry() const {
    QWidget* top = window();
    // The position is relative to the top-level window; when the native window is not a child of
    // that window's handle, the top-level's screen position is added to give screen coordinates.
    QRect r(mapTo(top, QPoint(0, 0)), size());
    if (native_ != nullptr && native_->parent() != top->windowHandle())
        r.translate(top->mapToGlobal(QPoint(0, 0)));
    return r;
}

bool CWndUI::event(QEvent* e) {
    // The base class runs first, so the geometry and visibility that Follow reads are already
    // updated.
    const bool handled = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            Follow();
            break;
        default:
            break;
    }
    return handled;
}

bool CWndUI::eventFilter(QObject* watched, QEvent* e) {
    // The owning window moving carries a screen-placed native window along.
    if (watched == watchedWindow_ && e->type() == QEvent::Move) Follow();
    return QWidget::eventFilter(watched, e);
}

void CWndUI::Follow() {
    QWidget* top = window();
    if (top != watchedWindow_) {
        if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = top;
        // A widget that is its own top-level gets no filter, because its own moves already arrive
        // through event().
        if (top != this) top->installEventFilter(this);
    }
    if (native_ == nullptr) return;
    native_->setGeometry(NativeGeometry());
    // isVisible is false while any ancestor is hidden, so the native window hides with the whole
    // chain.
    native_->setVisible(isVisible());
}

}  // namespace r88::ui
