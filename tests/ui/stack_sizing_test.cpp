// A stack sized to its current page: in a scroll area it takes the height
// of the page shown, even where another page holds a tall wrapped text, and
// a page's wrapped texts get their height back when it is shown.
#include "ui/stack_sizing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace r88::ui {
namespace {

// A page holding `lines` wrapped texts of a few words each, in a layout
// within the page's layout (as the skin's panels hold theirs).
QWidget* Page(int lines) {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout);
    for (int i = 0; i < lines; ++i) {
        auto* label = new QLabel(QStringLiteral("A text long enough to wrap onto more than one line here"));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return page;
}

TEST(StackSizingTest, OnlyTheShownPageCountsForTheHeightEvenWithWrappedTexts) {
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.resize(300, 200);
    auto* stack = new QStackedWidget;
    QWidget* shortPage = Page(1);
    QWidget* tallPage = Page(40);
    stack->addWidget(shortPage);
    stack->addWidget(tallPage);
    scroll.setWidget(stack);
    SizeStackToCurrentPage(stack);
    scroll.show();
    QCoreApplication::processEvents();

    // The short page is shown: nothing to scroll although the other page is far taller.
    EXPECT_LT(stack->heightForWidth(280), 200);
    EXPECT_EQ(scroll.verticalScrollBar()->maximum(), 0);

    // The tall page shown: its wrapped texts count again and the page scrolls.
    stack->setCurrentWidget(tallPage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tallPage->findChild<QLabel*>()->sizePolicy().hasHeightForWidth());
    EXPECT_GT(stack->heightForWidth(280), 400);
    EXPECT_GT(scroll.verticalScrollBar()->maximum(), 0);

    // And back: the tall page, laid out once, gives up its height again.
    stack->setCurrentWidget(shortPage);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(shortPage->findChild<QLabel*>()->sizePolicy().hasHeightForWidth());
}

}  // namespace
}  // namespace r88::ui
