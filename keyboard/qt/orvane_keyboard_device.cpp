/*
 * Ties one keyboard's profile document, its protocol over the base's command channel and a
 * key-effect preview to the page's controls. On connect, ReadAllFromDevice loads the profile the
 * bar shows and reads the connection. It then publishes the slot map, seeds the light mask and
 * takes the desktop's repeat values, writes either the whole profile or only the settings record,
 * and starts the light thread. The system settings (system_) and per-key colours (keyColours_) are
 * held here and written into the profile each time they change. Key notifications come from
 * another thread and read only a copy of the slot map taken under slotLock_.
 */
#include "keyboard/qt/orvane_keyboard_device.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

#include "keyboard/key_tables.h"
#include "keyboard/keyboard_sync_effect.h"
#include "keyboard/keyboard_write_sequences.h"
#include "keyboard/qt/key_buttons.h"
#include "keyboard/qt/keyboard_system_panel_ui.h"
#include "lighting/led_value.h"
#include "lighting/light_effect_tables.h"
#include "lighting/light_tables.h"
#include "lighting/qt/light_control_ui.h"
#include "platform/input_settings.h"
#include "platform/json_file.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
// The key count as an int, for loops that index with int and compare against it.
constexpr int kKeyCount = static_cast<int>(kKeyboardUiKeys);
}  // namespace

COrvaneKeyboardDevice::COrvaneKeyboardDevice(QWidget* parent)
    : COrvaneUSBDevice(parent), protocol_(CommandChannel()), effects_(Core(), LightEngine().State()) {
    SetLightKind(&kKeyboardLightKind);
    // Every key holds kNoSlot until PublishSlotMap copies the protocol's map after the connection
    // read.
    slotOf_.fill(kNoSlot);
}

// The light thread and the notification reader use this object: they end first.
COrvaneKeyboardDevice::~COrvaneKeyboardDevice() {
    StopWorkers();
}

void COrvaneKeyboardDevice::SetInputSettings(IInputSettings* settings) {
    inputSettings_ = settings;
    // The panel may not be found yet; BindKeyboardPage hands the stored settings over once it is.
    if (CKeyboardSystemPanelUI* panel = systemPanel_.data()) panel->SetInputSettings(settings);
}

IInputSettings& COrvaneKeyboardDevice::InputSettings() const {
    // Without settings given through SetInputSettings, the process's SystemInputSettings are used.
    return inputSettings_ != nullptr ? *inputSettings_ : SystemInputSettings();
}

// ---- set-up ----

void COrvaneKeyboardDevice::BindPictureButtons() {
    BindKeyboardPage();
}

void COrvaneKeyboardDevice::BindKeyboardPage() {
    // The base's picture binding comes first; then the protocol's kept state and the key page are
    // bound to this device's data folder.
    COrvaneUSBDevice::BindPictureButtons();
    protocol_.KeepStateIn(DeviceDataFolder(GetDeviceName()));
    keys_.Bind(kDeviceKindKeyboard, DeviceDataFolder(GetDeviceName()));
    FillCustomGroups();
    // A QPointer, so a destroyed panel reads as null; every use goes through data() with a null
    // check.
    systemPanel_ = findChild<CKeyboardSystemPanelUI*>();
    if (CKeyboardSystemPanelUI* panel = systemPanel_.data()) {
        panel->BindControls();
        panel->SetPage(this);
        if (inputSettings_ != nullptr) panel->SetInputSettings(inputSettings_);
    }
}

// ---- connection and profile ----

void COrvaneKeyboardDevice::ReadAllFromDevice() {
    // The profile the bar shows, loaded first: the slot map finds remapped
    // keys by the codes the profile last wrote.
    if (CDeviceProfileUI* bar = ProfileBar()) {
        const std::string id = bar->GetCurrentProfileId();
        // An empty id leaves the document paths as they were.
        if (!id.empty()) SetDocumentPaths(id);
    }
    LoadProfile();
    protocol_.ReadConnection(keys_.KeyList());
    // Published right after the connection read, so the notification reader uses the map just
    // read.
    PublishSlotMap();
    // Seeded again after the connection read, also covering a LoadProfile that returned early
    // without seeding.
    SeedKeyLightMask();
    LoadPageOnConnect();
    RefreshControls();
    if (protocol_.Kept().UnfinishedWrite()) {
        // The last profile write did not reach the keyboard whole: the whole
        // profile goes again, not only its settings.
        keys_.ShowMacroResult(WriteSelectedProfile(protocol_, ProfileWriteData()).macros);
    } else {
        // The five arguments are ignored; the light state and system_ are what is sent.
        WriteSettings(0, 0, 0, 0, 0);
    }
    ShowWriteNote();
    // The light thread starts only after the lighting, controls and writes are done.
    StartLightThread();
}

void COrvaneKeyboardDevice::ShowWriteNote() {
    QStringList lines;
    if (protocol_.TooManySlots())
        lines << ui::TextOf(QStringLiteral("keyboard_too_many_slots"))
                     .arg(protocol_.Info()[CKeyboardProtocol::kInfoSlotCount]);
    // The second argument says whether a profile write was left unfinished.
    ShowDeviceNote(lines, protocol_.Kept().UnfinishedWrite());
}

void COrvaneKeyboardDevice::SeedKeyLightMask() {
    // What the profile's per-key colours light: the mask the keyboard should hold.
    std::array<bool, kKeyboardUiKeys> lit{};
    // A key counts as lit only when its red is exactly 0xFF, so red 0x80 reads as dark; keys past
    // the colour list's end stay dark.
    for (std::size_t i = 0; i < keyColours_.size() && i < lit.size(); ++i)
        lit[i] = keyColours_[i].red == 0xFF;
    protocol_.SeedKeyLights(lit);
}

// After LoadProfile (key list, lighting applied): the page starts without a
// selected key and takes the desktop's repeat values.
void COrvaneKeyboardDevice::LoadPageOnConnect() {
    keys_.StartWithoutKey();
    TakeRepeatFromDesktop();
    SaveProfile();
}

int COrvaneKeyboardDevice::LoadProfile() {
    // A 0 from the base means no profile was loaded; the keyboard's own fields keep their values.
    if (COrvaneUSBDevice::LoadProfile() == 0) return 0;
    ReadKeyListFromProfile();
    system_ = profile_.ReadKeyboardSystem();
    // The colours of the profile's current custom group, kKeyCount of them.
    keyColours_ = profile_.ReadCustomLightColours(profile_.ReadCustomLightGroup(), kKeyCount);
    SeedKeyLightMask();
    // The picture shows the per-key colours only while the per-key effect is selected.
    if (GetLightState().effect == kPerKeyEffect) ShowKeyColours();
    return 1;
}

void COrvaneKeyboardDevice::ReadKeyListFromProfile() {
    keys_.SetKeyList(CompleteKeyList(profile_.ReadKeyList()));
}

void COrvaneKeyboardDevice::TakeRepeatFromDesktop() {
    // Only what the user chose in the desktop's settings comes into the
    // profile; a desktop default would overwrite the user's profile.
    const UserKeyRepeat chosen = InputSettings().ReadUserKeyRepeat();
    system_ = profile_.ReadKeyboardSystem();
    // Each value is optional: with only a repeat rate chosen, say 30, the delay stays
    // RepeatDelay(system_) from the profile.
    if (chosen.repeat || chosen.delay)
        system_ = profile_.ReadKeyboardSystemFromOs(chosen.repeat.value_or(RepeatRate(system_)),
                                                    chosen.delay.value_or(RepeatDelay(system_)));
    profile_.WriteKeyboardSystem(system_.words[0], system_.words[1], system_.words[2]);
    // The rest is the profile's, so the desktop gets it.
    SendRepeatToDesktop();
}

void COrvaneKeyboardDevice::SendRepeatToDesktop() {
    IInputSettings& os = InputSettings();
    if (!os.Supported()) return;
    os.SetKeyRepeatRate(RepeatRate(system_));
    os.SetKeyRepeatDelay(RepeatDelay(system_));
}

void COrvaneKeyboardDevice::SendRepeatChangesToDesktop(const KeyboardSystemSettings& before) {
    IInputSettings& os = InputSettings();
    if (!os.Supported()) return;
    // Only what changed goes out: same rate with a new delay sets only the delay.
    if (RepeatRate(system_) != RepeatRate(before)) os.SetKeyRepeatRate(RepeatRate(system_));
    if (RepeatDelay(system_) != RepeatDelay(before)) os.SetKeyRepeatDelay(RepeatDelay(system_));
}

void COrvaneKeyboardDevice::ReadSettingsFromDevice() {
    // What the keyboard was set to on the keyboard itself wins over the
    // synchronised lighting.
    CommandChannel().SetSyncLighting(false);
    LightState light = GetLightState();
    // The host's effect is kept so EffectAfterSync can choose between it and the effect the
    // keyboard reported.
    const std::uint8_t hostEffect = light.effect;
    KeyboardSystemSettings system = system_;
    // A failed read changes nothing: the profile keeps what the user chose.
    if (protocol_.ReadSettings(light, system) != kResultOk) return;
    light.effect = EffectAfterSync(hostEffect, light.effect);
    system_ = system;
    profile_.WriteKeyboardSystem(system_.words[0], system_.words[1], system_.words[2]);
    SetLightState(light);
    SaveProfile();
    // ApplyLighting reads the light state back from the profile for the keyboard's effects.
    ApplyLighting();
    RefreshControls();
}

int COrvaneKeyboardDevice::ApplyLighting() {
    const int result = COrvaneUSBDevice::ApplyLighting();
    // After the base class: a new effect id resets the trail there, and the
    // keyboard's set-ups (twinkle phases, levels of one) live in that trail.
    effects_.ApplyLight(profile_.ReadLightState());
    // The light thread is woken so the preview renders the new state.
    WakeLightThread();
    if (GetLightState().effect == kPerKeyEffect) ShowKeyColours();
    return result;
}

void COrvaneKeyboardDevice::RenderKindEffect(std::uint8_t renderer) {
    // The keyboard's effects render into the base's current frame.
    effects_.Render(renderer, FrameLight());
}

void COrvaneKeyboardDevice::RefreshControls() {
    COrvaneUSBDevice::RefreshControls();
    ShowCustomGroup();
    // The selected key shows the loaded profile's code.
    keys_.ShowSelectedKey();
    RefreshKeyLabels();
}

bool COrvaneKeyboardDevice::RestoreDefaults() {
    // False when the factory section could not be restored; nothing else is touched then.
    if (!RestoreFactorySection()) return false;
    ReadKeyListFromProfile();
    // Every value of the settings tab comes from the factory document; the
    // desktop changes only where the profile had set other values.
    const KeyboardSystemSettings before = system_;
    system_ = profile_.ReadKeyboardSystem();
    SendRepeatChangesToDesktop(before);
    // Colours and mask are reloaded from the restored profile, for its custom group.
    keyColours_ = profile_.ReadCustomLightColours(profile_.ReadCustomLightGroup(), kKeyCount);
    SeedKeyLightMask();
    ApplyLighting();
    SaveProfile();
    RefreshControls();
    return true;
}

// ---- writes ----

KeyboardProfileWrite COrvaneKeyboardDevice::ProfileWriteData() const {
    // Built anew on each call from the page's current state; the macros are packed by
    // StoreMacroImage.
    KeyboardProfileWrite write;
    write.keyList = keys_.KeyList();
    write.light = GetLightState();
    write.system = system_;
    write.macros = StoreMacroImage(keys_.Macros());
    return write;
}

int COrvaneKeyboardDevice::WriteSettings(int, int, int, int, int) {
    return protocol_.WriteSettings(GetLightState(), system_);
}

int COrvaneKeyboardDevice::WriteKeyAssignments(int table, std::vector<KeyAssignmentPair> list) {
    return protocol_.WriteKeyAssignments(table, list);
}

int COrvaneKeyboardDevice::WriteProfileKeyAssignments(int table) {
    return WriteKeyAssignments(table, keys_.KeyList());
}

int COrvaneKeyboardDevice::WriteMacros() {
    // The whole write data is built, but only its macro image is sent.
    return protocol_.WriteMacros(ProfileWriteData().macros);
}

void COrvaneKeyboardDevice::WriteProfileToDevice(ProfileWrite occasion) {
    RefreshControls();
    const KeyboardProfileWrite write = ProfileWriteData();
    switch (occasion) {
        case ProfileWrite::kSelected:
            // The repeat values of the profile belong to the desktop.
            SendRepeatToDesktop();
            keys_.ShowMacroResult(WriteSelectedProfile(protocol_, write).macros);
            break;
        case ProfileWrite::kReset:
            // The reset write's macro result is shown the same way; the defaults write below shows
            // none.
            keys_.ShowMacroResult(WriteResetProfile(protocol_, write).macros);
            break;
        case ProfileWrite::kDefaults:
            WriteRestoredDefaults(protocol_, write);
            break;
    }
    ShowWriteNote();
    // The keys are marked written whatever the write came to.
    keys_.MarkKeysWritten();
}

void COrvaneKeyboardDevice::SendLightFrame() {
    // The keyboard lights itself from its settings; only the picture follows.
    const bool shown = PictureVisible();
    // The visibility is recorded for CurrentLightSchedule, which the light thread reads.
    NotePictureShown(shown);
    if (shown) ShowFrameOnPicture();
}

LightSchedule COrvaneKeyboardDevice::CurrentLightSchedule() {
    // An empty schedule while the picture is hidden, so nothing is rendered.
    if (!PictureShownToLightThread()) return {};
    return COrvaneUSBDevice::CurrentLightSchedule();
}

// ---- per-key lighting ----

void COrvaneKeyboardDevice::ShowKeyColours() {
    // Stops at the shorter of the key count and the colour list.
    for (int i = 0; i < kKeyCount && static_cast<std::size_t>(i) < keyColours_.size(); ++i) {
        const KeyColour& c = keyColours_[static_cast<std::size_t>(i)];
        SetLedValue(i, PackLed(Rgb{c.red, c.green, c.blue}, c.alpha));
    }
    WakeLightThread();
}

void COrvaneKeyboardDevice::SaveKeyColours() {
    profile_.WriteCustomLightColours(keyColours_, profile_.ReadCustomLightGroup());
    SaveProfile();
}

void COrvaneKeyboardDevice::SetAllKeyLights(bool on) {
    // The keyboard's mask first; on gives every key the light colour with alpha 0xFF, off the
    // default KeyColour.
    protocol_.SetAllKeyLights(on);
    const LightState light = GetLightState();
    const KeyColour colour = on ? KeyColour{light.red, light.green, light.blue, 0xFF} : KeyColour{};
    keyColours_.assign(kKeyboardUiKeys, colour);
    SaveKeyColours();
    ShowKeyColours();
}

void COrvaneKeyboardDevice::ToggleKeyLight(int key) {
    if (key < 0 || key >= kKeyCount) return;
    // Grows a short colour list so the key's index is valid.
    if (keyColours_.size() < kKeyboardUiKeys) keyColours_.resize(kKeyboardUiKeys);
    const LightState light = GetLightState();
    KeyColour& c = keyColours_[static_cast<std::size_t>(key)];
    // A non-zero red turns off; a zero red takes the light colour's red. Green, blue and alpha are
    // set either way.
    c.red = c.red != 0 ? 0 : light.red;
    c.green = light.green;
    c.blue = light.blue;
    c.alpha = 0xFF;
    SaveKeyColours();
    SetLedValue(key, PackLed(Rgb{c.red, c.green, c.blue}, c.alpha));
    WakeLightThread();
    // The mask bit is on only when the new red is exactly 0xFF.
    protocol_.ToggleKeyLight(static_cast<std::size_t>(key), c.red == 0xFF);
}

void COrvaneKeyboardDevice::FillCustomGroups() {
    auto* combo = ui::FindControl<QComboBox>(this, QString::fromLatin1(CLightControlUI::kCustomCombo));
    if (combo == nullptr) return;
    // Keeps the combo from emitting change signals while it is refilled.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int g = 0; g < kCustomGroupCount; ++g)
        combo->addItem(ui::TextOf(QStringLiteral("light_custom_group")).arg(g + 1));
    ShowCustomGroup();
}

void COrvaneKeyboardDevice::ShowCustomGroup() {
    auto* combo = ui::FindControl<QComboBox>(this, QString::fromLatin1(CLightControlUI::kCustomCombo));
    if (combo == nullptr) return;
    const QSignalBlocker quiet(combo);
    const int group = profile_.ReadCustomLightGroup();
    // A stored group beyond the combo's items shows no selection (-1).
    combo->setCurrentIndex(group < combo->count() ? group : -1);
}

void COrvaneKeyboardDevice::SelectCustomLightGroup(int group) {
    // Bounded by kMaxCustomLightGroups, not by the number of combo items.
    if (group < 0 || group >= kMaxCustomLightGroups) return;
    profile_.WriteCustomLightGroup(group);
    keyColours_ = profile_.ReadCustomLightColours(group, kKeyCount);
    SaveProfile();
    ShowKeyColours();
    // The keyboard lights the same keys the picture shows.
    std::array<bool, kKeyboardUiKeys> lit{};
    for (std::size_t i = 0; i < keyColours_.size() && i < lit.size(); ++i)
        lit[i] = keyColours_[i].red == 0xFF;
    // Unlike SeedKeyLights, this sends the mask to the keyboard.
    protocol_.SetKeyLights(lit);
}

// ---- key notifications ----

void COrvaneKeyboardDevice::PublishSlotMap() {
    // OnKeyEvent copies slotOf_ under the same lock on the notification thread.
    std::lock_guard lock(slotLock_);
    slotOf_ = protocol_.SlotMap().slotOf;
}

void COrvaneKeyboardDevice::OnKeyEvent(int keySlot, int action) {
    // Slots must fit in a byte and actions must be 1 or 2; anything else is dropped before it is
    // counted.
    if (keySlot < 0 || keySlot > 0xFF || (action != 1 && action != 2)) return;
    keyEvents_.fetch_add(1);
    std::array<std::uint8_t, kKeyboardUiKeys> slotOfKey;
    {
        std::lock_guard lock(slotLock_);
        // Copied under the lock so the effects run without holding it.
        slotOfKey = slotOf_;
    }
    effects_.OnKeyEvent(slotOfKey, static_cast<std::uint8_t>(keySlot), static_cast<std::uint8_t>(action),
                        GetLightState());
    WakeLightThread();
}

// ---- the key-assignment page ----

void COrvaneKeyboardDevice::SetFunctionTab(int kind) {
    COrvaneUSBDevice::SetFunctionTab(kind);
    keys_.MarkSelectedKey();
}

void COrvaneKeyboardDevice::AssignmentStored(int key) {
    if (ui::CDeviceKeyButtonUI* button = KeyButton(key)) button->SetHideSetImage(true);
}

void COrvaneKeyboardDevice::ShowAssignedLabels(const std::vector<KeyAssignmentPair>& keys,
                                               const std::vector<std::string>& macroNames,
                                               bool writePending) {
    ShowKeyLabels(*this, keys, macroNames, writePending);
    if (CKeyboardSystemPanelUI* panel = systemPanel_.data()) panel->Show(system_);
}

SavedKeysOutcome COrvaneKeyboardDevice::WriteKeysToDevice() {
    const KeyboardWriteOutcome written = WriteSavedKeys(protocol_, ProfileWriteData());
    // The first field is always true; completeness and the macro result come from the write.
    return SavedKeysOutcome{true, written.complete, written.macros};
}

void COrvaneKeyboardDevice::ShowSavedKeysNote(bool) {
    // The keys-taken flag is ignored; the note is built from the protocol's state.
    ShowWriteNote();
}

void COrvaneKeyboardDevice::RebuildKeyTexts() {
    // The combo's item texts are rebuilt first, then macro names and labels in the new language.
    FillCustomGroups();
    keys_.ReloadMacroNames();
    RefreshControls();
}

// ---- the settings tab's page ----

void COrvaneKeyboardDevice::ChangeSystemSettings(const KeyboardSystemSettings& settings, bool toKeyboard) {
    system_ = settings;
    // The profile is always stored; the keyboard is written only when toKeyboard is set.
    profile_.WriteKeyboardSystem(system_.words[0], system_.words[1], system_.words[2]);
    SaveProfile();
    if (toKeyboard) WriteSettings(0, 0, 0, 0, 0);
}

}  // namespace r88
