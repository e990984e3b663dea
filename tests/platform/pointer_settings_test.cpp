// The desktop's pointer settings: the mapping of the profile's speed and
// precision onto the X server's pointer control, the stored values set again
// at start, settings a backend does not support, and the X11 backend on a
// private X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pointer_control.h"
#include "platform/stored_input_settings.h"
#include "platform/x11_input_settings.h"
#include "tests/platform/private_x_server.h"
#include "tests/platform/recording_input_settings.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace r88 {
namespace {

using Calls = std::vector<std::string>;

TEST(PointerControlTest, SpeedIsATenthOfAccelerationAndPrecisionIsTheThreshold) {
    struct Case {
        std::uint32_t speed;
        int numerator;  // over 10
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{7, 7}, Case{10, 10}, Case{20, 20}, Case{25, 20},
                          Case{0xFFFFFFFFu, 20}})
        EXPECT_EQ(PointerAccelerationNumerator(c.speed), c.numerator) << "speed " << c.speed;
    EXPECT_EQ(kPointerSpeedDenominator, 10);
    for (std::uint32_t s = kMinPointerSpeed; s <= kMaxPointerSpeed; ++s)
        EXPECT_EQ(PointerSpeedFromAcceleration(PointerAccelerationNumerator(s), kPointerSpeedDenominator), s);

    // Accelerations other programs set read as the nearest speed; replies
    // that make no sense read as the slowest.
    struct Read {
        int numerator;
        int denominator;
        std::uint32_t speed;
    };
    for (const Read& r : {Read{2, 1, 20}, Read{1, 1, 10}, Read{3, 2, 15}, Read{13, 20, 7}, Read{1, 100, 1},
                          Read{10, 1, 20}, Read{0, 10, 1}, Read{7, 0, 1}, Read{-7, 10, 1}})
        EXPECT_EQ(PointerSpeedFromAcceleration(r.numerator, r.denominator), r.speed)
            << r.numerator << "/" << r.denominator;

    EXPECT_EQ(PointerThreshold(true), 4);
    EXPECT_EQ(PointerThreshold(false), 0);
    EXPECT_TRUE(PointerPrecisionFromThreshold(4));
    EXPECT_TRUE(PointerPrecisionFromThreshold(1));
    EXPECT_FALSE(PointerPrecisionFromThreshold(0));
}

// ---- stored values ----

class CMemoryRepeatStore : public IKeyRepeatStore {
public:
    StoredKeyRepeat Load() const override { return {}; }
    void Save(const StoredKeyRepeat&) override {}
};

class CMemoryPointerStore : public IPointerStore {
public:
    explicit CMemoryPointerStore(StoredPointer& file) : file_(file) {}
    StoredPointer Load() const override { return file_; }
    void Save(const StoredPointer& values) override { file_ = values; }

private:
    StoredPointer& file_;
};

CStoredInputSettings Stored(CRecordingInputSettings::Desktop& desktop, StoredPointer& file) {
    return CStoredInputSettings(std::make_unique<CRecordingInputSettings>(desktop),
                                std::make_unique<CMemoryRepeatStore>(),
                                std::make_unique<CMemoryPointerStore>(file));
}

TEST(StoredPointerSettingsTest, SetValuesAreStoredAndSetAgainAtTheNextStartButPrecisionIsNot) {
    CRecordingInputSettings::Desktop desktop;
    StoredPointer file;
    {
        CStoredInputSettings settings = Stored(desktop, file);
        settings.ApplyStored();  // nothing stored yet: the desktop keeps its values
        EXPECT_TRUE(desktop.calls.empty());
        settings.SetPointerSpeed(0);
        EXPECT_EQ(file.speed, 1u) << "kept as the desktop got it";
        settings.SetPointerSpeed(25);
        settings.SetPointerPrecision(0);
        settings.SetWheelLines(kWheelScrollsPage);
        settings.SetDoubleClickTime(300);
        EXPECT_EQ(settings.ReadPointer(), (PointerSettings{20, false, kWheelScrollsPage, 300}));
    }
    EXPECT_EQ(file, (StoredPointer{20, kWheelScrollsPage, 300}));

    // A new session: the desktop is back at its defaults and the next start
    // sets the stored values again; precision stays as the session has it.
    desktop = {};
    CStoredInputSettings next = Stored(desktop, file);
    next.ApplyStored();
    EXPECT_EQ(desktop.calls, (Calls{"speed 20", "wheel 4294967295", "double-click 300"}));
    EXPECT_EQ(next.ReadPointer(), (PointerSettings{20, true, kWheelScrollsPage, 300}));
}

TEST(StoredPointerSettingsTest, UnsupportedSettingsAreNeitherStoredNorSetAgain) {
    // As on X11: the server has no wheel lines and no double-click time.
    CRecordingInputSettings::Desktop desktop;
    desktop.pointerSupport = kPointerSpeedSetting | kPointerPrecisionSetting;
    StoredPointer file{7, 5, 400};  // written where the desktop took them all
    CStoredInputSettings settings = Stored(desktop, file);
    EXPECT_EQ(settings.PointerSupport(), kPointerSpeedSetting | kPointerPrecisionSetting);
    EXPECT_EQ(settings.ReadPointer(), (PointerSettings{10, true, std::nullopt, std::nullopt}));

    settings.SetWheelLines(9);
    settings.SetDoubleClickTime(900);
    EXPECT_EQ(file, (StoredPointer{7, 5, 400}));
    settings.ApplyStored();
    EXPECT_EQ(desktop.calls, (Calls{"wheel 9", "double-click 900", "speed 7"}));
    EXPECT_EQ(desktop.pointer, (PointerSettings{7, true, 3, 500}));

    // Without any pointer settings nothing is stored, and without a pointer
    // store the values are only passed on.
    desktop = {};
    desktop.pointerSupport = 0;
    CStoredInputSettings none = Stored(desktop, file);
    none.SetPointerSpeed(3);
    none.ApplyStored();
    EXPECT_EQ(file, (StoredPointer{7, 5, 400}));
    EXPECT_EQ(desktop.calls, (Calls{"speed 3"}));

    desktop = {};
    CStoredInputSettings unkept(std::make_unique<CRecordingInputSettings>(desktop),
                                std::make_unique<CMemoryRepeatStore>());
    unkept.SetPointerSpeed(3);
    unkept.ApplyStored();
    EXPECT_EQ(desktop.calls, (Calls{"speed 3"}));
    EXPECT_EQ(unkept.ReadPointer().speed, 3u);
}

// ---- X11 on a private server ----

TEST(X11PointerSettingsTest, SetsTheServersPointerControlAndReadsItBack) {
    const CPrivateXServer server;
    if (server.Display().empty()) GTEST_SKIP() << server.Why();

    auto settings = MakeX11InputSettings(server.Display());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->PointerSupport(), kPointerSpeedSetting | kPointerPrecisionSetting);
    // The server's own default of 2/1 over 4 pixels.
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{20, true, std::nullopt, std::nullopt}));

    Display* probe = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(probe, nullptr);
    auto serverHas = [probe](int numerator, int denominator, int threshold) {
        int n = 0;
        int d = 0;
        int t = 0;
        XGetPointerControl(probe, &n, &d, &t);
        EXPECT_EQ(n * denominator, numerator * d) << n << "/" << d;
        EXPECT_EQ(t, threshold);
    };

    // Each setter leaves the other value as it is.
    settings->SetPointerSpeed(7);
    settings->SetPointerPrecision(0);
    serverHas(7, 10, 0);
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{7, false, std::nullopt, std::nullopt}));
    settings->SetPointerSpeed(0);
    settings->SetPointerPrecision(1);
    serverHas(1, 10, 4);
    settings->SetPointerSpeed(25);
    serverHas(20, 10, 4);

    // Values the server has no setting for, and a precision that is neither
    // on nor off, leave it alone.
    settings->SetPointerPrecision(2);
    settings->SetWheelLines(9);
    settings->SetDoubleClickTime(900);
    serverHas(20, 10, 4);
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{20, true, std::nullopt, std::nullopt}));
    XCloseDisplay(probe);
}

}  // namespace
}  // namespace r88
