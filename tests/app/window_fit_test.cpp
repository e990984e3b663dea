// The main window on a 1366 x 768 screen, walked page by page and tab by tab
// on emulated devices in English and in Chinese: at its smallest size every
// enabled control lies in full inside what the user sees, without scrolling,
// and no label or button cuts its text. Geometry only, no pixels.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/main_wnd.h"
#include "app/page_walk.h"
#include "platform/window_messages.h"
#include "sim/emulated_devices.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/ui/wait.h"
#include "ui/layout_audit.h"

namespace r88 {
namespace {

constexpr int kWaitMs = 8000;
// English, Simplified Chinese, and English once more after it: a page left
// in one language must not keep the room another needed.
constexpr int kLanguages[] = {0, 1, 0};

class WindowFitTest : public test::EmulatedMouseWindowTest {
protected:
    // The offscreen platform's second screen is a 1366 x 768 laptop.
    QScreen* Laptop() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (QScreen* s : screens)
            if (s->size() == QSize(1366, 768)) return s;
        return nullptr;
    }

    // Every kind connected: the window then has all its pages.
    bool ConnectAll() {
        for (auto device : {sim::MakeEmulatedKeyboard(), sim::MakeEmulatedMousePad(), sim::MakeEmulatedHeadset()})
            bus_->Plug(device);
        if (!ConnectMouse()) return false;
        return test::WaitUntil(
            [&] {
                for (int row : {kMouseRow, kKeyboardRow, kPadRow, kHeadsetRow})
                    if (!Item(row).TimerActive(CDeviceOptionUI::kTimerLightFrame)) return false;
                return true;
            },
            kWaitMs);
    }

    // The window at the smallest size it allows, on the laptop's screen.
    void ShowSmallest(QScreen* screen) {
        wnd_->setScreen(screen);
        wnd_->show();
        wnd_->RestoreLayout();
        wnd_->setGeometry(QRect(screen->availableGeometry().topLeft(), wnd_->minimumSize()));
        QTest::qWait(100);
    }

    // Walks every stop and names each fault with its page and tab; returns
    // the pages that were not there.
    QStringList WalkAndCheck(const char* language) {
        return WalkPages(
            *wnd_,
            [&](const QString& stop) {
                for (const ui::LayoutFault& f : ui::AuditLayout(wnd_.get()))
                    ADD_FAILURE() << language << " " << stop.toStdString() << ": "
                                  << ui::FaultKindName(f.kind).toStdString() << ": " << f.control.toStdString()
                                  << " (" << f.detail.toStdString() << ")";
            },
            [](int ms) { QTest::qWait(ms / 2); });
    }
};

TEST_F(WindowFitTest, TheSmallestWindowShowsEveryControlOfEveryTabInFullInEveryLanguage) {
    QScreen* laptop = Laptop();
    ASSERT_NE(laptop, nullptr) << "the test platform has no 1366 x 768 screen";
    ASSERT_TRUE(ConnectAll());
    ShowSmallest(laptop);
    // The smallest window leaves room for a title bar and a panel on that screen.
    EXPECT_LE(wnd_->width(), 1366);
    EXPECT_LE(wnd_->height(), 768 - 60);
    for (const int language : kLanguages) {
        wnd_->HandleMessage(kMsgLanguageChanged, static_cast<uintptr_t>(language), 0);
        QTest::qWait(100);
        const QStringList missing = WalkAndCheck(language == 0 ? "en" : "zh_CN");
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(WindowFitTest, TheMouseThroughItsReceiverFitsTheSmallestWindowToo) {
    QScreen* laptop = Laptop();
    ASSERT_NE(laptop, nullptr);
    ASSERT_TRUE(ConnectMouse(receiver_));
    ShowSmallest(laptop);
    const QStringList missing = WalkAndCheck("receiver");
    EXPECT_FALSE(missing.contains(QStringLiteral("mouse")));
}

}  // namespace
}  // namespace r88
