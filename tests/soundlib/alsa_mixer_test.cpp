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

#include "soundlib/kept_state.h"
#include "soundlib/sound_card.h"
#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

class AlsaMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(fs::temp_directory_path() / ("r88-alsa-" + std::to_string(getpid())));
        fs::create_directories(*folder_);
        const fs::path config = *folder_ / "asound.conf";
        std::ofstream(config) << "ctl.r88test { type r88test }\n"
                              << "ctl_type.r88test { lib \"" << R88_TEST_CTL_PLUGIN << "\" }\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        setenv("R88_TEST_CTL_FAIL", (*folder_ / "fail").c_str(), 1);
    }

    static void TearDownTestSuite() {
        unsetenv("ALSA_CONFIG_PATH");
        unsetenv("R88_TEST_CTL_FAIL");
        fs::remove_all(*folder_);
        delete folder_;
        folder_ = nullptr;
    }

    void TearDown() override { fs::remove(*folder_ / "fail"); }

    static void FailWrites() { std::ofstream(*folder_ / "fail") << "1"; }

    // What the card holds now, through a handle of its own.
    static std::int32_t CardVolume(MixerLine line) {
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
        return std::make_unique<SoundCard>(std::make_unique<SoundStateStore>(""), std::move(mixer));
    }

    template <typename T>
    static int Set(SoundCard& card, const char16_t* name, T value) {
        unsigned char buffer[kSoundValueBufferBytes] = {};
        std::memcpy(buffer, &value, sizeof value);
        return card.Set(kSoundFlowCapture, name, buffer, nullptr);
    }

    static std::u16string Get(SoundCard& card, const char16_t* name) {
        std::u16string text;
        EXPECT_EQ(card.Get(kSoundFlowCapture, name, nullptr, text), kSoundOk);
        return text;
    }

    static fs::path* folder_;
};

fs::path* AlsaMixerTest::folder_ = nullptr;

TEST_F(AlsaMixerTest, TakesTheMicrophoneAndItsSideToneNotTheSpeaker) {
    auto mixer = AlsaMixer::Open("r88test");
    ASSERT_TRUE(mixer);
    for (const MixerLine line : {MixerLine::Capture, MixerLine::Monitor}) {
        EXPECT_TRUE(mixer->HasVolume(line));
        EXPECT_TRUE(mixer->HasSwitch(line));
    }
    MixerRange range;
    ASSERT_TRUE(mixer->Range(MixerLine::Capture, range));
    EXPECT_EQ(range.min, 0);
    EXPECT_EQ(range.max, 35);
    EXPECT_EQ(range.step, 1);
    ASSERT_TRUE(mixer->Range(MixerLine::Monitor, range));
    EXPECT_EQ(range.max, 24);  // the speaker's level goes to 151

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(Set(*card, c.scalar, c.in), kSoundOk);
        EXPECT_EQ(CardVolume(c.line), c.raw);
        EXPECT_EQ(Get(*card, c.scalar), c.back);
    }
    ASSERT_EQ(Set(*card, kPropVolumeControl, std::int32_t{12}), kSoundOk);
    EXPECT_EQ(CardVolume(MixerLine::Capture), 12);
    EXPECT_EQ(Get(*card, kPropVolumeControl), u"12");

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
    FailWrites();
    EXPECT_EQ(Set(*card, kPropVolumeControl, std::int32_t{5}), kSoundDeviceFailed);
    EXPECT_EQ(Set(*card, kPropVolumeScalarControl, 0.1f), kSoundDeviceFailed);
    EXPECT_EQ(Set(*card, kPropMuteControl, std::int32_t{1}), kSoundDeviceFailed);
    EXPECT_EQ(CardVolume(MixerLine::Capture), 30);
    EXPECT_TRUE(CardSwitch(MixerLine::Capture));
}

}  // namespace
}  // namespace r88
