#include "ui/stack_sizing.h"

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
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (w->layout() != nullptr) continue;  // a holder's own flag means nothing
            if (!current && w->sizePolicy().hasHeightForWidth()) {
                w->setProperty(kParkedProperty, true);
                SetHeightForWidth(w, false);
            } else if (current && w->property(kParkedProperty).toBool() && OnCurrentPages(w)) {
                w->setProperty(kParkedProperty, false);
                SetHeightForWidth(w, true);
            }
        }
    }
}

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
    }
    ApplyPolicies(stack);
}

}  // namespace r88::ui
