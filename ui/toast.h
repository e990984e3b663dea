#pragma once
// A short confirmation shown over the bottom of a window for a success the
// window does not show otherwise ("saved to the device", "exported to ...").
// It takes no focus, lets clicks through, blocks nothing and fades away after
// a few seconds; a newer notice replaces the one showing.
#include <QLabel>
#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

namespace r88::ui {

class CToast : public QLabel {
    Q_OBJECT
public:
    static constexpr char kName[] = "toast_notice";
    static constexpr int kShownMs = 3000;  // fully visible
    static constexpr int kFadeMs = 700;    // then fading out
    static constexpr int kBottomGap = 48;  // from the window's bottom edge

    // Shows `text` over the top-level window that holds `within`, which may
    // be that window itself. Nothing happens without a widget.
    static CToast* Show(QWidget* within, const QString& text);
    // The notice of the window that holds `within`, or nullptr when none was shown there.
    static CToast* Of(QWidget* within);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CToast(QWidget* window);
    void Present(const QString& text);
    void Place();
    void StartFade();

    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;
    QTimer* hold_ = nullptr;
};

}  // namespace r88::ui
