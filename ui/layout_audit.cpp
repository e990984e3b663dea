/*
 * Walks a visible window's widget tree depth-first and collects two kinds of fault. OutOfView
 * means an enabled control's rectangle, mapped into window coordinates, is not inside the area
 * left after clipping by the screen and every ancestor, or that a scroll area's page needs
 * scrolling. Clipped means a label's or button's text, measured with its font metrics, needs more
 * than its content box plus one pixel of slack. A device picture is reported as one control and
 * never descended into.
 */
#include "ui/layout_audit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace r88::ui {

namespace {

// The device picture paints its keys itself; they are not the window's controls.
constexpr char kPictureClass[] = "r88::ui::CSelectPanelUI";

bool IsPicture(const QWidget* w) {
    return w->inherits(kPictureClass);
}

// Widgets that only hold or decorate others.
bool IsContainer(const QWidget* w) {
    // Compares the exact class name, so a subclass that declares its own meta-object is not a
    // container even if it only holds other widgets.
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QStackedWidget" || cls == "QScrollArea" ||
           cls == "QGroupBox" || cls == "QSplitter" || cls == "QScrollBar";
}

bool HasShownChildWidget(const QWidget* w) {
    // Child windows and hidden children do not count, so a custom widget whose children are all
    // hidden is treated as a leaf.
    for (const QObject* o : w->children())
        if (const auto* c = qobject_cast<const QWidget*>(o); c != nullptr && !c->isWindow() && c->isVisible())
            return true;
    return false;
}

// What a user reaches: the known kinds of control, a device picture, and any
// other leaf widget of a class of its own (a custom control).
bool IsControl(const QWidget* w) {
    if (IsPicture(w)) return true;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return true;
    // An empty label is decoration, not something a user reads or reaches.
    if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
    return !IsContainer(w) && !HasShownChildWidget(w);
}

// The control's name under the two nearest named holders: enough to find it
// in the skin, short enough to read in a report.
QString PathOf(const QWidget* w, const QWidget* window) {
    constexpr int kDepth = 3;
    QStringList names;
    // Unnamed holders and Qt's internal "qt_" names are passed over without using up the depth. A
    // button "ok" in an unnamed frame inside "page" gives "page/ok".
    for (const QWidget* p = w; p != nullptr && p != window && names.size() < kDepth; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    if (names.isEmpty()) names << QString::fromLatin1(w->metaObject()->className());
    return names.join(QLatin1Char('/'));
}

// The part of the window a user sees of `w`'s parent chain: each ancestor
// clips its children, and the screen clips the window.
QRect VisibleArea(const QWidget* w, const QWidget* window) {
    QRect area = window->rect();
    if (const QScreen* screen = window->screen()) {
        // The screen's available area is moved into window coordinates. With the window at 100,50
        // it starts at -100,-50, so any part of the window past the screen edge drops out.
        const QRect onScreen = screen->availableGeometry().translated(-window->geometry().topLeft());
        area &= onScreen;
    }
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
        area &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return area;
}

QString PlainText(const QString& text) {
    // Rich text is reduced to what it displays, so markup does not count toward the measured
    // width.
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return plain;
}

int WidestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Text that needs more room than the label gives it.
QString ClippedLabel(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::MarkdownText) return {};
    // contentsRect already excludes the frame; the label's margin is taken off each side on top of
    // that.
    const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                     -label->margin());
    if (label->wordWrap()) {
        // Wrapped text always fits its width, so only the height it needs at the current width is
        // checked.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            return QStringLiteral("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height());
        return {};
    }
    const QFontMetrics fm(label->font());
    const QString text = PlainText(label->text());
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const int width = WidestLine(fm, text) + indent;
    if (width > box.width() + 1)
        return QStringLiteral("text needs %1 px of width, has %2").arg(width).arg(box.width());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    // The first line takes ascent plus descent, and each further line one lineSpacing. Three lines
    // with ascent 12, descent 3 and spacing 17 need 15 + 34 = 49 px.
    const int height = fm.ascent() + fm.descent() + (lines - 1) * fm.lineSpacing();
    if (height > box.height() + 1)
        return QStringLiteral("text needs %1 px of height, has %2").arg(height).arg(box.height());
    return {};
}

QString ClippedButton(const QAbstractButton* button) {
    QString text = button->text();
    if (text.isEmpty()) return {};
    // Mnemonic ampersands are not drawn, so they are removed before measuring.
    text.remove(QLatin1Char('&'));
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    // The style's content rectangle depends on the kind of button, so only push, check and radio
    // buttons are measured.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(button))
        return {};  // custom buttons paint their own text
    const QRect box = button->style()->subElementRect(contents, &opt, button);
    const QFontMetrics fm(button->font());
    int width = WidestLine(fm, text);
    // A push button draws its icon beside the text, so the icon width plus 4 px is added.
    if (!opt.icon.isNull() && contents == QStyle::SE_PushButtonContents) width += opt.iconSize.width() + 4;
    if (width > box.width() + 1)
        return QStringLiteral("text needs %1 px of width, has %2").arg(width).arg(box.width());
    if (fm.ascent() + fm.descent() > box.height() + 1)
        return QStringLiteral("text needs %1 px of height, has %2")
            .arg(fm.ascent() + fm.descent())
            .arg(box.height());
    return {};
}

void Walk(const QWidget* w, const QWidget* window, std::vector<LayoutFault>& faults) {
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        // A hidden widget is skipped together with its whole subtree, since nothing under it is
        // seen.
        if (c == nullptr || c->isWindow() || !c->isVisible()) continue;
        if (c->isEnabled() && IsControl(c)) {
            // The control's own rectangle in window coordinates is compared with the area its
            // ancestors leave visible.
            const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
            const QRect area = VisibleArea(c, window);
            if (!area.contains(r)) {
                faults.push_back({LayoutFault::Kind::OutOfView, PathOf(c, window),
                                  QStringLiteral("at %1,%2 %3x%4, visible area %5,%6 %7x%8")
                                      .arg(r.x())
                                      .arg(r.y())
                                      .arg(r.width())
                                      .arg(r.height())
                                      .arg(area.x())
                                      .arg(area.y())
                                      .arg(area.width())
                                      .arg(area.height())});
            }
        }
        // A label tells even when disabled; its text must still fit.
        QString clipped;
        if (const auto* label = qobject_cast<const QLabel*>(c))
            clipped = ClippedLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(c); button && !IsPicture(w))
            clipped = ClippedButton(button);
        if (!clipped.isEmpty()) faults.push_back({LayoutFault::Kind::Clipped, PathOf(c, window), clipped});
        // A page in a scroll area that has to be scrolled hides part of itself.
        if (const auto* scroll = qobject_cast<const QScrollArea*>(c); scroll != nullptr && scroll->widget()) {
            // A scroll bar maximum above zero means the page is larger than the viewport in that
            // direction.
            const int down = scroll->verticalScrollBar()->maximum();
            const int across = scroll->horizontalScrollBar()->maximum();
            if (down > 0 || across > 0)
                faults.push_back({LayoutFault::Kind::OutOfView, PathOf(scroll->widget(), window),
                                  QStringLiteral("scrolls %1 px down, %2 px across").arg(down).arg(across)});
        }
        // The device picture's keys are its own drawing, so the walk does not enter it.
        if (!IsPicture(c)) Walk(c, window, faults);
    }
}

}  // namespace

std::vector<LayoutFault> AuditLayout(const QWidget* window) {
    std::vector<LayoutFault> faults;
    // A null or hidden window gives no faults, since its geometry is not what a user sees.
    if (window != nullptr && window->isVisible()) Walk(window, window, faults);
    return faults;
}

QString FaultKindName(LayoutFault::Kind kind) {
    return kind == LayoutFault::Kind::OutOfView ? QStringLiteral("out of view") : QStringLiteral("clipped");
}

}  // namespace r88::ui
