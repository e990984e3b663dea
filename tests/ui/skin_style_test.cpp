// The skin's style sheet reaches every control of its kind, wherever it sits
// (not only inside the device panels), and marks the control with the
// keyboard focus: checked on the pixels the controls draw.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "tests/ui/ui_fixture.h"
#include "ui/skin_resources.h"

namespace r88 {
namespace {

QRgb PixelOf(QWidget* w, QPoint at) {
    return w->grab().toImage().pixel(at);
}

// A plain window with the skin's sheet, as the settings window is: no panel role around its controls.
class SkinStyleTest : public test::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        window_.setStyleSheet(ui::CSkinResources::Instance().StyleSheet());
        auto* layout = new QVBoxLayout(&window_);
        check_ = new QCheckBox(QStringLiteral("Start with the desktop"), &window_);
        slider_ = new QSlider(Qt::Vertical, &window_);
        slider_->setRange(-24, 24);
        slider_->setFixedSize(28, 150);
        button_ = new QPushButton(QStringLiteral("Apply"), &window_);
        edit_ = new QLineEdit(&window_);
        for (QWidget* w : {static_cast<QWidget*>(check_), static_cast<QWidget*>(slider_),
                           static_cast<QWidget*>(button_), static_cast<QWidget*>(edit_)})
            layout->addWidget(w);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    QWidget window_;
    QCheckBox* check_ = nullptr;
    QSlider* slider_ = nullptr;
    QPushButton* button_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

TEST_F(SkinStyleTest, CheckBoxesAndVerticalSlidersTakeTheSkinsColours) {
    // Inside the box, above its check mark: the skin's dark field, red once checked.
    const QPoint box(7, check_->height() / 2 - 5);
    EXPECT_EQ(PixelOf(check_, box), qRgb(0x15, 0x18, 0x1d));
    check_->setChecked(true);
    EXPECT_EQ(PixelOf(check_, box), qRgb(0xe0, 0x1e, 0x37));

    // At 0 dB: the groove above the handle, the filled part below it.
    slider_->setValue(0);
    const int middle = slider_->width() / 2;
    EXPECT_EQ(PixelOf(slider_, QPoint(middle, 10)), qRgb(0x30, 0x35, 0x3f));
    EXPECT_EQ(PixelOf(slider_, QPoint(middle, slider_->height() - 10)), qRgb(0xe0, 0x1e, 0x37));
}

TEST_F(SkinStyleTest, TheControlWithTheKeyboardFocusIsMarked) {
    struct Case {
        const char* what;
        QWidget* control;
        QPoint edge;  // a point of its frame
    };
    const Case cases[] = {
        {"button", button_, QPoint(button_->width() / 2, 0)},
        {"edit", edit_, QPoint(edit_->width() / 2, 0)},
        {"check box", check_, QPoint(0, check_->height() / 2)},  // its box's left side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (QWidget* w : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(button_),
                           static_cast<QWidget*>(check_)})
            w->clearFocus();
        const QRgb without = PixelOf(c.control, c.edge);
        c.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.control->hasFocus());
        EXPECT_EQ(PixelOf(c.control, c.edge), qRgb(0xff, 0xff, 0xff));
        EXPECT_NE(without, qRgb(0xff, 0xff, 0xff));
    }
    slider_->setValue(0);
    // A slider's handle takes a red ring at its edge.
    const QPoint handleEdge(slider_->width() / 2 - 7, slider_->height() / 2);
    EXPECT_EQ(PixelOf(slider_, handleEdge), qRgb(0xff, 0xff, 0xff));
    slider_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(PixelOf(slider_, handleEdge), qRgb(0xe0, 0x1e, 0x37));
}

}  // namespace
}  // namespace r88
