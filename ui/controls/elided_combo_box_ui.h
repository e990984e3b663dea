#pragma once
// A combo box for names the user gave (profiles, macros): a name wider than
// the box is shown cut at a letter boundary with "…", never mid-letter, and
// the whole name is the box's tooltip while it does not fit. The items keep
// the full names; only the closed box's face is shortened.
#include <QComboBox>

namespace r88::ui {

class CElidedComboBoxUI : public QComboBox {
    Q_OBJECT
public:
    explicit CElidedComboBoxUI(QWidget* parent = nullptr);

    // The text the closed box shows now.
    QString ShownText() const;
    // Whether that is shorter than the current item's text.
    bool Elided() const { return ShownText() != currentText(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The width the style leaves for the text of the closed box.
    int TextWidth() const;
};

}  // namespace r88::ui
