// The desktop's pointer settings: the mapping of the profile's speed and
// precision onto the desktops' values, the stored values set again at
// start, settings a backend does not support, and the X11 backend's libinput
// device properties on a private X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/libinput_pointer_properties.h"
#include "platform/pointer_control.h"
#include "platform/stored_input_settings.h"
#include "platform/x11_input_settings.h"
#include "tests/platform/private_x_server.h"
#include "tests/platform/recording_input_settings.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace r88 {
namespace {

using Calls = std::vector<std::string>;

TEST(PointerControlTest, SpeedMapsOntoTheLibinputRangeAndReadsBackAsItself) {
    struct Case {
        std::uint32_t speed;
        double libinput;
    };
    for (const Case& c : {Case{0, -0.9}, Case{1, -0.9}, Case{5, -0.5}, Case{10, 0.0}, Case{13, 0.3},
                          Case{20, 1.0}, Case{25, 1.0}, Case{0xFFFFFFFFu, 1.0}})
        EXPECT_DOUBLE_EQ(LibinputPointerSpeed(c.speed), c.libinput) << "speed " << c.speed;
    for (std::uint32_t s = kMinPointerSpeed; s <= kMaxPointerSpeed; ++s)
        EXPECT_EQ(PointerSpeedFromLibinput(LibinputPointerSpeed(s)), s);

    // What other programs set reads as the nearest speed, held to 1..20;
    // out-of-range values are held to -1..1 first, and no number is nothing.
    struct Read {
        double libinput;
        std::optional<std::uint32_t> speed;
    };
    for (const Read& r :
         {Read{-1.0, 1u}, Read{-0.94, 1u}, Read{-0.26, 7u}, Read{0.04, 10u}, Read{0.05, 11u}, Read{0.97, 20u},
          Read{5.0, 20u}, Read{-7.5, 1u}, Read{std::nan(""), std::nullopt}, Read{HUGE_VAL, std::nullopt}})
        EXPECT_EQ(PointerSpeedFromLibinput(r.libinput), r.speed) << r.libinput;
}

TEST(PointerControlTest, PrecisionIsTheAdaptiveProfileAndTheDesktopsDefaultReadsAsOn) {
    EXPECT_STREQ(AccelProfileName(true), "adaptive");
    EXPECT_STREQ(AccelProfileName(false), "flat");
    struct Case {
        const char* name;
        std::optional<bool> precision;
    };
    for (const Case& c : {Case{"adaptive", true}, Case{"default", true}, Case{"flat", false},
                          Case{"custom", std::nullopt}, Case{"", std::nullopt}, Case{nullptr, std::nullopt}})
        EXPECT_EQ(PrecisionFromAccelProfile(c.name), c.precision) << (c.name ? c.name : "(none)");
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

TEST(StoredPointerSettingsTest, SetValuesAreStoredAndSetAgainAtTheNextStart) {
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
        settings.SetPointerPrecision(2);  // neither off nor on: not passed on, not kept
        settings.SetWheelLines(kWheelScrollsPage);
        settings.SetDoubleClickTime(300);
        EXPECT_EQ(settings.ReadPointer(), (PointerSettings{20, false, kWheelScrollsPage, 300}));
    }
    EXPECT_EQ(file, (StoredPointer{20, kWheelScrollsPage, 300, 0}));
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "precision 2"), 0);

    // A new session: the desktop is back at its defaults and the next start
    // sets the stored values again, precision with them.
    desktop = {};
    CStoredInputSettings next = Stored(desktop, file);
    next.ApplyStored();
    EXPECT_EQ(desktop.calls, (Calls{"speed 20", "precision 0", "wheel 4294967295", "double-click 300"}));
    EXPECT_EQ(next.ReadPointer(), (PointerSettings{20, false, kWheelScrollsPage, 300}));
}

TEST(StoredPointerSettingsTest, ValuesTheDesktopRefusesAreNeitherKeptNorReportedAsSet) {
    CRecordingInputSettings::Desktop desktop;
    desktop.refuses = true;  // its settings locked down
    StoredPointer file{7, 5, 400, 1};
    CStoredInputSettings settings = Stored(desktop, file);
    const std::function<bool()> changes[] = {
        [&] { return settings.SetPointerSpeed(12); }, [&] { return settings.SetPointerPrecision(0); },
        [&] { return settings.SetWheelLines(9); },    [&] { return settings.SetDoubleClickTime(900); },
        [&] { return settings.SetKeyRepeatRate(3); },
    };
    for (const auto& change : changes) EXPECT_FALSE(change());
    EXPECT_EQ(file, (StoredPointer{7, 5, 400, 1}));
    EXPECT_EQ(settings.ReadPointer(), (PointerSettings{10, true, 3, 500})) << "the desktop has its own";

    desktop.refuses = false;
    for (const auto& change : changes) EXPECT_TRUE(change());
    EXPECT_EQ(file, (StoredPointer{12, 9, 900, 0}));
}

TEST(StoredPointerSettingsTest, UnsupportedSettingsAreNeitherStoredNorSetAgain) {
    // As on X11: the server has no wheel lines and no double-click time.
    CRecordingInputSettings::Desktop desktop;
    desktop.pointerSupport = kPointerSpeedSetting | kPointerPrecisionSetting;
    StoredPointer file{7, 5, 400, std::nullopt};  // written where the desktop took them all
    CStoredInputSettings settings = Stored(desktop, file);
    EXPECT_EQ(settings.PointerSupport(), kPointerSpeedSetting | kPointerPrecisionSetting);
    EXPECT_EQ(settings.ReadPointer(), (PointerSettings{10, true, std::nullopt, std::nullopt}));

    settings.SetWheelLines(9);
    settings.SetDoubleClickTime(900);
    EXPECT_EQ(file, (StoredPointer{7, 5, 400, std::nullopt}));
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
    EXPECT_EQ(file, (StoredPointer{7, 5, 400, std::nullopt}));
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

// Xvfb has no libinput devices, but any client may give a device
// properties: the XTEST pointer gets the libinput driver's two, as the
// driver lays them out, and stands in for a mouse.
class CLibinputLikePointer {
public:
    explicit CLibinputLikePointer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~CLibinputLikePointer() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    CLibinputLikePointer(const CLibinputLikePointer&) = delete;
    CLibinputLikePointer& operator=(const CLibinputLikePointer&) = delete;

    // The first pointer device; false without XInput 2 or pointers.
    bool Find() {
        if (display_ == nullptr) return false;
        int major = 2;
        int minor = 0;
        if (XIQueryVersion(display_, &major, &minor) != Success) return false;
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
        for (int n = 0; n < count && device_ < 0; ++n)
            if (devices[n].use == XISlavePointer) device_ = devices[n].deviceid;
        XIFreeDeviceInfo(devices);
        return device_ >= 0;
    }
    void GiveProperties(float speed, std::vector<unsigned char> profiles) {
        XIChangeProperty(display_, device_, Intern(kLibinputAccelSpeed), Intern("FLOAT"), 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(&speed), 1);
        XIChangeProperty(display_, device_, Intern(kLibinputAccelProfile), XA_INTEGER, 8, PropModeReplace,
                         profiles.data(), static_cast<int>(profiles.size()));
        XSync(display_, False);
    }
    float Speed() { return Read<float>(kLibinputAccelSpeed).at(0); }
    std::vector<unsigned char> Profiles() { return Read<unsigned char>(kLibinputAccelProfile); }

private:
    ::Atom Intern(const char* name) { return XInternAtom(display_, name, False); }
    template <class T>
    std::vector<T> Read(const char* name) {
        ::Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<T> values;
        if (XIGetProperty(display_, device_, Intern(name), 0, 16, False, AnyPropertyType, &type, &format,
                          &items, &after, &data) == Success &&
            data != nullptr) {
            values.resize(items);
            std::memcpy(values.data(), data, items * sizeof(T));
        }
        if (data != nullptr) XFree(data);
        if (values.empty()) values.resize(1);
        return values;
    }

    ::Display* display_;
    int device_ = -1;
};

TEST(X11PointerSettingsTest, WithoutLibinputPropertiesThePointerIsUnsupportedAndLeftAlone) {
    const CPrivateXServer server;
    if (server.Display().empty()) GTEST_SKIP() << server.Why();

    auto settings = MakeX11InputSettings(server.Display());
    ASSERT_NE(settings, nullptr);
    // The core pointer control moves nothing under the libinput driver: no
    // pretending that it does.
    EXPECT_EQ(settings->PointerSupport(), 0u);
    EXPECT_EQ(settings->ReadPointer(), PointerSettings{});
    Display* probe = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(probe, nullptr);
    int numerator = 0;
    int denominator = 0;
    int threshold = 0;
    XGetPointerControl(probe, &numerator, &denominator, &threshold);
    settings->SetPointerSpeed(7);
    settings->SetPointerPrecision(0);
    int n = 0;
    int d = 0;
    int t = 0;
    XGetPointerControl(probe, &n, &d, &t);
    EXPECT_EQ(std::vector({n, d, t}), std::vector({numerator, denominator, threshold}));
    XCloseDisplay(probe);
    // Nothing tells what the user chose on a bare X server.
    EXPECT_EQ(settings->ReadUserKeyRepeat(), UserKeyRepeat{});
    EXPECT_EQ(settings->ReadUserPointer(), PointerSettings{});
}

TEST(X11PointerSettingsTest, SetsAndReadsTheLibinputPropertiesOfThePointerDevices) {
    const CPrivateXServer server;
    if (server.Display().empty()) GTEST_SKIP() << server.Why();
    CLibinputLikePointer device(server.Display());
    if (!device.Find()) GTEST_SKIP() << "the server has no XInput 2 pointer device";
    // A driver with the custom profile as a third flag; the user has flat.
    device.GiveProperties(-0.26f, {0, 1, 0});

    auto settings = MakeX11InputSettings(server.Display());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->PointerSupport(), kPointerSpeedSetting | kPointerPrecisionSetting);
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{7, false, std::nullopt, std::nullopt}));

    settings->SetPointerSpeed(15);
    settings->SetPointerPrecision(1);
    EXPECT_FLOAT_EQ(device.Speed(), 0.5f);
    EXPECT_EQ(device.Profiles(), (std::vector<unsigned char>{1, 0, 0}));
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{15, true, std::nullopt, std::nullopt}));

    // Out of range is held to the ends; a precision neither off nor on and
    // the settings an X server lacks change nothing.
    settings->SetPointerSpeed(0);
    EXPECT_FLOAT_EQ(device.Speed(), -0.9f);
    settings->SetPointerSpeed(25);
    EXPECT_FLOAT_EQ(device.Speed(), 1.0f);
    settings->SetPointerPrecision(0);
    EXPECT_EQ(device.Profiles(), (std::vector<unsigned char>{0, 1, 0}));
    settings->SetPointerPrecision(2);
    settings->SetWheelLines(9);
    settings->SetDoubleClickTime(900);
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{20, false, std::nullopt, std::nullopt}));

    // A value another program put out of range reads as the nearest end;
    // both profiles off is no precision the page knows.
    device.GiveProperties(3.0f, {0, 0, 1});
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{20, std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace r88
