#pragma once
// A list row with two texts and an editable delay. Its content comes from
// the skin's "ComboEditElementItem" layout. A press selects the row (with
// Ctrl held it toggles), a release sends "itemclick", Enter sends "return",
// a context click "menu" and each of its timers "timer"; a return in the
// delay edit marks the row changed.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace r88::ui {

class CComboEditContainerElementUI : public QWidget {
    Q_OBJECT
    // The skin may give these; the row draws its own states.
    Q_PROPERTY(QString normalimage READ Ignored WRITE Ignore)
    Q_PROPERTY(QString hotimage READ Ignored WRITE Ignore)
    Q_PROPERTY(QString selectedimage READ Ignored WRITE Ignore)
public:
    static constexpr char kLayout[] = "XML/CustomControlXML/ComboEditElementItem.ui";

    explicit CComboEditContainerElementUI(QWidget* parent = nullptr);

    QLabel* Text1() const { return text1_; }
    QLabel* Text2() const { return text2_; }
    QLineEdit* DelayEdit() const { return delayEdit_; }

    // Selecting a row clears the selection of the other rows beside it.
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    bool Changed() const { return changed_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    QString Ignored() const { return {}; }
    void Ignore(const QString&) {}

    QLabel* text1_ = nullptr;
    QLabel* text2_ = nullptr;
    QLineEdit* delayEdit_ = nullptr;
    bool selected_ = false;
    bool hot_ = false;
    bool changed_ = false;
};

}  // namespace r88::ui
