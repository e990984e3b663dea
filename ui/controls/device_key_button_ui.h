#pragma once
// One key of a device picture. On a picture (a CSelectPanelUI parent) the key
// is an item of that picture: it keeps its name, properties, state, tooltip
// and notifications, and takes the pointer as a button does, but it never
// paints on the screen itself; the picture draws every key in one pass (its
// cached artwork with the keys' faces, then each key's overlay). Outside a
// picture the key paints itself like any button.
//
// The overlay is the key's light (the light image tinted in the LED colour,
// or a lit face when the skin gives no image) and the assignment marks: the
// set image, the unset image, or only the unset image while the key is marked.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <array>
#include <vector>

namespace r88::ui {

class CSelectPanelUI;

class CDeviceKeyButtonUI : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString lightimage READ LightImage WRITE SetLightImage)
    Q_PROPERTY(QString keysetimage READ SetImage WRITE SetSetImage)
    Q_PROPERTY(QString keyunsetimage READ UnsetImage WRITE SetUnsetImage)
    Q_PROPERTY(QString gmnametextcolor READ NameTextColour WRITE SetNameTextColour)  // accepted, no effect
public:
    explicit CDeviceKeyButtonUI(QWidget* parent = nullptr);

    void SetLight(QColor colour, int level, bool shown);
    // The light frame's path: takes the light without redrawing and says
    // whether it changed; the picture redraws changed keys at display rate.
    bool StoreLight(QColor colour, int level, bool shown);
    // Kept: the control's interface carries it, though no page here pauses a key's light.
    void SetLightPaused(bool paused);
    void SetSelected(bool selected);
    void SetHideSetImage(bool hide);
    void SetShowUnsetImage(bool show);
    void SetMarked(bool marked);

    QColor LightColour() const { return lightColour_; }
    int LightLevel() const { return lightLevel_; }
    bool LightShown() const { return lightShown_; }
    bool Selected() const { return selected_; }
    bool ShowUnsetImage() const { return showUnsetImage_; }
    bool Marked() const { return marked_; }

    QString LightImage() const { return lightImage_; }
    void SetLightImage(const QString& path);
    QString SetImage() const { return setImage_; }
    void SetSetImage(const QString& path);
    QString UnsetImage() const { return unsetImage_; }
    void SetUnsetImage(const QString& path);
    QString NameTextColour() const { return nameTextColour_; }
    void SetNameTextColour(const QString& c) { nameTextColour_ = c; }

    // What the overlay pass draws now, in order ("light", "unset", "set").
    QStringList OverlayLayers() const;

    // Where the skin put the key on its picture's design (null until the
    // picture has learnt it).
    QRect DesignRect() const { return designRect_; }
    void SetDesignRect(const QRect& r) { designRect_ = r; }

    // The picture the key is an item of, or nullptr when it paints itself.
    CSelectPanelUI* Picture() const;
    // Redraws the key now: its rectangle on the picture, or the key itself.
    void Refresh();
    // Redraws the key's light with the picture's next flush (the light
    // frame's pacing); a key outside a picture is redrawn now.
    void QueueRefresh();
    // The picture's flush took the queued redraw.
    void TakeQueued() { queued_ = false; }

    // For the picture's pass. The face is the button's own look (the skin's
    // face and label); whether it changed since the picture last drew it.
    bool TakeFaceChange();
    // Draws the face at `size` (its design size on a scaled picture) from
    // the painter's origin.
    void PaintFace(QPainter& p, QSize size);
    // The overlay inside `r` (the key's rectangle in the painter's
    // coordinates); `scratch` is reused by the light's tint. How the key
    // draws itself outside a picture.
    void PaintOverlay(QPainter& p, const QRect& r, QImage& scratch);

    // The picture keeps every key's light in a layer of its own, drawn over
    // the artwork: a pass tints only the keys that changed, and the screen
    // gets the artwork and the layer once per rectangle of the pass.
    enum class Composed {
        kDone,
        kNeedsPainter,  // the lit face (no light image) is still to be drawn: PaintLitFace
        kBlinked,       // the pointer made an unpaused light blink: unlit, and no marks this pass
    };
    // Writes the key's light inside `r` (its rectangle on the picture) into
    // `layer`, replacing what was there: the mask's shape in the LED colour,
    // or nothing while the light is not drawn.
    Composed ComposeLight(QImage& layer, const QRect& r);
    // The lit face of a key without a light image, for kNeedsPainter.
    void PaintLitFace(QPainter& p, const QRect& r) const;
    // Whether anything is drawn over the composed light: PaintMarks.
    bool HasMarks() const { return marked_ || showUnsetImage_ || !hideSetImage_ || selected_; }
    // The assignment marks and the selection inside `r`.
    void PaintMarks(QPainter& p, const QRect& r);
    // The picture holds the key for its next composition (set) or took it.
    bool ComposeQueued() const { return composeQueued_; }
    void SetComposeQueued(bool queued) { composeQueued_ = queued; }
    // A check of the face waits for the picture's next pass over the key.
    bool FaceCheckPending() const { return faceCheck_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // What the face shows: any change draws it again.
    struct FaceKey {
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QString text;
        qint64 icon = 0;
        qint64 palette = 0;
        QString font;
        QSize size;
        bool operator==(const FaceKey&) const = default;
    };
    FaceKey CurrentFaceKey() const;
    // Items do not paint on the screen: the picture draws them.
    void FollowParent();
    // The light image as a mask the size of `pixels`, made once per size.
    const QImage& LightMask(QSize pixels);
    // Whether the light is drawn now (the pointer rests elsewhere).
    bool LightDrawn() const { return lightShown_ && !underMouse(); }
    // The light at each level the mask uses, premultiplied; 0 elsewhere.
    void LightAtMaskLevels(std::array<QRgb, 256>& light) const;

    QString lightImage_, setImage_, unsetImage_, nameTextColour_;
    // Loaded once when the attribute is set: keys repaint with every light frame.
    QPixmap lightPixmap_, setPixmap_, unsetPixmap_;
    QImage lightMask_;
    std::vector<uchar> maskLevels_;  // the mask's levels other than 0
    // The mask row by row as runs of one level: the columns [from, to).
    struct MaskRun {
        int from;
        int to;
        uchar level;
    };
    std::vector<MaskRun> maskRuns_;
    // Row y's runs are maskRuns_[maskRowRuns_[y]] up to maskRowRuns_[y + 1].
    std::vector<std::size_t> maskRowRuns_;
    QRect designRect_;
    FaceKey drawnFace_;
    bool faceDrawn_ = false;
    // Something the face shows may have changed since the picture drew it.
    bool faceCheck_ = true;
    bool queued_ = false;
    bool composeQueued_ = false;
    QColor lightColour_{0, 0, 255};  // 255 as a colour value
    int lightLevel_ = 200;
    bool lightShown_ = false;
    bool lightPaused_ = true;
    bool selected_ = false;
    bool hideSetImage_ = true;
    bool showUnsetImage_ = false;
    bool marked_ = false;
};

}  // namespace r88::ui
