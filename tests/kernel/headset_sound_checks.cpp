// The headset's sound card as snd-usb-audio makes it from the USB/IP
// headset's UAC1 function, driven through the project's sound library (the
// built libr88sound.so, loaded as the program loads it) and checked against
// the card's own ALSA controls; and the card as the library finds it again
// after a USB/IP detach and attach, also as a model without a side-tone path.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "device/device_tables.h"
#include "headset/sound_binding.h"
#include "headset/sound_library_environment.h"
#include "headset/sound_library_loader.h"
#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

using enum SoundRecordKind;

class CollectedMessages : public ISoundMessages {
public:
    void Show(const char* text) override { shown += std::string(text) + "\n"; }
    std::string shown;
};

// The ALSA card whose USB ids are the headset's, -1 when none.
int HeadsetCard() {
    for (int card = 0; card < 32; ++card) {
        std::ifstream usbid("/proc/asound/card" + std::to_string(card) + "/usbid");
        std::string ids;
        if (usbid >> ids && ids == HeadsetUsbIds(ProductDeviceTables()).substr(0, 9)) return card;
    }
    return -1;
}

// One control of the card by name, as the kernel holds it.
long ControlValue(int card, const char* name) {
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) return -1;
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_value_alloca(&value);
    snd_ctl_elem_value_set_interface(value, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_value_set_name(value, name);
    const long result = snd_ctl_elem_read(ctl, value) < 0 ? -1 : snd_ctl_elem_value_get_integer(value, 0);
    snd_ctl_close(ctl);
    return result;
}

class KernelHeadsetSound : public ::testing::Test {
protected:
    void SetUp() override {
        KERNEL_CHECK_NEEDS_GUEST();
        card_ = HeadsetCard();
        ASSERT_GE(card_, 0) << "snd-usb-audio made no card for the headset";
        ApplySoundLibraryEnvironment(SoundLibraryEnvironment(ProductDeviceTables(), false, std::string()));
        static CSoundLibraryLoader loader;  // a loaded library stays for the process
        ASSERT_EQ(loader.Load(RigValue("KERNEL_TEST_SOUND_LIBRARY")), kSoundLoadOk);
        library_ = &loader.Entries();
        binding_ = std::make_unique<CSoundBinding>(&loader.Entries(), messages_);
        ASSERT_TRUE(binding_->Start()) << messages_.shown;
    }

    int card_ = -1;
    const SoundLibraryEntryPoints* library_ = nullptr;
    CollectedMessages messages_;
    std::unique_ptr<CSoundBinding> binding_;
};

TEST_F(KernelHeadsetSound, FindsTheCardByUsbIdsWithBothLevelRanges) {
    EXPECT_TRUE(binding_->Record(kPlayback));
    ASSERT_TRUE(binding_->Record(kCapture));
    const HeadsetSoundValues values = binding_->ReadCurrentValues();
    // The headset's feature units: microphone 0..23 dB, side-tone -31..0 dB, in 1 dB steps.
    EXPECT_EQ(values.microphone.min, 0);
    EXPECT_EQ(values.microphone.max, 23);
    EXPECT_EQ(values.monitoring.min, 0);
    EXPECT_EQ(values.monitoring.max, 31);
}

struct LevelCase {
    float microphone;    // 0..1
    int microphoneMute;  // 1 muted
    float sideTone;      // 0..1
    int sideToneMute;
    int microphoneVolume;  // what the card then holds, in its steps
    int sideToneVolume;
};

TEST_F(KernelHeadsetSound, SetsMicrophoneAndSideToneLevelsAndMutes) {
    constexpr LevelCase kCases[] = {
        {0.5f, 0, 1.0f, 1, 12, 31},
        {0.0f, 1, 0.0f, 0, 0, 0},
        {1.0f, 1, 0.25f, 1, 23, 8},
    };
    for (const LevelCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "microphone " << c.microphone << ", side-tone " << c.sideTone);
        const std::int32_t microphoneSecond[] = {-1}, sideToneSecond[] = {0};
        ASSERT_EQ(binding_->SetScalar(kCapture, kPropVolumeScalarControl, c.microphone, microphoneSecond), 0);
        ASSERT_EQ(binding_->SetInteger(kCapture, kPropMuteControl, c.microphoneMute), 0);
        ASSERT_EQ(binding_->SetScalar(kCapture, kPropAAVolumeScalarControl, c.sideTone, sideToneSecond), 0);
        ASSERT_EQ(binding_->SetInteger(kCapture, kPropAAMuteControl, c.sideToneMute), 0);

        const HeadsetSoundValues back = binding_->ReadCurrentValues();
        EXPECT_EQ(back.microphone.volume, c.microphoneVolume);
        EXPECT_EQ(back.microphone.muted, c.microphoneMute);
        EXPECT_EQ(back.monitoring.volume, c.sideToneVolume);
        EXPECT_EQ(back.monitoring.muted, c.sideToneMute);
        // The card itself: a switch is on when not muted.
        EXPECT_EQ(ControlValue(card_, "Mic Capture Volume"), c.microphoneVolume);
        EXPECT_EQ(ControlValue(card_, "Mic Capture Switch"), c.microphoneMute ? 0 : 1);
        EXPECT_EQ(ControlValue(card_, "Mic Playback Volume"), c.sideToneVolume);
        EXPECT_EQ(ControlValue(card_, "Mic Playback Switch"), c.sideToneMute ? 0 : 1);
    }
}

// The headset detached and attached again by `plugCommand`; true once the
// sound library lists its card again. The binding's old card is gone by then.
bool Replug(CSoundBinding& binding, const char* plugCommand) {
    if (!TellHeadset("unplug")) return false;
    // The card's /proc entry goes with the disconnect, held or not.
    EXPECT_TRUE(WaitUntil([] { return HeadsetCard() < 0; }, std::chrono::seconds(10))) << "the card stayed";
    if (!TellHeadset(plugCommand)) return false;
    return WaitUntil([] { return HeadsetCard() >= 0; }, std::chrono::seconds(20)) &&
           WaitUntil([&] { return binding.Discover() && binding.Reachable(); }, std::chrono::seconds(10));
}

TEST_F(KernelHeadsetSound, FindsTheCardAgainAfterItWasUnpluggedAndItsValuesReadBack) {
    ASSERT_TRUE(binding_->Reachable());
    ASSERT_TRUE(Replug(*binding_, "plug")) << "the library never found the card again";
    card_ = HeadsetCard();
    ASSERT_GE(card_, 0);
    const HeadsetSoundValues values = binding_->ReadCurrentValues();
    EXPECT_EQ(values.microphone.max, 23);
    EXPECT_EQ(values.monitoring.max, 31);
    // What the library reads is what the new card holds.
    EXPECT_EQ(values.microphone.volume, ControlValue(card_, "Mic Capture Volume"));
    EXPECT_EQ(values.monitoring.volume, ControlValue(card_, "Mic Playback Volume"));
    // And a set reaches the new card.
    const std::int32_t second[] = {-1};
    ASSERT_EQ(binding_->SetScalar(kCapture, kPropVolumeScalarControl, 1.0f, second), 0);
    EXPECT_EQ(ControlValue(card_, "Mic Capture Volume"), 23);
}

// A get of `property` on `record` straight through the library, as its code.
int LibraryGet(const SoundLibraryEntryPoints& library, const SoundDeviceRecord& record,
               const char16_t* property) {
    unsigned char buffer[kSoundValueBufferBytes] = {};
    void* value = buffer;
    return library.propertyControl(record, property, &value, nullptr, 0);
}

TEST_F(KernelHeadsetSound, EveryCallOnAnUnpluggedCardFailsUntilTheLibraryLooksAgain) {
    ASSERT_EQ(library_->createDeviceList(), kSoundOk);
    SoundDeviceRecord capture{};
    ASSERT_EQ(library_->getDeviceById(kSoundFlowCapture, 0, &capture), kSoundOk);
    ASSERT_EQ(LibraryGet(*library_, capture, kPropVolumeControl), kSoundOk);

    ASSERT_TRUE(TellHeadset("unplug"));
    ASSERT_TRUE(WaitUntil([] { return HeadsetCard() < 0; }, std::chrono::seconds(10))) << "the card stayed";
    // alsa-lib still holds the old levels; none of them is answered.
    for (const char16_t* property : {kPropGetMaxVol, kPropVolumeControl, kPropMuteControl,
                                     kPropAAVolumeControl, kPropAAMuteControl, kPropMagicVoiceSelection}) {
        EXPECT_EQ(LibraryGet(*library_, capture, property), kSoundCardGone);
    }
    const std::int32_t level = 0;
    void* value = const_cast<std::int32_t*>(&level);
    EXPECT_EQ(library_->propertyControl(capture, kPropVolumeControl, &value, nullptr, 1), kSoundCardGone);

    ASSERT_TRUE(TellHeadset("plug"));
    ASSERT_TRUE(WaitUntil([] { return HeadsetCard() >= 0; }, std::chrono::seconds(20)));
    // The old records stay failed until the list is made again.
    EXPECT_EQ(LibraryGet(*library_, capture, kPropVolumeControl), kSoundCardGone);
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::int32_t count = 0;
            return library_->createDeviceList() == kSoundOk &&
                   library_->getDeviceCount(kSoundFlowCapture, &count) == kSoundOk && count == 1;
        },
        std::chrono::seconds(10)));
    ASSERT_EQ(library_->getDeviceById(kSoundFlowCapture, 0, &capture), kSoundOk);
    EXPECT_EQ(LibraryGet(*library_, capture, kPropVolumeControl), kSoundOk);
    EXPECT_EQ(LibraryGet(*library_, capture, kPropGetMaxVol), kSoundOk);
}

TEST_F(KernelHeadsetSound, AHeadsetWithoutASideTonePathAnswersNoControlForMonitoring) {
    ASSERT_TRUE(Replug(*binding_, "plug-without-side-tone")) << "the library never found the card";
    card_ = HeadsetCard();
    ASSERT_GE(card_, 0);
    EXPECT_EQ(ControlValue(card_, "Mic Playback Volume"), -1) << "the card has a side-tone control";
    const std::int32_t sideToneSecond[] = {0}, microphoneSecond[] = {-1};
    EXPECT_EQ(binding_->SetScalar(kCapture, kPropAAVolumeScalarControl, 0.5f, sideToneSecond), kSoundNoControl);
    EXPECT_EQ(binding_->SetInteger(kCapture, kPropAAMuteControl, 1), kSoundNoControl);
    double level = 0;
    EXPECT_EQ(binding_->GetNumber(kCapture, kPropAAVolumeControl, level), kSoundNoControl);
    const HeadsetSoundValues values = binding_->ReadCurrentValues();
    EXPECT_FALSE(values.monitoring.volume) << *values.monitoring.volume;
    // The microphone still answers.
    EXPECT_EQ(values.microphone.max, 23);
    EXPECT_EQ(binding_->SetScalar(kCapture, kPropVolumeScalarControl, 0.0f, microphoneSecond), 0);
    EXPECT_EQ(ControlValue(card_, "Mic Capture Volume"), 0);

    // The whole headset again for the checks after this one.
    EXPECT_TRUE(Replug(*binding_, "plug")) << "the headset did not come back";
}

}  // namespace
}  // namespace r88::kernel
