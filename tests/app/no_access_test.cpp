// A supported device whose hidraw node this user may not open: the window
// says so once, with the command that gives access, and connects nothing.
#include <QTest>

#include "platform/udev_rule.h"
#include "sim/report_descriptors.h"
#include "tests/app/emulated_window_test.h"
#include "tests/platform/fake_sysfs.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

class NoAccessWindowTest : public test::EmulatedWindowTest {
protected:
    NoAccessWindowTest() {
        sysfs_.AddNode(3, 0x320F, 0x502B, 1, sim::GamingInterfaceDescriptor());  // keyboard
        sysfs_.AddNode(5, 0x0C45, 0x6627, 1, sim::GamingInterfaceDescriptor());  // mouse pad
    }
    std::shared_ptr<IHidBackend> Backend() override { return sysfs_.DeniedBackend(); }

    test::FakeSysfs sysfs_{"r88-window-denied-sysfs"};
};

TEST_F(NoAccessWindowTest, TheWindowSaysOnceWhichCommandGivesAccess) {
    ASSERT_TRUE(test::WaitUntil([&] { return !dialogs_.shown.empty(); }));
    QTest::qWait(5 * kDiscoveryPeriodMs);  // the discovery keeps trying the nodes
    ASSERT_EQ(dialogs_.shown.size(), 1u) << dialogs_.ShownTexts().join(u'\n').toStdString();
    const QString text = dialogs_.shown.front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("not allowed to use it"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(UdevRuleInstallCommand(UdevRulePath()))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("%1")));
    EXPECT_EQ(Devices().Discovery().NoAccessPaths().size(), 4u);  // two collections of each
    EXPECT_EQ(wnd_->SelectedDevice(), nullptr);
}

}  // namespace
}  // namespace r88
