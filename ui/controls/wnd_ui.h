#pragma once
// Hosts a native window inside a layout: the native window is kept on the
// control's rectangle and shown and hidden with it. A native window that is
// not a child of the control's window is placed in screen coordinates.
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace r88::ui {

class CWndUI : public QWidget {
    Q_OBJECT
public:
    explicit CWndUI(QWidget* parent = nullptr);

    // The hosted window (not owned); nullptr hosts nothing.
    void Attach(QWindow* native);

    // Where the hosted window belongs now, in its parent's coordinates.
    QRect NativeGeometry() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Follow();

    QPointer<QWindow> native_;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace r88::ui
