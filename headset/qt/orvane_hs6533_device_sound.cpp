// The headset page's sound: the library bound at start, the voice and EQ
// panels as the view of the sound settings, and the library's messages.
#include "headset/qt/magic_control_ui.h"
#include "headset/qt/orvane_hs6533_device.h"
#include "headset/qt/voice6533_control_ui.h"
#include "platform/trace.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"

namespace r88 {

namespace {
}  // namespace

void COrvaneHS6533Device::BindPictureButtons() {
    COrvaneUSBDevice::BindPictureButtons();
    // The panels are found after the base has bound its own. Being QPointers, a panel destroyed
    // later reads as null, and every forwarding method below then does nothing.
    voicePanel_ = findChild<CVoice6533ControlUI*>();
    magicPanel_ = findChild<CMagicControlUI*>();
}

void COrvaneHS6533Device::BindSoundLibrary(const std::string& libraryPath) {
    // Binding happens once; a later call keeps the first library.
    if (binding_) return;
    // An empty path counts as a failed load without asking the loader.
    const int loaded = libraryPath.empty() ? kSoundLoadFailed : loader_.Load(libraryPath);
    if (loaded != kSoundLoadOk)
        TraceF("sound library %s not loaded (%d): the headset's sound settings stay as they are\n",
               libraryPath.c_str(), loaded);
    // binding_ is created even when the load failed, with null entries, so from here on binding_
    // is set whatever the load result. The page receives the library's texts through
    // ISoundMessages.
    binding_ = std::make_unique<CSoundBinding>(loader_.Loaded() ? &loader_.Entries() : nullptr,
                                               static_cast<ISoundMessages&>(*this));
    // `this` is the callback's context pointer; the destructor unregisters it before the page goes
    // away.
    if (loader_.Loaded()) loader_.Entries().registerCallbackFunction(&COrvaneHS6533Device::OnSoundEvent, this);
    binding_->Start();
    // The settings get the binding only after it has started; the hints are then redrawn for the
    // device it found.
    sound_.SetBinding(binding_.get());
    ShowSoundAvailable();
}

void COrvaneHS6533Device::OnSoundEvent(void* page, std::int32_t event) {
    // Only equaliser events are acted on; all others are dropped.
    if (event != kSoundEventEqualiser) return;
    auto* self = static_cast<COrvaneHS6533Device*>(page);
    // The callback runs on a library thread; the queued call moves the work onto the page's
    // thread, where the binding and the panels are used.
    QMetaObject::invokeMethod(self, [self] { self->EqualiserReachChanged(); }, Qt::QueuedConnection);
}

void COrvaneHS6533Device::EqualiserReachChanged() {
    // The panels are redrawn only when the binding reports a change in the equaliser's reach.
    if (binding_ && binding_->RefreshEqualiserReach()) ShowSoundAvailable();
}

void COrvaneHS6533Device::WatchForSoundCard() {
    if (!binding_) return;
    // The timer is created once, owned by the page, and only restarted on later calls, so repeated
    // reconnections never add a second timeout connection.
    if (soundCardWatch_ == nullptr) {
        soundCardWatch_ = new QTimer(this);
        soundCardWatch_->setInterval(kSoundCardWatchMs);
        connect(soundCardWatch_, &QTimer::timeout, this, &COrvaneHS6533Device::LookForSoundCard);
    }
    soundCardWatch_->start();
}

void COrvaneHS6533Device::LookForSoundCard() {
    // Unplugged meanwhile: the next connection looks again.
    if (!IsCommandOpen()) {
        soundCardWatch_->stop();
        return;
    }
    // While Connect fails the timer keeps running, and the card is tried again on the next tick.
    if (!sound_.Connect()) return;
    soundCardWatch_->stop();
    TraceF("sound: the headset's sound card appeared\n");
    // Connect has taken the card's values into the settings; Show puts them on the controls before
    // the hints are updated.
    sound_.Show();
    ShowSoundAvailable();
}

void COrvaneHS6533Device::RefreshControls() {
    COrvaneUSBDevice::RefreshControls();
    // After the base's controls, the sound controls are shown from the stored values.
    sound_.Show();
    ShowSoundAvailable();
}

void COrvaneHS6533Device::ShowSoundAvailable() {
    const bool available = sound_.HasSoundDevice();
    // Before a library is bound, the reach is a default SoundReach.
    const SoundReach reach = binding_ ? binding_->Reach() : SoundReach{};
    if (CVoice6533ControlUI* panel = voicePanel_.data()) panel->ShowSoundAvailable(available, reach);
    if (CMagicControlUI* panel = magicPanel_.data()) panel->ShowSoundAvailable(available, reach);
}

bool COrvaneHS6533Device::HandlePageNotification(const ui::Notification& n) {
    // The shared panels have the first word.
    if (COrvaneUSBDevice::HandlePageNotification(n)) return true;
    // A notification goes to the panel that contains its sender; a sender outside both panels is
    // left unhandled.
    if (CVoice6533ControlUI* panel = voicePanel_.data(); panel != nullptr && panel->isAncestorOf(n.sender))
        return panel->HandleNotification(n, sound_);
    if (CMagicControlUI* panel = magicPanel_.data(); panel != nullptr && panel->isAncestorOf(n.sender))
        return panel->HandleNotification(n, sound_);
    return false;
}

// The view's methods forward to the panel that holds each control: the voice panel has the EQ and
// volumes, the magic panel the voice changer. Each does nothing while its panel is absent.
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
    // With no panel, the slider read gives the settings' working bands rather than zeros.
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
    // With no panel, this reads as no selection.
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
    // Text ids from the settings go to the dialog as ids, while the library's own texts in Show go
    // as UTF-8 text; the flag tells the dialog which it has.
    ShowMessageBox(QString::fromLatin1(textId), true);
}

void COrvaneHS6533Device::Show(const char* text) {
    ShowMessageBox(QString::fromUtf8(text), false);
}

void COrvaneHS6533Device::ShowMessageBox(const QString& text, bool isTextId) {
    // Without dialogs the message is only traced.
    if (dialogs_ != nullptr)
        dialogs_->ShowMessage(MainWindow(), QString(), text, ui::kMessageDpi, isTextId, ui::kConfirmOnly);
    else
        TraceF("%s\n", text.toUtf8().constData());
}

}  // namespace r88
