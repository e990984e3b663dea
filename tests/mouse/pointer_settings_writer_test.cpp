// The desktop writer of the mouse page's pointer values: what reaches the
// desktop, what is not sent at all, and the worker that takes the latest
// value while a slow desktop holds it up.
#include "mouse/pointer_settings_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/platform/recording_input_settings.h"

namespace r88 {
namespace {

using Calls = std::vector<std::string>;

TEST(PointerSettingsWriter, SpeedIsHeldToItsRangeAndUnsupportedSettingsAreNotSent) {
    CRecordingInputSettings desktop;
    {
        CPointerSettingsWriter writer;
        writer.SetInputSettings(&desktop);
        writer.SetSpeed(0);
        ASSERT_TRUE(writer.WaitIdle());
        writer.SetSpeed(25);
        ASSERT_TRUE(writer.WaitIdle());
        writer.SetPrecision(false);
        writer.SetWheelLines(kWheelScrollsPage);
        ASSERT_TRUE(writer.WaitIdle());
        writer.SetDoubleClickTime(300);
        EXPECT_EQ(desktop.Calls(),
                  (Calls{"speed 1", "speed 20", "precision 0", "wheel 4294967295", "double-click 300"}));
        EXPECT_EQ(desktop.State().pointer.speed, 20u);
    }

    // A desktop with pointer control only: the wheel and the double-click
    // time stay with the profile and start no worker.
    CRecordingInputSettings xServer;
    xServer.State().pointerSupport = kPointerSpeedSetting | kPointerPrecisionSetting;
    CPointerSettingsWriter writer;
    writer.SetInputSettings(&xServer);
    EXPECT_EQ(writer.Support(), kPointerSpeedSetting | kPointerPrecisionSetting);
    writer.SetWheelLines(5);
    EXPECT_FALSE(writer.Busy());
    writer.SetDoubleClickTime(500);
    writer.SetPrecision(true);
    EXPECT_EQ(xServer.Calls(), (Calls{"precision 1"}));
    const PointerSettings read = writer.Read();
    EXPECT_TRUE(read.speed && read.precision);
    EXPECT_FALSE(read.wheelLines || read.doubleClickMs);
}

// A desktop whose speed requests hang until the test lets them go.
class CSlowDesktop : public CRecordingInputSettings {
public:
    bool SetPointerSpeed(std::uint32_t speed) override {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        lock.unlock();
        return CRecordingInputSettings::SetPointerSpeed(speed);
    }
    void WaitEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

TEST(PointerSettingsWriter, ChangesMadeWhileTheDesktopIsSlowEndWithTheLatestValue) {
    CSlowDesktop desktop;
    CPointerSettingsWriter writer;
    writer.SetInputSettings(&desktop);
    writer.SetSpeed(3);
    desktop.WaitEntered();
    // The caller is not held up.
    writer.SetSpeed(4);
    writer.SetSpeed(9);
    EXPECT_TRUE(writer.Busy());
    EXPECT_FALSE(writer.WaitIdle(20));
    desktop.Release();
    ASSERT_TRUE(writer.WaitIdle());
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(desktop.Calls(), (Calls{"speed 3", "speed 9"}));
    EXPECT_EQ(desktop.State().pointer.speed, 9u);

    // Idle again: the next change starts a new worker.
    writer.SetSpeed(12);
    ASSERT_TRUE(writer.WaitIdle());
    EXPECT_EQ(desktop.Calls().back(), "speed 12");
}

}  // namespace
}  // namespace r88
