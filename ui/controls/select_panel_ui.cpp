#include "ui/controls/select_panel_ui.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/controls/device_key_button_ui.h"
#include "ui/notify.h"

namespace r88::ui {

std::vector<QRect> JoinRowNeighbours(std::vector<QRect> rects) {
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        if (a.top() != b.top()) return a.top() < b.top();
        if (a.height() != b.height()) return a.height() < b.height();
        return a.left() < b.left();
    });
    std::vector<QRect> joined;
    for (const QRect& r : rects) {
        if (r.isEmpty()) continue;
        if (!joined.empty()) {
            QRect& last = joined.back();
            // The gap between keys of a row, never a key left out between them.
            const int gapLimit = r.height() / 4;
            if (last.top() == r.top() && last.height() == r.height() && r.left() - (last.right() + 1) <= gapLimit) {
                last.setRight(std::max(last.right(), r.right()));
                continue;
            }
        }
        joined.push_back(r);
    }
    return joined;
}

CSelectPanelUI::CSelectPanelUI(QWidget* parent) : QWidget(parent) {}

void CSelectPanelUI::SetDesignSize(QSize size) {
    designSize_ = size.isEmpty() ? QSize() : size;
    // No height-for-width: in a wide page that would ask for more height than
    // the design, and the picture keeps its aspect by centring anyway.
    updateGeometry();
    PlaceKeys();
    artworkStale_ = true;
    UpdateWhole();
}

QSize CSelectPanelUI::sizeHint() const {
    return designSize_.isEmpty() ? QWidget::sizeHint() : designSize_;
}

QSize CSelectPanelUI::minimumSizeHint() const {
    // Half the design still shows every key's label.
    return designSize_.isEmpty() ? QWidget::minimumSizeHint() : designSize_ / 2;
}


QTransform CSelectPanelUI::Placement() const {
    if (designSize_.isEmpty() || size() == designSize_) return {};
    const qreal scale = std::min(static_cast<qreal>(width()) / designSize_.width(),
                                 static_cast<qreal>(height()) / designSize_.height());
    // Whole pixels: a half-pixel offset would blur every edge of the picture.
    const qreal dx = std::floor((width() - designSize_.width() * scale) / 2);
    const qreal dy = std::floor((height() - designSize_.height() * scale) / 2);
    return {scale, 0, 0, scale, dx, dy};
}

QRect CSelectPanelUI::Placed(const QRect& design) const {
    const QTransform t = Placement();
    if (t.isIdentity()) return design;
    // Both corners rounded, so keys side by side stay side by side.
    const QPointF a = t.map(QPointF(design.topLeft()));
    const QPointF b = t.map(QPointF(design.x() + design.width(), design.y() + design.height()));
    const QPoint topLeft(qRound(a.x()), qRound(a.y()));
    return {topLeft, QSize(qRound(b.x()) - topLeft.x(), qRound(b.y()) - topLeft.y())};
}

QRect CSelectPanelUI::DesignArea() const {
    return designSize_.isEmpty() ? rect() : QRect(QPoint(0, 0), designSize_);
}

QRect CSelectPanelUI::DesignRectOf(CDeviceKeyButtonUI& key) const {
    // Until the picture places a key, it is where the skin put it.
    if (key.DesignRect().isNull()) key.SetDesignRect(key.geometry());
    return key.DesignRect();
}

void CSelectPanelUI::PlaceKeys() {
    for (QObject* child : children())
        if (auto* key = qobject_cast<CDeviceKeyButtonUI*>(child)) {
            const QRect placed = Placed(DesignRectOf(*key));
            if (key->geometry() != placed) key->setGeometry(placed);
        }
}

std::vector<CDeviceKeyButtonUI*> CSelectPanelUI::Keys() const {
    std::vector<CDeviceKeyButtonUI*> keys;
    for (QObject* child : children())
        if (auto* key = qobject_cast<CDeviceKeyButtonUI*>(child); key != nullptr && !key->isHidden())
            keys.push_back(key);
    return keys;
}

void CSelectPanelUI::UpdateKey(CDeviceKeyButtonUI& key) {
    ComposeLater(key);
    update(key.geometry());
}

void CSelectPanelUI::ComposeLater(CDeviceKeyButtonUI& key) {
    if (key.ComposeQueued()) return;
    key.SetComposeQueued(true);
    toCompose_.emplace_back(&key);
}

void CSelectPanelUI::QueueKey(CDeviceKeyButtonUI& key) {
    queued_.emplace_back(&key);
}

void CSelectPanelUI::FlushQueued() {
    // The keys lie inside the picture, where the artwork covers everything:
    // a pass that only redraws keys need not draw the window under them
    // (the skin's stretched background there costs more than the keys).
    // Only the rounded corners show the window through, so any other
    // redraw leaves this off.
    if (!wholePending_) setAttribute(Qt::WA_OpaquePaintEvent, true);
    std::vector<QRect> rects;
    rects.reserve(queued_.size());
    for (const QPointer<CDeviceKeyButtonUI>& key : queued_) {
        if (key.isNull()) continue;
        key->TakeQueued();
        ComposeLater(*key);
        rects.push_back(key->geometry());
    }
    queued_.clear();
    for (const QRect& r : JoinRowNeighbours(std::move(rects))) update(r);
}

void CSelectPanelUI::KeyMoved(CDeviceKeyButtonUI& key) {
    const QRect design = DesignRectOf(key);
    if (key.geometry() != Placed(design)) {
        if (!designSize_.isEmpty() && size() != designSize_) {
            // Moved by someone else on a scaled picture: where it was put
            // is where it belongs on the design.
            key.SetDesignRect(Placement().inverted().mapRect(QRectF(key.geometry())).toRect());
        } else {
            key.SetDesignRect(key.geometry());
        }
    }
    artworkStale_ = true;
    UpdateWhole();
}

void CSelectPanelUI::UpdateWhole() {
    wholePending_ = true;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void CSelectPanelUI::CheckAllFaces() {
    for (CDeviceKeyButtonUI* key : Keys()) key->Refresh();
}

bool CSelectPanelUI::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Resize:
            PlaceKeys();
            artworkStale_ = true;
            UpdateWhole();
            break;
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::ChildRemoved:
            artworkStale_ = true;
            UpdateWhole();
            break;
        // A key's label changed (it asks its parent for a new layout), or
        // the picture comes back from hidden.
        case QEvent::LayoutRequest:
            CheckAllFaces();
            break;
        case QEvent::Show:
            CheckAllFaces();
            UpdateWhole();
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

void CSelectPanelUI::PaintBackground(QPainter& p) {
    // The skin's background of the picture, as a styled widget draws it.
    QStyleOption option;
    option.initFrom(this);
    option.rect = DesignArea();
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

void CSelectPanelUI::MakeArtwork(qreal pixelRatio) {
    QImage artwork((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    artwork.setDevicePixelRatio(pixelRatio);
    artwork.fill(Qt::transparent);
    QPainter p(&artwork);
    p.setTransform(Placement());
    PaintBackground(p);
    for (CDeviceKeyButtonUI* key : Keys()) {
        key->TakeFaceChange();
        const QRect design = DesignRectOf(*key);
        p.save();
        p.translate(design.topLeft());
        key->PaintFace(p, design.size());
        p.restore();
    }
    p.end();
    artwork_ = std::move(artwork);
    artworkStale_ = false;
}

void CSelectPanelUI::RedrawFace(CDeviceKeyButtonUI& key) {
    const QRect r = key.geometry();
    QPainter p(&artwork_);
    p.setClipRect(r);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setTransform(Placement());
    PaintBackground(p);
    const QRect design = DesignRectOf(key);
    p.translate(design.topLeft());
    key.PaintFace(p, design.size());
}

std::vector<CDeviceKeyButtonUI*> CSelectPanelUI::ComposeLights(const std::vector<CDeviceKeyButtonUI*>& keys,
                                                               bool all) {
    std::vector<CDeviceKeyButtonUI*> blinked;
    std::vector<CDeviceKeyButtonUI*> litFaces;
    auto compose = [&](CDeviceKeyButtonUI& key) {
        key.SetComposeQueued(false);
        switch (key.ComposeLight(lights_, key.geometry())) {
            case CDeviceKeyButtonUI::Composed::kDone:
                break;
            case CDeviceKeyButtonUI::Composed::kNeedsPainter:
                litFaces.push_back(&key);
                break;
            case CDeviceKeyButtonUI::Composed::kBlinked:
                blinked.push_back(&key);
                break;
        }
    };
    const std::vector<QPointer<CDeviceKeyButtonUI>> pending = std::exchange(toCompose_, {});
    if (all) {
        for (const QPointer<CDeviceKeyButtonUI>& key : pending)
            if (!key.isNull()) key->SetComposeQueued(false);
        for (CDeviceKeyButtonUI* key : keys) compose(*key);
    } else {
        for (const QPointer<CDeviceKeyButtonUI>& key : pending) {
            if (key.isNull()) continue;
            // A hidden key or one taken off the picture made the artwork anew.
            if (key->parentWidget() != this || key->isHidden()) {
                key->SetComposeQueued(false);
                continue;
            }
            compose(*key);
        }
    }
    if (!litFaces.empty()) {
        QPainter p(&lights_);
        for (CDeviceKeyButtonUI* key : litFaces) key->PaintLitFace(p, key->geometry());
    }
    return blinked;
}

void CSelectPanelUI::paintEvent(QPaintEvent* e) {
    const qreal ratio = devicePixelRatioF();
    bool composeAll = false;
    if (artworkStale_ || artwork_.isNull() || artwork_.devicePixelRatio() != ratio ||
        artwork_.deviceIndependentSize().toSize() != size()) {
        MakeArtwork(ratio);
        composeAll = true;
    }
    // Lights stored by frames the paced flush has not taken yet show too,
    // as with any other redraw of the picture.
    for (const QPointer<CDeviceKeyButtonUI>& key : queued_)
        if (!key.isNull()) ComposeLater(*key);
    const QRegion& region = e->region();
    const std::vector<CDeviceKeyButtonUI*> keys = Keys();
    for (CDeviceKeyButtonUI* key : keys)
        if (key->FaceCheckPending() && region.intersects(key->geometry()) && key->TakeFaceChange()) RedrawFace(*key);
    if (composeAll || lights_.size() != artwork_.size()) {
        lights_ = QImage(artwork_.size(), QImage::Format_ARGB32_Premultiplied);
        lights_.setDevicePixelRatio(ratio);
        lights_.fill(Qt::transparent);
        composeAll = true;
    }
    const std::vector<CDeviceKeyButtonUI*> blinked = ComposeLights(keys, composeAll);

    QPainter p(this);
    // Each rectangle of the pass with one rectangle of clip, which lets the
    // painter copy and blend with its fast routines.
    for (const QRect& r : region) {
        const QRectF source(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio);
        p.setClipRect(r);
        p.drawImage(QRectF(r), artwork_, source);
        p.drawImage(QRectF(r), lights_, source);
        pixels_ += static_cast<std::int64_t>(source.width() * source.height());
    }
    p.setClipping(false);
    for (CDeviceKeyButtonUI* key : keys) {
        if (!key->HasMarks() || std::find(blinked.begin(), blinked.end(), key) != blinked.end()) continue;
        const QRect g = key->geometry();
        if (region.intersects(g)) key->PaintMarks(p, g);
    }
    ++passes_;
    wholePending_ = false;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CSelectPanelUI::mousePressEvent(QMouseEvent* e) {
    if (isEnabled()) {
        armed_ = true;
        anchor_ = e->position().toPoint();
    }
    QWidget::mousePressEvent(e);
}

void CSelectPanelUI::mouseMoveEvent(QMouseEvent* e) {
    if (armed_) dragging_ = true;
    if (dragging_) {
        current_ = e->position().toPoint();
        selection_ = QRect(anchor_, current_).normalized();
        if (band_ == nullptr) band_ = new QRubberBand(QRubberBand::Rectangle, this);
        band_->setGeometry(selection_);
        band_->show();
        band_->raise();
    }
    QWidget::mouseMoveEvent(e);
}

void CSelectPanelUI::mouseReleaseEvent(QMouseEvent* e) {
    armed_ = false;
    if (dragging_) {
        dragging_ = false;
        anchor_ = current_;
        if (band_ != nullptr) band_->hide();
        // Only key buttons themselves take part, not other controls on the picture.
        const auto keys = findChildren<CDeviceKeyButtonUI*>();
        for (CDeviceKeyButtonUI* key : keys) {
            if (key->metaObject() != &CDeviceKeyButtonUI::staticMetaObject) continue;
            const QRect keyRect(key->mapTo(this, QPoint(0, 0)), key->size());
            key->SetSelected(keyRect.intersects(selection_));
        }
        SendNotify(this, QStringLiteral("click_select_end"));
    }
    QWidget::mouseReleaseEvent(e);
}

}  // namespace r88::ui
