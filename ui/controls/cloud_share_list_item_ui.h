#pragma once
// A row of the shared-profile list: activating it (a double click) sends
// "itemactivate", a context click sends "menu".
#include <QWidget>

namespace r88::ui {

class CCloudShareListItemUI : public QWidget {
    Q_OBJECT
public:
    explicit CCloudShareListItemUI(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace r88::ui
