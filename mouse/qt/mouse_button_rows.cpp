/*
 * Builds the mouse page's button list. ShowMouseButtonRows clears the list's rows, then for each
 * key with a name and a page button it resolves a label, sets the button's two-part tooltip and
 * fills row i. Rows are found by their index in the layout, and each row's two labels by object
 * name, so row order follows logical button order. NotifyMouseEnter adds a named event filter to a
 * button that sends a mouse-enter notification; the name keeps a second filter from being added.
 */
#include "mouse/qt/mouse_button_rows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "device/qt/orvane_usb_device.h"
#include "lighting/qt/logo_tool_tip.h"
#include "mouse/mouse_key_list.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {

namespace {
using namespace mouse_rows;

constexpr char kNameColour[] = "color: #FFFFFF;";
constexpr char kKeyColour[] = "color: #45D5BC;";
constexpr char kEnterNoticeName[] = "r88MouseEnterNotice";

// Resolves a text id to display text, in the form MouseButtonLabel takes as its resolver.
std::string Resolve(std::string_view id) {
    return ui::TextOf(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
}

QLabel* MakeLabel(QWidget* row, const char* name, int width, const char* style) {
    auto* label = new QLabel(row);
    label->setObjectName(QLatin1String(name));
    label->setFixedWidth(width);
    label->setStyleSheet(QLatin1String(style));
    row->layout()->addWidget(label);
    return label;
}

// A new row: two labels, hidden and disabled until a button shows through it.
QWidget* AppendRow(QWidget* list) {
    // The list's layout must be a box layout; the new row's index is its current position in it.
    auto* box = qobject_cast<QBoxLayout*>(list->layout());
    const int i = box->count();
    auto* row = new QWidget(list);
    row->setObjectName(QLatin1String(kRowPrefix) + QString::number(i));
    row->setFixedHeight(kRowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    MakeLabel(row, kNameLabel, kNameWidth, kNameColour);
    MakeLabel(row, kKeyLabel, kKeyWidth, kKeyColour);
    line->addStretch();
    row->hide();
    row->setEnabled(false);
    box->addWidget(row);
    return row;
}

void ClearRows(QWidget* list) {
    QLayout* box = list->layout();
    // Repeated takeAt(0) empties the layout; each row widget and its layout item are deleted, so a
    // rebuild starts from no rows.
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// What does not fit ends in an ellipsis; the whole text stays in the tooltip.
void SetElided(QLabel* label, const QString& text) {
    // Elides against the fixed width MakeLabel gave the label.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(text);
}

class CEnterNotice : public QObject {
public:
    explicit CEnterNotice(QObject* parent) : QObject(parent) {
        setObjectName(QLatin1String(kEnterNoticeName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Enter)
            if (auto* w = qobject_cast<QWidget*>(watched)) ui::SendNotify(w, ui::event::kMouseEnter);
        return QObject::eventFilter(watched, e);
    }
};
}  // namespace

QWidget* MouseButtonRow(QWidget* list, int i) {
    // A missing list or layout, or an index out of range, gives nullptr.
    if (list == nullptr || list->layout() == nullptr || i < 0 || i >= list->layout()->count()) return nullptr;
    return list->layout()->itemAt(i)->widget();
}

void ShowMouseButtonRows(COrvaneUSBDevice& page, QWidget* list, const std::vector<KeyAssignmentPair>& keys,
                         const std::vector<std::string>& macroNames) {
    if (list != nullptr) {
        // A list without a layout gets a vertical one parented to it.
        if (list->layout() == nullptr) new QVBoxLayout(list);
        list->layout()->setContentsMargins(0, 0, 0, 0);
        list->layout()->setSpacing(0);
        list->layout()->setAlignment(Qt::AlignTop);
        ClearRows(list);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char* nameId = MouseButtonNameId(i);
        ui::CDeviceKeyButtonUI* button = page.KeyButton(static_cast<int>(i));
        // Keys past the named buttons, or without a page button, are skipped entirely: no tooltip
        // and no row filled.
        if (nameId == nullptr || button == nullptr) continue;
        const std::optional<std::string> label = MouseButtonLabel(keys[i].current.code, macroNames, Resolve);
        if (!label) continue;
        const QString title = ui::TextOf(QLatin1String(nameId));
        const QString text = QString::fromStdString(*label);
        CLogoToolTip::For(button)->Set(title, ui::TextOf(QStringLiteral("Key_Set")) + text);
        if (list == nullptr) continue;
        while (list->layout()->count() <= static_cast<int>(i)) AppendRow(list);
        QWidget* row = MouseButtonRow(list, static_cast<int>(i));
        SetElided(row->findChild<QLabel*>(QLatin1String(kNameLabel)), title);
        SetElided(row->findChild<QLabel*>(QLatin1String(kKeyLabel)), text);
        // Only visibility is set here; a row follows whether its button shows on the picture.
        row->setVisible(!button->isHidden());
    }
}

void NotifyMouseEnter(QWidget* button) {
    // A child named kEnterNoticeName marks a button already watched, so repeated calls install
    // only one filter.
    if (button == nullptr || button->findChild<QObject*>(QLatin1String(kEnterNoticeName)) != nullptr) return;
    button->installEventFilter(new CEnterNotice(button));
}

}  // namespace r88
