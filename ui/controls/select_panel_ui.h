#pragma once
// A device picture: the one control that draws the picture and its keys. The
// keys are its CDeviceKeyButtonUI children, items that keep their names,
// state and notifications but never paint themselves; each pass draws the
// cached artwork (the skin's background with every key's face, made once per
// size and pixel ratio, a key's face drawn again only when it changed) and
// over it each key's light and marks, only where the pass repaints.
//
// Dragging over the picture with the mouse draws a selection band; when the
// drag ends every key the band touches is selected, the others are not, and
// "click_select_end" is sent.
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class QRubberBand;

namespace r88::ui {

class CDeviceKeyButtonUI;

class CSelectPanelUI : public QWidget {
    Q_OBJECT
public:
    explicit CSelectPanelUI(QWidget* parent = nullptr);

    QRect SelectionRect() const { return selection_; }
    bool Dragging() const { return dragging_; }

    // Redraws the key's rectangle with the next pass.
    void UpdateKey(const CDeviceKeyButtonUI& key);
    // Holds the key's rectangle for FlushQueued: the light frames change keys
    // far more often than the picture is drawn.
    void QueueKey(CDeviceKeyButtonUI& key);
    bool HasQueued() const { return !queued_.empty(); }
    void FlushQueued();
    // A key moved, was resized, shown or hidden: the artwork is made again.
    void KeyMoved();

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
    // Every key checks its face with the next pass (a label set while the
    // picture was hidden posts nothing the picture sees).
    void CheckAllFaces();

    QPixmap artwork_;
    bool artworkStale_ = true;
    bool wholePending_ = true;
    QImage scratch_;
    std::vector<QPointer<CDeviceKeyButtonUI>> queued_;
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
