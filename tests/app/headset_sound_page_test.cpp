// The headset page's voice and EQ panels in the main window, on the emulated
// headset and the sound library's emulated card: what the user does reaches
// the card's properties and the profile document, and only what the card
// took is stored.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "headset/qt/magic_control_ui.h"
#include "headset/qt/orvane_hs6533_device.h"
#include "headset/qt/voice6533_control_ui.h"
#include "profile/json_file.h"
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

class HeadsetSoundPageTest : public test::EmulatedWindowTest {
protected:
    COrvaneHS6533Device& Headset() { return *qobject_cast<COrvaneHS6533Device*>(&Device(kHeadsetRow)); }

    // The emulated headset plugged in, read and selected.
    COrvaneHS6533Device& Connect() {
        bus_->Plug(sim::MakeEmulatedHeadset());
        COrvaneHS6533Device& headset = Headset();
        EXPECT_TRUE(test::WaitUntil([&] {
            return wnd_->SelectedDevice() == &headset && headset.Profile()->GetSection().isObject();
        }));
        return headset;
    }

    template <class T = QAbstractButton>
    T* Control(const char* prefix, int n = -1) {
        const QString name = QString::fromLatin1(prefix) + (n >= 0 ? QString::number(n) : QString());
        T* c = ui::FindControl<T>(&Headset(), name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void Send(const QString& type, QWidget* sender) { wnd_->Notify(ui::Notification{type, sender}); }
    void MoveSlider(const char* prefix, int n, int value) {
        auto* slider = Control<QSlider>(prefix, n);
        slider->setValue(value);
        Send(ui::event::kValueChanged, slider);
    }
    void SaveUserPreset(const QString& name) {
        Control<QLineEdit>(EqPanel::kUserName)->setText(name);
        Control(EqPanel::kSave)->click();
    }

    // A property of the emulated card, as the library answers it.
    double Property(SoundRecordKind kind, const char16_t* name) {
        double v = -1000;
        EXPECT_EQ(Headset().SoundBinding()->GetNumber(kind, name, v), 0);
        return v;
    }
    std::array<int, kEqBandCount> CardBands() {
        std::array<int, kEqBandCount> bands{};
        for (int i = 0; i < kEqBandCount; ++i)
            bands[static_cast<std::size_t>(i)] =
                static_cast<int>(Property(kPlayback, EqSliderProperty(i + 1).c_str()));
        return bands;
    }
    std::array<int, kEqBandCount> Sliders() {
        std::array<int, kEqBandCount> bands{};
        for (int i = 0; i < kEqBandCount; ++i)
            bands[static_cast<std::size_t>(i)] = Control<QSlider>(EqPanel::kBandPrefix, i)->value();
        return bands;
    }
    std::vector<int> CheckedPresets() {
        std::vector<int> on;
        for (int n = 1; n <= kUserEqPreset; ++n)
            if (Control(EqPanel::kPresetPrefix, n)->isChecked()) on.push_back(n);
        return on;
    }
    Json::Value Section() { return CJsonFile().ReadJson(Headset().GetDocumentPath())["Device"][0]; }
    int Stored(const char* key) { return Section()["SystemSetStages"][key].asInt(); }
};

TEST_F(HeadsetSoundPageTest, PresetsAndBandsReachTheCardAndTheProfile) {
    Connect();
    ASSERT_TRUE(Headset().Sound().HasSoundDevice());
    Headset().SoundBinding()->SetInteger(kPlayback, kPropEnableEqGfx, 0);

    Control(EqPanel::kPresetPrefix, 1)->click();
    EXPECT_EQ(Property(kPlayback, kPropEnableEqGfx), 1);
    EXPECT_EQ(CardBands(), BuiltInEqPreset(1));
    EXPECT_EQ(Sliders(), BuiltInEqPreset(1));
    EXPECT_EQ(CheckedPresets(), std::vector<int>{1});
    EXPECT_FALSE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());
    EXPECT_EQ(Stored("EqType"), 1);

    // Moving a band makes the curve the user's own: option 13, no user preset chosen.
    Control(EqPanel::kPresetPrefix, kUserEqPreset)->click();
    SaveUserPreset(QStringLiteral("Quiet"));
    ASSERT_EQ(Control<QComboBox>(EqPanel::kUserList)->currentIndex(), 0);
    Control(EqPanel::kPresetPrefix, 4)->click();
    EXPECT_EQ(CardBands(), BuiltInEqPreset(4));
    MoveSlider(EqPanel::kBandPrefix, 3, -6);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{kUserEqPreset});
    EXPECT_EQ(Control<QComboBox>(EqPanel::kUserList)->currentIndex(), -1);
    EXPECT_TRUE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());
    EXPECT_EQ(Property(kPlayback, u"EQ_Slider4"), -6);
    EXPECT_EQ(Stored("EqType"), kUserEqPreset);
    EXPECT_EQ(Headset().Sound().Bands()[3], -6);
}

TEST_F(HeadsetSoundPageTest, UserPresetsAreNamedOnceKeptWithTheirCurvesAndAtMostTwenty) {
    Connect();
    Control(EqPanel::kPresetPrefix, kUserEqPreset)->click();
    ASSERT_TRUE(Control<QWidget>(EqPanel::kUserArea)->isEnabled());

    MoveSlider(EqPanel::kBandPrefix, 0, 5);
    SaveUserPreset(QStringLiteral("Quiet"));
    auto* list = Control<QComboBox>(EqPanel::kUserList);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("Quiet"));
    EXPECT_TRUE(Control<QLineEdit>(EqPanel::kUserName)->text().isEmpty());
    EXPECT_EQ(Section()["CustomEQNameInfo"][0]["Name"].asString(), "Quiet");
    EXPECT_EQ(Section()["CustomEQHzValueInfo"][0][0]["value"].asInt(), 5);
    EXPECT_EQ(Stored("CustomEqSeletIndex"), 0);

    // Another letter case is the same name.
    SaveUserPreset(QStringLiteral("QUIET"));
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

    for (int n = 2; n <= kMaxUserEqPresets; ++n) SaveUserPreset(QStringLiteral("Preset %1").arg(n));
    ASSERT_EQ(list->count(), kMaxUserEqPresets);
    const std::size_t messages = dialogs_.ShownTexts().size();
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
    MoveSlider(EqPanel::kMicSlider, -1, 40);
    EXPECT_NEAR(Property(kCapture, kPropVolumeScalarControl), 0.40, 0.011);
    EXPECT_EQ(Stored("MicInValue"), 40);
    Control(EqPanel::kMicOption)->click();
    EXPECT_TRUE(Control(EqPanel::kMicOption)->isChecked());
    EXPECT_EQ(Property(kCapture, kPropMuteControl), 1);
    EXPECT_EQ(Stored("MicInSelect"), 0);

    MoveSlider(EqPanel::kMonitorSlider, -1, 30);
    EXPECT_NEAR(Property(kCapture, kPropAAVolumeScalarControl), 0.30, 0.011);
    EXPECT_EQ(Stored("MicMoniterValue"), 30);

    Headset().SoundBinding()->SetInteger(kCapture, kPropEnableMicEcho, 1);
    Control(VoicePanel::kEnableOption)->click();
    EXPECT_EQ(Property(kCapture, kPropEnableMagicVoice), 1);
    EXPECT_TRUE(Control<QWidget>(VoicePanel::kPresetArea)->isEnabled());
    EXPECT_EQ(Stored("MagicEnable"), 1);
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
    card.SetInteger(kPlayback, u"EQ_Slider2", 9);
    card.SetInteger(kCapture, kPropMuteControl, 1);
    const std::int32_t second[] = {-1};
    card.SetScalar(kCapture, kPropVolumeScalarControl, 0.25f, second);

    Connect();
    EXPECT_EQ(Sliders()[1], 9);
    EXPECT_TRUE(Control(EqPanel::kMicOption)->isChecked());
    EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), 25);
    EXPECT_EQ(Stored("MicInValue"), 25);
    EXPECT_EQ(Stored("MicInSelect"), 0);
    EXPECT_TRUE(Control<QWidget>(EqPanel::kUnavailableHint)->isHidden());
}

// The card refuses some changes.
class HeadsetRefusingCardTest : public HeadsetSoundPageTest {
protected:
    void SetUp() override {
        KeepEnv(kSoundFailSetEnv, QStringLiteral("VolumeScalarControl,Enable_MAGICVOICE,EQ_Slider5"));
        HeadsetSoundPageTest::SetUp();
    }
};

TEST_F(HeadsetRefusingCardTest, ARefusedChangeIsNeitherStoredNorShown) {
    Connect();
    const int volume = Stored("MicInValue");
    const int eqType = Stored("EqType");
    const std::string before = CJsonFile().ReadJson(Headset().GetDocumentPath()).toStyledString();

    MoveSlider(EqPanel::kMicSlider, -1, volume == 10 ? 20 : 10);
    EXPECT_EQ(Control<QSlider>(EqPanel::kMicSlider)->value(), volume);
    Control(VoicePanel::kEnableOption)->click();
    EXPECT_FALSE(Control(VoicePanel::kEnableOption)->isChecked());
    EXPECT_FALSE(Control<QWidget>(VoicePanel::kPresetArea)->isEnabled());
    Control(EqPanel::kPresetPrefix, eqType == 2 ? 3 : 2)->click();
    EXPECT_EQ(CheckedPresets(), std::vector<int>{eqType});

    EXPECT_EQ(CJsonFile().ReadJson(Headset().GetDocumentPath()).toStyledString(), before);
}

// No card of ours on the machine: the panels say so and change nothing.
class HeadsetWithoutCardTest : public HeadsetSoundPageTest {
protected:
    void SetUp() override {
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
    Control(EqPanel::kPresetPrefix, eqType == 2 ? 3 : 2)->click();
    EXPECT_EQ(Stored("EqType"), eqType);
    EXPECT_EQ(CheckedPresets(), std::vector<int>{eqType});
}

}  // namespace
}  // namespace r88
