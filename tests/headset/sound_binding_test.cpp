// The headset's sound binding against a recording fake library, loaded with
// dlopen through the program's own loader, and once against our real sound
// library on its emulated headset.
#include "headset/sound_binding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "headset/sound_library_loader.h"
#include "platform/trace.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using enum SoundRecordKind;

// Entry points of a loaded fake library; each pointer stays null when dlopen fails or the symbol
// is absent, which is why SetUp checks reset before any call through them.
struct FakeControls {
    void (*reset)() = nullptr;
    void (*addDevice)(int, int, int, int) = nullptr;
    void (*script)(const char*, int, const char*) = nullptr;
    const char* (*calls)() = nullptr;
};

// The test's own handle on a fake: the same file, so the same instance the
// loader gets.
FakeControls Controls(const char* path) {
    FakeControls c;
    // The fake is opened by the same path the loader uses, and dlopen returns the already loaded
    // object for it, so the test drives and reads the very fake whose entries the binding calls.
    // The handle is not closed here, so the fake stays loaded.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    // On failure every pointer is null and the caller reports dlerror().
    if (handle == nullptr) return c;
    c.reset = reinterpret_cast<void (*)()>(dlsym(handle, "FakeSoundReset"));
    c.addDevice = reinterpret_cast<void (*)(int, int, int, int)>(dlsym(handle, "FakeSoundAddDevice"));
    c.script = reinterpret_cast<void (*)(const char*, int, const char*)>(dlsym(handle, "FakeSoundScript"));
    c.calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "FakeSoundCalls"));
    return c;
}

// Splits the fake's call log on newlines; getline drops each newline, so a log ending in one gives
// no empty last line, and an empty log gives an empty vector.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps every shown text in order, duplicates included, so a test can compare the whole list; the
// features test expects the same message twice.
struct RecordedMessages : ISoundMessages {
    void Show(const char* text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class SoundBindingTest : public ::testing::Test {
protected:
    // Function-local statics: the fake is loaded once per process on the first call, and the load
    // result is checked only that once. Every fixture's binding uses the same entries.
    static const CSoundLibraryLoader& Loader() {
        static CSoundLibraryLoader loader;
        static const int rc = loader.Load(R88_FAKE_SOUND_LIBRARY);
        EXPECT_EQ(rc, kSoundLoadOk);
        return loader;
    }

    // binding_ is built before SetUp, and building it calls Loader(), so the library is already
    // loaded here. reset() clears the log and devices the previous test left in the shared fake.
    void SetUp() override {
        fake_ = Controls(R88_FAKE_SOUND_LIBRARY);
        ASSERT_NE(fake_.reset, nullptr) << dlerror();
        ASSERT_TRUE(Loader().Loaded());
        fake_.reset();
    }

    // Playback 1 (type 1, active) and capture 2 (type 2).
    void OneHeadset() {
        // Arguments are list (0 playback, 1 capture), device id, type and state (1 active), so
        // playback id 1 and capture id 2 become the record ids seen in the log.
        fake_.addDevice(0, 1, 1, 1);
        fake_.addDevice(1, 2, 2, 1);
    }

    // Scripts the fake's answer to a get of one property: a "get:" key, the return code and the
    // text it hands back.
    void Get(const std::string& name, int rc, const char* text) {
        fake_.script(("get:" + name).c_str(), rc, text);
    }

    std::vector<std::string> Calls() const { return Lines(fake_.calls()); }
    // rfind with position 0 only tests whether the line starts with "set ", so gets and other
    // calls are dropped.
    std::vector<std::string> Sets() const {
        std::vector<std::string> sets;
        for (const auto& line : Calls())
            if (line.rfind("set ", 0) == 0) sets.push_back(line);
        return sets;
    }

    // messages_ is declared before binding_, so it is constructed first; binding_ holds it and the
    // loader's entries from construction on.
    FakeControls fake_;
    RecordedMessages messages_;
    CSoundBinding binding_{&Loader().Entries(), messages_};
};

// Traced on the cases: an active type 1 wins wherever it stands and the first active one wins a
// tie; failing that, active 12, then 7, then 4; an inactive device or any other type is never
// chosen, and 0 means no playback record.
TEST_F(SoundBindingTest, PlaybackRecordPrefersAnActiveType1ThenTypes12_7_4) {
    struct Device {
        int id, type, state;
    };
    struct Case {
        std::vector<Device> playback;
        int chosen;  // 0: none
    };
    const Case cases[] = {
        {{{1, 12, 1}, {2, 1, 1}}, 2},             // a later type 1 beats an earlier 12
        {{{1, 1, 0}, {2, 12, 1}}, 2},             // type 1 not active: 12
        {{{1, 1, 1}, {2, 1, 1}}, 1},              // the first of them
        {{{1, 4, 1}, {2, 7, 1}, {3, 12, 0}}, 2},  // 7 before 4; an inactive 12 counts for nothing
        {{{1, 4, 1}}, 1},
        {{{1, 1, 0}, {2, 3, 1}}, 0},
    };
    // One binding is started again for each case; reset() clears the fake between them, so Start
    // must enumerate the devices afresh each time.
    for (const Case& c : cases) {
        fake_.reset();
        for (const Device& d : c.playback) fake_.addDevice(0, d.id, d.type, d.state);
        // Capture devices are the same in every case: 20 is type 3 and skipped, 21 is the first
        // type 2 and is chosen though inactive, 22 is never reached.
        fake_.addDevice(1, 20, 3, 1);
        fake_.addDevice(1, 21, 2, 0);  // capture: the first type 2, whatever its state
        fake_.addDevice(1, 22, 2, 1);
        ASSERT_TRUE(binding_.Start());
        const auto& playback = binding_.Record(kPlayback);
        if (c.chosen == 0) {
            EXPECT_FALSE(playback.has_value());
        } else {
            ASSERT_TRUE(playback.has_value());
            EXPECT_EQ(playback->deviceId, c.chosen);
        }
        ASSERT_TRUE(binding_.Record(kCapture).has_value());
        EXPECT_EQ(binding_.Record(kCapture)->deviceId, 21);
        // Playback properties go to the chosen record, none at all without one.
        bool eqAsked = false;
        for (const auto& line : Calls()) {
            if (line.find("Enable_EQ_GFX") != std::string::npos) {
                eqAsked = true;
                // The line must start with "get " or "set " followed by the chosen id and a space,
                // so a property asked on record 12 cannot pass for record 1. With no record
                // chosen, any such line fails both this check and eqAsked.
                EXPECT_EQ(line.rfind((line[0] == 'g' ? "get " : "set ") + std::to_string(c.chosen) + " ", 0),
                          0u)
                    << line;
            }
        }
        EXPECT_EQ(eqAsked, c.chosen != 0);
    }
}

TEST_F(SoundBindingTest, SupportedFeaturesAreItems0_4_6OrTheMessage) {
    // The trailing spaces follow the seventh item, so items 0, 4 and 6 stay 1, 5 and 7.
    const std::string longList = "1,2,3,4,5,6,7" + std::string(1000, ' ');  // over 2000 bytes with its NUL
    struct Case {
        const char* text;  // null: the get fails
        bool fill;
        // Items 0, 4 and 6 of the comma list: " 1, 0,0,0,10 ,0,-1" gives 1, 10 and -1 with spaces
        // around numbers accepted, while a non-number such as "x" or "7.5" only empties its own
        // slot. Fewer than seven items, an empty text, a failed get or a buffer filled without an
        // end empties all three and shows the message.
        std::array<std::optional<std::int32_t>, 3> features;
        bool message;
    };
    const Case cases[] = {
        {"1,2,3,4,5,6,7", false, {1, 5, 7}, false},
        {"1,2,3,4,5,6,7,8,9", false, {1, 5, 7}, false},
        {" 1, 0,0,0,10 ,0,-1", false, {1, 10, -1}, false},
        {"1,2,3,4,x,6,7.5", false, {1, std::nullopt, std::nullopt}, false},
        {longList.c_str(), false, {1, 5, 7}, false},
        {"1,2,3,4,5,6", false, {}, true},
        {"", false, {}, true},
        {nullptr, false, {}, true},
        {"1,", true, {}, true},  // fills the whole 2048 bytes without an end
    };
    for (const Case& c : cases) {
        fake_.reset();
        OneHeadset();
        messages_.shown.clear();
        if (c.text != nullptr)
            fake_.script(c.fill ? "fill:GetSupportFeature" : "get:GetSupportFeature", 0, c.text);
        ASSERT_TRUE(binding_.Start());
        for (const auto kind : {kPlayback, kCapture})
            EXPECT_EQ(binding_.Features(kind), c.features) << c.text;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>(2, kSoundFeaturesFailedMessage) : std::vector<std::string>{};
        EXPECT_EQ(messages_.shown, expected) << (c.text ? c.text : "(failed)");
    }
}

TEST_F(SoundBindingTest, StartShowsAFailedInitAndGoesOnButStopsAtNoDevice) {
    // Return code 5 fails the library init: the message is shown, but Start still builds the
    // device list and asks its count, which is 0 with no devices added, so it returns false.
    fake_.script("ConfLibInit", 5, nullptr);
    EXPECT_FALSE(binding_.Start());
    EXPECT_EQ(messages_.shown, std::vector<std::string>{kSoundInitFailedMessage});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ConfLibInit", "CreateDeviceList", "GetDeviceCount 0"}));
    EXPECT_FALSE(binding_.HasDevices());

    // A count that comes with a failure is no count.
    fake_.reset();
    OneHeadset();
    // OneHeadset added two devices, yet a nonzero code from GetDeviceCount makes Start stop after
    // the same three calls; the read after it makes no call and leaves every value empty.
    fake_.script("GetDeviceCount", 1, nullptr);
    EXPECT_FALSE(binding_.Start());
    EXPECT_EQ(Calls().size(), 3u);
    const HeadsetSoundValues none = binding_.ReadCurrentValues();
    EXPECT_FALSE(none.microphone.muted.has_value());
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(SoundBindingTest, ACardThatCameLaterOrWentAwayIsLookedForWithoutANewInit) {
    // No devices yet: Start fails. Discover after the devices appear finds them, and the log keeps
    // a single ConfLibInit, so Discover does not init the library again. Reachable here answers by
    // the GetMaxVol answer, turning false on kSoundNoDevice.
    EXPECT_FALSE(binding_.Start());
    EXPECT_FALSE(binding_.Reachable());

    OneHeadset();
    Get("GetMaxVol", 0, "100");
    EXPECT_TRUE(binding_.Discover());
    EXPECT_TRUE(binding_.Reachable());
    const auto calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ConfLibInit"), 1);

    Get("GetMaxVol", kSoundNoDevice, nullptr);  // unplugged
    EXPECT_FALSE(binding_.Reachable());
}

// Features "1,1,1,1,10,0,1" give items 0, 4 and 6 of 1, 10 and 1. No get is scripted, so each read
// fails and Start writes a default for each one in the order below.
TEST_F(SoundBindingTest, NormalisationSetsTheDefaultOfEveryFailedGet) {
    OneHeadset();
    Get("GetSupportFeature", 0, "1,1,1,1,10,0,1");
    ASSERT_TRUE(binding_.Start());
    // Every get failed: each default, in order; "MagicVoice_Selection" only
    // when it can be read.
    const auto bits = [](float f) { return std::to_string(std::bit_cast<std::int32_t>(f)); };
    // Record 1 is playback and 2 is capture; surround and volume sets carry a three-value
    // parameter block after "second=".
    std::vector<std::string> expected = {
        "set 1 VirtualSurroundEffectControl 0 second=4,-1,0",
        "set 2 Enable_ENC_LFX 0",
        "set 2 VolumeControl -1 second=1,0,0",
        "set 1 Enable_EQ_GFX 0",
    };
    for (int band = 1; band <= 10; ++band)
        expected.push_back("set 1 EQ_Slider" + std::to_string(band) + " 0");
    for (const char* line :
         {"set 1 Enable_RFX_GFX 0", "set 1 RFX_ENVIRONMENT 0", "set 1 RFX_ROOMSIZE 0", "set 2 MuteControl 0"})
        expected.push_back(line);
    expected.push_back("set 2 VolumeScalarControl " + bits(-1.0f));
    expected.push_back("set 2 AAVolumeControl 0");
    expected.push_back("set 2 AAMuteControl 0");
    expected.push_back("set 2 AAVolumeScalarControl " + bits(0.0f));
    expected.push_back("set 2 Enable_MAGICVOICE 0");
    EXPECT_EQ(Sets(), expected);
    // The surround is read with its parameter block too.
    const auto calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "get 1 VirtualSurroundEffectControl second=4,-1,0"),
              calls.end());

    // Every get answers: nothing is set but the voice preset, to the first.
    fake_.reset();
    OneHeadset();
    // Every property answers "1" and each band "3", so no default is needed; MagicVoice_Selection
    // is still set to 0.
    for (const char* name : {"VirtualSurroundEffectControl", "Enable_ENC_LFX", "VolumeControl",
                             "Enable_EQ_GFX", "Enable_RFX_GFX", "RFX_ENVIRONMENT", "RFX_ROOMSIZE",
                             "MuteControl", "VolumeScalarControl", "AAVolumeControl", "AAMuteControl",
                             "AAVolumeScalarControl", "Enable_MAGICVOICE", "MagicVoice_Selection"})
        Get(name, 0, "1");
    for (int band = 1; band <= 10; ++band) Get("EQ_Slider" + std::to_string(band), 0, "3");
    ASSERT_TRUE(binding_.Start());
    EXPECT_EQ(Sets(), std::vector<std::string>{"set 2 MagicVoice_Selection 0"});
}

TEST_F(SoundBindingTest, NoLibraryMeansNoCallAtAll) {
    // A library that lacks one entry point is not used, though it loads.
    const FakeControls incomplete = Controls(R88_FAKE_SOUND_INCOMPLETE);
    ASSERT_NE(incomplete.reset, nullptr) << dlerror();
    incomplete.reset();
    OneHeadset();

    // An absolute path inside a folder that does not exist: the load itself fails. The two
    // relative paths, the empty one included, are refused as not absolute.
    const fs::path missing = fs::temp_directory_path() / "r88-no-such-folder" / kSoundLibraryFileName;
    struct Case {
        std::string path;
        int rc;
    };
    const Case cases[] = {
        {R88_FAKE_SOUND_INCOMPLETE, kSoundLoadMissingEntry},
        {missing.string(), kSoundLoadFailed},
        {std::string("SDK/") + kSoundLibraryFileName, kSoundLoadNotAbsolute},
        {"", kSoundLoadNotAbsolute},
    };
    for (const Case& c : cases) {
        CSoundLibraryLoader loader;
        EXPECT_EQ(loader.Load(c.path), c.rc) << c.path;
        EXPECT_FALSE(loader.Loaded());
    }

    // A binding with null entries: Start fails, reads stay empty, and a set or get returns
    // kSoundCallSkipped, with both logs empty and no message shown.
    CSoundBinding unbound(nullptr, messages_);
    EXPECT_FALSE(unbound.Start());
    const HeadsetSoundValues values = unbound.ReadCurrentValues();
    EXPECT_FALSE(values.eqEnabled.has_value());
    EXPECT_EQ(unbound.SetInteger(kCapture, kPropMuteControl, 1), kSoundCallSkipped);
    double number = 0;
    EXPECT_EQ(unbound.GetNumber(kCapture, kPropVolumeControl, number), kSoundCallSkipped);
    EXPECT_STREQ(incomplete.calls(), "");
    EXPECT_STREQ(fake_.calls(), "");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(SoundBindingTest, CurrentValuesTakeOnlyDecimalTextInRange) {
    OneHeadset();
    ASSERT_TRUE(binding_.Start());
    // Each case on its own read of the microphone line.
    struct MicCase {
        const char* property;
        const char* text;  // null: fill the buffer without an end
        std::optional<std::int32_t> SoundVolumeValues::*field;
        std::optional<std::int32_t> expected;
    };
    // Traced on the cases: a mute reads only as exactly "0" or "1", so "2", "0.5", "on", "" and "1
    // " are refused; a scalar in 0..1 becomes a percent ("0.29" is 29, "1" is 100) and "1.01",
    // "-0.1" and "nan" are refused; a volume takes a sign ("+7" is 7) but no exponent, and
    // "99999999999" is past int32; a step of 0 is refused.
    const MicCase mic[] = {
        {"MuteControl", "1", &SoundVolumeValues::muted, 1},
        {"MuteControl", "2", &SoundVolumeValues::muted, std::nullopt},
        {"MuteControl", "0.5", &SoundVolumeValues::muted, std::nullopt},
        {"MuteControl", "on", &SoundVolumeValues::muted, std::nullopt},
        {"MuteControl", "", &SoundVolumeValues::muted, std::nullopt},
        {"MuteControl", "1 ", &SoundVolumeValues::muted, std::nullopt},
        {"MuteControl", nullptr, &SoundVolumeValues::muted, std::nullopt},
        {"VolumeScalarControl", "0.29", &SoundVolumeValues::scalarPercent, 29},
        {"VolumeScalarControl", "1", &SoundVolumeValues::scalarPercent, 100},
        {"VolumeScalarControl", "1.01", &SoundVolumeValues::scalarPercent, std::nullopt},
        {"VolumeScalarControl", "-0.1", &SoundVolumeValues::scalarPercent, std::nullopt},
        {"VolumeScalarControl", "nan", &SoundVolumeValues::scalarPercent, std::nullopt},
        {"VolumeControl", "-2048", &SoundVolumeValues::volume, -2048},
        {"VolumeControl", "+7", &SoundVolumeValues::volume, 7},
        {"VolumeControl", "1e3", &SoundVolumeValues::volume, std::nullopt},
        {"VolumeControl", "99999999999", &SoundVolumeValues::volume, std::nullopt},
        {"GetVolStep", "0", &SoundVolumeValues::step, std::nullopt},
        {"GetVolStep", "256", &SoundVolumeValues::step, 256},
    };
    for (const MicCase& c : mic) {
        fake_.reset();
        OneHeadset();
        // With a "fill:" key the fake fills the whole answer buffer without an end, which is
        // refused like bad text.
        if (c.text == nullptr) {
            fake_.script((std::string("fill:") + c.property).c_str(), 0, "5");
        } else {
            Get(c.property, 0, c.text);
        }
        TraceCapture trace;
        const HeadsetSoundValues values = binding_.ReadCurrentValues();
        EXPECT_EQ(values.microphone.*c.field, c.expected)
            << c.property << " " << (c.text ? c.text : "(fill)");
        // A refused value is traced under its property name and an accepted one is not, so the
        // trace holds the name exactly when the value is empty.
        EXPECT_EQ(trace.Contains(c.property), !c.expected.has_value()) << trace.Text();
    }

    fake_.reset();
    OneHeadset();
    // Band 1 at -13 and band 10 at 18 are kept, band 2 at 101 is out of range, and selection 4 is
    // refused; a maximum of 5 under a minimum of 10 drops both.
    Get("EQ_Slider1", 0, "-13");
    Get("EQ_Slider2", 0, "101");
    Get("EQ_Slider10", 0, "18");
    Get("MagicVoice_Selection", 0, "4");
    Get("Enable_MAGICVOICE", 0, "1");
    Get("AAMuteControl", 0, "0");
    Get("GetMinVol", 0, "10");
    Get("GetMaxVol", 0, "5");  // below the minimum: neither is used
    const HeadsetSoundValues values = binding_.ReadCurrentValues();
    EXPECT_EQ(values.eqBands[0], -13);
    EXPECT_EQ(values.eqBands[1], std::nullopt);
    EXPECT_EQ(values.eqBands[9], 18);
    EXPECT_EQ(values.magicSelection, std::nullopt);
    EXPECT_EQ(values.magicEnabled, 1);
    EXPECT_EQ(values.monitoring.muted, 0);
    EXPECT_EQ(values.microphone.min, std::nullopt);
    EXPECT_EQ(values.microphone.max, std::nullopt);
    // Each read on its record: bands on playback, the rest on capture.
    const auto calls = Calls();
    // Bands are read on record 1 (playback) and the monitoring line's values on record 2
    // (capture).
    EXPECT_NE(std::find(calls.begin(), calls.end(), "get 1 EQ_Slider10"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "get 2 AAVolumeScalarControl"), calls.end());
}

TEST_F(SoundBindingTest, ValuesReadReachTheProfileSettings) {
    HeadsetSoundValues values;
    values.microphone.muted = 1;
    values.microphone.scalarPercent = 29;
    values.monitoring.muted = 0;
    values.magicSelection = 2;
    HeadsetSystemSettings settings;
    // Eight profile settings. Traced: setting 1 goes from 1 to 3 for the muted microphone, setting
    // 5 takes the scalar percent 29, setting 4 goes from 1 to 0 and setting 6 from 0 to 1, and
    // settings 0, 2, 3 and 7 keep 1, 4, 0 and 60.
    settings.values = {1, 1, 4, 0, 1, 50, 0, 60};
    ApplySoundValues(values, settings);
    // Muted → microphone off; monitoring volume and voice changer on/off not read → kept.
    EXPECT_EQ(settings.values, (std::array<std::int32_t, 8>{1, 3, 4, 0, 0, 29, 1, 60}));
}

TEST_F(SoundBindingTest, ASetPutsItsValueInAClearedBufferAndARefusalIsTraced) {
    OneHeadset();
    ASSERT_TRUE(binding_.Start());
    fake_.reset();  // the log from here on
    // A long text from an earlier get must not travel with the next set.
    fake_.script("fill:VolumeControl", 0, "9");
    double number = 0;
    EXPECT_EQ(binding_.GetNumber(kCapture, kPropVolumeControl, number), kSoundBadAnswer);

    EXPECT_EQ(binding_.SetInteger(kCapture, kPropMuteControl, 1), 0);
    // One channel value is sent; the log shows it padded with zeros to the three-value block
    // "-1,0,0".
    const std::int32_t channel[1] = {-1};
    EXPECT_EQ(binding_.SetScalar(kCapture, kPropVolumeScalarControl, 0.5f, channel), 0);
    EXPECT_EQ(Sets(), (std::vector<std::string>{
                          "set 2 MuteControl 1",
                          "set 2 VolumeScalarControl " + std::to_string(std::bit_cast<std::int32_t>(0.5f)) +
                              " second=-1,0,0",
                      }));

    // A refused set returns the library's code as it is and traces the property name.
    fake_.script("set:MuteControl", kSoundDeviceFailed, nullptr);
    TraceCapture trace;
    EXPECT_EQ(binding_.SetInteger(kCapture, kPropMuteControl, 0), kSoundDeviceFailed);
    EXPECT_TRUE(trace.Contains("MuteControl"));
}

TEST_F(SoundBindingTest, OnlyAnAnswerOfACardThatIsGoneSendsTheCallerLookingAgain) {
    struct Case {
        int rc;
        bool lost;
    };
    // Only codes meaning the card is gone or not there mark it lost; a refusal, bad value or
    // missing control leaves it found. Discover then clears the mark.
    const Case cases[] = {
        {0, false},
        {kSoundDeviceFailed, false},  // refused: the card is there
        {kSoundBadValue, false},
        {kSoundNoControl, false},
        {kSoundCardGone, true},  // the library saw the card go
        {kSoundNoDevice, true},  // no longer listed
        {kSoundNotReady, true},
        {-19, true},  // a system error: the card's node went away
    };
    OneHeadset();
    ASSERT_TRUE(binding_.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rc);
        fake_.script("set:MuteControl", c.rc, nullptr);
        EXPECT_EQ(binding_.SetInteger(kCapture, kPropMuteControl, 1), c.rc);
        EXPECT_EQ(binding_.CardLost(), c.lost);
    }
    EXPECT_TRUE(binding_.Discover());
    EXPECT_FALSE(binding_.CardLost());
}

TEST_F(SoundBindingTest, AReadOnlyStartSetsNothingAndEachNormalisationIsReportedOnce) {
    OneHeadset();  // every get fails: a normalisation would set them all
    // A read-only Start sets nothing though every get fails, and reports no normalisation; the
    // Discover after it stays read-only too.
    ASSERT_TRUE(binding_.Start(SoundStart::kReadOnly));
    EXPECT_TRUE(Sets().empty());
    EXPECT_FALSE(binding_.TakeNormalised());
    EXPECT_TRUE(binding_.Discover());
    EXPECT_TRUE(Sets().empty());
    EXPECT_FALSE(binding_.TakeNormalised());

    // A plain Start normalises and reports it; TakeNormalised clears the report, so a second call
    // is false until the next Discover normalises again.
    ASSERT_TRUE(binding_.Start());
    EXPECT_FALSE(Sets().empty());
    EXPECT_TRUE(binding_.TakeNormalised());
    EXPECT_FALSE(binding_.TakeNormalised());
    EXPECT_TRUE(binding_.Discover());
    EXPECT_TRUE(binding_.TakeNormalised());
}

TEST_F(SoundBindingTest, WhatReachesTheHardwareIsTheCardsFeatureItems1To3) {
    struct Case {
        const char* features;  // null: no card
        SoundReach reach;
    };
    // The first three reach fields follow feature items 1 to 3 and are true only for a value equal
    // to 1: "x" and "2" give false, "1.0" gives true. The last two stay false; a list too short or
    // no card at all gives a default SoundReach.
    const Case cases[] = {
        {"1,1,1,1,10,4,1", {true, true, true, false, false}},
        {"1,1,1,0,10,4,1", {true, true, false, false, false}},  // no side-tone path
        {"1,0,1,0,10,4,0", {false, true, false, false, false}},
        {"1,x,2,1.0,10,4,1", {false, false, true, false, false}},
        {"1,1,1", {}},  // too short: nothing is known to reach the card
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.features ? c.features : "(no card)");
        fake_.reset();
        if (c.features != nullptr) {
            OneHeadset();
            fake_.script("get:GetSupportFeature", 0, c.features);
        }
        // Start's result is not checked: with no card it fails, and Reach must still be the
        // default.
        binding_.Start();
        EXPECT_EQ(binding_.Reach(), c.reach);
    }
}

TEST_F(SoundBindingTest, TheEqualiserIsReachedWhileTheLibrarySaysItIsHeard) {
    struct Step {
        const char* what;
        int rc;
        const char* answer;
        bool heard, changed;
    };
    // RefreshEqualiserReach returns whether the heard state changed: "1" is heard, "0" or any
    // other text is not, and a failed get counts as not heard. Since the state is already false at
    // "card gone", that step and the next report no change. No step shows a message.
    const Step steps[] = {
        {"heard at start", 0, "1", true, false},
        {"still heard", 0, "1", true, false},
        {"only kept", 0, "0", false, true},
        {"heard again", 0, "1", true, true},
        {"not a 0 or 1", 0, "2", false, true},
        {"card gone", kSoundCardGone, nullptr, false, false},
        {"a library without it", kSoundUnknownProperty, nullptr, false, false},
    };
    OneHeadset();
    fake_.script("get:EqualiserHeard", 0, "1");
    binding_.Start();
    messages_.shown.clear();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fake_.script("get:EqualiserHeard", s.rc, s.answer);
        EXPECT_EQ(binding_.RefreshEqualiserReach(), s.changed);
        EXPECT_EQ(binding_.Reach().equaliser, s.heard);
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST(SoundSdkFolderTest, BuildTreeFolderElseTheInstalledOne) {
    // The process id keeps parallel runs apart, and remove_all first clears what an earlier run
    // left.
    const fs::path root = fs::temp_directory_path() / ("r88-sdk-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "other" / "bin");
    fs::create_directories(root / "SDK");
    const std::string installed = "/usr/lib/x86_64-linux-gnu/vantiro-r88/SDK/";
    // A bin folder with an SDK folder beside it gives that SDK folder with a trailing slash, with
    // or without a slash after bin; a bin with no SDK beside it gives the installed folder.
    EXPECT_EQ(SoundSdkFolder((root / "bin").string(), installed), (root / "SDK").string() + "/");
    EXPECT_EQ(SoundSdkFolder((root / "bin/").string(), installed), (root / "SDK").string() + "/");
    EXPECT_EQ(SoundSdkFolder((root / "other" / "bin").string(), installed), installed);
    // An installed tree staged or moved elsewhere uses its own library.
    fs::create_directories(root / "staged" / "bin");
    fs::create_directories(root / "staged" / SoundSdkBelowPrefix());
    EXPECT_EQ(SoundSdkFolder((root / "staged" / "bin").string(), installed),
              (root / "staged" / SoundSdkBelowPrefix()).string() + "/");
    // Never relative: not the current folder, not a folder named after it.
    const fs::path before = fs::current_path();
    // The current folder becomes root/bin, whose parent holds SDK; relative and empty arguments
    // still give the installed folder, and an empty argument with a relative installed folder
    // gives "".
    fs::current_path(root / "bin");
    EXPECT_EQ(SoundSdkFolder("bin", installed), installed);
    EXPECT_EQ(SoundSdkFolder("", installed), installed);
    EXPECT_EQ(SoundSdkFolder("", "SDK/"), "");
    fs::current_path(before);
    // The one-argument form is checked only for an absolute result.
    const std::string built = SoundSdkFolder("");
    EXPECT_EQ(built.front(), '/');
    EXPECT_TRUE(built.ends_with("/vantiro-r88/SDK/")) << built;
    fs::remove_all(root);
}

// Our real library, emulated headset: start-up and the values read end to end.
TEST(SoundBindingRealLibraryTest, StartsAndReadsTheEmulatedHeadset) {
    const fs::path folder = fs::temp_directory_path() / ("r88-sound-binding-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The backend and state folder are set before the load so the library emulates the headset and
    // keeps its state in the temporary folder, which is removed at the end.
    setenv(kSoundBackendEnv, kSoundBackendEmulated, 1);
    setenv(kSoundStateDirEnv, folder.c_str(), 1);

    // Static, so the real library stays loaded after the test; it is only uninitialised at the
    // end.
    static CSoundLibraryLoader loader;
    ASSERT_EQ(loader.Load(R88_SOUND_LIBRARY), kSoundLoadOk);
    // The library's grandparent folder plus "bin" must lead back to the library's own folder, so
    // the build tree matches what SoundSdkFolder looks for.
    const std::string sdk =
        SoundSdkFolder((fs::path(R88_SOUND_LIBRARY).parent_path().parent_path() / "bin").string());
    EXPECT_EQ(sdk + kSoundLibraryFileName, fs::path(R88_SOUND_LIBRARY).lexically_normal().string());

    RecordedMessages messages;
    CSoundBinding binding(&loader.Entries(), messages);
    ASSERT_TRUE(binding.Start());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(binding.Features(kPlayback), (std::array<std::optional<std::int32_t>, 3>{1, 10, 1}));
    EXPECT_EQ(binding.Features(kCapture), (std::array<std::optional<std::int32_t>, 3>{1, 0, 1}));

    const HeadsetSoundValues values = binding.ReadCurrentValues();
    for (const SoundVolumeValues* line : {&values.microphone, &values.monitoring}) {
        ASSERT_TRUE(line->min && line->max && line->step && line->volume && line->muted &&
                    line->scalarPercent);
        EXPECT_LE(*line->min, *line->volume);
        EXPECT_LE(*line->volume, *line->max);
        EXPECT_LE(*line->scalarPercent, 100);
    }
    EXPECT_EQ(values.eqEnabled, 0);
    for (const auto& band : values.eqBands) EXPECT_EQ(band, 0);
    EXPECT_EQ(values.magicEnabled, 0);
    EXPECT_EQ(values.magicSelection, 0);

    // A set reaches the card and reads back.
    EXPECT_EQ(binding.SetScalar(kCapture, kPropVolumeScalarControl, 1.0f), 0);
    // Band names count from 1 and eqBands from 0, so slider 3 is eqBands[2].
    EXPECT_EQ(binding.SetInteger(kPlayback, EqSliderProperty(3).c_str(), -7), 0);
    const HeadsetSoundValues after = binding.ReadCurrentValues();
    EXPECT_EQ(after.microphone.scalarPercent, 100);
    EXPECT_EQ(after.microphone.volume, after.microphone.max);
    EXPECT_EQ(after.eqBands[2], -7);
    // Out of the card's range: refused, and so not stored by the caller.
    EXPECT_NE(binding.SetInteger(kCapture, kPropMagicVoiceSelection, 9), 0);

    loader.Entries().confLibUnInit();
    unsetenv(kSoundBackendEnv);
    unsetenv(kSoundStateDirEnv);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace r88
