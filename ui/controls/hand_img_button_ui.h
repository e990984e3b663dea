#pragma once
// A picture button (a wallpaper or hand picture) with a delete mark. While the
// pointer is over the button and deleting is allowed, a 20 x 20 mark shows
// near its bottom-right corner; a release on the mark sends
// "click_handdelete" instead of the click.
#include <QPixmap>
#include <QPushButton>

namespace r88::ui {

class CHandImgButtonUI : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString handimage READ HandImage WRITE SetHandImage)
    Q_PROPERTY(QString deletenormalimage READ DeleteNormalImage WRITE SetDeleteNormalImage)
    Q_PROPERTY(QString deletehotimage READ DeleteHotImage WRITE SetDeleteHotImage)
public:
    static constexpr int kMarkSize = 20;
    static constexpr int kMarkFromRight = 30;
    static constexpr int kMarkFromBottom = 29;

    explicit CHandImgButtonUI(QWidget* parent = nullptr);

    // Hidden (the initial state) means no mark and no "click_handdelete".
    void SetHideDelete(bool hide);
    bool HideDelete() const { return hideDelete_; }

    // Where the mark sits, scaled for the DPI.
    QRect DeleteMarkRect() const;
    // Whether the mark is drawn now, and whether in its hot look.
    bool DeleteMarkShown() const { return hovered_ && !hideDelete_; }
    bool DeleteMarkHot() const { return DeleteMarkShown() && overMark_; }

    QString HandImage() const { return handImage_; }
    void SetHandImage(const QString& path);
    QString DeleteNormalImage() const { return deleteNormalImage_; }
    void SetDeleteNormalImage(const QString& path);
    QString DeleteHotImage() const { return deleteHotImage_; }
    void SetDeleteHotImage(const QString& path);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetOverMark(bool over);

    QString handImage_, deleteNormalImage_, deleteHotImage_;
    QPixmap handPixmap_, deleteNormalPixmap_, deleteHotPixmap_;
    bool hideDelete_ = true;
    bool hovered_ = false;
    bool overMark_ = false;
};

}  // namespace r88::ui
