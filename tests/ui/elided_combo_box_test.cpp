// Names the user gave, in boxes of a fixed width: a long profile or macro
// name is cut with "…" at a letter boundary and shown whole as the tooltip,
// while the item keeps the whole name.
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "app/layout_tags.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "ui/controls/elided_combo_box_ui.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

using test::SkinTest;
using ui::CElidedComboBoxUI;

TEST(ElidedComboBoxTest, ALongNameIsCutWithAnEllipsisAndShownWholeAsTheTooltip) {
    const QString longName = QStringLiteral("Evening raid profile with every macro bound and the lights dimmed");
    const QString chinese = QStringLiteral("晚间团队副本配置文件，所有宏已绑定，灯光已调暗");
    struct Case {
        QString name;
        bool elided;
    };
    // One name that fits in 200 pixels unchanged and two that must be cut, one Latin and one CJK,
    // so elision is also checked on wide characters.
    for (const Case& c : {Case{QStringLiteral("Profile1"), false}, Case{longName, true}, Case{chinese, true}}) {
        SCOPED_TRACE(c.name.toStdString());
        // A fresh box per case, so no width or elided state carries over from the previous name.
        CElidedComboBoxUI box;
        // The box's own tooltip must still show when nothing is cut; the whole name replaces it
        // only when the text is elided.
        box.setToolTip(QStringLiteral("Choose a profile"));
        box.resize(200, 30);
        box.addItem(c.name);
        box.show();
        // Elision depends on the real width and font, so the checks wait until the window is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.currentText(), c.name);  // the item keeps the whole name
        EXPECT_EQ(box.Elided(), c.elided);
        const QString shown = box.ShownText();
        EXPECT_LE(box.fontMetrics().horizontalAdvance(shown), box.width());
        if (c.elided) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
            // Dropping the trailing ellipsis must leave a prefix of the name, so the cut keeps the
            // start and only removes the end.
            EXPECT_TRUE(c.name.startsWith(shown.chopped(1)));
        } else {
            EXPECT_EQ(shown, c.name);
        }
        // A synthetic tooltip help event at local point (10, 10) with the matching global position
        // drives the box's tooltip handling without a real hover.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), box.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&box, &help);
        EXPECT_TRUE(test::WaitUntil([] { return QToolTip::isVisible(); }, 1000));
        EXPECT_EQ(QToolTip::text(), c.elided ? c.name : QStringLiteral("Choose a profile"));
        QToolTip::hideText();
        // Waiting for the tooltip to close keeps the next case's isVisible check from passing on a
        // tooltip left over from this one.
        test::WaitUntil([] { return !QToolTip::isVisible(); }, 1000);
    }
}

TEST_F(SkinTest, TheSkinsProfileAndMacroBoxesShortenLongNames) {
    CLayoutTagTable tags;
    QWidget parent;
    QWidget* profile = tags.CreateControl(QStringLiteral("DeviceProfileUI"), &parent);
    ASSERT_NE(profile, nullptr);
    // FindControl with this type only succeeds if the skin built the combo as the eliding class,
    // not as a plain combo box.
    EXPECT_NE(ui::FindControl<CElidedComboBoxUI>(profile, QStringLiteral("device_profile_combo")), nullptr);
    QWidget* keys = tags.CreateControl(QStringLiteral("KeySetControlUI"), &parent);
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(ui::FindControl<CElidedComboBoxUI>(keys, QStringLiteral("keyset_macro_combo")), nullptr);
}

}  // namespace
}  // namespace r88
