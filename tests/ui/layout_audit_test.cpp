// The layout check finds what a user cannot see or read: controls outside the
// window, the screen or a scroll area's viewport, and texts wider or taller
// than their control. What the user does not meet (hidden or disabled
// controls, the keys of a device picture) is left alone.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ui/controls/select_panel_ui.h"
#include "ui/layout_audit.h"

namespace r88::ui {
namespace {

using Kind = LayoutFault::Kind;

// Creates W as a child of parent, so it is deleted with the window, at a geometry given in parent
// coordinates. setText is compiled only for label and button classes, which lets the same helper
// place a scroll area or a device picture; an empty text leaves the control's own text.
template <class W>
W* Place(QWidget* parent, const QString& name, const QRect& at, const QString& text = QString()) {
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(at);
    if constexpr (std::is_base_of_v<QLabel, W> || std::is_base_of_v<QAbstractButton, W>)
        if (!text.isEmpty()) w->setText(text);
    return w;
}

// A 400 x 300 window at the primary screen's top left, holding what a case
// places in it by hand.
class LayoutAuditTest : public ::testing::Test {
protected:
    // The table test reruns this for each case, and assigning the new window deletes the old one
    // with everything placed in it. Being frameless, 400 x 300 is the whole window, and the cases
    // measure their edge positions against it.
    void SetUp() override {
        window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window_->setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft(), QSize(400, 300)));
    }

    // The window is shown and exposed first, since being out of view depends on where the controls
    // really appear. EXPECT is used instead of ASSERT because gtest's fatal assertions need a
    // function returning void.
    std::vector<LayoutFault> Audit() {
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return AuditLayout(window_.get());
    }

    // A fault matches by the end of its control name. For example, "scrolled_out" ends in neither
    // "scroll" nor "page", so those counts stay apart.
    static int Count(const std::vector<LayoutFault>& faults, Kind kind, const QString& name) {
        int n = 0;
        for (const LayoutFault& f : faults)
            if (f.kind == kind && f.control.endsWith(name)) ++n;
        return n;
    }

    std::unique_ptr<QWidget> window_;
};

TEST_F(LayoutAuditTest, TextsThatDoNotFitTheirControlAreClippedAndTextsThatFitAreNot) {
    const QString longText = QStringLiteral("Import a profile from a file");
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        bool clipped;
    };
    const Case cases[] = {
        {"narrow label",
         [&](QWidget* w) { return Place<QLabel>(w, "c", QRect(10, 10, 40, 24), longText); },
         true},
        {"wide label",
         [&](QWidget* w) { return Place<QLabel>(w, "c", QRect(10, 10, 380, 24), longText); },
         false},
        {"label cut in height",
         [&](QWidget* w) { return Place<QLabel>(w, "c", QRect(10, 10, 380, 6), longText); },
         true},
        {"wrapped label too short for its lines",
         [&](QWidget* w) {
             // At 60 px the text wraps onto several lines, which a 20 px height cannot hold.
             auto* l = Place<QLabel>(w, "c", QRect(10, 10, 60, 20), longText);
             l->setWordWrap(true);
             return l;
         },
         true},
        {"wrapped label with room for its lines",
         [&](QWidget* w) {
             auto* l = Place<QLabel>(w, "c", QRect(10, 10, 120, 200), longText);
             l->setWordWrap(true);
             return l;
         },
         false},
        {"narrow button",
         [&](QWidget* w) { return Place<QPushButton>(w, "c", QRect(10, 10, 50, 30), longText); },
         true},
        {"wide button",
         [&](QWidget* w) { return Place<QPushButton>(w, "c", QRect(10, 10, 380, 30), longText); },
         false},
        {"narrow check box",
         [&](QWidget* w) { return Place<QCheckBox>(w, "c", QRect(10, 10, 60, 24), longText); },
         true},
        {"disabled narrow label still tells",
         [&](QWidget* w) {
             // Unlike an out-of-view control, a disabled one is still checked for clipping.
             auto* l = Place<QLabel>(w, "c", QRect(10, 10, 40, 24), longText);
             l->setEnabled(false);
             return l;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp ran once for the whole test; calling it here gives each case a
        // fresh, empty window.
        SetUp();
        c.make(window_.get());
        const auto faults = Audit();
        EXPECT_EQ(Count(faults, Kind::Clipped, QStringLiteral("c")), c.clipped ? 1 : 0);
        EXPECT_EQ(Count(faults, Kind::OutOfView, QStringLiteral("c")), 0);
    }
}

TEST_F(LayoutAuditTest, ControlsOutsideTheWindowOrAViewportAreOutOfViewUnlessHiddenOrDisabled) {
    Place<QPushButton>(window_.get(), "inside", QRect(10, 10, 80, 30), QStringLiteral("OK"));
    // This button spans y 285 to 315, past the window's 300 px bottom. The next one spans x 350 to
    // 430, past its 400 px width.
    Place<QPushButton>(window_.get(), "below", QRect(10, 285, 80, 30), QStringLiteral("OK"));
    Place<QPushButton>(window_.get(), "right", QRect(350, 10, 80, 30), QStringLiteral("OK"));
    // Both this button and the next lie wholly below the window at y 400, yet neither counts,
    // because one is hidden and one is disabled.
    Place<QPushButton>(window_.get(), "hidden", QRect(10, 400, 80, 30), QStringLiteral("OK"))->hide();
    Place<QPushButton>(window_.get(), "disabled", QRect(10, 400, 80, 30), QStringLiteral("OK"))->setEnabled(false);
    // A scroll area showing the top 100 px of a 400 px tall page.
    auto* scroll = Place<QScrollArea>(window_.get(), "scroll", QRect(100, 100, 200, 100));
    // The page has no parent until setWidget puts it in the scroll area's viewport; from then on
    // the scroll area owns it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->resize(180, 400);
    // y 10 to 40 lies within the 100 px shown, while the next button at y 300 lies below it.
    Place<QPushButton>(page, "scrolled_in", QRect(0, 10, 80, 30), QStringLiteral("OK"));
    Place<QPushButton>(page, "scrolled_out", QRect(0, 300, 80, 30), QStringLiteral("OK"));
    scroll->setWidget(page);

    const auto faults = Audit();
    for (const char* name : {"inside", "hidden", "disabled", "scrolled_in"})
        EXPECT_EQ(Count(faults, Kind::OutOfView, QLatin1String(name)), 0) << name;
    for (const char* name : {"below", "right", "scrolled_out"})
        EXPECT_EQ(Count(faults, Kind::OutOfView, QLatin1String(name)), 1) << name;
    // The page itself: it has to be scrolled to be seen whole.
    EXPECT_EQ(Count(faults, Kind::OutOfView, QStringLiteral("page")), 1);
    // There are exactly the three buttons and the page: the OK buttons are not clipped, and
    // neither the scroll area nor the window adds a fault.
    EXPECT_EQ(faults.size(), 4u);

    // Room for the whole page: nothing scrolls and nothing is out of view.
    scroll->setGeometry(100, 0, 200, 300);
    page->resize(180, 250);
    window_->findChild<QPushButton*>(QStringLiteral("scrolled_out"))->move(0, 200);
    QCoreApplication::processEvents();
    const auto after = AuditLayout(window_.get());
    EXPECT_EQ(Count(after, Kind::OutOfView, QStringLiteral("page")), 0);
    EXPECT_EQ(Count(after, Kind::OutOfView, QStringLiteral("scrolled_out")), 0);
}

TEST_F(LayoutAuditTest, TheDevicePictureIsOneControlAndItsKeysAreNotChecked) {
    auto* picture = Place<CSelectPanelUI>(window_.get(), "picture", QRect(10, 10, 200, 100));
    // A key that sticks out of a picture painted smaller than its design.
    Place<QPushButton>(picture, "key", QRect(150, 80, 100, 40), QStringLiteral("A very long key name"));
    // The key sticks out of the picture (x 150 + 100 > 200, y 80 + 40 > 100) and has a long text,
    // yet no fault comes: the audit does not look inside the picture.
    auto faults = Audit();
    EXPECT_TRUE(faults.empty());

    // y 250 + 100 = 350 passes the 300 px bottom, and the single fault names the picture by its
    // exact name.
    picture->move(10, 250);  // the picture itself cut by the window's edge
    faults = AuditLayout(window_.get());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, Kind::OutOfView);
    EXPECT_EQ(faults[0].control, QStringLiteral("picture"));
}

TEST_F(LayoutAuditTest, AWindowTallerThanItsScreenHasItsLowerControlsOutOfView) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Only the top 100 px of the window lie inside the screen's available area, at y = top +
    // height - 100.
    window_->setGeometry(QRect(area.topLeft() + QPoint(0, area.height() - 100), QSize(400, 300)));
    Place<QPushButton>(window_.get(), "on_screen", QRect(10, 10, 80, 30), QStringLiteral("OK"));
    // y 200 to 230 is beyond those 100 px, while on_screen at y 10 to 40 is within them.
    Place<QPushButton>(window_.get(), "off_screen", QRect(10, 200, 80, 30), QStringLiteral("OK"));
    const auto faults = Audit();
    EXPECT_EQ(Count(faults, Kind::OutOfView, QStringLiteral("on_screen")), 0);
    EXPECT_EQ(Count(faults, Kind::OutOfView, QStringLiteral("off_screen")), 1);
}

}  // namespace
}  // namespace r88::ui
