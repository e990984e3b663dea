// The ALSA mixer backend on real snd_mixer elements: the card is the test
// control plugin (test_ctl_plugin.cpp), loaded through a test configuration,
// since the build machines have no sound card.
#include "soundlib/alsa_mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/trace.h"
#include "soundlib/kept_state.h"
#include "soundlib/sound_card.h"
#include "soundlib/sound_library_api.h"
#include "tests/soundlib/test_ctl_card.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// One TestCtlCard serves the whole suite. It is created in SetUpTestSuite and deleted in
// TearDownTestSuite. TearDown clears failing writes, clears garbage answers and plugs the card
// back in after each test, so every test starts from a working card.
class AlsaMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        card_ = new TestCtlCard(fs::temp_directory_path() / ("r88-alsa-" + std::to_string(getpid())));
    }

    static void TearDownTestSuite() {
        delete card_;
        card_ = nullptr;
    }

    void TearDown() override {
        card_->FailWrites(false);
        card_->AnswerGarbage(false);
        card_->PlugIn();
    }

    static void FailWrites() { card_->FailWrites(true); }

    // What the card holds now, through a handle of its own.
    static std::int32_t CardVolume(MixerLine line) {
        // Opens a separate mixer so the value comes from the card itself and not from a SoundCard
        // under test. If opening or reading fails, it returns -1 along with a failed expectation.
        auto mixer = AlsaMixer::Open("r88test");
        std::int32_t value = -1;
        EXPECT_TRUE(mixer && mixer->Volume(line, value));
        return value;
    }

    static bool CardSwitch(MixerLine line) {
        auto mixer = AlsaMixer::Open("r88test");
        bool on = false;
        EXPECT_TRUE(mixer && mixer->Switch(line, on));
        return on;
    }

    static std::unique_ptr<SoundCard> Card() {
        auto mixer = AlsaMixer::Open("r88test");
        if (!mixer) return nullptr;
        // Returns null when the device cannot be opened, so each test's ASSERT_TRUE(card) stops
        // before the card is used.
        return std::make_unique<SoundCard>(std::make_unique<SoundStateStore>(""), std::move(mixer));
    }

    template <typename T>
    static int Set(SoundCard& card, const char16_t* name, T value) {
        // Copies the value's raw bytes into a zeroed buffer, so integer and float properties go
        // through one call. Every set is on the capture flow.
        unsigned char buffer[kSoundValueBufferBytes] = {};
        std::memcpy(buffer, &value, sizeof value);
        return card.Set(kSoundFlowCapture, name, buffer, nullptr);
    }

    static std::u16string Get(SoundCard& card, const char16_t* name) {
        std::u16string text;
        // A failed Get is reported as a failed expectation, and the text it returns is empty.
        EXPECT_EQ(card.Get(kSoundFlowCapture, name, nullptr, text), kSoundOk);
        return text;
    }

    static TestCtlCard* card_;
};

TestCtlCard* AlsaMixerTest::card_ = nullptr;

TEST_F(AlsaMixerTest, TakesTheMicrophoneAndItsSideToneNotTheSpeaker) {
    auto mixer = AlsaMixer::Open("r88test");
    ASSERT_TRUE(mixer);
    for (const MixerLine line : {MixerLine::Capture, MixerLine::Monitor}) {
        EXPECT_TRUE(mixer->HasVolume(line));
        EXPECT_TRUE(mixer->HasSwitch(line));
    }
    MixerRange range;
    // The capture line runs 0 to 35 in steps of 1, and the monitor line tops out at 24. The
    // speaker's different range shows it was not the line picked.
    ASSERT_TRUE(mixer->Range(MixerLine::Capture, range));
    EXPECT_EQ(range.min, 0);
    EXPECT_EQ(range.max, 35);
    EXPECT_EQ(range.step, 1);
    ASSERT_TRUE(mixer->Range(MixerLine::Monitor, range));
    EXPECT_EQ(range.max, 24);  // the speaker's level goes to 151

    // A device name with no card behind it opens nothing.
    EXPECT_FALSE(AlsaMixer::Open("r88-no-such-device"));
}

TEST_F(AlsaMixerTest, VolumesAndMuteReachTheCard) {
    auto card = Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(Get(*card, kPropGetMaxVol), u"35");
    EXPECT_EQ(Get(*card, kPropGetAAMaxVol), u"24");

    const struct {
        const char16_t* scalar;
        MixerLine line;
        float in;
        std::int32_t raw;
        const char16_t* back;
    } cases[] = {
        {kPropVolumeScalarControl, MixerLine::Capture, 0.5f, 18, u"0.514286"},
        {kPropVolumeScalarControl, MixerLine::Capture, 1.0f, 35, u"1"},
        {kPropVolumeScalarControl, MixerLine::Capture, 0.0f, 0, u"0"},
        {kPropAAVolumeScalarControl, MixerLine::Monitor, 0.25f, 6, u"0.25"},
        {kPropAAVolumeScalarControl, MixerLine::Monitor, 0.8f, 19, u"0.791667"},
    };
    // A scalar is scaled to the line's range and rounded. On capture, 0.5 × 35 = 17.5 is stored as
    // 18 and reads back as 18/35 = 0.514286. On monitor, 0.8 × 24 = 19.2 is stored as 19 and reads
    // back as 19/24 = 0.791667.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(Set(*card, c.scalar, c.in), kSoundOk);
        EXPECT_EQ(CardVolume(c.line), c.raw);
        EXPECT_EQ(Get(*card, c.scalar), c.back);
    }
    // The integer volume control writes the raw level directly, with no scaling.
    ASSERT_EQ(Set(*card, kPropVolumeControl, std::int32_t{12}), kSoundOk);
    EXPECT_EQ(CardVolume(MixerLine::Capture), 12);
    EXPECT_EQ(Get(*card, kPropVolumeControl), u"12");

    // Mute is the inverse of the card's switch: muted = 1 turns the capture switch off. The
    // monitor is set the opposite way each round, so each line is checked in both states.
    for (const std::int32_t muted : {1, 0}) {
        ASSERT_EQ(Set(*card, kPropMuteControl, muted), kSoundOk);
        ASSERT_EQ(Set(*card, kPropAAMuteControl, 1 - muted), kSoundOk);
        EXPECT_EQ(CardSwitch(MixerLine::Capture), muted == 0);
        EXPECT_EQ(CardSwitch(MixerLine::Monitor), muted == 1);
        EXPECT_EQ(Get(*card, kPropMuteControl), muted ? u"1" : u"0");
    }
}

TEST_F(AlsaMixerTest, RefusedWriteIsAFailedSet) {
    auto card = Card();
    ASSERT_TRUE(card);
    ASSERT_EQ(Set(*card, kPropVolumeControl, std::int32_t{30}), kSoundOk);
    ASSERT_EQ(Set(*card, kPropMuteControl, std::int32_t{0}), kSoundOk);
    // From here on the card refuses every write. Each set must report kSoundDeviceFailed, and the
    // card must keep level 30 and its switch on.
    FailWrites();
    EXPECT_EQ(Set(*card, kPropVolumeControl, std::int32_t{5}), kSoundDeviceFailed);
    EXPECT_EQ(Set(*card, kPropVolumeScalarControl, 0.1f), kSoundDeviceFailed);
    EXPECT_EQ(Set(*card, kPropMuteControl, std::int32_t{1}), kSoundDeviceFailed);
    EXPECT_EQ(CardVolume(MixerLine::Capture), 30);
    EXPECT_TRUE(CardSwitch(MixerLine::Capture));
}

TEST_F(AlsaMixerTest, GarbageFromTheCardIsRefusedWithATraceLine) {
    auto card = Card();
    ASSERT_TRUE(card);
    ASSERT_EQ(Set(*card, kPropVolumeControl, std::int32_t{30}), kSoundOk);
    // Once the card answers with garbage, an out-of-range volume and a bad switch answer are both
    // refused. Each refusal leaves a trace line and no text. After the garbage stops, the earlier
    // 30 reads back.
    card_->AnswerGarbage(true);
    TraceCapture trace;
    std::u16string text;
    EXPECT_EQ(card->Get(kSoundFlowCapture, kPropVolumeControl, nullptr, text), kSoundDeviceFailed);
    EXPECT_EQ(card->Get(kSoundFlowCapture, kPropAAMuteControl, nullptr, text), kSoundDeviceFailed);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(trace.Contains("outside 0..35 refused")) << trace.Text();
    EXPECT_TRUE(trace.Contains("a switch answered")) << trace.Text();
    card_->AnswerGarbage(false);
    EXPECT_EQ(Get(*card, kPropVolumeControl), u"30");
}

TEST_F(AlsaMixerTest, AnUnpluggedCardStaysGoneOnThisHandle) {
    auto mixer = AlsaMixer::Open(TestCtlCard::kDevice);
    ASSERT_TRUE(mixer);
    ASSERT_TRUE(mixer->Present());
    // After the unplug, a read fails without touching volume, which stays -1. Present turns false,
    // a trace line records it, and the device cannot be opened.
    card_->Unplug();
    TraceCapture trace;
    std::int32_t volume = -1;
    EXPECT_FALSE(mixer->Volume(MixerLine::Capture, volume));
    EXPECT_EQ(volume, -1);
    EXPECT_FALSE(mixer->Present());
    EXPECT_TRUE(trace.Contains("the card is gone")) << trace.Text();
    EXPECT_FALSE(AlsaMixer::Open(TestCtlCard::kDevice));

    card_->PlugIn();
    // The old handle is not trusted again; a new one is.
    EXPECT_FALSE(mixer->Present());
    EXPECT_FALSE(mixer->SetVolume(MixerLine::Capture, 3));
    auto again = AlsaMixer::Open(TestCtlCard::kDevice);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Volume(MixerLine::Capture, volume));
}

}  // namespace
}  // namespace r88
