/*
 * Blinks a button by fading an overlay in and out on a timer while blinking is on. SetBlinking
 * starts or stops the timer and resets the fade, and Step moves fade_ between kFadeLow and
 * kFadeFull. paintEvent draws the skin's record image, or a drawn dot, at that opacity over the
 * normal button.
 */
#include "ui/controls/redio_macro_button_ui.h"

#include <QPainter>

#include "ui/controls/skin_pixmap.h"
#include "ui/dpi.h"

namespace r88::ui {

CRedioMacroButtonUI::CRedioMacroButtonUI(QWidget* parent) : QPushButton(parent) {
    blinkTimer_.setInterval(kBlinkIntervalMs);
    connect(&blinkTimer_, &QTimer::timeout, this, &CRedioMacroButtonUI::Step);
}

void CRedioMacroButtonUI::SetBlinking(bool on) {
    if (on == Blinking()) return;
    // Each change of state restarts the fade at full strength, heading downward first.
    fade_ = kFadeFull;
    rising_ = false;
    if (on)
        blinkTimer_.start();
    else
        blinkTimer_.stop();
    update();
}

void CRedioMacroButtonUI::Step() {
    if (rising_) {
        fade_ += kFadeStep;
        if (fade_ >= kFadeFull) {
            fade_ = kFadeFull;
            rising_ = false;
        }
    } else {
        fade_ -= kFadeStep;
        // The step that passes the floor shows the floor itself.
        if (fade_ <= kFadeLow) {
            fade_ = kFadeLow;
            rising_ = true;
        }
    }
    update();
}

void CRedioMacroButtonUI::SetRedioImage(const QString& path) {
    redioImage_ = path;
    redioPixmap_ = SkinPixmap(path);
    update();
}

QString CRedioMacroButtonUI::FaceAttribute() const {
    // Reports the image path together with the fade value at this moment, which changes with each
    // timer step.
    return QStringLiteral("res='%1' fade='%2'").arg(redioImage_).arg(fade_);
}

void CRedioMacroButtonUI::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    if (!Blinking()) return;
    QPainter p(this);
    // fade_ is read on a 0 to 255 scale: 255 draws the overlay fully opaque, and 128 draws it at
    // about half.
    p.setOpacity(fade_ / 255.0);
    if (!redioPixmap_.isNull()) {
        p.drawPixmap(rect(), redioPixmap_);
        return;
    }
    // Without a record image the blink is a record dot at the button's left.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0x1e, 0x37));
    const int d = CToolkitDpi::Scale(8);
    p.drawEllipse(QRect(CToolkitDpi::Scale(8), (height() - d) / 2, d, d));
}

}  // namespace r88::ui
