/*
 * Turns an update status number into what the row shows: which of its named child parts (the busy
 * ring, the percent label, the done mark) are visible, whether the tick box can be toggled, and
 * the text colours set through a style sheet on the row. Parts are looked up by object name on
 * every call, so a row built without one of them simply skips it. Hovering draws a one-pixel
 * border unless the tick box is checked, and a double click or a context menu sends a
 * notification.
 */
#include "ui/controls/update_info_list_item_ui.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

#include "ui/notify.h"
#include "update/update_target.h"

namespace r88::ui {

namespace {
const QColor kPlain = QColor::fromRgba(0xFFFFFFFF);
const QColor kPlainDisabled = QColor::fromRgba(0xFF666666);
const QColor kUpdate = QColor::fromRgba(0xFF0099FF);
const QColor kUpdateDisabled = QColor::fromRgba(0xFF0078C8);
const QColor kHotBorder = QColor::fromRgba(0xFF0099FF);
}  // namespace

CUpdateInfoListItemUI::CUpdateInfoListItemUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kHeight);
}

QAbstractButton* CUpdateInfoListItemUI::TickBox() const {
    return findChild<QAbstractButton*>(QStringLiteral("check_name_select"));
}

QLabel* CUpdateInfoListItemUI::Part(const char* name) const {
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void CUpdateInfoListItemUI::SetStatus(int status) {
    namespace s = update_status;
    // Values outside the kUnknown..kNotChecked range, and a repeat of the current status, return
    // before anything is touched, so repeated calls with the same status never rebuild the style
    // sheet.
    if (status < s::kUnknown || status > s::kNotChecked || status == status_) return;
    status_ = status;
    switch (status) {
        case s::kUnknown:
            ShowMarks(false, false);
            if (QAbstractButton* tick = TickBox()) tick->setEnabled(true);
            ApplyColours(kPlain, kPlainDisabled);
            break;
        case s::kAvailable:
        case s::kAvailableToo:
        case s::kQueued:
        case s::kFailed:
            ShowMarks(false, false);
            if (QAbstractButton* tick = TickBox()) tick->setEnabled(true);
            ApplyColours(kUpdate, kUpdateDisabled);
            break;
        // The updating states leave the tick box enabled or disabled as the previous status left
        // it.
        case s::kUpdating:
        case s::kUpdatingToo:
            ShowMarks(true, false);
            ApplyColours(kUpdate, kUpdateDisabled);
            break;
        case s::kUpdated:
            ShowMarks(false, true);
            ApplyColours(kUpdate, kUpdateDisabled);
            break;
        case s::kUpToDate:
            ShowMarks(false, false);
            ApplyColours(kPlain, kPlainDisabled);
            break;
        // This state and kNotChecked are the only ones that disable the tick box, and kUnknown and
        // the available states are the ones that enable it again.
        case s::kDownloaded:  // still to be installed: nothing more to tick here
            ShowMarks(false, false);
            if (QAbstractButton* tick = TickBox()) tick->setEnabled(false);
            ApplyColours(kUpdate, kUpdateDisabled);
            break;
        case s::kNotChecked:
            ShowMarks(false, false);
            if (QAbstractButton* tick = TickBox()) tick->setEnabled(false);
            ApplyColours(kPlain, kPlainDisabled);
            break;
        default:
            break;
    }
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
    // For example, 42 becomes "42%": %1 takes the number, then %2 takes the percent sign.
    if (QLabel* value = Part("update_progress_value"))
        value->setText(QStringLiteral("%1%2").arg(percent).arg('%'));
}

void CUpdateInfoListItemUI::ShowMarks(bool busy, bool done) {
    if (QWidget* ring = findChild<QWidget*>(QStringLiteral("update_status_ing"))) ring->setVisible(busy);
    if (QLabel* value = Part("update_progress_value")) {
        value->setVisible(busy);
        // Clearing the label when the busy mark hides stops an old percent from showing the next
        // time the row is busy.
        if (!busy) value->clear();
    }
    if (QLabel* ok = Part("update_status_ok")) ok->setVisible(done);
}

// The colours are kept for TextColour and DisabledTextColour; the sheet set on the row reaches
// every label and check box inside it.
void CUpdateInfoListItemUI::ApplyColours(QColor text, QColor disabled) {
    text_ = text;
    disabledText_ = disabled;
    // The row's own sheet wins over the skin's for its texts.
    setStyleSheet(
        QStringLiteral("QLabel, QCheckBox { color: %1; } QLabel:disabled, QCheckBox:disabled { color: %2; }")
            .arg(text.name(QColor::HexArgb), disabled.name(QColor::HexArgb)));
}

void CUpdateInfoListItemUI::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    const QAbstractButton* tick = TickBox();
    // No border when the pointer is outside the row, or when the tick box exists and is checked.
    if (!hovered_ || (tick != nullptr && tick->isChecked())) return;
    QColor border = kHotBorder;
    if (parentWidget() != nullptr) {
        // The parent's "itemhotbordercolor" property replaces the default only when its string
        // parses as a colour; anything else keeps kHotBorder.
        const QVariant v = parentWidget()->property("itemhotbordercolor");
        if (v.isValid() && QColor(v.toString()).isValid()) border = QColor(v.toString());
    }
    QPainter p(this);
    p.setPen(QPen(border, 1));
    // Shrinking by one pixel on the right and bottom keeps the one-pixel outline inside the
    // widget, where it can be seen.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CUpdateInfoListItemUI::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    // Repaints so that paintEvent adds the hover border; leaveEvent does the same to remove it.
    update();
    QWidget::enterEvent(e);
}

void CUpdateInfoListItemUI::leaveEvent(QEvent* e) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(e);
}

void CUpdateInfoListItemUI::mouseDoubleClickEvent(QMouseEvent* e) {
    SendNotify(this, event::kItemActivate);
    QWidget::mouseDoubleClickEvent(e);
}

// The base handler is not called, so the event stays accepted and does not also reach the parent.
void CUpdateInfoListItemUI::contextMenuEvent(QContextMenuEvent*) {
    SendNotify(this, event::kMenu);
}

}  // namespace r88::ui
