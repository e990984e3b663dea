/*
 * Turns the widgets marked as captions into a title bar, with one filter object owned by the root
 * watching each of them. A left press hands the move to the window manager through the window's
 * native handle. A left double click toggles maximised only when the window is marked resizable.
 * Both are consumed, so the caption widget never sees them.
 */
#include "ui/window_caption.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace r88::ui {

void CWindowCaption::Install(QWidget* root) {
    if (root == nullptr) return;
    auto* filter = new CWindowCaption(root);
    // Only widgets that exist now are found, so a caption created after Install is not watched.
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (w->property("caption").toBool()) w->installEventFilter(filter);
}

bool CWindowCaption::eventFilter(QObject* watched, QEvent* e) {
    // A double click on the caption maximises a resizable window, or restores it.
    if (e->type() == QEvent::MouseButtonDblClick) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* window = w != nullptr ? w->window() : nullptr;
        if (window != nullptr && window->property(kResizable).toBool() &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (window->isMaximized())
                window->showNormal();
            else
                window->showMaximized();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        if (me->button() == Qt::LeftButton && w != nullptr && w->window()->windowHandle() != nullptr) {
            w->window()->windowHandle()->startSystemMove();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace r88::ui
