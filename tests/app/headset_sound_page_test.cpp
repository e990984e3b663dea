// The headset page's voice and EQ panels in the main window, on the emulated
// headset and the sound library's emulated card: what the user does reaches
// the card's properties and the profile document, and only what the card
// took is stored.
#include <dlfcn.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "headset/qt/magic_control_ui.h"
#include "headset/qt/orvane_hs6533_device.h"
#include "headset/qt/voice6533_control_ui.h"
#include "headset/sound_library_loader.h"
#include "platform/json_file.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "soundlib/sound_library_api.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

using EqPanel = CVoice6533ControlUI;
using VoicePanel = CMagicControlUI;
using enum SoundRecordKind;

// Fixture whose helpers plug the emulated headset, find the page's controls by object name and
// read back both the card's properties through the page's sound binding and the profile document
// from disk, so each test can compare what the page shows, what the card holds and what was
// stored.
class HeadsetSoundPageTest : public test::EmulatedWindowTest {
protected:
    COrvaneHS6533Device& Headset() { return *qobject_cast<COrvaneHS6533Device*>(&Device(kHeadsetRow)); }

    // The emulated headset plugged in, read and selected.
    COrvaneHS6533Device& Connect() {
        // Each call plugs a new emulated headset. The wait requires both that the window selected
        // this headset's page and that its profile section was read as a JSON object; a timeout
        // only records a failure, and the page is returned all the same.
        bus_->Plug(sim::MakeEmulatedHeadset());
        COrvaneHS6533Device& headset = Headset();
        EXPECT_TRUE(test::WaitUntil([&] {
            return wnd_->SelectedDevice() == &headset && headset.Profile()->GetSection().isObject();
        }));
        return headset;
    }

    // The object name is the prefix, followed by the number when n is 0 or more; n = -1 uses the
    // prefix alone. For example, kBandPrefix with n = 3 finds the prefix plus "3". A missing
    // control records a failure naming it and returns null.
    template <class T = QAbstractButton>
    T* Control(const char* prefix, int n = -1) {
        const QString name = QString::fromLatin1(prefix) + (n >= 0 ? QString::number(n) : QString());
        T* c = ui::FindControl<T>(&Headset(), name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Goes through the window's own notification path, the one the page's handlers are reached by,
    // rather than calling the page directly.
    void Send(const QString& type, QWidget* sender) { wnd_->Notify(ui::Notification{type, sender}); }
    // The value is set on the slider first, so the notification that follows finds the slider
    // already at its new value.
    void MoveSlider(const char* prefix, int n, int value) {
        auto* slider = Control<QSlider>(prefix, n);
        slider->setValue(value);
        Send(ui::event::kValueChanged, slider);
    }
    // Types the name, then clicks save; the page empties the name box after a save that is taken.
    void SaveUserPreset(const QString& name) {
        Control<QLineEdit>(EqPanel::kUserName)->setText(name);
        Control(EqPanel::kSave)->click();
    }

    // A property of the emulated card, as the library answers it.
    double Property(SoundRecordKind kind, const char16_t* name) {
        // A result of 0 from GetNumber is required. The starting -1000 is what comes back if the
        // call leaves v unwritten.
        double v = -1000;
        EXPECT_EQ(Headset().SoundBinding()->GetNumber(kind, name, v), 0);
        return v;
    }
    // The card numbers its bands from 1 while the array is 0-based: index 3 is EQ_Slider4, as the
    // band-3 move in the first test shows. The double is truncated to int.
    std::array<int, kEqBandCount> CardBands() {
        std::array<int, kEqBandCount> bands{};
        for (int i = 0; i < kEqBandCount; ++i)
            bands[static_cast<std::size_t>(i)] =
                static_cast<int>(Property(kPlayback, EqSliderProperty(i + 1).c_str()));
        return bands;
    }
    // Slider names carry the 0-based band index, unlike the card's properties and the preset
    // buttons, which count from 1.
    std::array<int, kEqBandCount> Sliders() {
        std::array<int, kEqBandCount> bands{};
        for (int i = 0; i < kEqBandCount; ++i)
            bands[static_cast<std::size_t>(i)] = Control<QSlider>(EqPanel::kBandPrefix, i)->value();
        return bands;
    }
    // Preset buttons are numbered 1 to kUserEqPreset, the last being the user's own curve. The
    // result lists every checked one, so "exactly this preset" is a one-element vector.
    std::vector<int> CheckedPresets() {
        std::vector<int> on;
        for (int n = 1; n <= kUserEqPreset; ++n)
            if (Control(EqPanel::kPresetPrefix, n)->isChecked()) on.push_back(n);
        return on;
    }
    // The card's microphone level set in its own units, below the page.
    void SetCardMicrophone(int percent) {
        // Maps 0–100 % linearly onto the card's -96..96 range and truncates. For example, 50 gives
        // -96 + 192 * 0.5 = 0, and 25 gives -48. It is written to the volume property, not to the
        // scalar one the page's slider drives.
        const double level = kEmulatedMin + (kEmulatedMax - kEmulatedMin) * percent / 100.0;
        ASSERT_EQ(Headset().SoundBinding()->SetInteger(kCapture, kPropVolumeControl, static_cast<int>(level)),
                  0);
    }
    // A curve of the test's own on the card, as far as it takes it.
    EqBandValues PutCardCurve(const EqBandValues& curve) {
        // The results of SetInteger are ignored, because a refusing card may turn bands down. The
        // curve returned is read back from the card, so callers compare against what it took, not
        // against what was asked.
        for (int band = 1; band <= kEqBandCount; ++band)
            Headset().SoundBinding()->SetInteger(kPlayback, EqSliderProperty(band).c_str(),
                                                 curve[static_cast<std::size_t>(band - 1)]);
        return CardBands();
    }
    static constexpr int kEmulatedMin = -96;
    static constexpr int kEmulatedMax = 96;
    // The document is read from disk on every call, so checks see what the page wrote, not its
    // in-memory state; the section is the first entry of "Device".
    Json::Value Section() { return CJsonFile().ReadJson(Headset().GetDocumentPath())["Device"][0]; }
    // A key that is absent reads as 0 through jsoncpp's asInt.
    int Stored(const char* key) { return Section()["SystemSetStages"][key].asInt(); }
};

TEST_F(HeadsetSoundPageTest, PresetsAndBandsReachTheCardAndTheProfile) {
    Connect();
    ASSERT_TRUE(Headset().Sound().HasSoundDevice());
    // The equaliser is turned off on the card first, so the check below shows that a preset click
    // turns it back on.
    Headset().SoundBinding()->SetInteger(kPlayback, kPropEnableEqGfx, 0);

    Control(EqPanel::kPresetPrefix, 1)->click();
    EXPECT_EQ(Property(kPlayback, kPropEnableEqGfx), 1);
    EXPECT_EQ(CardBands(), BuiltInEqPreset(1));
    EXPECT_EQ(Sliders(), BuiltInEqPreset(1));
    EXPECT_EQ(CheckedPresets(), std::vector<int>{1});
    // The user-preset area is only usable while the user's own option is chosen.
    EXPECT_FALSE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());
    EXPECT_EQ(Stored("EqType"), 1);

    // Moving a band makes the curve the user's own: option 13, no user preset chosen.
    Control(EqPanel::kPresetPrefix, kUserEqPreset)->click();
    // A saved user preset makes the list select index 0. The later -1 therefore shows that a band
    // move clears the user preset's selection, not that the list was empty.
    SaveUserPreset(QStringLiteral("Quiet"));
    ASSERT_EQ(Control<QComboBox>(EqPanel::kUserList)->currentIndex(), 0);
    Control(EqPanel::kPresetPrefix, 4)->click();
    EXPECT_EQ(CardBands(), BuiltInEqPreset(4));
    // Slider index 3 is the card's fourth band and element 3 of the sound model's bands.
    MoveSlider(EqPanel::kBandPrefix, 3, -6);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{kUserEqPreset});
    EXPECT_EQ(Control<QComboBox>(EqPanel::kUserList)->currentIndex(), -1);
    EXPECT_TRUE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());
    EXPECT_EQ(Property(kPlayback, u"EQ_Slider4"), -6);
    EXPECT_EQ(Stored("EqType"), kUserEqPreset);
    EXPECT_EQ(Headset().Sound().Bands()[3], -6);
}

TEST_F(HeadsetSoundPageTest, EachBandShowsItsDecibelsAndFollowsTheSliderWhileItMoves) {
    Connect();
    // Read again on each call, so every comparison sees the labels as they are at that moment.
    auto labels = [&] {
        std::array<QString, kEqBandCount> texts;
        for (int i = 0; i < kEqBandCount; ++i)
            texts[static_cast<std::size_t>(i)] = Control<QLabel>(EqPanel::kBandValuePrefix, i)->text();
        return texts;
    };
    // A preset shown by the page: its curve, band by band.
    Control(EqPanel::kPresetPrefix, 4)->click();
    const EqBandValues& curve = BuiltInEqPreset(4);
    for (int i = 0; i < kEqBandCount; ++i)
        EXPECT_EQ(labels()[static_cast<std::size_t>(i)],
                  EqPanel::BandValueText(curve[static_cast<std::size_t>(i)]))
            << i;
    // Dragged with the keys: the label moves with the slider, before anything is applied.
    auto* slider = Control<QSlider>(EqPanel::kBandPrefix, 2);
    // Set without a notification, only to give the key presses a known start; the focus lets
    // QTest's clicks reach the slider.
    slider->setValue(0);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    // Three Up presses from 0 give +3, one decibel per step, and the label already shows it
    // although nothing was applied.
    EXPECT_EQ(labels()[2], QStringLiteral("+3 dB"));
    QTest::keyClick(slider, Qt::Key_End);  // all the way to one end
    // Whichever end End reaches, the label must be that value's text.
    EXPECT_EQ(labels()[2], EqPanel::BandValueText(slider->value()));

    struct Case {
        int decibels;
        const char* text;
    };
    // The rule the table shows: a plus sign for values above zero, none for zero, and " dB" after
    // the number.
    for (const Case c : {Case{3, "+3 dB"}, Case{0, "0 dB"}, Case{-6, "-6 dB"}, Case{24, "+24 dB"}, Case{-24, "-24 dB"}})
        EXPECT_EQ(EqPanel::BandValueText(c.decibels), QString::fromLatin1(c.text));
}

TEST_F(HeadsetSoundPageTest, UserPresetsAreNamedOnceKeptWithTheirCurvesAndAtMostTwenty) {
    Connect();
    // The user area is enabled only with the user's option checked; saving needs it.
    Control(EqPanel::kPresetPrefix, kUserEqPreset)->click();
    ASSERT_TRUE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());

    // Band 0 is moved to 5 before the save, so the stored curve's first value identifies this
    // preset later.
    MoveSlider(EqPanel::kBandPrefix, 0, 5);
    SaveUserPreset(QStringLiteral("Quiet"));
    auto* list = Control<QComboBox>(EqPanel::kUserList);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentIndex(), 0);
    // The list keeps the preset's name in each item's tool tip as well as in its text.
    EXPECT_EQ(list->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("Quiet"));
    EXPECT_TRUE(Control<QLineEdit>(EqPanel::kUserName)->text().isEmpty());
    EXPECT_EQ(Section()["CustomEQNameInfo"][0]["Name"].asString(), "Quiet");
    EXPECT_EQ(Section()["CustomEQHzValueInfo"][0][0]["value"].asInt(), 5);
    EXPECT_EQ(Stored("CustomEqSeletIndex"), 0);

    // Another letter case is the same name.
    SaveUserPreset(QStringLiteral("QUIET"));
    // Names are compared regardless of letter case: "QUIET" is refused with message_text_5, and
    // the list still holds one preset.
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{QStringLiteral("message_text_5")});
    EXPECT_EQ(list->count(), 1);

    MoveSlider(EqPanel::kBandPrefix, 0, -7);
    SaveUserPreset(QStringLiteral("Loud"));
    // Choosing a preset sends its curve.
    list->setCurrentIndex(0);
    Send(ui::event::kItemSelect, list);
    EXPECT_EQ(Property(kPlayback, u"EQ_Slider1"), 5);
    EXPECT_EQ(Sliders()[0], 5);
    // Deleting the first keeps the second's curve with its name.
    Control(EqPanel::kDelete)->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Loud"));
    EXPECT_EQ(Sliders()[0], -7);
    EXPECT_EQ(Section()["CustomEQHzValueInfo"][0][0]["value"].asInt(), -7);

    // "Loud" is already one preset, so saving presets 2 through the maximum fills the list to
    // exactly kMaxUserEqPresets.
    for (int n = 2; n <= kMaxUserEqPresets; ++n) SaveUserPreset(QStringLiteral("Preset %1").arg(n));
    ASSERT_EQ(list->count(), kMaxUserEqPresets);
    const std::size_t messages = dialogs_.ShownTexts().size();
    // A save beyond the maximum is refused without a message: the count of shown messages stays
    // the same.
    SaveUserPreset(QStringLiteral("One too many"));
    EXPECT_EQ(list->count(), kMaxUserEqPresets);
    EXPECT_EQ(dialogs_.ShownTexts().size(), messages);
    EXPECT_EQ(Section()["CustomEQNameInfo"].size(), static_cast<Json::ArrayIndex>(kMaxUserEqPresets));
}

TEST_F(HeadsetSoundPageTest, DeletingTheLastUserPresetFallsBackToPresetOneWithoutTheCard) {
    Connect();
    Control(EqPanel::kPresetPrefix, kUserEqPreset)->click();
    MoveSlider(EqPanel::kBandPrefix, 2, 9);
    SaveUserPreset(QStringLiteral("Mine"));
    // The card's curve is taken before the delete, to show that deleting changes nothing on the
    // card.
    const auto card = CardBands();

    Control(EqPanel::kDelete)->click();
    EXPECT_EQ(Control<QComboBox>(EqPanel::kUserList)->count(), 0);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{1});
    EXPECT_FALSE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());
    EXPECT_EQ(Sliders(), BuiltInEqPreset(1));  // the factory profile holds the built-in curve
    EXPECT_EQ(Stored("EqType"), 1);
    EXPECT_EQ(CardBands(), card);  // the card hears of it with the next preset
}

TEST_F(HeadsetSoundPageTest, MicrophoneMonitoringAndVoiceChangerReachTheCardAndTheProfile) {
    Connect();
    // The scalar is the slider's percent over 100; the 0.011 tolerance allows about one percent of
    // rounding.
    MoveSlider(EqPanel::kMicSlider, -1, 40);
    EXPECT_NEAR(Property(kCapture, kPropVolumeScalarControl), 0.40, 0.011);
    EXPECT_EQ(Stored("MicInValue"), 40);
    // A checked microphone option sets the card's mute to 1, and the profile stores 0 under
    // MicInSelect.
    Control(EqPanel::kMicOption)->click();
    EXPECT_TRUE(Control(EqPanel::kMicOption)->isChecked());
    EXPECT_EQ(Property(kCapture, kPropMuteControl), 1);
    EXPECT_EQ(Stored("MicInSelect"), 0);

    MoveSlider(EqPanel::kMonitorSlider, -1, 30);
    EXPECT_NEAR(Property(kCapture, kPropAAVolumeScalarControl), 0.30, 0.011);
    EXPECT_EQ(Stored("MicMoniterValue"), 30);

    // Echo is turned on first, so the check below shows that enabling the voice changer turns it
    // off.
    Headset().SoundBinding()->SetInteger(kCapture, kPropEnableMicEcho, 1);
    Control(VoicePanel::kEnableOption)->click();
    EXPECT_EQ(Property(kCapture, kPropEnableMagicVoice), 1);
    EXPECT_EQ(Property(kCapture, kPropEnableMicEcho), 0);
    EXPECT_TRUE(Control<QWidget>(VoicePanel::kPresetArea)->isEnabled());
    EXPECT_EQ(Stored("MagicEnable"), 1);
    // The card counts voice presets from 0 while the profile stores the button's number: preset 1
    // is selection 0 and preset 3 is selection 2.
    Control(VoicePanel::kPresetPrefix, 1)->click();
    EXPECT_EQ(Property(kCapture, kPropMagicVoiceSelection), 0);
    EXPECT_EQ(Stored("MagicType"), 1);
    Control(VoicePanel::kPresetPrefix, 3)->click();
    EXPECT_EQ(Property(kCapture, kPropMagicVoiceSelection), 2);
    EXPECT_EQ(Stored("MagicType"), 3);
}

TEST_F(HeadsetSoundPageTest, TheConnectionShowsWhatTheCardHolds) {
    // Set on the card before the headset is plugged in (the library started with the window).
    CSoundBinding& card = *Headset().SoundBinding();
    // Written before Connect, so the checks show that the first read takes the card's values. Band
    // 2 on the card is slider index 1.
    card.SetInteger(kPlayback, u"EQ_Slider2", 9);
    card.SetInteger(kCapture, kPropMuteControl, 1);
    const std::int32_t second[] = {-1};
    card.SetScalar(kCapture, kPropVolumeScalarControl, 0.25f, second);

    Connect();
    EXPECT_EQ(Sliders()[1], 9);
    EXPECT_TRUE(Control(EqPanel::kMicOption)->isChecked());
    // The card's scalar 0.25 shows as 25 on the slider and is stored as 25 in the profile.
    EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), 25);
    EXPECT_EQ(Stored("MicInValue"), 25);
    EXPECT_EQ(Stored("MicInSelect"), 0);
    EXPECT_TRUE(Control<QWidget>(EqPanel::kUnavailableHint)->isHidden());
}

TEST_F(HeadsetSoundPageTest, TheVoicePresetSurvivesAStartOfTheLibrary) {
    COrvaneHS6533Device& headset = Connect();
    Control(VoicePanel::kEnableOption)->click();
    Control(VoicePanel::kPresetPrefix, 3)->click();
    ASSERT_EQ(Stored("MagicType"), 3);

    // The device unplugged is the bus's first, the headset that Connect plugged in. The page
    // object and the `headset` reference outlive the unplug and serve the re-plugged device.
    bus_->Unplug(bus_->Devices().front());
    ASSERT_TRUE(test::WaitUntil([&] { return !headset.IsCommandOpen(); }));
    // The start-up normalisation puts the card's voice preset back to the first.
    ASSERT_TRUE(headset.SoundBinding()->Start());
    ASSERT_EQ(Property(kCapture, kPropMagicVoiceSelection), 0);
    bus_->Plug(sim::MakeEmulatedHeadset());
    ASSERT_TRUE(test::WaitUntil(
        [&] { return headset.IsCommandOpen() && Property(kCapture, kPropMagicVoiceSelection) == 2; }));
    EXPECT_EQ(Stored("MagicType"), 3);
    EXPECT_TRUE(Control(VoicePanel::kPresetPrefix, 3)->isChecked());
}

TEST_F(HeadsetSoundPageTest, AnotherProfileGoesToTheCardAndIsShown) {
    COrvaneHS6533Device& headset = Connect();
    CDeviceProfileUI& bar = *headset.ProfileBar();
    // The first profile: preset 4, microphone at 30 %, voice changer off.
    Control(EqPanel::kPresetPrefix, 4)->click();
    MoveSlider(EqPanel::kMicSlider, -1, 30);
    // Clicking only when the state differs leaves the voice changer off whatever the factory
    // profile held; the second profile below turns it on the same way.
    if (Control(VoicePanel::kEnableOption)->isChecked()) Control(VoicePanel::kEnableOption)->click();
    // A second one: preset 7, microphone at 70 %, voice preset 2 on.
    ASSERT_TRUE(bar.NewProfile().done);
    Control(EqPanel::kPresetPrefix, 7)->click();
    MoveSlider(EqPanel::kMicSlider, -1, 70);
    if (!Control(VoicePanel::kEnableOption)->isChecked()) Control(VoicePanel::kEnableOption)->click();
    Control(VoicePanel::kPresetPrefix, 2)->click();

    struct Case {
        int profile;
        int preset;
        int microphone;
        int voice;  // 0 off, else the preset
    };
    for (const Case& c : {Case{0, 4, 30, 0}, Case{1, 7, 70, 2}}) {
        SCOPED_TRACE(c.profile);
        // The card holds something else meanwhile.
        PutCardCurve({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        SetCardMicrophone(50);
        Headset().SoundBinding()->SetInteger(kCapture, kPropEnableMagicVoice, c.voice == 0 ? 1 : 0);

        bar.Select(c.profile, true);
        EXPECT_EQ(CardBands(), BuiltInEqPreset(c.preset));
        EXPECT_EQ(Property(kPlayback, kPropEnableEqGfx), 1);
        EXPECT_NEAR(Property(kCapture, kPropVolumeScalarControl), c.microphone / 100.0, 0.011);
        EXPECT_EQ(Property(kCapture, kPropEnableMagicVoice), c.voice == 0 ? 0 : 1);
        if (c.voice != 0) {
            // Voice preset n reaches the card as selection n - 1.
            EXPECT_EQ(Property(kCapture, kPropMagicVoiceSelection), c.voice - 1);
        }
        EXPECT_EQ(Sliders(), BuiltInEqPreset(c.preset));
        EXPECT_EQ(CheckedPresets(), std::vector<int>{c.preset});
        EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), c.microphone);
        EXPECT_EQ(Control(VoicePanel::kEnableOption)->isChecked(), c.voice != 0);
    }
}

TEST_F(HeadsetSoundPageTest, WhatOnlyTheLibraryKeepsSaysSoAndStaysUsable) {
    Connect();
    // The emulated card has both lines on its mixer; equaliser and voice are kept only.
    EXPECT_FALSE(Control<QWidget>(EqPanel::kEqKeptOnlyNote)->isHidden());
    EXPECT_FALSE(Control<QWidget>(VoicePanel::kKeptOnlyNote)->isHidden());
    EXPECT_TRUE(Control<QWidget>(EqPanel::kMonitorSlider)->isEnabled());
    EXPECT_TRUE(Control<QWidget>(EqPanel::kMonitorOption)->isEnabled());
    // With the note shown, a preset is still stored and its button stays enabled.
    Control(EqPanel::kPresetPrefix, 5)->click();
    EXPECT_EQ(Stored("EqType"), 5);
    EXPECT_TRUE(Control(EqPanel::kPresetPrefix, 5)->isEnabled());
}

TEST_F(HeadsetSoundPageTest, TheNotesAndTheMonitoringFollowWhatReachesTheCard) {
    Connect();
    auto* eqPanel = Headset().findChild<EqPanel*>();
    auto* voicePanel = Headset().findChild<VoicePanel*>();
    ASSERT_NE(eqPanel, nullptr);
    ASSERT_NE(voicePanel, nullptr);
    struct Case {
        const char* what;
        bool available;
        SoundReach reach;
        bool eqNote, voiceNote, monitoring;
    };
    const Case cases[] = {
        {"mixer lines only", true, {true, true, true, false, false}, true, true, true},
        {"no side-tone path", true, {true, true, false, false, false}, true, true, false},
        {"all applied", true, {true, true, true, true, true}, false, false, true},
        // Without a card the hint says it all; monitoring stays usable for when it comes.
        {"no card", false, {}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both panels are driven directly with each availability and reach pair, without the card.
        // The table gives which notes show and whether monitoring is enabled; the "no card" row's
        // reach is value-initialised.
        eqPanel->ShowSoundAvailable(c.available, c.reach);
        voicePanel->ShowSoundAvailable(c.available, c.reach);
        EXPECT_EQ(!Control<QWidget>(EqPanel::kEqKeptOnlyNote)->isHidden(), c.eqNote);
        EXPECT_EQ(!Control<QWidget>(VoicePanel::kKeptOnlyNote)->isHidden(), c.voiceNote);
        EXPECT_EQ(Control<QWidget>(EqPanel::kMonitorSlider)->isEnabled(), c.monitoring);
        EXPECT_EQ(Control<QWidget>(EqPanel::kMonitorOption)->isEnabled(), c.monitoring);
        // The equaliser stays usable either way.
        EXPECT_TRUE(Control<QWidget>(EqPanel::kBandPrefix, 0)->isEnabled());
        EXPECT_TRUE(Control<QWidget>(VoicePanel::kEnableOption)->isEnabled());
    }
}

// The card refuses some changes.
class HeadsetRefusingCardTest : public HeadsetSoundPageTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so it is in place when the window starts the sound library.
        // The library is given the property names it must refuse: the microphone scalar, the voice
        // changer's switch and band 5.
        KeepEnv(kSoundFailSetEnv, QStringLiteral("VolumeScalarControl,Enable_MAGICVOICE,EQ_Slider5"));
        HeadsetSoundPageTest::SetUp();
    }
};

TEST_F(HeadsetRefusingCardTest, ARefusedChangeIsNeitherStoredNorShown) {
    Connect();
    const int volume = Stored("MicInValue");
    const int eqType = Stored("EqType");
    const std::string before = CJsonFile().ReadJson(Headset().GetDocumentPath()).toStyledString();

    // The target differs from the stored level whatever it is: 10 becomes 20, anything else
    // becomes 10.
    MoveSlider(EqPanel::kMicSlider, -1, volume == 10 ? 20 : 10);
    EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), volume);
    Control(VoicePanel::kEnableOption)->click();
    EXPECT_FALSE(Control(VoicePanel::kEnableOption)->isChecked());
    EXPECT_FALSE(Control<QWidget>(VoicePanel::kPresetArea)->isEnabled());
    // The target is 3 when 2 is stored and 2 otherwise, so it is always a change.
    Control(EqPanel::kPresetPrefix, eqType == 2 ? 3 : 2)->click();
    EXPECT_EQ(CheckedPresets(), std::vector<int>{eqType});

    // The whole document, compared as styled text, shows that none of the three refused changes
    // was written.
    EXPECT_EQ(CJsonFile().ReadJson(Headset().GetDocumentPath()).toStyledString(), before);
}

TEST_F(HeadsetRefusingCardTest, APartlyRefusedPresetLeavesTheCardOnItsCurve) {
    Connect();
    // Band 5 is refused here too, so `before` holds whatever the card kept for band 5, not the
    // requested 4.
    const EqBandValues before = PutCardCurve({3, -2, 1, 0, 4, -5, 6, -7, 8, -9});
    Headset().SoundBinding()->SetInteger(kPlayback, kPropEnableEqGfx, 0);
    const int eqType = Stored("EqType");

    // Band 5 is refused after bands 1 to 4 went on.
    Control(EqPanel::kPresetPrefix, eqType == 2 ? 3 : 2)->click();
    // The card is back on its whole earlier curve, bands 1 to 4 included, and its equaliser switch
    // stays off.
    EXPECT_EQ(CardBands(), before);
    EXPECT_EQ(Property(kPlayback, kPropEnableEqGfx), 0);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{eqType});
    EXPECT_EQ(Stored("EqType"), eqType);
}

TEST_F(HeadsetRefusingCardTest, AProfileSelectionShowsWhatTheCardKept) {
    COrvaneHS6533Device& headset = Connect();
    CDeviceProfileUI& bar = *headset.ProfileBar();
    // The new profile becomes current, so selecting 0 below is a real switch.
    ASSERT_TRUE(bar.NewProfile().done);
    const EqBandValues before = PutCardCurve({3, -2, 1, 0, 4, -5, 6, -7, 8, -9});
    SetCardMicrophone(25);

    // The microphone level, the voice changer and band 5 are refused.
    bar.Select(0, true);
    EXPECT_EQ(CardBands(), before);
    // The sliders show the card's whole curve, not the profile's, as with the partly refused
    // preset.
    EXPECT_EQ(Sliders(), before);
    EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), 25);
    EXPECT_EQ(Control(VoicePanel::kEnableOption)->isChecked(),
              Property(kCapture, kPropEnableMagicVoice) == 1);
}

// No card of ours on the machine: the panels say so and change nothing.
class HeadsetWithoutCardTest : public HeadsetSoundPageTest {
protected:
    void SetUp() override {
        // With this backend and an empty USB id list, the library set up with the window finds no
        // card of ours.
        KeepEnv(kSoundBackendEnv, QStringLiteral("alsa"));
        KeepEnv(kSoundUsbIdsEnv, QString());
        HeadsetSoundPageTest::SetUp();
    }
};

TEST_F(HeadsetWithoutCardTest, ThePanelsSaySoAndNothingIsStored) {
    Connect();
    EXPECT_FALSE(Headset().Sound().HasSoundDevice());
    EXPECT_FALSE(Control<QWidget>(EqPanel::kUnavailableHint)->isHidden());
    EXPECT_FALSE(Control<QWidget>(VoicePanel::kUnavailableHint)->isHidden());
    const int eqType = Stored("EqType");
    // The target is 3 when 2 is stored and 2 otherwise, so the unchanged EqType shows the click
    // was dropped.
    Control(EqPanel::kPresetPrefix, eqType == 2 ? 3 : 2)->click();
    EXPECT_EQ(Stored("EqType"), eqType);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{eqType});
    // Nothing is applied or kept: no note says it is kept.
    EXPECT_TRUE(Control<QWidget>(EqPanel::kEqKeptOnlyNote)->isHidden());
    EXPECT_TRUE(Control<QWidget>(VoicePanel::kKeptOnlyNote)->isHidden());
}

TEST_F(HeadsetWithoutCardTest, ACardThatAppearsWhileTheHeadsetIsConnectedIsPickedUp) {
    Connect();
    ASSERT_FALSE(Headset().Sound().HasSoundDevice());
    // The card comes a little after the headset: the library, as loaded,
    // lists the emulated one from now on.
    KeepEnv(kSoundBackendEnv, QString::fromLatin1(kSoundBackendEmulated));
    // RTLD_NOLOAD only returns a handle if the program already loaded the library, so the
    // ConfLibInit called is the one the page uses. The dlclose drops just the reference this
    // dlopen added.
    void* library = dlopen(SoundLibraryPathOfProgram().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto init = reinterpret_cast<ConfLibInitFn>(dlsym(library, "ConfLibInit"));
    ASSERT_NE(init, nullptr);
    // Run again with the emulated backend now in the environment, the library lists the emulated
    // card.
    EXPECT_EQ(init(), 0);
    dlclose(library);

    // The page notices the card on its own watch; four watch periods leave room for it to run.
    EXPECT_TRUE(test::WaitUntil([&] { return Headset().Sound().HasSoundDevice(); }, 4 * kSoundCardWatchMs));
    EXPECT_TRUE(Control<QWidget>(EqPanel::kUnavailableHint)->isHidden());
    EXPECT_TRUE(Control<QWidget>(VoicePanel::kUnavailableHint)->isHidden());
    EXPECT_FALSE(Control<QWidget>(EqPanel::kEqKeptOnlyNote)->isHidden());
}

}  // namespace
}  // namespace r88
