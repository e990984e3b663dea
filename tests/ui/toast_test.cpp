// The notice that confirms a finished action: over the window, never in the
// way of the user's work, and gone after a few seconds.
#include "ui/toast.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "ui/skin_resources.h"

namespace r88::ui {
namespace {

class ToastTest : public test::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // The skin's look, whose padding and border the notice must make room for.
        window_.setStyleSheet(CSkinResources::Instance().StyleSheet());
        auto* layout = new QVBoxLayout(&window_);
        edit_ = new QLineEdit(&window_);
        button_ = new QPushButton(QStringLiteral("Save"), &window_);
        layout->addWidget(edit_);
        layout->addWidget(button_);
        window_.resize(800, 500);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        edit_->setFocus();
    }

    QWidget window_;
    QLineEdit* edit_ = nullptr;
    QPushButton* button_ = nullptr;
};

TEST_F(ToastTest, ShowsOverTheWindowWithoutTakingFocusOrClicksAndThenGoes) {
    ASSERT_EQ(CToast::Of(button_), nullptr);
    CToast* toast = CToast::Show(button_, QStringLiteral("Saved to the device."));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(CToast::Of(&window_), toast);  // one notice per window, found from any of its widgets
    EXPECT_EQ(toast->parentWidget(), &window_);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), QStringLiteral("Saved to the device."));
    // Tall enough for its text inside the skin's padding and border.
    EXPECT_GE(toast->height(), toast->heightForWidth(toast->width()));
    EXPECT_GE(toast->height(), toast->fontMetrics().height() + 16);
    // Inside the window, towards its bottom, above the controls.
    EXPECT_TRUE(window_.rect().contains(toast->geometry()))
        << toast->geometry().x() << "," << toast->geometry().y();
    EXPECT_GT(toast->geometry().center().y(), window_.height() / 2);
    // The user goes on typing where they were; a click on the notice reaches what lies under it.
    EXPECT_EQ(QApplication::focusWidget(), edit_);
    EXPECT_EQ(toast->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));

    // It keeps its place when the window changes size.
    window_.resize(1200, 700);
    ASSERT_TRUE(test::WaitUntil([&] { return window_.height() == 700; }));
    EXPECT_TRUE(window_.rect().contains(toast->geometry()));
    EXPECT_NEAR(toast->geometry().center().x(), window_.width() / 2, 1);

    // Gone after a few seconds; not before.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(
        test::WaitUntil([&] { return !toast->isVisible(); }, CToast::kShownMs + CToast::kFadeMs + 2000));
    EXPECT_GE(clock.elapsed(), CToast::kShownMs);
}

TEST_F(ToastTest, ANewerNoticeReplacesTheOneShowingAndStartsItsTimeAgain) {
    CToast* first = CToast::Show(&window_, QStringLiteral("Macro saved."));
    QTest::qWait(CToast::kShownMs - 500);
    CToast* second = CToast::Show(edit_, QStringLiteral("Exported to /tmp/a.mac"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(window_.findChildren<CToast*>().size(), 1);
    EXPECT_EQ(second->text(), QStringLiteral("Exported to /tmp/a.mac"));
    // Half faded or not, the newer notice is whole and stays its full time.
    QTest::qWait(1000);
    EXPECT_TRUE(second->isVisible());
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(second->graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    EXPECT_DOUBLE_EQ(opacity->opacity(), 1.0);
    EXPECT_EQ(CToast::Show(nullptr, QStringLiteral("nowhere")), nullptr);
}

}  // namespace
}  // namespace r88::ui
