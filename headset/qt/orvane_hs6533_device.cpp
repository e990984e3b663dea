#include "headset/qt/orvane_hs6533_device.h"

#include <algorithm>
#include <array>

#include "headset/headset_light_reports.h"
#include "headset/qt/magic_control_ui.h"
#include "headset/qt/voice6533_control_ui.h"
#include "lighting/light_effect_tables.h"
#include "mouse/qt/light_settings_page.h"
#include "platform/trace.h"
#include "ui/dialogs.h"

namespace r88 {

namespace {
constexpr int kMessageDpi = 96;
}  // namespace

COrvaneHS6533Device::COrvaneHS6533Device(QWidget* parent)
    : COrvaneUSBDevice(parent), sound_(profile_, *this, [this] { SaveProfile(); }) {
    SetLightKind(&kHeadsetLightKind);
}

COrvaneHS6533Device::~COrvaneHS6533Device() {
    StopWorkers();
}

void COrvaneHS6533Device::SendLightFrame() {
    if (!SoftwareLighting()) return;
    ShowFrameOnPicture();
    if (!IsCommandOpen()) return;
    std::array<std::uint32_t, kHeadsetLedCount> leds{};
    for (std::size_t i = 0; i < leds.size(); ++i) leds[i] = GetLedValue(static_cast<int>(i));
    const HeadsetLightReports reports = BuildHeadsetLightReports(leds);
    std::array<std::uint8_t, kHeadsetLightReportCount * kHeadsetLightReportSize> batch{};
    for (std::size_t r = 0; r < reports.size(); ++r)
        std::copy(reports[r].begin(), reports[r].end(), batch.begin() + r * kHeadsetLightReportSize);
    // Twelve output reports take a full-speed headset longer than a frame
    // lasts: they go out on the connection's own thread, and a frame the
    // headset cannot take yet is dropped whole for the next one.
    CommandChannel().Hid().SubmitOutputReports(batch, kHeadsetLightReportSize);
}

// ---- the headset's HID settings ----

void COrvaneHS6533Device::ReadAllFromDevice() {
    LoadProfile();
    // The headset's sound card comes and goes with it: a card the library
    // did not find at start, or no longer reaches, is looked for again.
    if (binding_ && !binding_->Reachable()) binding_->Discover();
    sound_.TakeLibraryValues();
    RefreshControls();
    StartLightThread();
}

void COrvaneHS6533Device::ReadSettingsFromDevice() {
    ReadDeviceLightSettings(*this, settings_);
}

int COrvaneHS6533Device::LoadProfile() {
    const int loaded = COrvaneUSBDevice::LoadProfile();
    if (loaded != 0) sound_.Load();
    return loaded;
}

bool COrvaneHS6533Device::RestoreDefaults() {
    if (!RestoreFactorySection()) return false;
    ApplyLighting();
    sound_.Load();  // before the panels show them
    SaveProfile();
    RefreshControls();
    return true;
}

int COrvaneHS6533Device::ApplyLighting() {
    const int result = COrvaneUSBDevice::ApplyLighting();
    settings_.ApplyLightState(GetLightState());
    return result;
}

int COrvaneHS6533Device::WriteSettings(int profile, int, int, int, int) {
    return WriteDeviceLightSettings(*this, settings_, profile);
}

void COrvaneHS6533Device::WriteProfileToDevice(ProfileWrite occasion) {
    WriteLoadedProfile(*this, occasion);
}

// ---- sound ----

void COrvaneHS6533Device::BindPictureButtons() {
    COrvaneUSBDevice::BindPictureButtons();
    voicePanel_ = findChild<CVoice6533ControlUI*>();
    magicPanel_ = findChild<CMagicControlUI*>();
}

void COrvaneHS6533Device::BindSoundLibrary(const std::string& libraryPath) {
    if (binding_) return;
    const int loaded = libraryPath.empty() ? kSoundLoadFailed : loader_.Load(libraryPath);
    if (loaded != kSoundLoadOk)
        TraceF("sound library %s not loaded (%d): the headset's sound settings stay as they are\n",
               libraryPath.c_str(), loaded);
    binding_ = std::make_unique<CSoundBinding>(loader_.Loaded() ? &loader_.Entries() : nullptr,
                                               static_cast<ISoundMessages&>(*this));
    binding_->Start();
    sound_.SetBinding(binding_.get());
    ShowSoundAvailable();
}

void COrvaneHS6533Device::RefreshControls() {
    COrvaneUSBDevice::RefreshControls();
    sound_.Show();
    ShowSoundAvailable();
}

void COrvaneHS6533Device::ShowSoundAvailable() {
    const bool available = sound_.HasSoundDevice();
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowSoundAvailable(available);
    if (CMagicControlUI* panel = magicPanel_.data()) panel->ShowSoundAvailable(available);
}

bool COrvaneHS6533Device::HandleSoundNotification(const ui::Notification& n) {
    if (CVoice6533ControlUI* panel = voicePanel_.data(); panel != nullptr && panel->isAncestorOf(n.sender))
        return panel->HandleNotification(n, sound_);
    if (CMagicControlUI* panel = magicPanel_.data(); panel != nullptr && panel->isAncestorOf(n.sender))
        return panel->HandleNotification(n, sound_);
    return false;
}

void COrvaneHS6533Device::ShowEqPreset(int preset) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowEqPreset(preset);
}

void COrvaneHS6533Device::EnableUserEqArea(bool enabled) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->EnableUserEqArea(enabled);
}

void COrvaneHS6533Device::ShowEqBands(const EqBandValues& bands) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowEqBands(bands);
}

EqBandValues COrvaneHS6533Device::EqBandSliders() const {
    const CVoice6533ControlUI* panel = voicePanel_.data();
    return panel != nullptr ? panel->EqBandSliders() : sound_.Bands();
}

void COrvaneHS6533Device::ShowUserEqPresets(const std::vector<std::string>& names, int selected) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowUserEqPresets(names, selected);
}

void COrvaneHS6533Device::ShowUserEqSelection(int index) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowUserEqSelection(index);
}

int COrvaneHS6533Device::UserEqSelection() const {
    const CVoice6533ControlUI* panel = voicePanel_.data();
    return panel != nullptr ? panel->UserEqSelection() : -1;
}

std::string COrvaneHS6533Device::NewUserEqName() const {
    const CVoice6533ControlUI* panel = voicePanel_.data();
    return panel != nullptr ? panel->NewUserEqName() : std::string();
}

void COrvaneHS6533Device::ClearNewUserEqName() {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ClearNewUserEqName();
}

void COrvaneHS6533Device::ShowVolume(VolumeLine line, bool muted, int percent) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowVolume(line, muted, percent);
}

void COrvaneHS6533Device::ShowVolumeStep(VolumeLine line, int percentStep) {
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowVolumeStep(line, percentStep);
}

void COrvaneHS6533Device::ShowVoiceChanger(bool on) {
    if (CMagicControlUI* panel = magicPanel_.data()) panel->ShowVoiceChanger(on);
}

void COrvaneHS6533Device::ShowVoicePreset(int preset) {
    if (CMagicControlUI* panel = magicPanel_.data()) panel->ShowVoicePreset(preset);
}

void COrvaneHS6533Device::ShowTextMessage(const char* textId) {
    ShowMessageBox(QString::fromLatin1(textId), true);
}

void COrvaneHS6533Device::Show(const char* text) {
    ShowMessageBox(QString::fromUtf8(text), false);
}

void COrvaneHS6533Device::ShowMessageBox(const QString& text, bool isTextId) {
    if (dialogs_ != nullptr)
        dialogs_->ShowMessage(MainWindow(), QString(), text, kMessageDpi, isTextId, ui::kConfirmOnly);
    else
        TraceF("%s\n", text.toUtf8().constData());
}

}  // namespace r88
