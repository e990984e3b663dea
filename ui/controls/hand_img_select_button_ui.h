#pragma once
// A picture button that shows a picture larger than itself through a window
// of its own size; dragging with the button held pans the window over the
// picture, never past its edges.
#include <QPixmap>
#include <QPoint>
#include <QPushButton>

namespace r88::ui {

class CHandImgSelectButtonUI : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString handimage READ HandImage WRITE SetHandImage)
    Q_PROPERTY(QString cursor READ CursorName WRITE SetCursorName)
public:
    explicit CHandImgSelectButtonUI(QWidget* parent = nullptr);

    QString HandImage() const { return handImage_; }
    void SetHandImage(const QString& path);
    // One of "arrow", "ibeam", "wait", "cross", "uparrow", "size", "icon",
    // "sizenwse", "sizenesw", "sizewe", "sizens", "sizeall", "no", "hand";
    // other names leave the cursor as it is.
    QString CursorName() const { return cursorName_; }
    void SetCursorName(const QString& name);

    // The part of the picture shown: at the window's offset, the button's size
    // (the whole picture when it fits).
    QRect SourceRect() const;
    // "file='%s' source='%d,%d,%d,%d'" of what is shown.
    QString ImageAttribute() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ClampOffset();

    QString handImage_, cursorName_;
    QPixmap handPixmap_;
    QPoint offset_;     // top-left of the shown window in the picture
    QPoint lastPoint_;  // pointer at the last press or move
};

}  // namespace r88::ui
