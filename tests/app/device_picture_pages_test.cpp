// Every kind's device picture in the real window: its keys are items of one
// painted control, and still answer the pointer where they are drawn, with
// the notifications they always sent.
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "platform/trace.h"
#include "platform/window_messages.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/ui/wait.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

class DevicePicturePagesTest : public test::EmulatedMouseWindowTest {
protected:
    // The window's pixel at `at` (window coordinates) as the screen shows it.
    QRgb OnScreen(QPoint at) {
        QCoreApplication::processEvents();
        const QImage shown = wnd_->screen()->grabWindow(wnd_->winId()).toImage();
        return shown.pixel(at * shown.devicePixelRatio());
    }
    // A point of the picture that no control covers, or nullopt.
    static std::optional<QPoint> EmptyPoint(ui::CSelectPanelUI& picture) {
        for (int y = 4; y < picture.height(); y += 4)
            for (int x = 20; x < picture.width(); x += 4)
                if (picture.childAt(x, y) == nullptr) return QPoint(x, y);
        return std::nullopt;
    }
};

// The skin's key faces: the border's colour at rest and under the pointer.
bool HoverBorder(QRgb c) { return qRed(c) > 170 && qGreen(c) < 80 && qBlue(c) < 100; }

TEST_F(DevicePicturePagesTest, EveryKindsPictureAnswersClicksHoverAndTheBandAsItsKeysAlwaysDid) {
    struct Kind {
        const char* what;
        int row;
        std::function<std::shared_ptr<sim::EmulatedDevice>()> make;
        const char* key;
    };
    const Kind kinds[] = {
        {"mouse", kMouseRow, [this] { return cable_; }, "key_0"},
        {"keyboard", kKeyboardRow, sim::MakeEmulatedKeyboard, "key_0"},
        {"mouse pad", kPadRow, sim::MakeEmulatedMousePad, "pad_light_0"},
        {"headset", kHeadsetRow, sim::MakeEmulatedHeadset, "hs_light_0"},
    };
    wnd_->HandleMessage(kMsgActivate, 1, 0);
    // The pictures take the room the window gives them: a window tall enough
    // for each at its design size.
    wnd_->RestoreLayout();
    wnd_->resize(CMainWnd::kLayoutSize.width(), 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd_.get()));
    QWindow* window = wnd_->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        auto device = k.make();
        bus_->Plug(device);
        ASSERT_TRUE(test::WaitUntil([&] { return Item(k.row).IsSelected(); }, 5000));
        ui::CSelectPanelUI* picture = Device(k.row).GetSelectPanel();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(test::WaitUntil([&] { return picture->isVisible(); }, 5000));
        auto* key = ui::FindControl<ui::CDeviceKeyButtonUI>(picture, QString::fromLatin1(k.key));
        ASSERT_NE(key, nullptr);
        QTest::qWait(50);
        const QPoint centre = key->mapTo(wnd_.get(), key->rect().center());
        const QPoint border = key->mapTo(wnd_.get(), QPoint(key->width() / 2, 0));
        ASSERT_TRUE(wnd_->rect().contains(centre));

        // Hover: the key is under the pointer and the picture shows its hover face.
        QTest::mouseMove(window, QPoint(2, 2));
        QTest::qWait(20);
        EXPECT_FALSE(HoverBorder(OnScreen(border)));
        QTest::mouseMove(window, centre);
        EXPECT_TRUE(test::WaitUntil([&] { return key->underMouse(); }, 2000));
        EXPECT_TRUE(test::WaitUntil([&] { return HoverBorder(OnScreen(border)); }, 2000));

        // A click where the key is drawn comes from the key.
        TraceCapture trace;
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        EXPECT_TRUE(trace.Contains("click\n" + std::string(k.key) + "\n")) << trace.Text();

        // A band from an empty point over the key selects it and ends with
        // "click_select_end" from the picture.
        const std::optional<QPoint> empty = EmptyPoint(*picture);
        ASSERT_TRUE(empty.has_value());
        trace.Clear();
        const QPoint from = picture->mapTo(wnd_.get(), *empty);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, centre);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        EXPECT_TRUE(trace.Contains("click_select_end\n" + picture->objectName().toStdString() + "\n"))
            << trace.Text();
        EXPECT_TRUE(key->Selected());
        EXPECT_TRUE(picture->SelectionRect().contains(key->mapTo(picture, key->rect().center())));

        bus_->Unplug(device);
        ASSERT_TRUE(test::WaitUntil([&] { return !Item(k.row).IsVisibleItem(); }, 5000));
    }
}

}  // namespace
}  // namespace r88
