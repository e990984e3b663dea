/*
 * Draws a closed combo box whose label is cut with an ellipsis to fit, and shows the full current
 * text as a tooltip while it is cut. TextWidth measures the space the style leaves, and ShownText
 * elides to it. Painting and the tooltip check both go through ShownText, so they agree on when
 * the text is shortened.
 */
#include "ui/controls/elided_combo_box_ui.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace r88::ui {

CElidedComboBoxUI::CElidedComboBoxUI(QWidget* parent) : QComboBox(parent) {}

int CElidedComboBoxUI::TextWidth() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    int width = field.width() - 2;  // the label is drawn one pixel in from each side
    // An icon takes its width plus a gap of four. For example, a 100-pixel field with a 16-pixel
    // icon leaves 100 - 2 - 20 = 78 pixels.
    if (!opt.currentIcon.isNull()) width -= opt.iconSize.width() + 4;
    return std::max(0, width);
}

QString CElidedComboBoxUI::ShownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextWidth());
}

void CElidedComboBoxUI::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // An editable box shows its text in its line edit, so only a fixed label is replaced by the
    // shortened text.
    if (!isEditable()) opt.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool CElidedComboBoxUI::event(QEvent* e) {
    // A shortened name is shown whole under the pointer; otherwise the box's own tooltip.
    if (e->type() == QEvent::ToolTip && !isEditable() && Elided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(e);
}

}  // namespace r88::ui
