// The sound library as the program sees it: loaded with dlopen from the build
// tree, driven through its C entry points, on the emulated headset and on
// alsa-lib with the test's own card (a control plugin).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "soundlib/sound_library_api.h"
#include "tests/soundlib/test_ctl_card.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

struct EntryPoints {
    ConfLibInitFn init = nullptr;
    ConfLibUnInitFn uninit = nullptr;
    CreateDeviceListFn createList = nullptr;
    GetDeviceCountFn count = nullptr;
    GetDeviceByIdFn byId = nullptr;
    PropertyControlFn property = nullptr;
    ConfLibSetUpFn setUp = nullptr;
};

// Every key that TearDown resets to nullptr. A null value makes the library forget that key, so no
// set-up value carries over from one test into the next.
constexpr const char* kSetUpKeys[] = {
    kSoundSetUpBackend,      kSoundSetUpStateFolder, kSoundSetUpUsbIds,      kSoundSetUpFailSet,
    kSoundSetUpCardListRoot, kSoundSetUpDeviceRoot,  kSoundSetUpControlName, kSoundSetUpSaveDelayMs,
};

// Loaded once and never unloaded, as the program does.
const EntryPoints& Library() {
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe.
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency makes dlopen fail here
    // rather than at a later call. RTLD_LOCAL keeps the library's symbols out of the global scope,
    // so they are reached only through dlsym.
    static const EntryPoints entries = [] {
        EntryPoints e;
        void* handle = dlopen(R88_SOUND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // If loading fails, every pointer stays null; SetUp's first assertion then reports it with
        // dlerror().
        if (handle == nullptr) return e;
        e.init = reinterpret_cast<ConfLibInitFn>(dlsym(handle, "ConfLibInit"));
        e.uninit = reinterpret_cast<ConfLibUnInitFn>(dlsym(handle, "ConfLibUnInit"));
        e.createList = reinterpret_cast<CreateDeviceListFn>(dlsym(handle, "CreateDeviceList"));
        e.count = reinterpret_cast<GetDeviceCountFn>(dlsym(handle, "GetDeviceCount"));
        e.byId = reinterpret_cast<GetDeviceByIdFn>(dlsym(handle, "GetDeviceById"));
        e.property = reinterpret_cast<PropertyControlFn>(dlsym(handle, "PropertyControl"));
        // The set-up entry point is looked up by a name taken from the API header, not by a
        // literal like the others.
        e.setUp = reinterpret_cast<ConfLibSetUpFn>(dlsym(handle, kSoundSetUpEntryPoint));
        return e;
    }();
    return entries;
}

// What one get returns: the library's return code, and the UTF-16 text up to its terminator. The
// text is empty whenever rc is not kSoundOk.
struct GetResult {
    int rc;
    std::u16string text;
};

// The byte every get buffer is pre-filled with, so any byte the library writes can be spotted
// afterwards.
constexpr unsigned char kFill = 0x5A;

class SoundLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library().property, nullptr) << dlerror();
        ASSERT_NE(Library().setUp, nullptr);
        // The folder name holds the process id and the test name, so parallel processes and
        // consecutive tests never share a state file.
        folder_ =
            fs::temp_directory_path() / ("r88-sound-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same pid and name before the folder is
        // made fresh.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Cleared so that only what each test itself sets steers the library. Tests that need an
        // environment variable set it after this point.
        for (const char* name : {kSoundBackendEnv, kSoundStateDirEnv, kSoundFailSetEnv, kSoundUsbIdsEnv}) {
            unsetenv(name);
        }
        // Every test starts on the emulated headset, with its state in its own folder.
        // SoundLibraryOnAlsaTest changes both after this.
        SetUpLibrary(kSoundSetUpBackend, kSoundBackendEmulated);
        SetUpLibrary(kSoundSetUpStateFolder, folder_.c_str());
    }

    void TearDown() override {
        // ConfLibUnInit comes first so that any pending state is written while the folder still
        // exists. Only after that are the keys and the environment forgotten and the folder
        // removed.
        Library().uninit();
        for (const char* key : kSetUpKeys) Library().setUp(key, nullptr);
        for (const char* name : {kSoundBackendEnv, kSoundStateDirEnv, kSoundFailSetEnv, kSoundUsbIdsEnv}) {
            unsetenv(name);
        }
        fs::remove_all(folder_);
    }

    // ASSERT_EQ inside a helper returns only from the helper. A failure is recorded, but the
    // calling test carries on.
    static void SetUpLibrary(const char* key, const char* value) {
        ASSERT_EQ(Library().setUp(key, value), kSoundOk) << key;
    }

    // ConfLibInit + CreateDeviceList, then the first record of each flow.
    void Start() {
        // The order matters: before CreateDeviceList there is no list, so counts answer
        // kSoundNotReady and GetDeviceById has nothing to serve.
        ASSERT_EQ(Library().init(), kSoundOk);
        ASSERT_EQ(Library().createList(), kSoundOk);
        ASSERT_EQ(Library().byId(kSoundFlowPlayback, 0, &playback_), kSoundOk);
        ASSERT_EQ(Library().byId(kSoundFlowCapture, 0, &capture_), kSoundOk);
    }

    // ConfLibUnInit drops the list and writes kept settings. Start loads them again and fetches
    // fresh records into playback_ and capture_.
    void Restart() {
        Library().uninit();
        Start();
    }

    // A get into a buffer of exactly the caller's size, so that the sanitizer
    // sees any write past it; the text must end inside the buffer and leave
    // every byte after its terminator alone.
    static GetResult Get(const SoundDeviceRecord& record, const char16_t* name, const void* block = nullptr,
                         std::size_t bytes = kSoundValueBufferBytes) {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes]);
        std::memset(buffer.get(), kFill, bytes);
        void* value = buffer.get();
        void* second = const_cast<void*>(block);
        // PropertyControl takes the address of the value pointer and of the second-buffer pointer;
        // the second is null when no block is given. The last argument is 0 for a get, while Set
        // passes 1.
        const int rc = Library().property(record, name, &value, block ? &second : nullptr, 0);
        if (rc != kSoundOk) {
            // A refused get must leave the whole buffer at kFill.
            for (std::size_t i = 0; i < bytes; ++i)
                EXPECT_EQ(buffer[i], kFill) << "written on failure at " << i;
            return {rc, {}};
        }
        std::u16string text;
        // Counts only whole UTF-16 units. With an odd byte count, the last byte is left to the
        // check after the terminator.
        std::size_t units = bytes / 2;
        std::size_t n = 0;
        for (; n < units; ++n) {
            char16_t c;
            // memcpy reads each unit from the byte buffer without assuming char16_t alignment.
            std::memcpy(&c, buffer.get() + 2 * n, 2);
            if (c == u'\0') break;
            text += c;
        }
        // n equal to units means the loop found no terminator inside the buffer.
        EXPECT_LT(n, units) << "no terminator inside the buffer";
        // The check starts at the byte after the two-byte terminator. For "96", the units sit at
        // bytes 0 to 3, the terminator at 4 and 5, and bytes 6 onward must still be kFill.
        for (std::size_t i = 2 * (n + 1); i < bytes; ++i) EXPECT_EQ(buffer[i], kFill) << "written at " << i;
        return {rc, text};
    }

    // Records a failed get but still returns the (then empty) text, so the caller's comparison
    // also runs.
    static std::u16string Text(const SoundDeviceRecord& record, const char16_t* name) {
        const GetResult r = Get(record, name);
        EXPECT_EQ(r.rc, kSoundOk) << "get failed";
        return r.text;
    }

    // Copies the raw bytes of v into the start of a zeroed buffer. The caller picks the type:
    // float for the scalar properties, std::int32_t for the others.
    template <typename T>
    static int Set(const SoundDeviceRecord& record, const char16_t* name, T v, const void* block = nullptr) {
        std::vector<unsigned char> buffer(kSoundValueBufferBytes, 0);
        std::memcpy(buffer.data(), &v, sizeof v);
        void* value = buffer.data();
        void* second = const_cast<void*>(block);
        return Library().property(record, name, &value, block ? &second : nullptr, 1);
    }

    // The file where the emulated backend keeps its settings inside the state folder.
    fs::path StateFile() const { return folder_ / "emulated-headset.state"; }

    fs::path folder_;
    // Zeroed until Start fills them from the library's list.
    SoundDeviceRecord playback_{};
    SoundDeviceRecord capture_{};
};

// Widens each byte to one UTF-16 unit, which is right only for ASCII text.
std::u16string U(const char* ascii) {
    return std::u16string(ascii, ascii + std::strlen(ascii));
}

// Splits at every comma and keeps empty fields: "a,,b" gives three items, and "" gives one empty
// item.
std::vector<std::u16string> Split(const std::u16string& text) {
    std::vector<std::u16string> items;
    std::size_t start = 0;
    // The condition both finds the next comma and stores it; the increment then moves start past
    // it.
    for (std::size_t comma; (comma = text.find(u',', start)) != std::u16string::npos; start = comma + 1) {
        items.push_back(text.substr(start, comma - start));
    }
    items.push_back(text.substr(start));
    return items;
}

TEST_F(SoundLibraryTest, EveryEntryPointIsExported) {
    // RTLD_NOLOAD returns a handle only if the library is already loaded, which Library() did
    // during SetUp.
    void* handle = dlopen(R88_SOUND_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // kSoundEntryPoints comes from the API header. It is a separate list from the seven names
    // EntryPoints looks up.
    for (const char* name : kSoundEntryPoints) EXPECT_NE(dlsym(handle, name), nullptr) << name;
    dlclose(handle);  // drops only the reference taken here
}

TEST_F(SoundLibraryTest, EmulatedHeadsetListsOnePlaybackAndOneCaptureDevice) {
    std::int32_t count = -1;
    ASSERT_EQ(Library().init(), kSoundOk);
    // No list yet: nothing to count.
    EXPECT_EQ(Library().count(kSoundFlowPlayback, &count), kSoundNotReady);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(Library().createList(), kSoundOk);

    for (const std::int32_t flow : {kSoundFlowPlayback, kSoundFlowCapture}) {
        ASSERT_EQ(Library().count(flow, &count), kSoundOk);
        EXPECT_EQ(count, 1);
        SoundDeviceRecord record{};
        ASSERT_EQ(Library().byId(flow, 0, &record), kSoundOk);
        // Playback records carry device type 1 and capture records device type 2.
        EXPECT_EQ(record.deviceType, flow == kSoundFlowPlayback ? 1 : 2);
        EXPECT_EQ(record.dataFlow, flow);
        EXPECT_EQ(record.deviceState, 1);
        // With one device per flow, index 1 (equal to the count) and -1 are both out of range.
        EXPECT_EQ(Library().byId(flow, 1, &record), kSoundBadArgument);
        EXPECT_EQ(Library().byId(flow, -1, &record), kSoundBadArgument);
    }
    // 2 is not a flow value, and a null output pointer is refused like a bad flow.
    EXPECT_EQ(Library().count(2, &count), kSoundBadArgument);
    EXPECT_EQ(Library().count(kSoundFlowCapture, nullptr), kSoundBadArgument);
    EXPECT_EQ(Library().byId(kSoundFlowCapture, 0, nullptr), kSoundBadArgument);
}

TEST_F(SoundLibraryTest, SupportFeatureIsSevenNumbersPerDevice) {
    Start();
    // Uses the feature buffer size rather than the usual value size, so any write past that size
    // is caught.
    const GetResult play = Get(playback_, kPropGetSupportFeature, nullptr, kSoundFeatureBufferBytes);
    const GetResult cap = Get(capture_, kPropGetSupportFeature, nullptr, kSoundFeatureBufferBytes);
    ASSERT_EQ(play.rc, kSoundOk);
    ASSERT_EQ(cap.rc, kSoundOk);
    // The two devices differ only in the fifth and sixth fields, read here as exact strings.
    EXPECT_EQ(play.text, u"1,1,1,1,10,0,1");
    EXPECT_EQ(cap.text, u"1,1,1,1,0,4,1");
    EXPECT_EQ(Split(cap.text).size(), static_cast<std::size_t>(kSoundFeatureCount));

    // Without a state folder nothing survives a restart, and the list says so.
    SetUpLibrary(kSoundSetUpStateFolder, nullptr);
    Restart();
    // Index 6 is the last of the seven fields. It read 1 above, while the state folder was set.
    EXPECT_EQ(Split(Get(playback_, kPropGetSupportFeature, nullptr, kSoundFeatureBufferBytes).text)[6], u"0");
}

TEST_F(SoundLibraryTest, VolumeRangesAndSteps) {
    Start();
    const struct {
        const char16_t* name;
        const char16_t* text;
    } cases[] = {
        {kPropGetMaxVol, u"96"},   {kPropGetMinVol, u"-96"}, {kPropGetVolStep, u"2"},
        {kPropGetAAMaxVol, u"31"}, {kPropGetAAMinVol, u"0"}, {kPropGetAAVolStep, u"1"},
    };
    for (const auto& c : cases) {
        // The case's index, taken by pointer difference, names the failing row.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Text(capture_, c.name), c.text);
    }
    // Ranges are the microphone's: the speaker's record has none.
    EXPECT_EQ(Get(playback_, kPropGetMaxVol).rc, kSoundUnknownProperty);
}

TEST_F(SoundLibraryTest, ScalarVolumeSetsTheNearestStepAndReadsBackAsFraction) {
    Start();
    // Worked example: the microphone range, -96 to 96 in steps of 2, has 96 steps. 0.37 × 96 =
    // 35.52, which rounds to 36 steps, so the raw value is -96 + 72 = -24 and the scalar reads
    // back 36/96 = 0.375. For monitoring, 0 to 31 in 31 steps, 0.5 × 31 = 15.5 gives 16 and 16/31
    // = 0.516129.
    const struct {
        const char16_t* scalar;
        const char16_t* raw;
        float in;
        const char16_t* rawText;
        const char16_t* scalarText;
    } cases[] = {
        // Microphone: -96..96 in steps of 2.
        {kPropVolumeScalarControl, kPropVolumeControl, 0.0f, u"-96", u"0"},
        {kPropVolumeScalarControl, kPropVolumeControl, 1.0f, u"96", u"1"},
        {kPropVolumeScalarControl, kPropVolumeControl, 0.5f, u"0", u"0.5"},
        {kPropVolumeScalarControl, kPropVolumeControl, 0.37f, u"-24", u"0.375"},
        // Monitoring: 0..31 in steps of 1.
        {kPropAAVolumeScalarControl, kPropAAVolumeControl, 0.5f, u"16", u"0.516129"},
        {kPropAAVolumeScalarControl, kPropAAVolumeControl, 0.01f, u"0", u"0"},
    };
    // Each case sets the scalar, then reads the raw value and the scalar back. The scalar text is
    // the snapped step count divided by the number of steps, not the number that was set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(Set(capture_, c.scalar, c.in), kSoundOk);
        EXPECT_EQ(Text(capture_, c.raw), c.rawText);
        EXPECT_EQ(Text(capture_, c.scalar), c.scalarText);
    }

    // The channel the program names in the second buffer (-1 all, 0, 1) does
    // not matter: the headset's microphone has one.
    for (const std::int32_t channel : {-1, 0, 1}) {
        // The channel goes in the second buffer as one std::int32_t. Each value must give the same
        // result as giving no channel.
        ASSERT_EQ(Set(capture_, kPropVolumeScalarControl, 0.5f, &channel), kSoundOk);
        EXPECT_EQ(Get(capture_, kPropVolumeControl, &channel).text, u"0");
        ASSERT_EQ(Set(capture_, kPropAAVolumeScalarControl, 0.0f, &channel), kSoundOk);
        EXPECT_EQ(Get(capture_, kPropAAVolumeControl, &channel).text, u"0");
    }

    // Raw volumes snap to the step; values outside the range change nothing.
    ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{7}), kSoundOk);
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"8");
    // Values past either end are refused, not clamped. The read at 287 shows the 8 survived every
    // refusal, the scalar ones included.
    EXPECT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{97}), kSoundBadValue);
    EXPECT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{-1000}), kSoundBadValue);
    for (const float bad :
         {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(Set(capture_, kPropVolumeScalarControl, bad), kSoundBadValue) << bad;
    }
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"8");
}

TEST_F(SoundLibraryTest, MuteIsOneWhileTheLineIsOff) {
    Start();
    // A fresh headset: microphone heard, side-tone off.
    EXPECT_EQ(Text(capture_, kPropMuteControl), u"0");
    EXPECT_EQ(Text(capture_, kPropAAMuteControl), u"1");
    for (const char16_t* name : {kPropMuteControl, kPropAAMuteControl}) {
        // The sequence ends on 1, which is why the read after the refused 2 expects 1.
        for (const std::int32_t v : {1, 0, 1}) {
            ASSERT_EQ(Set(capture_, name, v), kSoundOk);
            EXPECT_EQ(Text(capture_, name), v ? u"1" : u"0");
        }
        // Only 0 and 1 are accepted for either mute.
        EXPECT_EQ(Set(capture_, name, std::int32_t{2}), kSoundBadValue);
        EXPECT_EQ(Text(capture_, name), u"1");
    }
}

TEST_F(SoundLibraryTest, KeptPropertiesRoundTripWithinTheirRanges) {
    Start();
    // Fresh defaults are 0.
    EXPECT_EQ(Text(playback_, u"EQ_Slider1"), u"0");
    // gains[band - 1] is the value for EQ_SliderN, so band 1 gets 7 and band 10 gets 5.
    const std::int32_t gains[10] = {7, 11, 2, -3, -1, 4, 9, 12, 9, 5};
    for (int band = 1; band <= 10; ++band) {
        const std::u16string name = u"EQ_Slider" + U(std::to_string(band).c_str());
        ASSERT_EQ(Set(playback_, name.c_str(), gains[band - 1]), kSoundOk) << band;
    }
    for (int band = 1; band <= 10; ++band) {
        const std::u16string name = u"EQ_Slider" + U(std::to_string(band).c_str());
        EXPECT_EQ(Text(playback_, name.c_str()), U(std::to_string(gains[band - 1]).c_str())) << band;
    }

    // good is a value at or inside the property's range and bad is just past it. For example,
    // RfxEnvironment takes 25 but not 26, and EQ_Slider4 takes -24 but not -25.
    const struct {
        bool playback;
        const char16_t* name;
        std::int32_t good;
        std::int32_t bad;
    } cases[] = {
        {true, kPropEnableEqGfx, 1, 2},      {true, kPropEnableRfxGfx, 1, -1},
        {true, kPropRfxEnvironment, 25, 26}, {true, kPropRfxRoomSize, 100, 101},
        {true, u"EQ_Slider4", -24, -25},     {false, kPropEnableMagicVoice, 1, 2},
        {false, kPropEnableMicEcho, 1, 2},   {false, kPropMagicVoiceSelection, 3, 4},
        {false, kPropEnableEncLfx, 1, 2},    {false, kPropEncSelfCalib, 1, 2},
    };
    for (const auto& c : cases) {
        const SoundDeviceRecord& record = c.playback ? playback_ : capture_;
        const SoundDeviceRecord& other = c.playback ? capture_ : playback_;
        ASSERT_EQ(Set(record, c.name, c.good), kSoundOk);
        EXPECT_EQ(Set(record, c.name, c.bad), kSoundBadValue);
        // The refused set must leave the good value in place.
        EXPECT_EQ(Text(record, c.name), U(std::to_string(c.good).c_str()));
        // Each property belongs to one of the two devices.
        EXPECT_EQ(Set(other, c.name, c.good), kSoundUnknownProperty);
        EXPECT_EQ(Get(other, c.name).rc, kSoundUnknownProperty);
    }
}

TEST_F(SoundLibraryTest, SurroundTakesItsSelectorFromTheSecondBuffer) {
    Start();
    // Only the first int32 differs between the two blocks. The selector 4 is accepted, while 5 is
    // refused on both get and set.
    const std::int32_t enable[3] = {4, -1, 0};
    const std::int32_t other[3] = {5, -1, 0};
    EXPECT_EQ(Get(playback_, kPropVirtualSurroundEffectControl, enable).text, u"0");
    ASSERT_EQ(Set(playback_, kPropVirtualSurroundEffectControl, std::int32_t{1}, enable), kSoundOk);
    EXPECT_EQ(Get(playback_, kPropVirtualSurroundEffectControl, enable).text, u"1");
    // A get without the second buffer still returns the surround value.
    EXPECT_EQ(Get(playback_, kPropVirtualSurroundEffectControl).text, u"1");
    EXPECT_EQ(Set(playback_, kPropVirtualSurroundEffectControl, std::int32_t{0}, other), kSoundBadValue);
    EXPECT_EQ(Get(playback_, kPropVirtualSurroundEffectControl, other).rc, kSoundBadValue);
    // The refused set with selector 5 left the enabled value as it was.
    EXPECT_EQ(Get(playback_, kPropVirtualSurroundEffectControl, enable).text, u"1");
}

TEST_F(SoundLibraryTest, RefusedCallsWriteNothing) {
    Start();
    // Read-only and unknown properties, and a record the list does not hold.
    EXPECT_EQ(Set(capture_, kPropGetMaxVol, std::int32_t{1}), kSoundUnknownProperty);
    EXPECT_EQ(Set(capture_, kPropGetSupportFeature, std::int32_t{1}), kSoundUnknownProperty);
    // There are ten bands, so EQ_Slider11 is unknown like the empty name.
    EXPECT_EQ(Get(capture_, u"EQ_Slider11").rc, kSoundUnknownProperty);
    EXPECT_EQ(Get(capture_, u"").rc, kSoundUnknownProperty);
    // A copy of a valid record with a changed id or flow no longer matches an entry in the list,
    // so it gets kSoundNoDevice.
    SoundDeviceRecord stranger = capture_;
    stranger.deviceId += 100;
    EXPECT_EQ(Get(stranger, kPropMuteControl).rc, kSoundNoDevice);
    stranger = capture_;
    stranger.dataFlow = 7;
    EXPECT_EQ(Get(stranger, kPropMuteControl).rc, kSoundNoDevice);

    // A name far longer than any property is not read to its end.
    const std::u16string longName(5000, u'A');
    EXPECT_EQ(Get(capture_, longName.c_str()).rc, kSoundUnknownProperty);

    // Null pointers.
    void* nullValue = nullptr;
    // A null name, a null value-pointer address, and a set whose value pointer is null are each
    // refused as bad arguments.
    EXPECT_EQ(Library().property(capture_, nullptr, &nullValue, nullptr, 0), kSoundBadArgument);
    EXPECT_EQ(Library().property(capture_, kPropMuteControl, nullptr, nullptr, 0), kSoundBadArgument);
    EXPECT_EQ(Library().property(capture_, kPropMuteControl, &nullValue, nullptr, 1), kSoundBadArgument);

    // After ConfLibUnInit the records are no longer served.
    Library().uninit();
    // After shut-down the answer is kSoundNotReady, not kSoundNoDevice.
    EXPECT_EQ(Get(capture_, kPropMuteControl).rc, kSoundNotReady);
}

TEST_F(SoundLibraryTest, SetsFailOnDemandAndChangeNothing) {
    // failing is the comma-separated list of property names whose sets fail; "*" makes every set
    // fail and "" makes none fail. A failure follows the name that was set: listing
    // VolumeScalarControl fails the scalar set, yet the raw VolumeControl read afterwards still
    // reports its untouched 0.
    const struct {
        const char* failing;
        bool eqFails;
        bool muteFails;
        bool scalarFails;
    } cases[] = {
        {"MuteControl,EQ_Slider3", true, true, false},
        {"VolumeScalarControl", false, false, true},
        {"*", true, true, true},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        // The previous case's values are written at shut-down: a fresh start.
        Library().uninit();
        fs::remove(StateFile());
        // Set before Start so that the new ConfLibInit sees this case's list.
        setenv(kSoundFailSetEnv, c.failing, 1);
        Start();
        EXPECT_EQ(Set(playback_, u"EQ_Slider3", std::int32_t{5}), c.eqFails ? kSoundDeviceFailed : kSoundOk);
        EXPECT_EQ(Text(playback_, u"EQ_Slider3"), c.eqFails ? u"0" : u"5");
        EXPECT_EQ(Set(capture_, kPropMuteControl, std::int32_t{1}),
                  c.muteFails ? kSoundDeviceFailed : kSoundOk);
        EXPECT_EQ(Text(capture_, kPropMuteControl), c.muteFails ? u"0" : u"1");
        EXPECT_EQ(Set(capture_, kPropVolumeScalarControl, 1.0f),
                  c.scalarFails ? kSoundDeviceFailed : kSoundOk);
        // When the scalar set goes through, 1.0 is the top step, 96. Otherwise the default 0
        // remains.
        EXPECT_EQ(Text(capture_, kPropVolumeControl), c.scalarFails ? u"0" : u"96");
    }
}

TEST_F(SoundLibraryTest, SettingsSurviveARestartInTheStateFolder) {
    Start();
    ASSERT_EQ(Set(playback_, u"EQ_Slider10", std::int32_t{-13}), kSoundOk);
    ASSERT_EQ(Set(playback_, kPropEnableEqGfx, std::int32_t{1}), kSoundOk);
    ASSERT_EQ(Set(capture_, kPropMagicVoiceSelection, std::int32_t{2}), kSoundOk);
    // 0.25 × 96 = 24 steps, and -96 + 48 = -48, which is the value read back at 428.
    ASSERT_EQ(Set(capture_, kPropVolumeScalarControl, 0.25f), kSoundOk);
    ASSERT_EQ(Set(capture_, kPropAAMuteControl, std::int32_t{0}), kSoundOk);

    Restart();
    // The file exists because Restart's ConfLibUnInit wrote the kept settings.
    ASSERT_TRUE(fs::is_regular_file(StateFile()));
    EXPECT_EQ(Text(playback_, u"EQ_Slider10"), u"-13");
    EXPECT_EQ(Text(playback_, kPropEnableEqGfx), u"1");
    EXPECT_EQ(Text(capture_, kPropMagicVoiceSelection), u"2");
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"-48");
    EXPECT_EQ(Text(capture_, kPropAAMuteControl), u"0");
    // Written through a temporary file that is gone once renamed.
    for (const auto& entry : fs::directory_iterator(folder_)) EXPECT_EQ(entry.path(), StateFile());

    // Without a state folder the emulated headset starts fresh every time.
    SetUpLibrary(kSoundSetUpStateFolder, nullptr);
    Restart();
    // Without a folder this set lives only in memory and is gone after the next restart.
    ASSERT_EQ(Set(playback_, u"EQ_Slider10", std::int32_t{3}), kSoundOk);
    Restart();
    EXPECT_EQ(Text(playback_, u"EQ_Slider10"), u"0");
}

TEST_F(SoundLibraryTest, DamagedStateFileGivesDefaults) {
    const std::string header = "# vantiro-r88 sound state 1\n";
    // In each case the file holds exactly content, then a restart loads it, and the first two
    // sliders are checked. In "bad lines kept apart", the out-of-range 999 and the malformed "1x"
    // drop only their own lines, so slider 2 still loads -3. In "too large", the extra 20000 bytes
    // cause the whole file to be dropped, its valid line included.
    const struct {
        const char* what;
        std::string content;
        const char16_t* band1;  // "EQ_Slider1" after loading
        const char16_t* band2;
    } cases[] = {
        {"good", header + "EQ_Slider1=7\nEQ_Slider2=-3\n", u"7", u"-3"},
        {"no header", "EQ_Slider1=7\nEQ_Slider2=-3\n", u"0", u"0"},
        {"binary", std::string("\x00\xff\x12=\n\x01", 6), u"0", u"0"},
        {"bad lines kept apart", header + "EQ_Slider1=999\nEQ_Slider2=-3\nnonsense\n=4\nEQ_Slider1=1x\n",
         u"0", u"-3"},
        {"too large", header + "EQ_Slider1=7\n" + std::string(20000, '#'), u"0", u"0"},
        {"no final newline", header + "EQ_Slider2=-3", u"0", u"-3"},
        {"number overflow", header + "EQ_Slider1=99999999999999999999\n", u"0", u"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Restart.
        std::ofstream(StateFile(), std::ios::binary | std::ios::trunc) << c.content;
        Restart();
        EXPECT_EQ(Text(playback_, u"EQ_Slider1"), c.band1);
        EXPECT_EQ(Text(playback_, u"EQ_Slider2"), c.band2);
        // No damaged file changes the microphone volume from its default.
        EXPECT_EQ(Text(capture_, kPropVolumeControl), u"0");
    }

    // A folder in the file's place: defaults, and sets still work in memory.
    fs::remove(StateFile());
    // A directory where the file should be cannot be read as a state file. Loading falls back to
    // defaults, and the set below still works in memory.
    fs::create_directory(StateFile());
    Restart();
    EXPECT_EQ(Text(playback_, u"EQ_Slider1"), u"0");
    EXPECT_EQ(Set(playback_, u"EQ_Slider1", std::int32_t{4}), kSoundOk);
    EXPECT_EQ(Text(playback_, u"EQ_Slider1"), u"4");
}

TEST_F(SoundLibraryTest, AlsaWithoutTheHeadsetCardListsNoDevice) {
    // The build machines have no sound card at all; a machine that has one
    // still has none with these ids.
    SetUpLibrary(kSoundSetUpBackend, "alsa");
    // Set through the environment, the only source here since SetUp cleared it. The comment above
    // explains the choice of ids.
    setenv(kSoundUsbIdsEnv, "ffff:fffe", 1);
    ASSERT_EQ(Library().init(), kSoundOk);
    ASSERT_EQ(Library().createList(), kSoundOk);
    for (const std::int32_t flow : {kSoundFlowPlayback, kSoundFlowCapture}) {
        std::int32_t count = -1;
        EXPECT_EQ(Library().count(flow, &count), kSoundOk);
        EXPECT_EQ(count, 0);
        SoundDeviceRecord record{};
        EXPECT_EQ(Library().byId(flow, 0, &record), kSoundBadArgument);
    }
    // Nothing was written for a card that is not there.
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(SoundLibraryTest, SetUpHoldsOverTheEnvironmentUntilForgotten) {
    // Unknown keys and a null key are refused without changing anything.
    EXPECT_EQ(Library().setUp("no-such-key", "1"), kSoundBadArgument);
    EXPECT_EQ(Library().setUp(nullptr, "1"), kSoundBadArgument);

    setenv(kSoundBackendEnv, "alsa", 1);
    setenv(kSoundUsbIdsEnv, "ffff:fffe", 1);
    const struct {
        const char* backend;  // set up; nullptr: forgotten
        std::int32_t devices;
    } cases[] = {{kSoundBackendEmulated, 1}, {nullptr, 0}, {"alsa", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backend != nullptr ? c.backend : "forgotten");
        SetUpLibrary(kSoundSetUpBackend, c.backend);
        ASSERT_EQ(Library().init(), kSoundOk);
        ASSERT_EQ(Library().createList(), kSoundOk);
        std::int32_t count = -1;
        EXPECT_EQ(Library().count(kSoundFlowCapture, &count), kSoundOk);
        EXPECT_EQ(count, c.devices);
        // Shut down between cases so that each ConfLibInit reads the backend anew.
        Library().uninit();
    }
}

// Kept settings reach the disk once changes have settled, not at each set.
TEST_F(SoundLibraryTest, KeptSettingsAreWrittenOnceTheChangesSettle) {
    // A 300 ms delay: the ten sets below all come before the first write.
    SetUpLibrary(kSoundSetUpSaveDelayMs, "300");
    Start();
    for (int band = 1; band <= 10; ++band) {
        const std::u16string name = u"EQ_Slider" + U(std::to_string(band).c_str());
        ASSERT_EQ(Set(playback_, name.c_str(), std::int32_t{band}), kSoundOk);
    }
    EXPECT_FALSE(fs::exists(StateFile())) << "written while the changes went on";
    // Polls every 20 ms for up to 10 s, so a slow machine still sees the delayed write.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(StateFile()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(StateFile()));
    std::ifstream in(StateFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newline matters: without it, "EQ_Slider1=1" would also match a line "EQ_Slider1=10".
    EXPECT_NE(text.find("EQ_Slider1=1\n"), std::string::npos);
    EXPECT_NE(text.find("EQ_Slider10=10\n"), std::string::npos);

    // With the usual delay nothing is written at once; ConfLibUnInit writes
    // what is left.
    SetUpLibrary(kSoundSetUpSaveDelayMs, nullptr);
    Restart();
    // Removed after the restart's own write, so any new file can only come from the set below.
    fs::remove(StateFile());
    ASSERT_EQ(Set(capture_, kPropMagicVoiceSelection, std::int32_t{3}), kSoundOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The 300 ms wait is shorter than the usual delay, so nothing has been written yet.
    EXPECT_FALSE(fs::exists(StateFile()));
    Library().uninit();
    // ConfLibUnInit writes the pending change at once.
    EXPECT_TRUE(fs::exists(StateFile()));
    Start();
    EXPECT_EQ(Text(capture_, kPropMagicVoiceSelection), u"3");
}

// The USB ids under which the test card is listed and which the library is set up to look for.
constexpr char kHeadsetIds[] = "0d8c:01da";

// The library on alsa-lib with the test's card (a control plugin) listed as
// card 1 of a card list of the test's own.
class SoundLibraryOnAlsaTest : public SoundLibraryTest {
protected:
    void SetUp() override {
        // The base SetUp runs first and makes the folder. Its emulated backend is then replaced by
        // alsa, pointed at the card's roots, with state in a subfolder kept apart from the card's
        // files.
        SoundLibraryTest::SetUp();
        card_ = std::make_unique<TestCtlCard>(folder_ / "card");
        SetUpLibrary(kSoundSetUpBackend, "alsa");
        SetUpLibrary(kSoundSetUpUsbIds, kHeadsetIds);
        SetUpLibrary(kSoundSetUpCardListRoot, card_->CardListRoot().c_str());
        SetUpLibrary(kSoundSetUpDeviceRoot, card_->DeviceRoot().c_str());
        SetUpLibrary(kSoundSetUpControlName, TestCtlCard::kDevice);
        SetUpLibrary(kSoundSetUpStateFolder, (folder_ / "state").c_str());
        // The arguments are the card number, the ids, the name, the serial number and the USB
        // port. The later tests tell units apart by the last two.
        card_->ListCard(1, kHeadsetIds, "Headset", "A1B2", "1-4");
    }

    void TearDown() override {
        // The library lets go of the card before the test card is destroyed. The base TearDown
        // repeats ConfLibUnInit afterwards.
        Library().uninit();
        card_.reset();
        SoundLibraryTest::TearDown();
    }

    // Counts capture devices. On a refused call, count keeps -1 and the failure is recorded.
    static std::int32_t Count() {
        std::int32_t count = -1;
        EXPECT_EQ(Library().count(kSoundFlowCapture, &count), kSoundOk);
        return count;
    }

    std::unique_ptr<TestCtlCard> card_;
};

TEST_F(SoundLibraryOnAlsaTest, AGoneCardFailsEveryCallUntilItIsFoundAgain) {
    const struct {
        const char* what;
        std::function<void(TestCtlCard&)> leave;
        std::function<void(TestCtlCard&)> comeBack;
    } ways[] = {
        {"unplugged", [](TestCtlCard& c) { c.Unplug(); }, [](TestCtlCard& c) { c.PlugIn(); }},
        {"its number taken by another card",
         [](TestCtlCard& c) { c.ListCard(1, "046d:0a44", "Other", "", "1-6"); },
         [](TestCtlCard& c) { c.ListCard(1, kHeadsetIds, "Headset", "A1B2", "1-4"); }},
        {"gone from the card list", [](TestCtlCard& c) { c.UnlistCard(1); },
         [](TestCtlCard& c) { c.ListCard(1, kHeadsetIds, "Headset", "A1B2", "1-4"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way starts from a fresh list and records, since the previous way re-fetched them.
        Restart();
        ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{30}), kSoundOk);
        ASSERT_EQ(Set(capture_, kPropMuteControl, std::int32_t{1}), kSoundOk);
        ASSERT_EQ(Set(playback_, u"EQ_Slider1", std::int32_t{5}), kSoundOk);

        way.leave(*card_);
        // alsa-lib still holds the levels; the library answers none of them.
        const struct {
            bool playback;
            const char16_t* name;
        } gets[] = {
            {false, kPropGetMaxVol},   {false, kPropVolumeControl},       {false, kPropVolumeScalarControl},
            {false, kPropMuteControl}, {false, kPropAAVolumeControl},     {false, kPropAAMuteControl},
            {true, u"EQ_Slider1"},     {false, kPropMagicVoiceSelection},
        };
        // Kept settings such as EQ_Slider1 and MagicVoiceSelection are refused too, not only the
        // levels held on the card.
        for (const auto& g : gets) {
            EXPECT_EQ(Get(g.playback ? playback_ : capture_, g.name).rc, kSoundCardGone)
                << std::string(g.name, g.name + std::char_traits<char16_t>::length(g.name));
        }
        EXPECT_EQ(Get(capture_, kPropGetSupportFeature, nullptr, kSoundFeatureBufferBytes).rc,
                  kSoundCardGone);
        EXPECT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{10}), kSoundCardGone);
        EXPECT_EQ(Set(capture_, kPropMuteControl, std::int32_t{0}), kSoundCardGone);
        EXPECT_EQ(Set(playback_, u"EQ_Slider1", std::int32_t{3}), kSoundCardGone);

        // Looked for while away: not there.
        ASSERT_EQ(Library().createList(), kSoundOk);
        EXPECT_EQ(Count(), 0);

        way.comeBack(*card_);
        ASSERT_EQ(Library().createList(), kSoundOk);
        ASSERT_EQ(Count(), 1);
        // The records are fetched again, because the old ones belong to the list from before the
        // card left.
        ASSERT_EQ(Library().byId(kSoundFlowPlayback, 0, &playback_), kSoundOk);
        ASSERT_EQ(Library().byId(kSoundFlowCapture, 0, &capture_), kSoundOk);
        // The values set before the card left are back, both on the card and among the kept
        // settings.
        EXPECT_EQ(Text(capture_, kPropVolumeControl), u"30");
        EXPECT_EQ(Text(capture_, kPropMuteControl), u"1");
        EXPECT_EQ(Text(playback_, u"EQ_Slider1"), u"5");
        ASSERT_EQ(Set(capture_, kPropMuteControl, std::int32_t{0}), kSoundOk);
        EXPECT_EQ(Text(capture_, kPropMuteControl), u"0");
    }
}

TEST_F(SoundLibraryOnAlsaTest, NoValueIsInventedAfterARefusalOrForGarbage) {
    Start();
    ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{30}), kSoundOk);
    ASSERT_EQ(Set(capture_, kPropMuteControl, std::int32_t{1}), kSoundOk);

    // While writes fail, every set, the scalar monitoring one included, is refused and the values
    // read back are the old 30 and 1.
    card_->FailWrites(true);
    EXPECT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{10}), kSoundDeviceFailed);
    EXPECT_EQ(Set(capture_, kPropMuteControl, std::int32_t{0}), kSoundDeviceFailed);
    EXPECT_EQ(Set(capture_, kPropAAVolumeScalarControl, 0.5f), kSoundDeviceFailed);
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"30");
    EXPECT_EQ(Text(capture_, kPropMuteControl), u"1");
    card_->FailWrites(false);
    // Asked again, the same values reach the card.
    ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{10}), kSoundOk);
    ASSERT_EQ(Set(capture_, kPropMuteControl, std::int32_t{0}), kSoundOk);
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"10");
    EXPECT_EQ(Text(capture_, kPropMuteControl), u"0");
    // Restores 30 and 1, so the checks after the garbage phase compare against known values.
    ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{30}), kSoundOk);
    ASSERT_EQ(Set(capture_, kPropMuteControl, std::int32_t{1}), kSoundOk);

    // Values outside the controls' ranges are refused, not passed on.
    card_->AnswerGarbage(true);
    for (const char16_t* name : {kPropVolumeControl, kPropVolumeScalarControl, kPropMuteControl,
                                 kPropAAVolumeControl, kPropAAMuteControl}) {
        EXPECT_EQ(Get(capture_, name).rc, kSoundDeviceFailed);
    }
    card_->AnswerGarbage(false);
    // Once the garbage stops, the earlier values read back unchanged.
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"30");
    EXPECT_EQ(Text(capture_, kPropMuteControl), u"1");
}

TEST_F(SoundLibraryOnAlsaTest, ACardWithoutSideToneHasNoMonitoring) {
    // A card whose controls lack a side-tone. The fourth feature field turns to 0, compared with
    // the emulated "1,1,1,1,0,4,1".
    SetUpLibrary(kSoundSetUpControlName, TestCtlCard::kDeviceWithoutSideTone);
    Start();
    EXPECT_EQ(Get(capture_, kPropGetSupportFeature, nullptr, kSoundFeatureBufferBytes).text,
              u"1,1,1,0,0,4,1");
    // All the monitoring properties answer kSoundNoControl, and the main microphone volume still
    // works.
    EXPECT_EQ(Get(capture_, kPropAAVolumeControl).rc, kSoundNoControl);
    EXPECT_EQ(Get(capture_, kPropAAMuteControl).rc, kSoundNoControl);
    EXPECT_EQ(Set(capture_, kPropAAVolumeScalarControl, 0.5f), kSoundNoControl);
    EXPECT_EQ(Set(capture_, kPropAAMuteControl, std::int32_t{0}), kSoundNoControl);
    // The speaker's level is not taken for a side-tone.
    EXPECT_EQ(Get(capture_, kPropGetAAMaxVol).rc, kSoundNoControl);
    ASSERT_EQ(Set(capture_, kPropVolumeControl, std::int32_t{12}), kSoundOk);
    EXPECT_EQ(Text(capture_, kPropVolumeControl), u"12");
}

TEST_F(SoundLibraryOnAlsaTest, KeptSettingsFollowTheUnitNotThePlugOrder) {
    // An earlier version kept one file per card id; the unit with a serial
    // number takes it over once.
    const fs::path state = folder_ / "state";
    fs::create_directories(state);
    std::ofstream(state / "card-0d8c-01da-Headset.state") << "# vantiro-r88 sound state 1\nEQ_Slider1=7\n";
    // A second unit of the same kind, without a serial number, on port 1-5 as card 2.
    card_->ListCard(2, kHeadsetIds, "Headset_1", "", "1-5");
    Start();
    ASSERT_EQ(Count(), 2);
    SoundDeviceRecord second{};
    // Record index 1 is the unit on card 2.
    ASSERT_EQ(Library().byId(kSoundFlowPlayback, 1, &second), kSoundOk);
    EXPECT_EQ(Text(playback_, u"EQ_Slider1"), u"7");
    // The taken-over file now exists under the serial number.
    EXPECT_TRUE(fs::exists(state / "headset-0d8c-01da-sn-A1B2.state"));
    ASSERT_EQ(Set(playback_, u"EQ_Slider2", std::int32_t{5}), kSoundOk);
    ASSERT_EQ(Set(second, u"EQ_Slider2", std::int32_t{9}), kSoundOk);
    // Shut-down writes each unit's file: the serial one and the port one.
    Library().uninit();
    // Without a serial number the unit is told by its USB port.
    EXPECT_TRUE(fs::exists(state / "headset-0d8c-01da-port-1-5.state"));
    // Rewritten with 3. The check at 711 expects 7, so the old file is not read a second time.
    std::ofstream(state / "card-0d8c-01da-Headset.state") << "# vantiro-r88 sound state 1\nEQ_Slider1=3\n";

    // Plugged in the other way round: each unit keeps its own settings.
    card_->ListCard(1, kHeadsetIds, "Headset", "", "1-5");
    card_->ListCard(2, kHeadsetIds, "Headset_1", "A1B2", "1-4");
    Start();
    ASSERT_EQ(Library().byId(kSoundFlowPlayback, 1, &second), kSoundOk);
    EXPECT_EQ(Text(playback_, u"EQ_Slider2"), u"9");
    EXPECT_EQ(Text(second, u"EQ_Slider2"), u"5");
    EXPECT_EQ(Text(second, u"EQ_Slider1"), u"7") << "the former file was read again";
}

}  // namespace
}  // namespace r88
