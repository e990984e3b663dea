/*
 * Turns a left double click into "itemactivate" and a context click into "menu", both sent through
 * SendNotify.
 */
#include "ui/controls/cloud_share_list_item_ui.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "ui/notify.h"

namespace r88::ui {

CCloudShareListItemUI::CCloudShareListItemUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
}

void CCloudShareListItemUI::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) SendNotify(this, event::kItemActivate);
    QWidget::mouseDoubleClickEvent(e);
}

void CCloudShareListItemUI::contextMenuEvent(QContextMenuEvent* e) {
    SendNotify(this, event::kMenu);
    // Accepting the event keeps the context click from also reaching the parent.
    e->accept();
}

}  // namespace r88::ui
