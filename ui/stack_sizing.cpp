#include "ui/stack_sizing.h"

#include <QEvent>
#include <QLayout>
#include <QStackedWidget>

namespace r88::ui {

namespace {
constexpr char kSizedProperty[] = "r88SizedToCurrentPage";

constexpr char kParkedProperty[] = "r88HeightForWidthParked";

void SetHeightForWidth(QWidget* w, bool on) {
    QSizePolicy policy = w->sizePolicy();
    policy.setHeightForWidth(on);
    w->setSizePolicy(policy);
}

// Whether every stack above `w` shows the page that holds it.
bool OnCurrentPages(const QWidget* w) {
    for (const QWidget *child = w, *p = w->parentWidget(); p != nullptr; child = p, p = p->parentWidget())
        if (const auto* stack = qobject_cast<const QStackedWidget*>(p);
            stack != nullptr && stack->currentWidget() != child)
            return false;
    return true;
}

// A stacked layout's height for a width is the largest of all its pages',
// shown or not. A wrapped text on a page that is not shown would make the
// stack (and a scroll area around it) as tall as that page, so such texts
// give up their height-for-width while their page is not shown.
void ParkHeightForWidth(QStackedWidget* stack) {
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        const bool current = i == stack->currentIndex();
        const QList<QWidget*> widgets = page->findChildren<QWidget*>();
        bool changed = false;
        for (QWidget* w : widgets) {
            if (w->layout() != nullptr) continue;  // a holder's own flag means nothing
            if (!current && w->sizePolicy().hasHeightForWidth()) {
                w->setProperty(kParkedProperty, true);
                SetHeightForWidth(w, false);
                changed = true;
            } else if (current && w->property(kParkedProperty).toBool() && OnCurrentPages(w)) {
                w->setProperty(kParkedProperty, false);
                SetHeightForWidth(w, true);
                changed = true;
            }
        }
        if (!changed) continue;
        // The layouts of a hidden page are not redone by themselves: each
        // layout between a text and the page would keep its old answer.
        for (QLayout* layout : page->findChildren<QLayout*>()) layout->invalidate();
    }
}

// Texts added or changed later (a language, rebuilt rows) ask the stack for a
// new layout: they are parked then as well.
class ParkOnLayoutRequest : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest)
            if (auto* stack = qobject_cast<QStackedWidget*>(watched)) ParkHeightForWidth(stack);
        return QObject::eventFilter(watched, e);
    }
};

// Pages that are not shown take no room: the stacked layout leaves widgets
// with an ignored size policy out of its size.
void ApplyPolicies(QStackedWidget* stack) {
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        QSizePolicy policy = page->sizePolicy();
        policy.setVerticalPolicy(i == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
    ParkHeightForWidth(stack);
    stack->updateGeometry();
}
}  // namespace

void SizeStackToCurrentPage(QStackedWidget* stack) {
    if (stack == nullptr) return;
    if (!stack->property(kSizedProperty).toBool()) {
        stack->setProperty(kSizedProperty, true);
        QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] { ApplyPolicies(stack); });
        QObject::connect(stack, &QStackedWidget::widgetRemoved, stack, [stack] { ApplyPolicies(stack); });
        stack->installEventFilter(new ParkOnLayoutRequest(stack));
    }
    ApplyPolicies(stack);
}

}  // namespace r88::ui
