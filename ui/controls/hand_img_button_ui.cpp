/*
 * Paints a picture button and, while the pointer is over it and deleting is allowed, a delete mark
 * near its bottom-right corner. The mark uses the skin's normal or hot image, or a drawn disc with
 * a cross. The enter, move and leave handlers keep hovered_ and overMark_ in step with the
 * pointer, and these two pick whether and how the mark is drawn. The release handler turns a left
 * release on the shown mark into a "click_handdelete" notification instead of the button's click.
 */
#include "ui/controls/hand_img_button_ui.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/skin_pixmap.h"
#include "ui/dpi.h"
#include "ui/notify.h"

namespace r88::ui {

CHandImgButtonUI::CHandImgButtonUI(QWidget* parent) : QPushButton(parent) {
    // The mark's hot look follows the pointer without a button held.
    setMouseTracking(true);
}

void CHandImgButtonUI::SetHideDelete(bool hide) {
    if (hide == hideDelete_) return;
    hideDelete_ = hide;
    update();
}

QRect CHandImgButtonUI::DeleteMarkRect() const {
    // The offsets count from the right and bottom edges, so the mark stays at the corner as the
    // button resizes. Where Scale leaves values unchanged, a 100 x 80 button puts a 20 x 20 mark
    // at (70, 51).
    const int size = CToolkitDpi::Scale(kMarkSize);
    return {width() - CToolkitDpi::Scale(kMarkFromRight), height() - CToolkitDpi::Scale(kMarkFromBottom),
            size, size};
}

void CHandImgButtonUI::SetHandImage(const QString& path) {
    handImage_ = path;
    handPixmap_ = SkinPixmap(path);
    update();
}

void CHandImgButtonUI::SetDeleteNormalImage(const QString& path) {
    deleteNormalImage_ = path;
    deleteNormalPixmap_ = SkinPixmap(path);
    update();
}

void CHandImgButtonUI::SetDeleteHotImage(const QString& path) {
    deleteHotImage_ = path;
    deleteHotPixmap_ = SkinPixmap(path);
    update();
}

void CHandImgButtonUI::paintEvent(QPaintEvent* e) {
    // The button's own look goes first, then the picture stretched over the whole widget, then the
    // mark over both.
    QPushButton::paintEvent(e);
    QPainter p(this);
    if (!handPixmap_.isNull()) p.drawPixmap(rect(), handPixmap_);
    if (!DeleteMarkShown()) return;
    const QRect mark = DeleteMarkRect();
    const QPixmap& image = DeleteMarkHot() ? deleteHotPixmap_ : deleteNormalPixmap_;
    if (!image.isNull()) {
        p.drawPixmap(mark, image);
        return;
    }
    // Without the skin's pictures the mark is a cross on a disc.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(DeleteMarkHot() ? QColor(0xe0, 0x1e, 0x37) : QColor(0x60, 0x60, 0x60));
    p.drawEllipse(mark);
    p.setPen(QPen(Qt::white, CToolkitDpi::Scale(2)));
    // Moving a third of the mark's width in from each side keeps the cross within the middle third
    // of the disc.
    const int in = mark.width() / 3;
    const QRect cross = mark.adjusted(in, in, -in, -in);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

void CHandImgButtonUI::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    // The pointer may enter straight onto the mark, so the hot look is settled here rather than on
    // the next move.
    SetOverMark(DeleteMarkRect().contains(e->position().toPoint()));
    update();
    SendNotify(this, event::kMouseEnter);
    QPushButton::enterEvent(e);
}

void CHandImgButtonUI::leaveEvent(QEvent* e) {
    hovered_ = false;
    // This is cleared directly rather than through SetOverMark, since the update that follows
    // repaints anyway.
    overMark_ = false;
    update();
    SendNotify(this, event::kMouseLeave);
    QPushButton::leaveEvent(e);
}

void CHandImgButtonUI::mouseMoveEvent(QMouseEvent* e) {
    SetOverMark(DeleteMarkRect().contains(e->position().toPoint()));
    QPushButton::mouseMoveEvent(e);
}

void CHandImgButtonUI::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left press this button holds down, released on the mark while the mark is drawn,
    // counts as a delete.
    if (e->button() == Qt::LeftButton && isDown() && DeleteMarkShown() &&
        DeleteMarkRect().contains(e->position().toPoint())) {
        // The mark takes the release: the picture is not activated as well.
        setDown(false);
        e->accept();
        SendNotify(this, QStringLiteral("click_handdelete"));
        return;
    }
    QPushButton::mouseReleaseEvent(e);
}

void CHandImgButtonUI::SetOverMark(bool over) {
    // Repaints only when the pointer crosses the mark's edge, not on every move.
    if (over == overMark_) return;
    overMark_ = over;
    update();
}

}  // namespace r88::ui
