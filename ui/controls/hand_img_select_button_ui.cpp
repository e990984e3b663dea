/*
 * Shows a window the button's size onto a larger skin picture and lets a left-button drag pan that
 * window, which ClampOffset keeps inside the picture. The press and move handlers keep lastPoint_
 * so that each move shifts offset_ by the pointer's step. SourceRect turns offset_ into the shown
 * part, which paintEvent draws and ImageAttribute reports. Setting a new picture returns the
 * window to the picture's top-left.
 */
#include "ui/controls/hand_img_select_button_ui.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "ui/controls/skin_pixmap.h"
#include "ui/notify.h"

namespace r88::ui {

namespace {

// These are the names SetCursorName matches without regard to case. "icon" maps to the plain
// arrow.
const std::pair<const char*, Qt::CursorShape> kCursors[] = {
    {"arrow", Qt::ArrowCursor},    {"ibeam", Qt::IBeamCursor},        {"wait", Qt::WaitCursor},
    {"cross", Qt::CrossCursor},    {"uparrow", Qt::UpArrowCursor},    {"size", Qt::SizeAllCursor},
    {"icon", Qt::ArrowCursor},     {"sizenwse", Qt::SizeFDiagCursor}, {"sizenesw", Qt::SizeBDiagCursor},
    {"sizewe", Qt::SizeHorCursor}, {"sizens", Qt::SizeVerCursor},     {"sizeall", Qt::SizeAllCursor},
    {"no", Qt::ForbiddenCursor},   {"hand", Qt::PointingHandCursor},
};

}  // namespace

CHandImgSelectButtonUI::CHandImgSelectButtonUI(QWidget* parent) : QPushButton(parent) {}

void CHandImgSelectButtonUI::SetHandImage(const QString& path) {
    handImage_ = path;
    handPixmap_ = SkinPixmap(path);
    offset_ = {};
    update();
}

void CHandImgSelectButtonUI::SetCursorName(const QString& name) {
    for (const auto& [cursorName, shape] : kCursors) {
        // The name is stored as given, in its own case, and only on a match. An unknown name
        // leaves both the cursor and cursorName_ as they were.
        if (name.compare(QLatin1String(cursorName), Qt::CaseInsensitive) != 0) continue;
        cursorName_ = name;
        setCursor(shape);
        return;
    }
}

QRect CHandImgSelectButtonUI::SourceRect() const {
    if (handPixmap_.isNull()) return {};
    const QSize image = handPixmap_.size();
    // The window is capped at the picture's size on each axis. For example, a 50 x 300 button over
    // a 200 x 200 picture shows a 50 x 200 part from offset_.
    return {offset_, QSize(std::min(width(), image.width()), std::min(height(), image.height()))};
}

QString CHandImgSelectButtonUI::ImageAttribute() const {
    const QRect s = SourceRect();
    // The source is written as left, top, right, bottom, with right = left + width. A 100 x 80
    // window at (20, 10) gives source='20,10,120,90'.
    return QStringLiteral("file='%1' source='%2,%3,%4,%5'")
        .arg(handImage_)
        .arg(s.left())
        .arg(s.top())
        .arg(s.left() + s.width())
        .arg(s.top() + s.height());
}

void CHandImgSelectButtonUI::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    if (handPixmap_.isNull()) return;
    QPainter p(this);
    const QRect source = SourceRect();
    // The picture is drawn unscaled at the button's top-left. Where it is smaller than the button,
    // the rest stays as the base button painted it.
    p.drawPixmap(QRect(QPoint(0, 0), source.size()), handPixmap_, source);
}

void CHandImgSelectButtonUI::enterEvent(QEnterEvent* e) {
    SendNotify(this, event::kMouseEnter);
    QPushButton::enterEvent(e);
}

void CHandImgSelectButtonUI::leaveEvent(QEvent* e) {
    SendNotify(this, event::kMouseLeave);
    QPushButton::leaveEvent(e);
}

void CHandImgSelectButtonUI::mousePressEvent(QMouseEvent* e) {
    lastPoint_ = e->position().toPoint();
    QPushButton::mousePressEvent(e);
}

void CHandImgSelectButtonUI::mouseMoveEvent(QMouseEvent* e) {
    const QPoint point = e->position().toPoint();
    if ((e->buttons() & Qt::LeftButton) && !handPixmap_.isNull()) {
        // The picture follows the pointer: the shown window moves against it.
        offset_ -= point - lastPoint_;
        ClampOffset();
        update();
    }
    // lastPoint_ is updated on every move, with or without a button held, so the next drag step is
    // measured from here.
    lastPoint_ = point;
    QPushButton::mouseMoveEvent(e);
}

void CHandImgSelectButtonUI::resizeEvent(QResizeEvent* e) {
    // Growing the button can push the window past the picture's edge, so the offset is pulled back
    // before the new size is painted.
    ClampOffset();
    QPushButton::resizeEvent(e);
}

void CHandImgSelectButtonUI::ClampOffset() {
    if (handPixmap_.isNull()) return;
    const QSize image = handPixmap_.size();
    // The upper bound is floored at 0, so a picture narrower or shorter than the button pins the
    // offset to 0 instead of giving clamp an inverted range.
    offset_.setX(std::clamp(offset_.x(), 0, std::max(0, image.width() - width())));
    offset_.setY(std::clamp(offset_.y(), 0, std::max(0, image.height() - height())));
}

}  // namespace r88::ui
