#pragma once
// A device picture: the one control that draws the picture and its keys. The
// keys are its CDeviceKeyButtonUI children, items that keep their names,
// state and notifications but never paint themselves. The picture keeps the
// artwork (the skin's background with every key's face, made once per size
// and pixel ratio, a key's face drawn again only when it changed) and a layer
// of every key's light, where only keys that changed are drawn again; a pass
// draws both where it repaints, with the marks over them.
//
// Dragging over the picture with the mouse draws a selection band; when the
// drag ends every key the band touches is selected, the others are not, and
// "click_select_end" is sent.
//
// With a design size (the "designsize" property of the skin) the picture
// scales with the space a layout gives it: the artwork and the keys are
// drawn at the largest scale that fits, aspect kept, centred; each key is
// placed where its design rectangle lands, so the pointer, the tooltips and
// the band find the keys where they are drawn. Without one it is drawn as
// laid out.
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QWidget>
#include <cstdint>
#include <vector>

class QRubberBand;

namespace r88::ui {

class CDeviceKeyButtonUI;

// Rectangles of keys with those side by side in a row (same top and height,
// a gap under a quarter of their height between them) joined into one.
std::vector<QRect> JoinRowNeighbours(std::vector<QRect> rects);

class CSelectPanelUI : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QSize designsize READ DesignSize WRITE SetDesignSize)
public:
    explicit CSelectPanelUI(QWidget* parent = nullptr);

    QSize DesignSize() const { return designSize_; }
    void SetDesignSize(QSize size);
    // Where the design's coordinates land on the control (identity without
    // a design size).
    QTransform Placement() const;
    // A key's design rectangle as placed on the control.
    QRect Placed(const QRect& design) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QRect SelectionRect() const { return selection_; }

    // Redraws the key's rectangle with the next pass.
    void UpdateKey(CDeviceKeyButtonUI& key);
    // Holds the key's rectangle for FlushQueued: the light frames change keys
    // far more often than the picture is drawn.
    void QueueKey(CDeviceKeyButtonUI& key);
    bool HasQueued() const { return !queued_.empty(); }
    // Redraws the queued keys with the next pass. Keys side by side in a row
    // are redrawn as one rectangle, gap included: each rectangle of a pass
    // costs the painter and the screen more than a few pixels of the gap.
    void FlushQueued();
    // A key moved, was resized, shown or hidden: the artwork is made again.
    // A move the picture did not make itself gives the key a new design
    // rectangle.
    void KeyMoved(CDeviceKeyButtonUI& key);

    // Passes drawn and device pixels they covered, since the picture was made.
    std::int64_t Passes() const { return passes_; }
    std::int64_t PixelsPainted() const { return pixels_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The keys drawn by the picture, in stacking order.
    std::vector<CDeviceKeyButtonUI*> Keys() const;
    void MakeArtwork(qreal pixelRatio);
    void PaintBackground(QPainter& p);
    // Redraws all of the picture, its corners over the window too.
    void UpdateWhole();
    // Draws one key's face again into the artwork, over its own background.
    void RedrawFace(CDeviceKeyButtonUI& key);
    // Puts every key where its design rectangle lands at the current size.
    void PlaceKeys();
    // The key's design rectangle, learnt from where the skin put it.
    QRect DesignRectOf(CDeviceKeyButtonUI& key) const;
    // Every key checks its face with the next pass (a label set while the
    // picture was hidden posts nothing the picture sees).
    void CheckAllFaces();

    // The rectangle the background is drawn in, in design coordinates.
    QRect DesignArea() const;
    // The key's light is composed again with the next pass.
    void ComposeLater(CDeviceKeyButtonUI& key);
    // Draws the light of every key held by ComposeLater (of all keys when
    // `all`) into lights_; returns the keys whose blink leaves them without marks.
    std::vector<CDeviceKeyButtonUI*> ComposeLights(const std::vector<CDeviceKeyButtonUI*>& keys, bool all);

    QSize designSize_;
    QImage artwork_;
    bool artworkStale_ = true;
    bool wholePending_ = true;
    // Every key's light, drawn over the artwork; clear elsewhere.
    QImage lights_;
    std::vector<QPointer<CDeviceKeyButtonUI>> queued_;
    std::vector<QPointer<CDeviceKeyButtonUI>> toCompose_;
    std::int64_t passes_ = 0;
    std::int64_t pixels_ = 0;

    bool armed_ = false;
    bool dragging_ = false;
    QPoint anchor_;
    QPoint current_;
    QRect selection_;
    QRubberBand* band_ = nullptr;
};

}  // namespace r88::ui
