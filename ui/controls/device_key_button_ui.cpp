/*
 * Draws a push button as a key on a device picture: the styled face, a light in an LED colour and
 * level, optionally shaped by a mask image, and set, unset and selected marks on top. Outside a
 * CSelectPanelUI parent the key paints itself. Inside one, its own on-screen updates are switched
 * off, and each change goes to the picture through UpdateKey, QueueKey or KeyMoved. PaintFace,
 * PaintOverlay and ComposeLight draw into a painter or image the caller supplies, and
 * TakeFaceChange tells whether the styled face differs from the one last drawn. The light mask is
 * cached per pixel size, as a list of its distinct levels and as runs of equal level per row.
 */
#include "ui/controls/device_key_button_ui.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>

#include "ui/controls/select_panel_ui.h"
#include "ui/notify.h"
#include "ui/skin_resources.h"

namespace r88::ui {

namespace {

// An empty path gives a null pixmap, which the painters treat as having no picture.
QPixmap SkinPixmap(const QString& path) {
    if (path.isEmpty()) return {};
    return QPixmap(CSkinResources::Instance().LayoutPath(path));
}

// Events after which the face may look different (state, label, style) or
// the key sits elsewhere on the picture.
bool MayChangeFace(QEvent::Type t) {
    switch (t) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::LanguageChange:
        case QEvent::Polish:
        case QEvent::DynamicPropertyChange:
            return true;
        default:
            return false;
    }
}

// A premultiplied colour scaled by a / 255, two channels at a time.
QRgb ScaledBy(QRgb premultiplied, uint a) {
    // Red and blue sit 16 bits apart, so one multiply scales both without their products
    // overlapping. Adding x>>8 and 0x80 before the shift divides by 255 with rounding. For
    // example, 255 scaled by 255 gives 65025, then 65025 + 254 + 128 = 65407, and shifted by 8
    // that is 255.
    uint redBlue = (premultiplied & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((premultiplied >> 8) & 0xff00ff) * a;
    // Alpha and green were shifted down first, so masking with 0xff00ff00 both divides by 256 and
    // puts them back in place.
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Events that can leave the key somewhere else on the picture go to KeyMoved instead of Refresh.
bool MovesOnPicture(QEvent::Type t) {
    return t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide;
}

}  // namespace

CDeviceKeyButtonUI::CDeviceKeyButtonUI(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    FollowParent();
}

CSelectPanelUI* CDeviceKeyButtonUI::Picture() const {
    // Null whenever the parent is not a picture, and that choice decides every path below.
    return qobject_cast<CSelectPanelUI*>(parentWidget());
}

void CDeviceKeyButtonUI::FollowParent() {
    // Updates switched off skip the key in every on-screen pass; grab() and
    // render() still draw it through paintEvent.
    setUpdatesEnabled(Picture() == nullptr);
    // Forces the next TakeFaceChange to compare faces again, since a new parent may style the key
    // differently.
    faceCheck_ = true;
    composeQueued_ = false;
}

void CDeviceKeyButtonUI::Refresh() {
    faceCheck_ = true;
    // Inside a picture the key redraws only through the picture, because its own updates are off.
    if (CSelectPanelUI* picture = Picture())
        picture->UpdateKey(*this);
    else
        update();
}

void CDeviceKeyButtonUI::QueueRefresh() {
    CSelectPanelUI* picture = Picture();
    if (picture == nullptr) {
        update();
    } else if (!queued_) {
        queued_ = true;
        picture->QueueKey(*this);
    }
}

void CDeviceKeyButtonUI::SetLightImage(const QString& path) {
    lightImage_ = path;
    lightPixmap_ = SkinPixmap(path);
    // Clearing the mask makes LightMask rebuild it from the new picture on the next pass.
    lightMask_ = QImage();
    Refresh();
}

void CDeviceKeyButtonUI::SetSetImage(const QString& path) {
    setImage_ = path;
    setPixmap_ = SkinPixmap(path);
    Refresh();
}

void CDeviceKeyButtonUI::SetUnsetImage(const QString& path) {
    unsetImage_ = path;
    unsetPixmap_ = SkinPixmap(path);
    Refresh();
}

void CDeviceKeyButtonUI::SetLight(QColor colour, int level, bool shown) {
    // The key refreshes only when StoreLight reports that a value really changed, so repeating the
    // same light costs nothing.
    if (StoreLight(colour, level, shown)) Refresh();
}

bool CDeviceKeyButtonUI::StoreLight(QColor colour, int level, bool shown) {
    // Returns true only when the colour, level or shown flag differs from what is stored.
    if (lightColour_ == colour && lightLevel_ == level && lightShown_ == shown) return false;
    lightColour_ = colour;
    lightLevel_ = level;
    lightShown_ = shown;
    return true;
}

void CDeviceKeyButtonUI::SetLightPaused(bool paused) {
    lightPaused_ = paused;
    Refresh();
}

void CDeviceKeyButtonUI::SetSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    Refresh();
}

void CDeviceKeyButtonUI::SetHideSetImage(bool hide) {
    if (hideSetImage_ == hide) return;
    hideSetImage_ = hide;
    Refresh();
}

void CDeviceKeyButtonUI::SetShowUnsetImage(bool show) {
    showUnsetImage_ = show;
    Refresh();
}

void CDeviceKeyButtonUI::SetMarked(bool marked) {
    marked_ = marked;
    Refresh();
}

QStringList CDeviceKeyButtonUI::OverlayLayers() const {
    QStringList layers;
    // While the pointer rests on an unpaused key its light blinks: the pass
    // flips the light instead of drawing it.
    if (lightShown_ && !underMouse()) layers << QStringLiteral("light");
    // A marked key shows only the unset picture, whatever the two image flags say.
    if (marked_) {
        layers << QStringLiteral("unset");
    } else {
        if (showUnsetImage_) layers << QStringLiteral("unset");
        // The unset layer comes before the set layer, so set is drawn over unset.
        if (!hideSetImage_) layers << QStringLiteral("set");
    }
    return layers;
}

CDeviceKeyButtonUI::FaceKey CDeviceKeyButtonUI::CurrentFaceKey() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Gathers everything the style draws the face from, so two equal keys mean the face would
    // paint the same.
    return {option.state,
            option.features,
            option.text,
            option.icon.cacheKey(),
            option.palette.cacheKey(),
            font().key(),
            size()};
}

bool CDeviceKeyButtonUI::TakeFaceChange() {
    // Faces are compared only after a Refresh or a parent change has asked for it.
    if (!faceCheck_) return false;
    faceCheck_ = false;
    FaceKey now = CurrentFaceKey();
    // The first check always reports a change, because nothing has been drawn yet.
    if (faceDrawn_ && now == drawnFace_) return false;
    drawnFace_ = std::move(now);
    faceDrawn_ = true;
    return true;
}

void CDeviceKeyButtonUI::PaintFace(QPainter& p, QSize size) {
    // What QPushButton::paintEvent draws, into any painter.
    QStyleOptionButton option;
    initStyleOption(&option);
    // The face is placed at the origin, so it can be drawn into an image of the key's own size.
    option.rect = QRect(QPoint(0, 0), size);
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
}

const QImage& CDeviceKeyButtonUI::LightMask(QSize pixels) {
    // The scaled mask and its tables are rebuilt only when the pixel size changes, for example
    // after a resize or on a screen with a different device pixel ratio.
    if (lightMask_.size() != pixels) {
        lightMask_ = lightPixmap_.toImage()
                         .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Alpha8);
        std::array<bool, 256> used{};
        for (int y = 0; y < lightMask_.height(); ++y) {
            const uchar* line = lightMask_.constScanLine(y);
            for (int x = 0; x < lightMask_.width(); ++x) used[line[x]] = true;
        }
        maskLevels_.clear();
        // Level 0 is left out because the light table keeps it transparent, so there is nothing to
        // work out for it.
        for (int m = 1; m < 256; ++m)
            if (used[static_cast<std::size_t>(m)]) maskLevels_.push_back(static_cast<uchar>(m));
        maskRuns_.clear();
        // maskRowRuns_ holds running offsets into maskRuns_, so row y's runs are [maskRowRuns_[y],
        // maskRowRuns_[y+1]). For example, a row of 0 0 5 5 5 0 adds the runs {0,2,0}, {2,5,5} and
        // {5,6,0}, and the next offset is 3 higher.
        maskRowRuns_.assign(1, 0);
        for (int y = 0; y < lightMask_.height(); ++y) {
            const uchar* line = lightMask_.constScanLine(y);
            for (int x = 0; x < lightMask_.width();) {
                int end = x + 1;
                while (end < lightMask_.width() && line[end] == line[x]) ++end;
                maskRuns_.push_back({x, end, line[x]});
                x = end;
            }
            maskRowRuns_.push_back(maskRuns_.size());
        }
    }
    return lightMask_;
}

void CDeviceKeyButtonUI::LightAtMaskLevels(std::array<QRgb, 256>& light) const {
    // The level is clamped to 0..255 so it fits the alpha byte.
    const int alpha = std::clamp(lightLevel_, 0, 255);
    const QRgb lit = qPremultiply(qRgba(lightColour_.red(), lightColour_.green(), lightColour_.blue(), alpha));
    // The mask has few distinct levels: the light at each, once per pass.
    light.fill(0);
    // Each mask level m gets the lit colour scaled by m/255, so a mask pixel is coloured by a
    // single table lookup.
    for (const uchar m : maskLevels_) light[m] = ScaledBy(lit, m);
}

void CDeviceKeyButtonUI::PaintLitFace(QPainter& p, const QRect& r) const {
    QColor c = lightColour_;
    c.setAlpha(std::clamp(lightLevel_, 0, 255));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Without a light picture, the light is a rounded rectangle inset 2 pixels, in the LED colour
    // with the level as its alpha.
    p.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), 3, 3);
    p.restore();
}

void CDeviceKeyButtonUI::PaintMarks(QPainter& p, const QRect& r) {
    const QStringList layers = OverlayLayers();
    for (const QString& layer : layers) {
        if (layer == QLatin1String("light")) continue;
        // Pictures are drawn in the order OverlayLayers gives, stretched over the key, and a
        // missing picture is skipped.
        const QPixmap& image = layer == QLatin1String("set") ? setPixmap_ : unsetPixmap_;
        if (!image.isNull()) p.drawPixmap(r, image);
    }
    if (selected_) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
        p.restore();
    }
}

void CDeviceKeyButtonUI::PaintOverlay(QPainter& p, const QRect& r, QImage& scratch) {
    // A blinking pass only turns lightShown_ off and returns, so neither the light nor the marks
    // are drawn this time.
    if (lightShown_ && underMouse() && !lightPaused_) {
        lightShown_ = !lightShown_;
        return;
    }
    if (LightDrawn()) {
        if (lightPixmap_.isNull()) {
            PaintLitFace(p, r);
        } else {
            // The light image is a mask: its shape filled with the LED colour,
            // tinted straight into a reused image (no painter, no allocation).
            const qreal ratio = p.device()->devicePixelRatioF();
            // The mask is built in device pixels, so it stays sharp when the ratio is above 1.
            const QSize pixels = (QSizeF(r.size()) * ratio).toSize();
            if (!pixels.isEmpty()) {
                const QImage& mask = LightMask(pixels);
                // scratch only grows, so a caller reusing it for many keys allocates only for the
                // largest size so far.
                if (scratch.width() < pixels.width() || scratch.height() < pixels.height())
                    scratch = QImage(std::max(scratch.width(), pixels.width()),
                                     std::max(scratch.height(), pixels.height()),
                                     QImage::Format_ARGB32_Premultiplied);
                std::array<QRgb, 256> light;
                LightAtMaskLevels(light);
                for (int y = 0; y < pixels.height(); ++y) {
                    const uchar* in = mask.constScanLine(y);
                    auto* out = reinterpret_cast<QRgb*>(scratch.scanLine(y));
                    // Each output pixel comes from the level table. Mask pixels of 0 become fully
                    // transparent.
                    for (int x = 0; x < pixels.width(); ++x) out[x] = light[in[x]];
                }
                // One rectangle of clip lets the painter blend with its fast routines.
                p.save();
                p.setClipRect(r);
                // Only the top-left area of scratch, the size of pixels, is used, drawn back onto
                // r in logical coordinates.
                p.drawImage(QRectF(r), scratch, QRectF(QPointF(0, 0), QSizeF(pixels)));
                p.restore();
            }
        }
    }
    PaintMarks(p, r);
}

CDeviceKeyButtonUI::Composed CDeviceKeyButtonUI::ComposeLight(QImage& layer, const QRect& r) {
    bool blinked = false;
    if (lightShown_ && underMouse() && !lightPaused_) {
        // The blinked pass clears the key's area and draws no light.
        lightShown_ = false;
        blinked = true;
    }
    const qreal ratio = layer.devicePixelRatio();
    const QSize pixels = (QSizeF(r.size()) * ratio).toSize();
    // r is in logical pixels and the layer is in device pixels. For example, with a ratio of 2, r
    // = (10,5,20,20) becomes the target (20,10,40,40).
    const QRect target(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)), pixels);
    // Only the part of the key inside the layer is touched. With a layer 50 wide and the target
    // above, area covers x 20..49, so shownFrom is 0 and shownTo is 30.
    const QRect area = target & layer.rect();
    const bool masked = !blinked && LightDrawn() && !lightPixmap_.isNull() && !pixels.isEmpty();
    if (!area.isEmpty() && !masked) {
        const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
        // Without a mask to fill, the area is cleared to transparent zeros, one QRgb per pixel, so
        // the layer must hold 32-bit pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memset(reinterpret_cast<QRgb*>(layer.scanLine(y)) + area.left(), 0, bytes);
    } else if (!area.isEmpty()) {
        // The light image is a mask: its shape filled with the LED colour,
        // run by run of equal level (a few per row).
        LightMask(pixels);
        std::array<QRgb, 256> light;
        LightAtMaskLevels(light);
        const int shownFrom = area.left() - target.left();
        const int shownTo = area.right() + 1 - target.left();
        uchar* layerBits = layer.bits();
        const qsizetype layerLine = layer.bytesPerLine();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(layerBits + y * layerLine);
            // The area lies inside the target, so the row index stays within the mask's rows and
            // within maskRowRuns_.
            const auto row = static_cast<std::size_t>(y - target.top());
            for (std::size_t i = maskRowRuns_[row]; i < maskRowRuns_[row + 1]; ++i) {
                const MaskRun& run = maskRuns_[i];
                const int from = std::max(run.from, shownFrom);
                const int to = std::min(run.to, shownTo);
                // Each run is clipped to the shown columns before it is filled, and a run that
                // falls wholly outside them is skipped.
                if (from < to) std::fill(line + (target.left() + from), line + (target.left() + to), light[run.level]);
            }
        }
    }
    if (blinked) return Composed::kBlinked;
    // kNeedsPainter tells the caller that a light with no mask picture was not composed here and
    // still has to be painted.
    return LightDrawn() && lightPixmap_.isNull() ? Composed::kNeedsPainter : Composed::kDone;
}

bool CDeviceKeyButtonUI::event(QEvent* e) {
    const QEvent::Type type = e->type();
    // The parent is rechecked before the base class handles the change, so the update setting and
    // the face check follow the new parent.
    if (type == QEvent::ParentChange) FollowParent();
    const bool handled = QPushButton::event(e);
    if (CSelectPanelUI* picture = Picture()) {
        if (MovesOnPicture(type))
            picture->KeyMoved(*this);
        else if (MayChangeFace(type) ||
                 (type == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton))
            Refresh();
    }
    return handled;
}

void CDeviceKeyButtonUI::paintEvent(QPaintEvent* e) {
    // Reached on the screen only outside a picture, and by grab()/render().
    QPushButton::paintEvent(e);
    QPainter p(this);
    // Each direct paint uses a fresh scratch image, which PaintOverlay sizes itself.
    QImage scratch;
    PaintOverlay(p, rect(), scratch);
}

void CDeviceKeyButtonUI::mouseDoubleClickEvent(QMouseEvent* e) {
    if (isEnabled() && rect().contains(e->position().toPoint())) {
        // setDown makes the second click of a double click look pressed before "doubleclick" is
        // sent.
        setDown(true);
        SendNotify(this, event::kDoubleClick);
    }
    QPushButton::mouseDoubleClickEvent(e);
}

}  // namespace r88::ui
