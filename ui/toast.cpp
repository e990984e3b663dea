/*
 * Keeps at most one notice label per top-level window, found again by its object name among the
 * window's direct children. Show reuses or creates it, and Present restarts the cycle: full
 * opacity, new text, placement, then a single-shot hold timer. When that timer fires, an opacity
 * animation runs and hides the label at its end. The window's resize events place the label again
 * while it is visible.
 */
#include "ui/toast.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

namespace r88::ui {

CToast* CToast::Of(QWidget* within) {
    if (within == nullptr) return nullptr;
    return within->window()->findChild<CToast*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

CToast* CToast::Show(QWidget* within, const QString& text) {
    if (within == nullptr) return nullptr;
    CToast* toast = Of(within);
    if (toast == nullptr) toast = new CToast(within->window());
    toast->Present(text);
    return toast;
}

CToast::CToast(QWidget* window) : QLabel(window) {
    setObjectName(QLatin1String(kName));
    // A notice is read, never used: the focus and the clicks stay with the window.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    opacity_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacity_);
    fade_ = new QPropertyAnimation(opacity_, "opacity", this);
    fade_->setDuration(kFadeMs);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    connect(fade_, &QPropertyAnimation::finished, this, &QWidget::hide);
    hold_ = new QTimer(this);
    hold_->setSingleShot(true);
    connect(hold_, &QTimer::timeout, this, &CToast::StartFade);
    // It keeps its place when the window changes size.
    window->installEventFilter(this);
    hide();
}

// Stopping the fade and resetting the opacity first lets a notice that was fading come back at
// full strength. Restarting the single-shot timer drops the countdown of the text being replaced.
void CToast::Present(const QString& text) {
    fade_->stop();
    opacity_->setOpacity(1.0);
    setText(text);
    Place();
    show();
    raise();
    hold_->start(kShownMs);
}

void CToast::Place() {
    const QWidget* w = parentWidget();
    if (w == nullptr) return;
    // The skin's padding and border count in the height the text needs.
    ensurePolished();
    // The width is two thirds of the window, at least 1 and at most 560 pixels. A 600 pixel wide
    // window gives 400. A 900 pixel one gives 560, placed at x = (900 - 560) / 2 = 170 and
    // kBottomGap above the bottom edge, or at the top when the window is too low.
    const int width = qMin(qMax(w->width() * 2 / 3, 1), 560);
    setFixedWidth(width);
    const int height = qMax(heightForWidth(width), minimumSizeHint().height());
    setFixedHeight(height);
    move((w->width() - width) / 2, qMax(0, w->height() - height - kBottomGap));
}

void CToast::StartFade() {
    fade_->start();
}

bool CToast::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize && isVisible()) Place();
    return QLabel::eventFilter(watched, e);
}

}  // namespace r88::ui
