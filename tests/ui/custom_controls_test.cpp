// The skin's own controls, driven by real mouse and key events on a shown
// window whose notifications are recorded.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "ui/controls/chart_view_ui.h"
#include "ui/controls/circle_progress_ui.h"
#include "ui/controls/cloud_share_list_item_ui.h"
#include "ui/controls/combo_edit_container_element_ui.h"
#include "ui/controls/hand_img_button_ui.h"
#include "ui/controls/hand_img_select_button_ui.h"
#include "ui/controls/redio_macro_button_ui.h"
#include "ui/controls/wnd_ui.h"
#include "ui/dpi.h"
#include "ui/notify.h"

namespace r88::ui {
namespace {

// The fixture is its own notification handler: each notification lands in got_ as "type:sender".
class CustomControlsTest : public test::SkinTest, public INotifyHandler {
protected:
    void SetUp() override {
        test::SkinTest::SetUp();
        // At 96 DPI the tests' scale s = dpi / 96 is 1; TearDown restores it because some cases
        // switch to 192.
        CToolkitDpi::SetAll(96);
        window_.resize(400, 300);
    }
    void TearDown() override { CToolkitDpi::SetAll(96); }

    // Places a control on the window, shows the window and starts recording.
    template <class T>
    T* Place(const char* name, QRect geometry) {
        // Parented to window_, so Qt deletes it with the window unless the test deletes it first.
        auto* w = new T(&window_);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(geometry);
        w->show();  // a control added to a shown window stays hidden otherwise
        // The dispatcher is made once per fixture and reused, while Attach runs on every Place,
        // after the new control exists.
        if (dispatcher_ == nullptr) dispatcher_ = new CNotifyDispatcher(&window_, this);
        dispatcher_->Attach(&window_);
        window_.show();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // A test before may have left a button held, which keeps the pointer grabbed.
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(window_.windowHandle(), b);
        // Drops whatever showing the window and releasing buttons produced, so each test sees only
        // its own events.
        got_.clear();
        return w;
    }

    void Notify(const Notification& n) override {
        // A click from the object named hand is stored as "click:hand".
        got_.push_back(n.type + QLatin1Char(':') + n.SenderName());
    }

    // Pointer moves through the window, which turns them into enter and leave events.
    // Each goes by way of a neighbouring point, as a move to where the pointer
    // already is counts for nothing.
    void Hover(QWidget* w, QPoint at) {
        // For (10, 10) in the hand control at (20, 20), p is (30, 30); the pointer goes to (31,
        // 31) and then to (30, 30).
        const QPoint p = w->mapTo(&window_, at);
        QTest::mouseMove(window_.windowHandle(), p + QPoint(1, 1));
        QTest::mouseMove(window_.windowHandle(), p);
    }

    // A right click through the window, which turns it into a context menu event.
    void RightClick(QWidget* w, QPoint at) {
        // mapTo gives window coordinates, because the click goes to the window handle rather than
        // to the control.
        QTest::mouseClick(window_.windowHandle(), Qt::RightButton, {}, w->mapTo(&window_, at));
    }

    QStringList Take() {
        // Delivers queued events first, so notifications still pending are included; clearing
        // afterwards makes each Take return only what arrived since the last one.
        QCoreApplication::processEvents();
        QStringList out = got_;
        got_.clear();
        return out;
    }

    QWidget window_;
    CNotifyDispatcher* dispatcher_ = nullptr;
    QStringList got_;
};

TEST_F(CustomControlsTest, CircleProgressShowsItsValueAsARingFromTheBottomClockwise) {
    const QColor back(0, 0, 255), fore(255, 0, 0), white(255, 255, 255);
    struct Case {
        int dpi;
        int value;
        QColor left, right;  // on the ring at mid-height
        QColor at15;         // 15 pixels in from the left: ring at 200 %, inner circle at 100 %
    };
    // Clockwise from the bottom, the first half of the turn covers the left side.
    const Case cases[] = {
        {96, 0, back, back, white},
        {96, 50, fore, back, white},
        {96, 100, fore, fore, white},
        {192, 0, back, back, back},
    };
    // With value 50 of 0..100 the ring covers half a turn clockwise from the bottom, which is the
    // left side: fore colour at x 4, back at x 95.
    for (const Case& c : cases) {
        CToolkitDpi::SetAll(c.dpi);
        // A fresh control for each case, built after its DPI is set.
        CCircleProgressUI progress;
        progress.setProperty("bkcolor", back);
        progress.setProperty("forecolor", fore);
        progress.setRange(0, 100);
        progress.setValue(c.value);
        progress.resize(100, 100);
        // grab renders the unshown control off screen.
        const QImage image = progress.grab().toImage();
        const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
        EXPECT_EQ(at(4, 50), c.left) << c.dpi << " " << c.value;
        EXPECT_EQ(at(95, 50), c.right) << c.dpi << " " << c.value;
        // At 192 DPI the ring is twice as wide and reaches x 15, so a value of 0 shows back there
        // instead of the white inner circle.
        EXPECT_EQ(at(15, 50), c.at15) << c.dpi << " " << c.value;
        EXPECT_EQ(at(50, 50), white) << c.dpi << " " << c.value;
    }
}

TEST_F(CustomControlsTest, RecordButtonFadesDownToEightyAndBackWhileBlinking) {
    CRedioMacroButtonUI button;
    button.SetRedioImage(QStringLiteral("common/record.png"));
    EXPECT_FALSE(button.Blinking());
    button.SetBlinking(true);
    EXPECT_EQ(button.Fade(), 255);
    EXPECT_EQ(button.FaceAttribute(), QStringLiteral("res='common/record.png' fade='255'"));
    // The timer itself steps the fade.
    EXPECT_TRUE(test::WaitUntil([&] { return button.Fade() != 255; }));

    // Switching blinking off and on again resets the fade to 255, even though the timer had
    // already stepped it.
    button.SetBlinking(false);
    button.SetBlinking(true);
    ASSERT_EQ(button.Fade(), 255);  // a new blink starts at full strength
    // Off, so only the manual Step calls below move the fade; it still stands at 255.
    button.SetBlinking(false);
    std::vector<int> seen;
    for (int i = 0; i < 19; ++i) {
        button.Step();
        seen.push_back(button.Fade());
    }
    // Steps of 20 from 255 down to 95, a clamp at the floor of 80, steps of 20 up to 240, a clamp
    // at 255, then down again to 235.
    const std::vector<int> expected = {235, 215, 195, 175, 155, 135, 115, 95,  80, 100,
                                       120, 140, 160, 180, 200, 220, 240, 255, 235};
    EXPECT_EQ(seen, expected);
}

TEST_F(CustomControlsTest, HandButtonDeleteMarkOnlyWhileHoveredAndNotHidden) {
    struct Case {
        int dpi;
        bool hideDelete;
        const char* onMark;  // what a click on the mark's square sends
    };
    const Case cases[] = {
        {96, true, "click:hand"},
        {96, false, "click_handdelete:hand"},
        {192, false, "click_handdelete:hand"},
    };
    for (const Case& c : cases) {
        CToolkitDpi::SetAll(c.dpi);
        auto* hand = Place<CHandImgButtonUI>("hand", QRect(20, 20, 160, 120));
        hand->SetHideDelete(c.hideDelete);
        // At 96 DPI s = 1 gives QRect(130, 91, 20, 20) in the 160 x 120 control; at 192 s = 2
        // gives QRect(100, 62, 40, 40).
        const int s = c.dpi / 96;
        EXPECT_EQ(hand->DeleteMarkRect(), QRect(160 - 30 * s, 120 - 29 * s, 20 * s, 20 * s)) << c.dpi;
        const QPoint onMark = hand->DeleteMarkRect().center();
        // Whether the flag changes what the mark's square shows.
        const auto flagShows = [&] {
            const QImage before = hand->grab().toImage().copy(hand->DeleteMarkRect());
            hand->SetHideDelete(!hand->HideDelete());
            const QImage after = hand->grab().toImage().copy(hand->DeleteMarkRect());
            hand->SetHideDelete(!hand->HideDelete());
            return before != after;
        };
        // Window point (5, 5) lies outside the control, which starts at (20, 20).
        Hover(&window_, QPoint(5, 5));
        EXPECT_FALSE(hand->DeleteMarkShown());
        EXPECT_FALSE(flagShows()) << c.dpi;

        Hover(hand, QPoint(10, 10));
        EXPECT_EQ(hand->DeleteMarkShown(), !c.hideDelete) << c.dpi;
        EXPECT_FALSE(hand->DeleteMarkHot());
        Hover(hand, onMark);
        EXPECT_EQ(hand->DeleteMarkHot(), !c.hideDelete) << c.dpi;
        EXPECT_TRUE(flagShows()) << c.dpi;
        // Discards the enter and hover notifications so the click below is checked alone.
        Take();

        // With the mark hidden, a click on its square counts as a plain click on the button.
        QTest::mouseClick(hand, Qt::LeftButton, {}, onMark);
        EXPECT_EQ(Take(), QStringList{QString::fromLatin1(c.onMark)}) << c.dpi;
        QTest::mouseClick(hand, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(Take(), QStringList{QStringLiteral("click:hand")}) << c.dpi;
        // Leaving also hides the mark again.
        Hover(&window_, QPoint(5, 5));
        EXPECT_EQ(Take(), QStringList{QStringLiteral("msleave:hand")}) << c.dpi;
        EXPECT_FALSE(hand->DeleteMarkShown());
        // The next case places a new control, while the dispatcher stays.
        delete hand;
    }
}

TEST_F(CustomControlsTest, HandSelectButtonPansItsPictureWithinTheEdges) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.png"));
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QImage(300, 200, QImage::Format_RGB32).save(big);
    QImage(60, 50, QImage::Format_RGB32).save(small);
    // A 300 x 200 picture in a 100 x 100 button can be panned by at most 200 across and 100 down.
    auto* button = Place<CHandImgSelectButtonUI>("wallpaper", QRect(10, 10, 100, 100));

    button->SetHandImage(big);
    EXPECT_EQ(button->SourceRect(), QRect(0, 0, 100, 100));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 50));
    // Press (50, 50), move to (20, 40): a delta of (-30, -10), which shifts the source by (+30,
    // +10).
    QTest::mouseMove(button, QPoint(20, 40));  // left 30, up 10: the window moves right and down
    EXPECT_EQ(button->SourceRect(), QRect(30, 10, 100, 100));
    QTest::mouseMove(button, QPoint(-400, -400));  // stops where the picture ends
    EXPECT_EQ(button->SourceRect(), QRect(200, 100, 100, 100));
    // The source is written as left, top, right, bottom: 200,100 to 300,200.
    EXPECT_EQ(button->ImageAttribute(), QStringLiteral("file='%1' source='200,100,300,200'").arg(big));
    QTest::mouseMove(button, QPoint(400, 400));  // and back, no further than its left and top edges
    EXPECT_EQ(button->SourceRect(), QRect(0, 0, 100, 100));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(400, 400));
    QTest::mouseMove(button, QPoint(10, 10));  // no button held: no panning
    EXPECT_EQ(button->SourceRect(), QRect(0, 0, 100, 100));

    // A 60 x 50 picture is shown whole, so dragging leaves its source at the picture's own size.
    button->SetHandImage(small);  // a picture that fits does not move
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(button, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->SourceRect(), QRect(0, 0, 60, 50));

    // The order matters: the unknown name keeps SizeHorCursor, the shape from the "sizewe" step
    // before it.
    const std::pair<const char*, Qt::CursorShape> cursors[] = {
        {"hand", Qt::PointingHandCursor}, {"sizewe", Qt::SizeHorCursor}, {"nonsense", Qt::SizeHorCursor}};
    for (const auto& [name, shape] : cursors) {
        button->setProperty("cursor", QString::fromLatin1(name));
        EXPECT_EQ(button->cursor().shape(), shape) << name;
    }
}

TEST_F(CustomControlsTest, WndHostKeepsTheNativeWindowOnItsRectangle) {
    for (const bool child : {false, true}) {
        // Each loop iteration places a new host; the previous one was deleted at the end of the
        // iteration.
        auto* host = Place<CWndUI>("native_host", QRect(30, 40, 120, 80));
        window_.move(200, 100);
        QWindow native;
        if (child) native.setParent(window_.windowHandle());
        host->Attach(&native);
        // A top-level native window is placed in screen coordinates, so the origin is window_'s
        // global top-left after the move to (200, 100); a child is placed relative to its parent
        // window.
        const QPoint origin = child ? QPoint(0, 0) : window_.mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(native.geometry(), QRect(origin + QPoint(30, 40), QSize(120, 80))) << child;
        EXPECT_TRUE(native.isVisible()) << child;

        host->setGeometry(50, 60, 100, 70);
        EXPECT_EQ(native.geometry(), QRect(origin + QPoint(50, 60), QSize(100, 70))) << child;
        host->hide();
        EXPECT_FALSE(native.isVisible()) << child;
        host->show();
        EXPECT_TRUE(native.isVisible()) << child;
        // The host is detached before deletion, while the native window is still in scope.
        host->Attach(nullptr);
        delete host;
    }
}

TEST_F(CustomControlsTest, ListRowsSendTheirEvents) {
    auto* share = Place<CCloudShareListItemUI>("share_row", QRect(0, 0, 200, 30));
    auto* a = Place<CComboEditContainerElementUI>("row_a", QRect(0, 40, 300, 30));
    auto* b = Place<CComboEditContainerElementUI>("row_b", QRect(0, 80, 300, 30));

    // contains rather than equality, since a double click can send other notifications besides
    // itemactivate.
    QTest::mouseDClick(share, Qt::LeftButton);
    EXPECT_TRUE(Take().contains(QStringLiteral("itemactivate:share_row")));
    RightClick(share, QPoint(10, 10));
    EXPECT_EQ(Take(), QStringList{QStringLiteral("menu:share_row")});

    ASSERT_NE(a->Text1(), nullptr);
    ASSERT_NE(a->Text2(), nullptr);
    ASSERT_NE(a->DelayEdit(), nullptr);
    for (auto* row : {a, b}) {
        row->Text1()->setText(QStringLiteral("Key A"));
        row->Text2()->setText(QStringLiteral("down"));
    }
    // A press on a row's text selects it alone; Ctrl toggles; each release is an "itemclick".
    const QPoint onText = a->Text1()->mapTo(a, a->Text1()->rect().center());
    QTest::mouseClick(a, Qt::LeftButton, {}, onText);
    QTest::mouseClick(b, Qt::LeftButton, {}, onText);
    // Clicking b without Ctrl leaves a unselected and b selected.
    EXPECT_EQ(Take(), (QStringList{"itemclick:row_a", "itemclick:row_b"}));
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, onText);
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(Take(), QStringList{QStringLiteral("itemclick:row_b")});

    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(Take(), QStringList{QStringLiteral("return:row_a")});
    // Return on the row sends "return" but doesn't count as a change; typing into the delay field
    // and confirming does.
    EXPECT_FALSE(a->Changed());
    a->DelayEdit()->setFocus();
    QTest::keyClicks(a->DelayEdit(), QStringLiteral("25"));
    QTest::keyClick(a->DelayEdit(), Qt::Key_Return);
    EXPECT_TRUE(a->Changed());
    EXPECT_FALSE(b->Changed());
    RightClick(a, onText);
    EXPECT_TRUE(Take().contains(QStringLiteral("menu:row_a")));
}

TEST_F(CustomControlsTest, ChartDrawsItsItemsAsPieOrBars) {
    CChartViewUI chart;
    chart.resize(100, 100);
    chart.setProperty("showtext", false);
    const auto pixel = [&](int x, int y) { return QColor(chart.grab().toImage().pixel(x, y)); };
    // Read before any item is added, so it is the bare background colour.
    const QColor empty = pixel(50, 50);  // no items: nothing over the background

    chart.AddItem(QStringLiteral("a"), 1);
    chart.AddItem(QStringLiteral("b"), 1);
    // Two equal items split the pie in half; item 0 runs clockwise from the top over the right
    // half, so x 75 shows item 0 and x 25 shows item 1.
    EXPECT_EQ(pixel(25, 50), CChartViewUI::ItemColour(1));  // the first half runs clockwise from the top
    EXPECT_EQ(pixel(75, 50), CChartViewUI::ItemColour(0));

    chart.setProperty("view", QStringLiteral("histpgram"));
    chart.setProperty("pillarimagewidth", 20);
    chart.RemoveAll();
    // Values 4 and 1: bar a reaches y 10 at full height; bar b is a quarter as tall, so it is
    // empty at y 10 and filled at y 90.
    chart.AddItem(QStringLiteral("a"), 4);
    chart.AddItem(QStringLiteral("b"), 1);
    EXPECT_EQ(pixel(25, 10), CChartViewUI::ItemColour(0));  // the largest bar is full height
    EXPECT_EQ(pixel(75, 10), empty);
    EXPECT_EQ(pixel(75, 90), CChartViewUI::ItemColour(1));
    // An unknown view name still reports Bars.
    chart.setProperty("view", QStringLiteral("bogus"));
    EXPECT_EQ(chart.ViewKind(), CChartViewUI::Kind::Bars);
}

}  // namespace
}  // namespace r88::ui
