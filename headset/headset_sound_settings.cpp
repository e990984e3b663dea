/*
 * Keeps the headset's equaliser curve, microphone and monitoring volume and mute, and voice
 * changer in step between the profile, the sound card reached through binding_, and a view. Load
 * reads the system settings, the user curve names and the current bands from the profile. Connect
 * finds the card, restores the voice preset and folds in the card's current values, and SendToCard
 * pushes the stored settings out. A volume, mute, band or voice change goes to the card first
 * through Retried and is stored only when the card takes it. Store writes system_ back to the
 * profile and calls the save callback; a failed set redraws the view from stored state.
 */
#include "headset/headset_sound_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/trace.h"
#include "profile/text_case.h"

namespace r88 {

namespace {
using enum SoundRecordKind;
using Index = HeadsetSystemSettings::Index;

constexpr int kNoSelection = -1;

// Copies at most the ten band gains. A shorter list leaves the rest 0 and a longer one is cut;
// e.g. 3 values give 3 gains and 7 zeros.
EqBandValues ToBands(const std::vector<int>& list) {
    EqBandValues bands{};
    std::copy_n(list.begin(), std::min<std::size_t>(list.size(), bands.size()), bands.begin());
    return bands;
}

std::vector<int> ToList(const EqBandValues& bands) {
    return {bands.begin(), bands.end()};
}

// Clamps to the slider's range; e.g. a stored 130 shows and is sent as 100.
int Percent(int v) {
    return std::clamp(v, 0, 100);
}

// The slider step (in percent) that moves the card's volume by one step of its own.
std::optional<int> PercentStep(const SoundVolumeValues& line) {
    // Min, max and step must all be known and the range must be positive, or no step is shown.
    // E.g. min -10, max 10, step 5 gives 25. Min 0, max 255, step 1 rounds 0.39 to 0, which is
    // then raised to 1.
    if (!line.min || !line.max || !line.step || *line.max <= *line.min) return std::nullopt;
    const double range = static_cast<double>(*line.max) - static_cast<double>(*line.min);
    const long step = std::lround(100.0 * *line.step / range);
    return static_cast<int>(std::clamp(step, 1L, 100L));
}

struct LineNames {
    const char16_t* mute;
    const char16_t* scalar;
    const char16_t* volume;
    Index on;
    Index value;
    std::int32_t scalarSecond;  // what the second buffer holds on the scalar set
    // Second value of the buffer passed when SetVolume reads the card's volume back.
    std::int32_t readBackSecond;
};

// Any line other than kMicrophone gets the monitoring names and buffer values.
LineNames Names(VolumeLine line) {
    if (line == VolumeLine::kMicrophone)
        return {kPropMuteControl,
                kPropVolumeScalarControl,
                kPropVolumeControl,
                HeadsetSystemSettings::kMicInSelect,
                HeadsetSystemSettings::kMicInValue,
                -1,
                0};
    return {kPropAAMuteControl,
            kPropAAVolumeScalarControl,
            kPropAAVolumeControl,
            HeadsetSystemSettings::kMicMoniterSelect,
            HeadsetSystemSettings::kMicMoniterValue,
            0,
            1};
}
}  // namespace

CHeadsetSoundSettings::CHeadsetSoundSettings(CHs6533Profiledata& profile, IHeadsetSoundView& view,
                                             std::function<void()> save)
    : profile_(profile), view_(view), save_(std::move(save)) {}

void CHeadsetSoundSettings::Load() {
    system_ = profile_.ReadHeadsetSystem();
    names_ = profile_.ReadCustomEqNames();
    // The type picks the source: kUserEqPreset reads the user curve at the stored selection index,
    // and any other type reads the profile's bands for that type.
    const int eqType = Value(HeadsetSystemSettings::kEqType);
    bands_ = ToBands(eqType == kUserEqPreset
                         ? profile_.ReadCustomEqBands(Value(HeadsetSystemSettings::kCustomEqSeletIndex))
                         : profile_.ReadEqBands(eqType));
}

bool CHeadsetSoundSettings::Connect() {
    if (binding_ == nullptr) return false;
    // Discovery runs only when the card is not already reachable, and its result is not checked;
    // HasSoundDevice decides the return.
    if (!binding_->Reachable()) binding_->Discover();
    RestoreVoicePreset();
    TakeLibraryValues();
    return HasSoundDevice();
}

void CHeadsetSoundSettings::RestoreVoicePreset() {
    // A preset is restored only when TakeNormalised is true and the stored 1..4 is in range; the
    // card numbers presets from 0.
    if (!binding_->TakeNormalised()) return;
    const int preset = Value(HeadsetSystemSettings::kMagicType);
    if (preset < 1 || preset > kVoicePresets) return;
    binding_->SetInteger(kCapture, kPropMagicVoiceSelection, preset - 1);
}

bool CHeadsetSoundSettings::Rediscover() {
    if (!binding_->Discover()) return false;
    RestoreVoicePreset();
    return true;
}

template <class Call>
int CHeadsetSoundSettings::Retried(const Call& call) {
    if (binding_ == nullptr) return kSoundCallSkipped;
    int rc = call();
    // The call is repeated once, and only when it failed, the binding reports the card lost and
    // rediscovery succeeded, which also restores the voice preset first. Without a binding,
    // kSoundCallSkipped is returned and nothing is called.
    if (rc != 0 && binding_->CardLost() && Rediscover()) rc = call();
    return rc;
}

void CHeadsetSoundSettings::SendToCard() {
    // Without a card only the view is redrawn from stored state.
    if (!HasSoundDevice()) {
        Show();
        return;
    }
    const int eqType = Value(HeadsetSystemSettings::kEqType);
    // Types 1..12 send the built-in curve and kUserEqPreset sends bands_; any other type sends no
    // curve.
    if (eqType >= 1 && eqType <= kBuiltInEqPresets) {
        SendBands(BuiltInEqPreset(eqType));
    } else if (eqType == kUserEqPreset) {
        SendBands(bands_);  // the user's curve, as Load() read it
    }
    SendLine(VolumeLine::kMicrophone);
    SendLine(VolumeLine::kMonitoring);
    const bool voice = Value(HeadsetSystemSettings::kMagicEnable) != 0;
    // Echo is switched off only when enabling the voice changer succeeded, as in SetVoiceChanger.
    if (SetInteger(kCapture, kPropEnableMagicVoice, voice ? 1 : 0) == 0 && voice)
        SetInteger(kCapture, kPropEnableMicEcho, 0);
    if (const int preset = Value(HeadsetSystemSettings::kMagicType); preset >= 1 && preset <= kVoicePresets)
        SetInteger(kCapture, kPropMagicVoiceSelection, preset - 1);
    // Reading back after sending lets the card's actual values win over what was sent, and saves
    // only if they differ.
    TakeLibraryValues();
    Show();
}

void CHeadsetSoundSettings::SendLine(VolumeLine line) {
    const LineNames names = Names(line);
    // Stored "on" 0 means muted, so it is sent as mute 1.
    SetInteger(kCapture, names.mute, Value(names.on) == 0 ? 1 : 0);
    // The percent goes to the card as a 0..1 scalar; e.g. a stored 75 is sent as 0.75.
    SetScalar(names.scalar, static_cast<float>(Percent(Value(names.value))) / 100.0f, names.scalarSecond);
}

void CHeadsetSoundSettings::TakeLibraryValues() {
    if (!HasSoundDevice()) return;
    const HeadsetSoundValues values = binding_->ReadCurrentValues();
    // Only bands the card reported overwrite bands_; the others keep their value.
    for (std::size_t i = 0; i < bands_.size(); ++i)
        if (values.eqBands[i]) bands_[i] = *values.eqBands[i];
    if (const auto step = PercentStep(values.microphone))
        view_.ShowVolumeStep(VolumeLine::kMicrophone, *step);
    if (const auto step = PercentStep(values.monitoring))
        view_.ShowVolumeStep(VolumeLine::kMonitoring, *step);
    const HeadsetSystemSettings before = system_;
    ApplySoundValues(values, system_);
    // The profile is written only when ApplySoundValues changed system_, so a card that matches
    // causes no save.
    if (system_ != before) StoreAndSave();
}

void CHeadsetSoundSettings::Show() {
    const int eqType = Value(HeadsetSystemSettings::kEqType);
    view_.ShowEqPreset(eqType);
    view_.EnableUserEqArea(eqType == kUserEqPreset);
    const int index = Value(HeadsetSystemSettings::kCustomEqSeletIndex);
    // An index outside the names shows no selection; e.g. index 3 with two names.
    view_.ShowUserEqPresets(names_, index >= 0 && index < std::ssize(names_) ? index : kNoSelection);
    view_.ShowEqBands(bands_);
    ShowLine(VolumeLine::kMicrophone);
    ShowLine(VolumeLine::kMonitoring);
    view_.ShowVoiceChanger(Value(HeadsetSystemSettings::kMagicEnable) != 0);
    view_.ShowVoicePreset(Value(HeadsetSystemSettings::kMagicType));
}

void CHeadsetSoundSettings::ShowLine(VolumeLine line) {
    const LineNames names = Names(line);
    view_.ShowVolume(line, Value(names.on) == 0, Percent(Value(names.value)));
}

// ---- equaliser ----

void CHeadsetSoundSettings::SelectEqPreset(int preset) {
    // Picking the user curve applies the view's selected saved curve. The type is stored and saved
    // even if that send fails or nothing is selected.
    if (preset == kUserEqPreset) {
        system_.values[HeadsetSystemSettings::kEqType] = kUserEqPreset;
        view_.ShowEqPreset(kUserEqPreset);
        view_.EnableUserEqArea(true);
        ApplyUserEqPreset();
        StoreAndSave();
        return;
    }
    if (preset < 1 || preset > kBuiltInEqPresets) return;
    const EqBandValues& bands = BuiltInEqPreset(preset);
    // A curve the card refuses leaves bands_ and the stored type unchanged, and the view is
    // redrawn.
    if (!SendBands(bands)) {
        Show();
        return;
    }
    bands_ = bands;
    view_.ShowEqBands(bands_);
    view_.ShowEqPreset(preset);
    view_.EnableUserEqArea(false);
    Store(HeadsetSystemSettings::kEqType, preset);
}

void CHeadsetSoundSettings::SetEqBand(int band, int gain) {
    if (band < 0 || band >= kEqBandCount) return;
    // The view switches before the card call; if the call fails, Show() puts it back from the
    // stored type.
    const bool switching = Value(HeadsetSystemSettings::kEqType) != kUserEqPreset;
    if (switching) {
        // A curve of the user's own from here on, not yet one of the saved ones.
        view_.ShowEqPreset(kUserEqPreset);
        view_.ShowUserEqSelection(kNoSelection);
        view_.EnableUserEqArea(true);
    }
    // Bands are 0-based here and properties 1-based: band 0 uses EqSliderProperty(1).
    if (SetInteger(kPlayback, EqSliderProperty(band + 1).c_str(), gain) != 0) {
        Show();
        return;
    }
    bands_[static_cast<std::size_t>(band)] = gain;
    // Only the switch of type is stored; the band gains live in bands_ and on the card, not in the
    // profile.
    if (switching) Store(HeadsetSystemSettings::kEqType, kUserEqPreset);
}

void CHeadsetSoundSettings::SaveUserEqPreset() {
    const std::string name = view_.NewUserEqName();
    // No new name means overwriting the selected saved curve with the sliders' gains; the system
    // settings are left as they were.
    if (name.empty()) {
        const int selected = view_.UserEqSelection();
        if (selected < 0 || selected >= std::ssize(names_)) return;
        profile_.WriteCustomEqBands(selected, ToList(view_.EqBandSliders()));
        if (save_) save_();
        return;
    }
    // At most kMaxUserEqPresets names are kept. A name equal to one already kept, ignoring case
    // (e.g. "Bass" and "bass"), is refused with a message.
    if (std::ssize(names_) >= kMaxUserEqPresets) return;
    if (std::ranges::any_of(names_, [&](const std::string& n) { return SameNameIgnoringCase(n, name); })) {
        view_.ShowTextMessage(kUserEqNameTakenText);
        return;
    }
    names_.push_back(name);
    // The new curve takes the last position, matching its name's index.
    const int index = static_cast<int>(names_.size()) - 1;
    profile_.WriteCustomEqBands(index, ToList(view_.EqBandSliders()));
    profile_.WriteCustomEqNames(names_);
    view_.ShowUserEqPresets(names_, index);
    view_.ClearNewUserEqName();
    Store(HeadsetSystemSettings::kCustomEqSeletIndex, index);
}

void CHeadsetSoundSettings::ApplyUserEqPreset() {
    const int selected = view_.UserEqSelection();
    // With nothing or a stale index selected, nothing is sent or stored.
    if (selected < 0 || selected >= std::ssize(names_)) return;
    const EqBandValues bands = ToBands(profile_.ReadCustomEqBands(selected));
    if (!SendBands(bands)) {
        Show();
        return;
    }
    bands_ = bands;
    view_.ShowEqBands(bands_);
    Store(HeadsetSystemSettings::kCustomEqSeletIndex, selected);
}

void CHeadsetSoundSettings::DeleteUserEqPreset() {
    const int selected = view_.UserEqSelection();
    if (selected < 0 || selected >= std::ssize(names_)) return;
    names_.erase(names_.begin() + selected);
    // The curves are kept by position: the one of the name goes with it.
    profile_.RemoveCustomEqBands(selected);
    profile_.WriteCustomEqNames(names_);
    // The headset hears of the new curve when a preset or a band is next applied.
    system_.values[HeadsetSystemSettings::kCustomEqSeletIndex] = 0;
    if (names_.empty()) {
        system_.values[HeadsetSystemSettings::kEqType] = 1;
        bands_ = ToBands(profile_.ReadEqBands(1));
        view_.ShowEqPreset(1);
        view_.EnableUserEqArea(false);
        view_.ShowUserEqPresets(names_, kNoSelection);
    } else {
        bands_ = ToBands(profile_.ReadCustomEqBands(0));
        view_.ShowUserEqPresets(names_, 0);
    }
    view_.ShowEqBands(bands_);
    StoreAndSave();
}

bool CHeadsetSoundSettings::SendBands(const EqBandValues& bands) {
    if (binding_ == nullptr) return false;
    // The card's curve as it is, to go back to; a band it cannot tell is
    // taken as shown.
    EqBandValues before = bands_;
    // Reads the card's current gains as the rollback target; a band the card cannot report keeps
    // bands_'s value.
    for (int band = 0; band < kEqBandCount; ++band)
        if (const auto gain = binding_->ReadWhole(kPlayback, EqSliderProperty(band + 1).c_str(),
                                                  -kSoundEqGainLimit, kSoundEqGainLimit))
            before[static_cast<std::size_t>(band)] = *gain;
    const auto wasEnabled = binding_->ReadWhole(kPlayback, kPropEnableEqGfx, 0, 1);

    // If the equaliser cannot be enabled, false is returned before any band is touched.
    if (SetInteger(kPlayback, kPropEnableEqGfx, 1) != 0) return false;
    for (int band = 0; band < kEqBandCount; ++band) {
        const int gain = bands[static_cast<std::size_t>(band)];
        // On a failing band, the bands before it are rewritten from the saved gains; e.g. a
        // failure at band 4 restores bands 0-3. The enable flag is put back only when it was read
        // and was not 1.
        if (SetInteger(kPlayback, EqSliderProperty(band + 1).c_str(), gain) == 0) continue;
        // A curve goes on whole or not at all.
        for (int back = 0; back < band; ++back)
            SetInteger(kPlayback, EqSliderProperty(back + 1).c_str(), before[static_cast<std::size_t>(back)]);
        if (wasEnabled && *wasEnabled != 1) SetInteger(kPlayback, kPropEnableEqGfx, *wasEnabled);
        return false;
    }
    return true;
}

// ---- microphone and monitoring ----

void CHeadsetSoundSettings::SetMuted(VolumeLine line, bool muted) {
    const LineNames names = Names(line);
    if (SetInteger(kCapture, names.mute, muted ? 1 : 0) != 0) {
        ShowLine(line);
        return;
    }
    Store(names.on, muted ? 0 : 1);
    ShowLine(line);
}

void CHeadsetSoundSettings::SetVolume(VolumeLine line, int percent) {
    const LineNames names = Names(line);
    const int v = Percent(percent);
    if (SetScalar(names.scalar, static_cast<float>(v) / 100.0f, names.scalarSecond) != 0) {
        ShowLine(line);
        return;
    }
    // The card's own volume after the change; it is not stored.
    double raw = 0;
    // One-element buffer holding the line's read-back value, passed to GetNumber.
    const std::int32_t readBack[] = {names.readBackSecond};
    // The read-back value is only traced; a failed read skips the trace but still stores the
    // percent.
    if (binding_->GetNumber(kCapture, names.volume, raw, readBack) == 0)
        TraceF("sound: volume %d%% is %g on the card\n", v, raw);
    // The clamped percent is stored, not the caller's value.
    Store(names.value, v);
}

// ---- voice changer ----

void CHeadsetSoundSettings::SetVoiceChanger(bool on) {
    if (SetInteger(kCapture, kPropEnableMagicVoice, on ? 1 : 0) != 0) {
        view_.ShowVoiceChanger(Value(HeadsetSystemSettings::kMagicEnable) != 0);
        return;
    }
    // The echo and the changed voice do not go together.
    if (on) SetInteger(kCapture, kPropEnableMicEcho, 0);
    view_.ShowVoiceChanger(on);
    Store(HeadsetSystemSettings::kMagicEnable, on ? 1 : 0);
}

void CHeadsetSoundSettings::SelectVoicePreset(int preset) {
    if (preset < 1 || preset > kVoicePresets) return;
    // The card numbers presets from 0, so preset 1..4 is sent as 0..3.
    if (SetInteger(kCapture, kPropMagicVoiceSelection, preset - 1) != 0) {
        view_.ShowVoicePreset(Value(HeadsetSystemSettings::kMagicType));
        return;
    }
    view_.ShowVoicePreset(preset);
    Store(HeadsetSystemSettings::kMagicType, preset);
}

// ---- storing ----

int CHeadsetSoundSettings::SetInteger(SoundRecordKind kind, const char16_t* property, std::int32_t value) {
    return Retried([&] { return binding_->SetInteger(kind, property, value); });
}

int CHeadsetSoundSettings::SetScalar(const char16_t* property, float value, std::int32_t second) {
    // The scalar set passes a one-element block holding the line's second value.
    const std::int32_t block[] = {second};
    return Retried([&] { return binding_->SetScalar(kCapture, property, value, block); });
}

// Every Store writes the whole of system_ to the profile, not only this index.
void CHeadsetSoundSettings::Store(Index index, std::int32_t value) {
    system_.values[index] = value;
    StoreAndSave();
}

void CHeadsetSoundSettings::StoreAndSave() {
    profile_.WriteHeadsetSystem(system_);
    if (save_) save_();
}

}  // namespace r88
