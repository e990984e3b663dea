#include "ui/stack_sizing.h"

#include <QStackedWidget>

namespace r88::ui {

namespace {
constexpr char kSizedProperty[] = "r88SizedToCurrentPage";

// Pages that are not shown take no room: the stacked layout leaves widgets
// with an ignored size policy out of its size.
void ApplyPolicies(QStackedWidget* stack) {
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        QSizePolicy policy = page->sizePolicy();
        policy.setVerticalPolicy(i == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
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
