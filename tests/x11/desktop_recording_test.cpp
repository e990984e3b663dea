// Macro recording on a real X desktop: the hook reads the X server, the
// recorder turns what it reads into rows. Keys and buttons are played
// through XTEST, so they pass the server's auto-repeat, its button map and
// its grabs as a user's would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "app/device_hook.h"
#include "app/x11_desktop_input.h"
#include "macro/macro_recorder.h"
#include "tests/ui/wait.h"
#include "tests/x11/x_tester.h"

namespace r88 {
namespace {

using test::kKeycodeA;
using test::kKeycodeB;
using test::kKeycodeCapsLock;

constexpr int kKeyAUsage = 0x04;
constexpr int kKeyBUsage = 0x05;

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class DesktopRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::XDesktop().display.empty()) GTEST_SKIP() << test::XDesktop().why;
        ASSERT_TRUE(test::XDesktop().windowManager);
        ASSERT_TRUE(tester_.Ok());
        auto* layout = new QVBoxLayout(&window_);
        stop_ = new QPushButton(QStringLiteral("Stop"), &window_);
        stop_->setMinimumSize(120, 60);
        edit_ = new QLineEdit(&window_);
        layout->addWidget(stop_);
        layout->addWidget(edit_);
        QObject::connect(stop_, &QPushButton::clicked, [this] { ++stopClicks_; });
        window_.setGeometry(300, 300, 240, 160);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        auto source = std::make_unique<CX11DesktopInput>();
        source_ = source.get();
        hook_ = std::make_unique<CDeviceHook>(
            [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) { Route(message, wParam, lParam); },
            std::move(source));
    }

    // What the main window and the macro panel do with a hook message.
    void Route(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        ++messages_;
        const HookCapture capture = HookCaptureOf(message);
        if (capture.kind == 0) return;
        const auto w = static_cast<unsigned>(wParam);
        if (capture.mouse) {
            const auto* record = reinterpret_cast<const HookMouseRecord*>(lParam);
            const bool onStop =
                QRect(stop_->mapToGlobal(QPoint(0, 0)), stop_->size()).contains(QPoint(record->x, record->y));
            recorder_.OnMouseMessage(capture.kind, w, record->XButton(), onStop, SteadyMs(), record->time);
        } else {
            const auto* record = reinterpret_cast<const HookKeyRecord*>(lParam);
            recorder_.OnKeyMessage(capture.kind, w, record->scanCode, (record->flags & HookKeyRecord::kExtended) != 0,
                                   SteadyMs(), record->time);
        }
    }

    void StartRecording(int mode = kMacroCaptureAppend) {
        recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, SteadyMs(), "");
        ASSERT_TRUE(hook_->Install(mode, &window_, true, true));
        ASSERT_TRUE(hook_->DesktopCapture());
        // Keys are taken from the other programs once the grab holds.
        ASSERT_TRUE(test::WaitUntil([&] { return source_->KeyboardGrabbed(); }));
    }

    // Lets what the server sent reach the capture and the toolkit.
    static void Settle() { QTest::qWait(200); }

    test::CXTester tester_;
    QWidget window_;
    QPushButton* stop_ = nullptr;
    QLineEdit* edit_ = nullptr;
    int stopClicks_ = 0;
    CX11DesktopInput* source_ = nullptr;
    std::unique_ptr<CDeviceHook> hook_;
    std::vector<MacroEvent> rows_;
    int selected_ = -1;
    CMacroRecorder recorder_{rows_, selected_};
    int messages_ = 0;
};

TEST_F(DesktopRecordingTest, AKeyHeldTwoSecondsIsOnePressAndOneRelease) {
    StartRecording();
    tester_.Key(kKeycodeA, true);
    QTest::qWait(2000);
    tester_.Key(kKeycodeA, false);
    ASSERT_TRUE(test::WaitUntil([&] { return rows_.size() >= 2; }));
    Settle();
    ASSERT_EQ(rows_.size(), 2u);
    EXPECT_EQ(rows_[0], (MacroEvent{kMacroActionDown, kMacroTypeKey, kKeyAUsage, rows_[0].delay}));
    EXPECT_EQ(rows_[1], (MacroEvent{kMacroActionUp, kMacroTypeKey, kKeyAUsage, 0}));
    // The held time, from the server's time stamps.
    EXPECT_GE(rows_[0].delay, 1950);
    EXPECT_LE(rows_[0].delay, 2300);
    // Nothing of it reached our window's widgets either.
    EXPECT_TRUE(edit_->text().isEmpty());
}

TEST_F(DesktopRecordingTest, ALeftHandersClickOnStopAddsNoRowAndTheirClicksElsewhereAreTheirPrimary) {
    tester_.SetLeftHanded(true);
    StartRecording();
    const QPoint stop = stop_->mapToGlobal(stop_->rect().center());
    tester_.MoveTo(stop.x(), stop.y());
    ASSERT_TRUE(test::WaitUntil([&] { return window_.underMouse(); }));
    // Physical right: the primary button, which presses Stop; physical left:
    // the secondary one, which a button ignores.
    for (const unsigned physical : {3u, 1u}) {
        SCOPED_TRACE(physical);
        tester_.Click(physical);
        Settle();
        EXPECT_TRUE(rows_.empty());
    }
    EXPECT_EQ(stopClicks_, 1);

    // Away from our window the click is the desktop's, through the button map.
    tester_.MoveTo(20, 20);
    ASSERT_TRUE(test::WaitUntil([&] { return !window_.underMouse(); }));
    tester_.Click(3);
    ASSERT_TRUE(test::WaitUntil([&] { return rows_.size() == 2; }));
    EXPECT_EQ(rows_[0].type, kMacroTypeMouseButton);
    EXPECT_EQ(rows_[0].button, 0x01);
    EXPECT_EQ(rows_[1].action, kMacroActionUp);
}

TEST_F(DesktopRecordingTest, KeysTypedWhileRecordingReachNoOtherProgramButLockKeysStillToggle) {
    ASSERT_TRUE(tester_.OpenFocusedWindow(40, 40));
    // The other program's window has the focus and gets a typed key.
    tester_.Tap(kKeycodeB);
    EXPECT_EQ(tester_.KeyEventsOfOwnWindow(), 2);

    struct Case {
        const char* name;
        int mode;
        std::size_t rows;  // what the recording got of B
    } cases[] = {
        {"recording", kMacroCaptureAppend, 2},
        {"a mode that sends nothing", 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows_.clear();
        messages_ = 0;
        StartRecording(c.mode);
        tester_.Tap(kKeycodeB);
        Settle();
        EXPECT_EQ(tester_.KeyEventsOfOwnWindow(), 0);
        ASSERT_EQ(rows_.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(rows_[0].button, kKeyBUsage);
        } else {
            EXPECT_EQ(messages_, 0);
        }

        // Caps Lock is recorded and still toggles.
        const bool capsBefore = tester_.CapsLockOn();
        tester_.Tap(kKeycodeCapsLock);
        Settle();
        EXPECT_NE(tester_.CapsLockOn(), capsBefore);
        EXPECT_EQ(rows_.size(), c.rows * 2);

        hook_->Uninstall();
        tester_.FocusOwnWindow();
        tester_.Tap(kKeycodeB);
        EXPECT_EQ(tester_.KeyEventsOfOwnWindow(), 2);  // given back
    }
    if (tester_.CapsLockOn()) tester_.Tap(kKeycodeCapsLock);
}

}  // namespace
}  // namespace r88
