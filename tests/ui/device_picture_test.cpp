#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "tests/ui/qt_printers.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/notify.h"

namespace r88::ui {
namespace {

// A picture panel with two keys side by side: key_1 at x 10..29, key_2 at x 40..59.
class DevicePictureTest : public ::testing::Test, public INotifyHandler {
protected:
    void SetUp() override {
        window_.resize(200, 100);
        panel_ = new CSelectPanelUI(&window_);
        panel_->setObjectName(QStringLiteral("device_key_light"));
        panel_->setGeometry(0, 0, 200, 100);
        key1_ = MakeKey("key_1", 10);
        key2_ = MakeKey("key_2", 40);
        new CNotifyDispatcher(&window_, this);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    CDeviceKeyButtonUI* MakeKey(const char* name, int x) {
        auto* key = new CDeviceKeyButtonUI(panel_);
        key->setObjectName(QString::fromLatin1(name));
        key->setGeometry(x, 20, 20, 20);
        return key;
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(panel_, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, panel_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel_, &move);
        QTest::mouseRelease(panel_, Qt::LeftButton, {}, to);
    }
    void Notify(const Notification& n) override { got_ << n.type + QLatin1Char(':') + n.SenderName(); }

    QWidget window_;
    CSelectPanelUI* panel_;
    CDeviceKeyButtonUI* key1_;
    CDeviceKeyButtonUI* key2_;
    QStringList got_;
};

TEST_F(DevicePictureTest, DragSelectsTheKeysTheBandTouchesEvenAtTheirBorder) {
    // The band ends exactly on key_2's left border column (x 40).
    Drag(QPoint(5, 5), QPoint(40, 60));
    EXPECT_TRUE(key1_->Selected());
    EXPECT_TRUE(key2_->Selected());
    EXPECT_EQ(got_, QStringList{"click_select_end:device_key_light"});
    EXPECT_EQ(panel_->SelectionRect(), QRect(QPoint(5, 5), QPoint(40, 60)));

    // A second drag from the other corner replaces the selection.
    got_.clear();
    Drag(QPoint(39, 90), QPoint(35, 0));
    EXPECT_FALSE(key1_->Selected());
    EXPECT_FALSE(key2_->Selected());
    EXPECT_EQ(got_.size(), 1);
}

TEST_F(DevicePictureTest, PressAndReleaseWithoutMovingChangesNothing) {
    key1_->SetSelected(true);
    QTest::mousePress(panel_, Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseRelease(panel_, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_TRUE(got_.isEmpty());
    EXPECT_TRUE(key1_->Selected());
}

TEST_F(DevicePictureTest, KeyOverlaysFollowTheirFlags) {
    struct Case {
        bool light, showUnset, hideSet, marked;
        QStringList layers;
    };
    const Case cases[] = {
        {false, false, true, false, {}},
        {true, false, true, false, {"light"}},
        {true, true, false, false, {"light", "unset", "set"}},
        {false, true, true, false, {"unset"}},
        {true, true, false, true, {"light", "unset"}},  // marked: only the unset image
    };
    for (const Case& c : cases) {
        key1_->SetLight(QColor(255, 0, 0), 200, c.light);
        key1_->SetShowUnsetImage(c.showUnset);
        key1_->SetHideSetImage(c.hideSet);
        key1_->SetMarked(c.marked);
        EXPECT_EQ(key1_->OverlayLayers(), c.layers);
    }
    key1_->grab();  // painting every layer (no images in this skin-less test) must not fail
}

TEST_F(DevicePictureTest, DoubleClickOnAnEnabledKeyNotifies) {
    QTest::mouseDClick(key2_, Qt::LeftButton);
    EXPECT_TRUE(got_.contains(QStringLiteral("dbclick:key_2")));
    got_.clear();
    key2_->setEnabled(false);
    QTest::mouseDClick(key2_, Qt::LeftButton);
    EXPECT_FALSE(got_.contains(QStringLiteral("dbclick:key_2")));
}

// The largest difference of one colour channel between two pictures; 255
// when their sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

TEST_F(DevicePictureTest, KeyFaceStaysTheButtonsOwnLookThroughEveryChange) {
    // The skin's rounded face, label and state looks; a plain button beside
    // the key goes through the same changes and must look the same after each.
    window_.setStyleSheet(QStringLiteral(
        "QPushButton { background: #22262e; border: 1px solid #343943; border-radius: 4px; padding: 0;"
        " color: #c9ced6; font-size: 10px; }"
        "QPushButton:pressed { background: #2a1418; }"
        "QPushButton:disabled { color: #5d636d; border-color: #262a31; }"));
    auto* plain = new QPushButton(panel_);
    plain->setFocusPolicy(Qt::NoFocus);
    plain->setAttribute(Qt::WA_Hover);
    plain->setGeometry(100, 20, 33, 33);
    key1_->setGeometry(10, 20, 33, 33);
    plain->show();
    struct Step {
        const char* what;
        std::function<void(QPushButton*)> apply;
    };
    const Step steps[] = {
        {"first paint", [](QPushButton*) {}},
        {"label", [](QPushButton* b) { b->setText(QStringLiteral("F1")); }},
        {"pressed", [](QPushButton* b) { b->setDown(true); }},
        {"released, other label",
         [](QPushButton* b) {
             b->setDown(false);
             b->setText(QStringLiteral("Esc"));
         }},
        {"disabled", [](QPushButton* b) { b->setEnabled(false); }},
        {"wider", [](QPushButton* b) { b->resize(50, 33); }},
        {"own style",
         [](QPushButton* b) { b->setStyleSheet(QStringLiteral("QPushButton { background: #0040ff; }")); }},
        {"bold",
         [](QPushButton* b) {
             QFont bold = b->font();
             bold.setBold(true);
             b->setFont(bold);
         }},
    };
    for (const Step& step : steps) {
        step.apply(plain);
        step.apply(key1_);
        // Right after the change, and once the key has painted its face again
        // (a face kept from before the change would show then). A kept face is
        // blended once more, which may move a smoothed corner pixel by a step.
        const QImage look = plain->grab().toImage();
        EXPECT_LE(MaxChannelDifference(key1_->grab().toImage(), look), 2) << step.what;
        QCoreApplication::processEvents();
        EXPECT_LE(MaxChannelDifference(key1_->grab().toImage(), look), 2) << step.what << ", kept";
    }
}

// What reached the screen: the window's content as the platform holds it.
QImage OnScreen(QWidget& window) {
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Paint events and their regions, per object.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted.push_back({watched, static_cast<QPaintEvent*>(e)->region()});
        return false;
    }
    std::vector<std::pair<QObject*, QRegion>> painted;
};

TEST_F(DevicePictureTest, ALightFrameRedrawsOnlyThePictureAndOnlyTheChangedKeys) {
    PaintRecorder recorder;
    for (QObject* o : {static_cast<QObject*>(&window_), static_cast<QObject*>(panel_), static_cast<QObject*>(key1_),
                       static_cast<QObject*>(key2_)})
        o->installEventFilter(&recorder);
    QTest::qWait(50);  // the first paints and the keys' polish
    recorder.painted.clear();
    const std::int64_t passes = panel_->Passes();

    // Frames store and queue; nothing is drawn until the paced flush, and a
    // key changed by two frames is drawn once.
    for (const QColor c : {QColor(255, 0, 0), QColor(0, 255, 0)}) {
        ASSERT_TRUE(key1_->StoreLight(c, 255, true));
        key1_->QueueRefresh();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(recorder.painted.empty());
    EXPECT_TRUE(panel_->HasQueued());
    panel_->FlushQueued();
    EXPECT_FALSE(panel_->HasQueued());
    QCoreApplication::processEvents();

    // Neither the keys nor the window under the picture are drawn.
    ASSERT_EQ(recorder.painted.size(), 1u);
    EXPECT_EQ(recorder.painted[0].first, panel_);
    EXPECT_EQ(recorder.painted[0].second, QRegion(key1_->geometry()));
    EXPECT_EQ(panel_->Passes(), passes + 1);
    EXPECT_EQ(panel_->PixelsPainted() > 0, true);

    // A key that moves leaves its old place to what is under the picture:
    // the window is drawn there again.
    recorder.painted.clear();
    key2_->move(key2_->x() + 50, key2_->y());
    QCoreApplication::processEvents();
    ASSERT_FALSE(recorder.painted.empty());
    EXPECT_EQ(recorder.painted[0].first, &window_);

    // A hidden picture draws nothing.
    window_.hide();
    recorder.painted.clear();
    const std::int64_t shownPasses = panel_->Passes();
    key2_->StoreLight(QColor(0, 0, 255), 255, true);
    key2_->QueueRefresh();
    panel_->FlushQueued();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.empty());
    EXPECT_EQ(panel_->Passes(), shownPasses);
}

// The picture given more or less room than its design: the keys are drawn
// and found through the same placement, so the pointer, the band and the
// frame's colours meet the same keys as at the design size.
TEST_F(DevicePictureTest, AScaledPictureAnswersAndShowsItsKeysWhereTheyAreDrawn) {
    panel_->SetDesignSize(QSize(200, 100));
    EXPECT_EQ(panel_->sizeHint(), QSize(200, 100));
    EXPECT_EQ(panel_->minimumSizeHint(), QSize(100, 50));
    // A wide page must not make it ask for more than its design's height.
    EXPECT_FALSE(panel_->hasHeightForWidth());
    QWindow* window = window_.windowHandle();
    ASSERT_NE(window, nullptr);
    struct Case {
        QSize size;
        QRect key2;  // where key_2 (design 40, 20, 20 x 20) is drawn
    };
    const Case cases[] = {
        {{200, 100}, {40, 20, 20, 20}},
        {{400, 200}, {80, 40, 40, 40}},
        {{100, 50}, {20, 10, 10, 10}},
        {{400, 100}, {140, 20, 20, 20}},  // wider than the design: centred
        {{300, 250}, {60, 80, 30, 30}},   // taller: centred, scale 1.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        window_.resize(c.size);
        panel_->resize(c.size);
        QCoreApplication::processEvents();
        EXPECT_EQ(key2_->geometry(), c.key2);
        EXPECT_EQ(panel_->Placed(QRect(40, 20, 20, 20)), c.key2);
        const QTransform placed = panel_->Placement();
        auto at = [&](QPointF design) { return panel_->mapTo(&window_, placed.map(design).toPoint()); };

        // Hover and click on key_2's design centre. The click on an empty
        // spot first leaves no button held from an earlier test's events.
        QTest::mouseClick(window, Qt::LeftButton, {}, at({2, 2}));
        got_.clear();
        QTest::mouseMove(window, at({2, 2}));
        QTest::mouseMove(window, at({50, 30}));
        EXPECT_TRUE(key2_->underMouse());
        EXPECT_FALSE(key1_->underMouse());
        QTest::mouseClick(window, Qt::LeftButton, {}, at({50, 30}));
        EXPECT_TRUE(got_.contains(QStringLiteral("click:key_2"))) << got_.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(got_.contains(QStringLiteral("click:key_1")));

        // A band over key_1 alone, drawn from an empty spot of the design.
        got_.clear();
        key2_->SetSelected(true);
        QTest::mouseMove(window, at({2, 2}));
        QTest::mousePress(window, Qt::LeftButton, {}, at({2, 2}));
        QTest::mouseMove(window, at({25, 80}));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at({25, 80}));
        EXPECT_TRUE(key1_->Selected());
        EXPECT_FALSE(key2_->Selected());
        EXPECT_EQ(got_, QStringList{"click_select_end:device_key_light"});
        key1_->SetSelected(false);

        // The frame's colour on key_2 is what the screen shows at its centre.
        QTest::mouseMove(window, at({2, 2}));
        key2_->SetLight(QColor(255, 0, 0), 255, true);
        const QImage shown = OnScreen(window_);
        const QRgb centre = shown.pixel(at({50, 30}) * shown.devicePixelRatio());
        EXPECT_GT(qRed(centre), 230);
        EXPECT_LT(qGreen(centre), 30);
        key2_->SetLight(QColor(255, 0, 0), 255, false);
    }
}

// A second picture with the same two keys, for comparing what the screen shows.
struct PictureWindow {
    QWidget window;
    CSelectPanelUI* panel = new CSelectPanelUI(&window);
    CDeviceKeyButtonUI* key = new CDeviceKeyButtonUI(panel);
    CDeviceKeyButtonUI* other = new CDeviceKeyButtonUI(panel);

    PictureWindow() {
        window.setStyleSheet(QStringLiteral(
            "QWidget#picture { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1c1f26, stop:1 "
            "#111318); border: 1px solid #2c3039; border-radius: 12px; }"
            "QPushButton { background: #22262e; border: 1px solid #343943; border-radius: 4px; padding: 0;"
            " color: #c9ced6; font-size: 10px; }"
            "QPushButton:pressed { background: #2a1418; }"
            "QPushButton:disabled { color: #5d636d; border-color: #262a31; }"));
        window.resize(200, 100);
        panel->setObjectName(QStringLiteral("picture"));
        panel->setGeometry(0, 0, 200, 100);
        key->setObjectName(QStringLiteral("key_1"));
        key->setGeometry(10, 20, 33, 33);
        other->setObjectName(QStringLiteral("key_2"));
        other->setGeometry(60, 20, 33, 33);
        other->setText(QStringLiteral("B"));
    }
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(DevicePictureLook, EveryChangeOfAKeyReachesTheScreenAsOnAPictureDrawnAfresh) {
    // The live picture was drawn before each change and redraws only what the
    // change touched; the fresh one is made with the key already changed.
    struct Step {
        const char* what;
        std::function<void(PictureWindow&)> live;   // as the user or the page makes it
        std::function<void(PictureWindow&)> fresh;  // the same state, set before the first paint
    };
    auto both = [](std::function<void(CDeviceKeyButtonUI*)> f) {
        return [f](PictureWindow& w) { f(w.key); };
    };
    const std::vector<Step> steps = {
        {"label", both([](CDeviceKeyButtonUI* k) { k->setText(QStringLiteral("F1")); }), nullptr},
        {"pressed", [](PictureWindow& w) { QTest::mousePress(w.key, Qt::LeftButton); },
         [](PictureWindow& w) { w.key->setDown(true); }},
        {"released", [](PictureWindow& w) { QTest::mouseRelease(w.key, Qt::LeftButton); },
         [](PictureWindow& w) { w.key->setDown(false); }},
        {"light", both([](CDeviceKeyButtonUI* k) { k->SetLight(QColor(0, 200, 90), 255, true); }), nullptr},
        {"selected", both([](CDeviceKeyButtonUI* k) { k->SetSelected(true); }), nullptr},
        {"disabled", both([](CDeviceKeyButtonUI* k) { k->setEnabled(false); }), nullptr},
        {"moved and wider", both([](CDeviceKeyButtonUI* k) { k->setGeometry(100, 40, 50, 33); }), nullptr},
        {"label while the window is hidden",
         [](PictureWindow& w) {
             w.window.hide();
             w.key->setText(QStringLiteral("Esc"));
             w.window.show();
         },
         both([](CDeviceKeyButtonUI* k) { k->setText(QStringLiteral("Esc")); })},
        {"hidden key", both([](CDeviceKeyButtonUI* k) { k->hide(); }), nullptr},
    };
    PictureWindow live;
    live.Show();
    OnScreen(live.window);
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].live(live);
        PictureWindow fresh;
        for (size_t j = 0; j <= i; ++j) (steps[j].fresh ? steps[j].fresh : steps[j].live)(fresh);
        fresh.Show();
        const QImage expected = OnScreen(fresh.window);
        const QImage shown = OnScreen(live.window);
        EXPECT_LE(MaxChannelDifference(shown, expected), 2) << steps[i].what;
    }
}

// A key's light through the skin's mask, drawn by a pass of changed keys
// (composed over the artwork and copied) and by a whole redraw: each shows
// the LED colour blended over the picture as the mask's level says.
TEST(DevicePictureLook, ALightThroughItsMaskBlendsOverThePictureAsTheMaskSays) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Thirds of the mask: full, half, none.
    QImage mask(33, 33, QImage::Format_ARGB32);
    for (int x = 0; x < 33; ++x)
        for (int y = 0; y < 33; ++y) mask.setPixel(x, y, qRgba(255, 255, 255, x < 11 ? 255 : x < 22 ? 128 : 0));
    const QString maskFile = folder.filePath(QStringLiteral("light.png"));
    ASSERT_TRUE(mask.save(maskFile));

    PictureWindow w;
    w.key->SetLightImage(maskFile);
    w.Show();
    const QPoint thirds[] = {{5, 16}, {16, 16}, {27, 16}};
    const int levels[] = {255, 128, 0};
    auto shownAt = [&](const QImage& screen, QPoint inKey) {
        return screen.pixel(w.key->mapTo(&w.window, inKey) * screen.devicePixelRatio());
    };
    w.key->SetLight(QColor(0, 0, 0), 255, false);
    const QImage before = OnScreen(w.window);

    struct Case {
        QColor colour;
        int level;
    };
    const Case cases[] = {{QColor(255, 0, 0), 255}, {QColor(20, 200, 90), 255}, {QColor(0, 80, 255), 128}};
    for (const Case& c : cases) {
        for (const bool wholeRedraw : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.colour.name().toStdString() << " level " << c.level
                                            << (wholeRedraw ? ", whole redraw" : ", changed keys"));
            w.key->StoreLight(c.colour, c.level, true);
            if (wholeRedraw) {
                w.panel->update();
            } else {
                w.key->QueueRefresh();
                w.panel->FlushQueued();
            }
            const QImage shown = OnScreen(w.window);
            for (int i = 0; i < 3; ++i) {
                const QRgb under = shownAt(before, thirds[i]);
                const int a = c.level * levels[i] / 255;
                auto blend = [&](int light, int was) { return (light * a + was * (255 - a)) / 255; };
                const QRgb got = shownAt(shown, thirds[i]);
                EXPECT_NEAR(qRed(got), blend(c.colour.red(), qRed(under)), 2) << "third " << i;
                EXPECT_NEAR(qGreen(got), blend(c.colour.green(), qGreen(under)), 2) << "third " << i;
                EXPECT_NEAR(qBlue(got), blend(c.colour.blue(), qBlue(under)), 2) << "third " << i;
            }
            w.key->SetLight(QColor(0, 0, 0), 255, false);
        }
    }
}

TEST(DevicePictureRegions, KeysSideBySideInARowAreRedrawnAsOneRectangle) {
    // Keys of 33 x 33 with the skin's 3-pixel gap.
    const QRect a(10, 20, 33, 33), b(46, 20, 33, 33), c(82, 20, 33, 33);
    struct Case {
        const char* what;
        std::vector<QRect> changed;
        std::vector<QRect> redrawn;
    };
    const Case cases[] = {
        {"one key", {a}, {a}},
        {"neighbours, in any order", {b, a}, {QRect(10, 20, 69, 33)}},
        {"a whole row", {c, a, b}, {QRect(10, 20, 105, 33)}},
        {"a key left out between", {a, c}, {a, c}},
        {"another row", {a, QRect(10, 56, 33, 33)}, {a, QRect(10, 56, 33, 33)}},
        {"a taller key beside", {a, QRect(46, 20, 33, 69)}, {a, QRect(46, 20, 33, 69)}},
        {"a wider gap", {a, QRect(52, 20, 33, 33)}, {a, QRect(52, 20, 33, 33)}},
        {"the same key twice", {a, a}, {a}},
        {"nothing", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(JoinRowNeighbours(k.changed), k.redrawn);
    }
}

// A row of three lit keys under the skin's light mask: a pass after a frame
// redraws the changed keys only, and every pixel outside them stays as it was.
TEST(DevicePictureLook, APassRedrawsOnlyTheChangedLightsAndLeavesEveryOtherPixel) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage mask(33, 33, QImage::Format_ARGB32);
    mask.fill(qRgba(255, 255, 255, 77));
    for (int y = 23; y < 31; ++y)
        for (int x = 2; x < 31; ++x) mask.setPixel(x, y, qRgba(255, 255, 255, 255));
    const QString maskFile = folder.filePath(QStringLiteral("light.png"));
    ASSERT_TRUE(mask.save(maskFile));

    PictureWindow w;
    auto* third = new CDeviceKeyButtonUI(w.panel);
    third->setObjectName(QStringLiteral("key_3"));
    w.key->setGeometry(10, 20, 33, 33);
    w.other->setGeometry(46, 20, 33, 33);
    third->setGeometry(82, 20, 33, 33);
    const std::vector<CDeviceKeyButtonUI*> keys = {w.key, w.other, third};
    for (CDeviceKeyButtonUI* k : keys) {
        k->SetLightImage(maskFile);
        k->SetLight(QColor(255, 0, 0), 255, true);
    }
    w.Show();
    QTest::qWait(50);  // the first paints and the keys' polish
    OnScreen(w.window);
    PaintRecorder recorder;
    w.panel->installEventFilter(&recorder);

    struct Case {
        const char* what;
        std::vector<int> changed;
        QColor colour;
        QRegion redrawn;
    };
    const Case cases[] = {
        {"first key", {0}, QColor(0, 255, 0), QRegion(10, 20, 33, 33)},
        {"first two", {0, 1}, QColor(0, 0, 255), QRegion(10, 20, 69, 33)},
        {"both ends", {0, 2}, QColor(255, 255, 0), QRegion(10, 20, 33, 33).united(QRect(82, 20, 33, 33))},
        {"middle, dark", {1}, QColor(0, 0, 0), QRegion(46, 20, 33, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = OnScreen(w.window);
        recorder.painted.clear();
        for (const int i : c.changed) {
            ASSERT_TRUE(keys[static_cast<std::size_t>(i)]->StoreLight(c.colour, 255, true));
            keys[static_cast<std::size_t>(i)]->QueueRefresh();
        }
        w.panel->FlushQueued();
        const QImage after = OnScreen(w.window);
        ASSERT_EQ(recorder.painted.size(), 1u);
        EXPECT_EQ(recorder.painted[0].second, c.redrawn);

        QRegion changed;
        for (const int i : c.changed) changed += keys[static_cast<std::size_t>(i)]->geometry();
        ASSERT_EQ(before.size(), after.size());
        const qreal ratio = after.devicePixelRatio();
        int differing = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (!changed.contains(QPointF(x / ratio, y / ratio).toPoint()) && after.pixel(x, y) != before.pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
        // The strip of each changed key shows the new colour at full strength.
        for (const int i : c.changed) {
            const QPoint strip = keys[static_cast<std::size_t>(i)]->geometry().topLeft() + QPoint(16, 27);
            const QRgb got = after.pixel(strip * ratio);
            EXPECT_NEAR(qRed(got), c.colour.red(), 2) << "key " << i;
            EXPECT_NEAR(qGreen(got), c.colour.green(), 2) << "key " << i;
            EXPECT_NEAR(qBlue(got), c.colour.blue(), 2) << "key " << i;
        }
    }

    // A light switched off leaves the picture as it is without any light.
    for (CDeviceKeyButtonUI* k : keys) k->SetLight(QColor(0, 0, 0), 255, false);
    const QImage unlit = OnScreen(w.window);
    PictureWindow fresh;
    auto* freshThird = new CDeviceKeyButtonUI(fresh.panel);
    fresh.key->setGeometry(10, 20, 33, 33);
    fresh.other->setGeometry(46, 20, 33, 33);
    freshThird->setGeometry(82, 20, 33, 33);
    for (CDeviceKeyButtonUI* k : {fresh.key, fresh.other, freshThird}) k->SetLightImage(maskFile);
    fresh.window.move(w.window.pos());
    fresh.Show();
    EXPECT_EQ(MaxChannelDifference(unlit, OnScreen(fresh.window)), 0);
}

}  // namespace
}  // namespace r88::ui
