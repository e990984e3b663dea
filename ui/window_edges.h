#pragma once
// A window that draws its own title bar has no frame for the window manager
// to offer resizing on. Its outer few pixels act as that frame: they show a
// resize cursor, and a press there hands the resize to the window manager.
#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;
class QWindow;

namespace r88::ui {

class CWindowEdges : public QObject {
    Q_OBJECT
public:
    // Width of the band along the window's border that resizes it.
    static constexpr int kBand = 6;

    // Makes the edges of `window` resize it (once it is shown).
    static void Install(QWidget* window);

    // The edges a press at `pos` in a window of `size` resizes; none inside.
    static Qt::Edges EdgesAt(QPoint pos, QSize size, int band = kBand);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CWindowEdges(QWidget* window);
    void Attach();
    bool Resizable() const;

    QWidget* window_;
    QWindow* handle_ = nullptr;
    bool cursorSet_ = false;
};

}  // namespace r88::ui
