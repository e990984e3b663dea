#pragma once
// The record button of the macro editor. While a recording runs it blinks:
// every 50 ms its record image is drawn at the next fade, stepping by 20 from
// full strength down to 80 and back up, over and over.
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace r88::ui {

class CRedioMacroButtonUI : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString redioimage READ RedioImage WRITE SetRedioImage)
public:
    static constexpr int kBlinkIntervalMs = 50;
    static constexpr int kFadeFull = 255;
    static constexpr int kFadeLow = 80;
    static constexpr int kFadeStep = 20;

    explicit CRedioMacroButtonUI(QWidget* parent = nullptr);

    // Starting always begins at full strength; stopping shows the plain button.
    void SetBlinking(bool on);
    bool Blinking() const { return blinkTimer_.isActive(); }
    // The fade the record image is drawn with now (0..255).
    int Fade() const { return fade_; }
    // One tick of the blink: the next fade of the sequence.
    void Step();

    QString RedioImage() const { return redioImage_; }
    void SetRedioImage(const QString& path);
    // The image attribute of the blinking face: "res='%s' fade='%d'".
    QString FaceAttribute() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer blinkTimer_;
    QString redioImage_;
    QPixmap redioPixmap_;
    int fade_ = kFadeFull;
    bool rising_ = false;
};

}  // namespace r88::ui
