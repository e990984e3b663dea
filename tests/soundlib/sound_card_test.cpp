// The property dispatch over a card's mixer, with a fake mixer in the ALSA
// mixer's place: what reaches the card's controls, and what comes back.
#include "soundlib/sound_card.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "soundlib/alsa_mixer.h"
#include "soundlib/kept_state.h"
#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

// A card with a microphone of 0..127 (steps of 1) and, unless told otherwise,
// a side-tone of -20..10 in steps of 5; every call can be made to fail.
class FakeMixer : public SoundMixer {
public:
    // One mixer line's capabilities, range and current state; the test bodies change these fields
    // directly.
    struct Line {
        bool hasVolume = true;
        bool hasSwitch = true;
        MixerRange range;
        std::int32_t volume = 0;
        bool on = true;
    };

    // Index 0 is the microphone (0..127, step 1), index 1 the side-tone (-20..10, step 5).
    FakeMixer() {
        lines[0].range = {0, 127, 1};
        lines[1].range = {-20, 10, 5};
    }

    bool HasVolume(MixerLine l) const override { return lines[Index(l)].hasVolume; }
    bool HasSwitch(MixerLine l) const override { return lines[Index(l)].hasSwitch; }
    // With fail set, getters still write their output but return false, so the card must go by the
    // return value.
    bool Range(MixerLine l, MixerRange& range) override {
        range = lines[Index(l)].range;
        return !fail;
    }
    bool Volume(MixerLine l, std::int32_t& value) override {
        value = lines[Index(l)].volume;
        return !fail;
    }
    bool SetVolume(MixerLine l, std::int32_t value) override {
        // Every attempted volume write is recorded, even one that then fails, so a test can prove
        // none was attempted.
        sets.push_back(value);
        if (fail) return false;
        lines[Index(l)].volume = value;
        return true;
    }
    bool Switch(MixerLine l, bool& on) override {
        on = lines[Index(l)].on;
        return !fail;
    }
    bool SetSwitch(MixerLine l, bool on) override {
        if (fail) return false;
        lines[Index(l)].on = on;
        return true;
    }

    static int Index(MixerLine l) { return l == MixerLine::Capture ? 0 : 1; }

    Line lines[2];
    bool fail = false;
    std::vector<std::int32_t> sets;
};

class SoundCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto mixer = std::make_unique<FakeMixer>();
        mixer_ = mixer.get();
        // The raw pointer is kept before ownership moves into the card, so tests can drive the
        // fake; the store gets an empty path.
        card_ = std::make_unique<SoundCard>(std::make_unique<SoundStateStore>(""), std::move(mixer));
    }

    // Reads a capture-flow property as text; the return code goes to rc when one is given.
    std::u16string Get(const char16_t* name, int* rc = nullptr) {
        std::u16string text;
        const int r = card_->Get(kSoundFlowCapture, name, nullptr, text);
        if (rc != nullptr) *rc = r;
        return text;
    }

    template <typename T>
    int Set(const char16_t* name, T value) {
        // The value's bytes go at the start of a zeroed buffer of the API's value size, as the
        // library's callers pass them.
        unsigned char buffer[kSoundValueBufferBytes] = {};
        std::memcpy(buffer, &value, sizeof value);
        return card_->Set(kSoundFlowCapture, name, buffer, nullptr);
    }

    FakeMixer* mixer_ = nullptr;
    std::unique_ptr<SoundCard> card_;
};

TEST_F(SoundCardTest, RangeAndStepComeFromTheMixer) {
    EXPECT_EQ(Get(kPropGetMinVol), u"0");
    EXPECT_EQ(Get(kPropGetMaxVol), u"127");
    EXPECT_EQ(Get(kPropGetVolStep), u"1");
    EXPECT_EQ(Get(kPropGetAAMinVol), u"-20");
    EXPECT_EQ(Get(kPropGetAAMaxVol), u"10");
    EXPECT_EQ(Get(kPropGetAAVolStep), u"5");
}

TEST_F(SoundCardTest, ScalarVolumeRoundTripsThroughRawSteps) {
    // Every whole percentage the panel sends comes back within half a step.
    for (int percent = 0; percent <= 100; ++percent) {
        ASSERT_EQ(Set(kPropVolumeScalarControl, percent / 100.0f), kSoundOk);
        const std::u16string text = Get(kPropVolumeScalarControl);
        const double back = std::stod(std::string(text.begin(), text.end()));
        // Half of one raw step out of 127 in percent, about 0.394, plus a small allowance for
        // rounding.
        EXPECT_NEAR(back * 100, percent, 100.0 / 127 / 2 + 1e-6) << percent;
    }
    // The side-tone's range starts below zero and moves in steps of 5.
    const struct {
        float in;
        std::int32_t raw;
        const char16_t* back;
    } cases[] = {{0.0f, -20, u"0"}, {0.5f, -5, u"0.5"}, {0.6f, 0, u"0.666667"}, {1.0f, 10, u"1"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Set(kPropAAVolumeScalarControl, c.in), kSoundOk);
        EXPECT_EQ(mixer_->lines[1].volume, c.raw) << c.in;
        EXPECT_EQ(Get(kPropAAVolumeScalarControl), c.back) << c.in;
    }
    // A raw value between steps goes to the nearest step.
    ASSERT_EQ(Set(kPropAAVolumeControl, std::int32_t{-13}), kSoundOk);
    // -13 lies 2 from -15 and 3 from -10, so it lands on -15; 11 is above the maximum of 10 and is
    // refused rather than clamped.
    EXPECT_EQ(mixer_->lines[1].volume, -15);
    EXPECT_EQ(Set(kPropAAVolumeControl, std::int32_t{11}), kSoundBadValue);
}

TEST_F(SoundCardTest, MuteIsTheInverseOfTheSwitch) {
    ASSERT_EQ(Set(kPropMuteControl, std::int32_t{1}), kSoundOk);
    EXPECT_FALSE(mixer_->lines[0].on);
    mixer_->lines[0].on = true;  // turned on behind our back (another mixer program)
    // Mute is read from the switch at each Get, so a change made outside the card shows at once.
    EXPECT_EQ(Get(kPropMuteControl), u"0");
    ASSERT_EQ(Set(kPropAAMuteControl, std::int32_t{1}), kSoundOk);
    EXPECT_FALSE(mixer_->lines[1].on);
    EXPECT_TRUE(mixer_->lines[0].on);
}

TEST_F(SoundCardTest, FailingMixerIsReportedAndChangesNothing) {
    ASSERT_EQ(Set(kPropVolumeControl, std::int32_t{64}), kSoundOk);
    mixer_->fail = true;
    int rc = kSoundOk;
    for (const char16_t* name :
         {kPropVolumeControl, kPropVolumeScalarControl, kPropMuteControl, kPropGetMaxVol}) {
        Get(name, &rc);
        EXPECT_EQ(rc, kSoundDeviceFailed);
    }
    EXPECT_EQ(Set(kPropVolumeControl, std::int32_t{10}), kSoundDeviceFailed);
    EXPECT_EQ(Set(kPropMuteControl, std::int32_t{1}), kSoundDeviceFailed);
    // The failed writes left the microphone at 64 and still on.
    EXPECT_EQ(mixer_->lines[0].volume, 64);
    EXPECT_TRUE(mixer_->lines[0].on);
    // Kept settings do not depend on the mixer.
    EXPECT_EQ(Set(kPropEnableMagicVoice, std::int32_t{1}), kSoundOk);
}

TEST_F(SoundCardTest, CardWithoutSideToneHasNoMonitoring) {
    mixer_->lines[1].hasVolume = false;
    mixer_->lines[1].hasSwitch = false;
    int rc = kSoundOk;
    for (const char16_t* name :
         {kPropGetAAMaxVol, kPropAAVolumeControl, kPropAAVolumeScalarControl, kPropAAMuteControl}) {
        Get(name, &rc);
        EXPECT_EQ(rc, kSoundNoControl);
    }
    EXPECT_EQ(Set(kPropAAVolumeScalarControl, 0.5f), kSoundNoControl);
    EXPECT_EQ(Set(kPropAAMuteControl, std::int32_t{0}), kSoundNoControl);
    // No volume write was even attempted on the missing side-tone.
    EXPECT_TRUE(mixer_->sets.empty());
    std::u16string features;
    ASSERT_EQ(card_->Get(kSoundFlowCapture, kPropGetSupportFeature, nullptr, features), kSoundOk);
    EXPECT_EQ(features, u"1,1,1,0,0,4,0");
}

TEST(SoundUsbIds, ParsesTheListAndSkipsMalformedItems) {
    // Ids are hex in either case; items that are empty, hold non-hex digits or have more than four
    // digits are skipped, short ones such as 1:2 are taken as 0x0001:0x0002, and an item without a
    // colon gives nothing.
    EXPECT_EQ(ParseUsbIds("0d8c:01da"), (std::vector<UsbId>{{0x0D8C, 0x01DA}}));
    EXPECT_EQ(ParseUsbIds("0D8C:01DA,,zz:01,1:2,12345:1,0c45:6627"),
              (std::vector<UsbId>{{0x0D8C, 0x01DA}, {0x0001, 0x0002}, {0x0C45, 0x6627}}));
    EXPECT_TRUE(ParseUsbIds("").empty());
    EXPECT_TRUE(ParseUsbIds("0d8c").empty());
}

}  // namespace
}  // namespace r88
