// The desktop's key repeat: the fixed mapping of the profile's values, the
// stored values set again at start, and the X11 backend on a private X server.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/key_repeat_timing.h"
#include "platform/stored_input_settings.h"
#include "platform/x11_input_settings.h"
#include "tests/platform/private_x_server.h"

namespace r88 {
namespace {

TEST(KeyRepeatTimingTest, EveryValueRoundTripsThroughItsTime) {
    // previous starts far above any interval, so the first comparison always passes.
    int previous = 1 << 30;
    for (std::uint16_t r = 0; r <= kMaxKeyRepeat; ++r) {
        const int ms = KeyRepeatIntervalMs(r);
        EXPECT_LT(ms, previous) << "faster repeat, shorter interval at " << r;
        previous = ms;
        // Every stored value maps back to itself, so the inverse is exact on the table's own
        // times.
        EXPECT_EQ(KeyRepeatFromIntervalMs(ms), r);
    }
    EXPECT_EQ(KeyRepeatIntervalMs(0), 400);
    EXPECT_EQ(KeyRepeatIntervalMs(31), 33);
    for (std::uint16_t d = 0; d <= kMaxKeyRepeatDelay; ++d)
        EXPECT_EQ(KeyRepeatDelayFromMs(KeyRepeatDelayMs(d)), d);
    EXPECT_EQ(KeyRepeatDelayMs(3), 1000);
}

TEST(KeyRepeatTimingTest, OtherTimesReadAsTheNearestValueAndOutOfRangeValuesAreClamped) {
    // 98 ms is 3 from Repeat 9's 95 and 6 from Repeat 8's 104, so it gives 9. 270 ms is 25 from
    // 295 and 36 from 234, so it gives 1. Times above 400 clamp to 0, times below Repeat 31's 33
    // ms clamp to 31, and INT_MAX and INT_MIN clamp without overflow.
    struct Case {
        int ms;
        std::uint16_t repeat;
    };
    // 100 ms lies between Repeat 8 (104 ms) and 9 (95 ms), 250 ms between 1
    // (295 ms) and 2 (234 ms).
    for (const Case& c : {Case{5000, 0}, Case{401, 0}, Case{100, 8}, Case{98, 9}, Case{250, 2}, Case{270, 1},
                          Case{10, 31}, Case{-3, 31}, Case{INT_MAX, 0}, Case{INT_MIN, 31}})
        EXPECT_EQ(KeyRepeatFromIntervalMs(c.ms), c.repeat) << c.ms << " ms";

    // 370 ms gives delay 0 and 380 ms gives delay 1, so the midpoint between them lies in that
    // gap. Negative times clamp to 0, and long times clamp to 3.
    struct DelayCase {
        int ms;
        std::uint16_t delay;
    };
    // The X server's usual 660 ms is nearest 750 ms.
    for (const DelayCase& c : {DelayCase{-5, 0}, DelayCase{100, 0}, DelayCase{370, 0}, DelayCase{380, 1},
                               DelayCase{660, 2}, DelayCase{900, 3}, DelayCase{5000, 3}, DelayCase{INT_MAX, 3},
                               DelayCase{INT_MIN, 0}})
        EXPECT_EQ(KeyRepeatDelayFromMs(c.ms), c.delay) << c.ms << " ms";

    // Inputs past the range clamp to the last value: rate 200 times like 31, and delay 9 gives
    // delay 3's 1000 ms.
    EXPECT_EQ(KeyRepeatIntervalMs(200), KeyRepeatIntervalMs(31));
    EXPECT_EQ(KeyRepeatDelayMs(9), 1000);
}

// ---- stored values ----

struct FakeDesktop {
    // supported decides what every setter returns; calls records each setter call in order.
    bool supported = true;
    std::vector<std::string> calls;
};

// Fake backend that never reports current values and records every value it is asked to set.
class CFakeInputSettings : public IInputSettings {
public:
    explicit CFakeInputSettings(FakeDesktop& desktop) : desktop_(desktop) {}
    bool Supported() const override { return desktop_.supported; }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return std::nullopt; }
    bool SetKeyRepeatRate(std::uint16_t r) override {
        desktop_.calls.push_back("rate " + std::to_string(r));
        return desktop_.supported;
    }
    bool SetKeyRepeatDelay(std::uint16_t d) override {
        desktop_.calls.push_back("delay " + std::to_string(d));
        return desktop_.supported;
    }

private:
    FakeDesktop& desktop_;
};

// Saves go straight into the caller's StoredKeyRepeat by reference, so the test sees each Save and
// the values outlive the settings object.
class CMemoryStore : public IKeyRepeatStore {
public:
    explicit CMemoryStore(StoredKeyRepeat& file) : file_(file) {}
    StoredKeyRepeat Load() const override { return file_; }
    void Save(const StoredKeyRepeat& values) override { file_ = values; }

private:
    StoredKeyRepeat& file_;
};

TEST(StoredInputSettingsTest, SetValuesAreStoredAndSetAgainAtTheNextStart) {
    FakeDesktop desktop;
    StoredKeyRepeat file;
    {
        CStoredInputSettings settings(std::make_unique<CFakeInputSettings>(desktop),
                                      std::make_unique<CMemoryStore>(file));
        settings.ApplyStored();  // nothing stored yet: the desktop keeps its values
        EXPECT_TRUE(desktop.calls.empty());
        settings.SetKeyRepeatRate(23);
        // Only the rate is stored; the delay stays nullopt until it is set.
        EXPECT_EQ(file, (StoredKeyRepeat{23, std::nullopt}));
        settings.SetKeyRepeatDelay(3);
        settings.SetKeyRepeatRate(5);
    }
    // The last rate written wins, and the store keeps {5, 3} after the settings object is
    // destroyed.
    EXPECT_EQ(file, (StoredKeyRepeat{5, 3}));

    // A new session: the next start sets both again.
    desktop.calls.clear();
    CStoredInputSettings next(std::make_unique<CFakeInputSettings>(desktop),
                              std::make_unique<CMemoryStore>(file));
    next.ApplyStored();
    // ApplyStored sets the rate before the delay.
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"rate 5", "delay 3"}));
}

TEST(StoredInputSettingsTest, NothingIsStoredOrSetWithoutADesktopThatTakesTheValues) {
    FakeDesktop desktop;
    desktop.supported = false;
    StoredKeyRepeat file{7, 1};
    CStoredInputSettings settings(std::make_unique<CFakeInputSettings>(desktop),
                                  std::make_unique<CMemoryStore>(file));
    settings.SetKeyRepeatRate(23);
    settings.ApplyStored();
    // A set the backend rejects is not stored, and with an unsupported desktop ApplyStored makes
    // no call even though values are stored.
    EXPECT_EQ(file, (StoredKeyRepeat{7, 1}));
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"rate 23"}));  // passed on; the backend ignores it
}

// ---- X11 on a private server ----

TEST(X11InputSettingsTest, SetsTheServersAutoRepeatAndReadsItBack) {
    const CPrivateXServer server;
    // Without a private server the test is skipped, with the reason from Why().
    if (server.Display().empty()) GTEST_SKIP() << server.Why();

    auto settings = MakeX11InputSettings(server.Display());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->Supported());
    // The backend must be able to read the current values before any are set.
    ASSERT_TRUE(settings->ReadKeyRepeat().has_value());

    // Each setter leaves the other value as it is.
    for (const KeyRepeatSettings want :
         {KeyRepeatSettings{0, 0}, KeyRepeatSettings{23, 3}, KeyRepeatSettings{31, 1}}) {
        settings->SetKeyRepeatRate(want.repeat);
        settings->SetKeyRepeatDelay(want.delay);
        EXPECT_EQ(settings->ReadKeyRepeat(), want);
    }
    settings->SetKeyRepeatRate(7);
    // The loop ended at {31, 1}, so setting only the rate leaves delay 1 in place.
    EXPECT_EQ(settings->ReadKeyRepeat(), (KeyRepeatSettings{7, 1}));
}

TEST(X11InputSettingsTest, NoDisplayMeansNoBackend) {
    // A display number no server listens on (the socket folder holds the live ones).
    int n = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    // The number is the first one from 900 upward with no socket file, so the connection fails and
    // no backend is made.
    EXPECT_EQ(MakeX11InputSettings(":" + std::to_string(n)), nullptr);
}

}  // namespace
}  // namespace r88
