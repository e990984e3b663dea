#pragma once
// The close button's tooltip says what a click will do: hide to the tray
// when there is one, else end the program. The tray can come and go while
// the program runs, so the tooltip is chosen each time it is about to show.
#include <QObject>
#include <functional>

class QWidget;

namespace r88 {

class CCloseButtonTip : public QObject {
public:
    static constexpr char kToTrayText[] = "tip_close";
    static constexpr char kQuitText[] = "tip_close_quit";

    // Owned by the button; trayAvailable tells whether close hides to the tray.
    static void Install(QWidget* closeButton, std::function<bool()> trayAvailable);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CCloseButtonTip(QWidget* closeButton, std::function<bool()> trayAvailable);
    void Show(QWidget* closeButton) const;

    std::function<bool()> trayAvailable_;
};

}  // namespace r88
