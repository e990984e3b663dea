/*
 * Builds a selectable list row from a skin layout and reports pointer and key actions through
 * SendNotify. It tracks two states of its own: hot while the pointer is inside, and selected,
 * which is shared out among sibling rows. paintEvent tints the row for each state. The child
 * controls are looked up by name once, after the layout loads.
 */
#include "ui/controls/combo_edit_container_element_ui.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "platform/trace.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_loader.h"

namespace r88::ui {

CComboEditContainerElementUI::CComboEditContainerElementUI(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // If the layout fails to load, the error is traced and the row stays empty, with all three
    // child pointers left null.
    CSkinLoader loader;
    QWidget* content = loader.LoadLayout(QString::fromLatin1(kLayout), this);
    if (content == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        return;
    }
    layout->addWidget(content);
    text1_ = FindControl<QLabel>(content, QStringLiteral("text1"));
    text2_ = FindControl<QLabel>(content, QStringLiteral("text2"));
    delayEdit_ = FindControl<QLineEdit>(content, QStringLiteral("delay_edit"));
    // The edit may be missing from the layout, so the connection is made only when it was found.
    if (delayEdit_ != nullptr)
        connect(delayEdit_, &QLineEdit::returnPressed, this, [this] { changed_ = true; });
}

void CComboEditContainerElementUI::SetSelected(bool selected) {
    // Only direct children of the same parent are cleared. Each of them is given false, so the
    // clearing never goes on to another round of clearing.
    if (selected && parentWidget() != nullptr) {
        const auto rows =
            parentWidget()->findChildren<CComboEditContainerElementUI*>(Qt::FindDirectChildrenOnly);
        for (CComboEditContainerElementUI* row : rows)
            if (row != this) row->SetSelected(false);
    }
    // Siblings are cleared before this check, so selecting a row that is already selected still
    // clears any others.
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void CComboEditContainerElementUI::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!selected_ && !hot_) return;
    QPainter p(this);
    QColor c = palette().color(QPalette::Highlight);
    // A selected row gets a stronger tint than a hovered one, 110 against 45 out of 255.
    c.setAlpha(selected_ ? 110 : 45);
    p.fillRect(rect(), c);
    if (selected_) {
        p.setPen(QPen(palette().color(QPalette::Highlight), CToolkitDpi::Scale(1)));
        // The rectangle is shrunk by one pixel so the outline's right and bottom edges fall inside
        // the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CComboEditContainerElementUI::enterEvent(QEnterEvent* e) {
    hot_ = true;
    update();
    QWidget::enterEvent(e);
}

void CComboEditContainerElementUI::leaveEvent(QEvent* e) {
    hot_ = false;
    update();
    QWidget::leaveEvent(e);
}

void CComboEditContainerElementUI::mousePressEvent(QMouseEvent* e) {
    if (isEnabled() && e->button() == Qt::LeftButton) {
        // With Ctrl held, a press toggles only this row, so several rows can stay selected. A
        // plain press selects this row and clears its siblings.
        if (e->modifiers() & Qt::ControlModifier)
            SetSelected(!selected_);
        else
            SetSelected(true);
    }
    QWidget::mousePressEvent(e);
}

void CComboEditContainerElementUI::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the row sends nothing, so dragging off the row cancels the click.
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        SendNotify(this, event::kItemClick);
    QWidget::mouseReleaseEvent(e);
}

void CComboEditContainerElementUI::keyPressEvent(QKeyEvent* e) {
    // Both the main Return key and the keypad Enter key send "return".
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        SendNotify(this, event::kReturn);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CComboEditContainerElementUI::contextMenuEvent(QContextMenuEvent* e) {
    SendNotify(this, event::kMenu);
    e->accept();
}

void CComboEditContainerElementUI::timerEvent(QTimerEvent* e) {
    // The Qt timer id goes out as the notify's parameter, so the receiver can tell the row's
    // timers apart.
    SendNotify(this, event::kTimer, static_cast<uintptr_t>(e->timerId()));
}

}  // namespace r88::ui
