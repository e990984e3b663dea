/*
 * Ties the mouse page to its protocol, its profile and its settings, pointer and shooting panels;
 * the page serves as the settings tab's page and the pointer panel's page. A connection loads the
 * profile, reads the mouse's connection data and merges the desktop's user-chosen pointer values
 * before refreshing. It writes to the mouse only when the last profile write was left unfinished.
 * Settings changes are stored, saved and then written with the primary screen's physical size, and
 * each write's outcome updates the connection note and the kept record of unfinished writes.
 */
#include "mouse/qt/orvane_mouse_device.h"

#include <QGuiApplication>
#include <QScreen>

#include "device/qt/mp_device_power_ui.h"
#include "lighting/light_effect_tables.h"
#include "mouse/pointer_values.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/shoot_control_ui.h"
#include "platform/json_file.h"
#include "platform/window_messages.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

COrvaneMouseDevice::COrvaneMouseDevice(QWidget* parent) : COrvaneUSBDevice(parent) {
    SetLightKind(&kMouseLightKind);
}

COrvaneMouseDevice::~COrvaneMouseDevice() {
    // Runs in the destructor body, before any member is destroyed.
    StopWorkers();
}

void COrvaneMouseDevice::BindPictureButtons() {
    COrvaneUSBDevice::BindPictureButtons();
    // The kept state's folder is set before the panels are bound and before a connection reads
    // Kept().
    protocol_.KeepStateIn(DeviceDataFolder(GetDeviceName()));
    BindShootPanel();
    BindSettingsPanel();
    BindKeyPanels();
    // SetInputSettings forwards to the pointer panel only once pointerPanel_ is set, and
    // BindPointerPanel hands on settings given earlier, so either order works.
    BindPointerPanel();
}

void COrvaneMouseDevice::ReadAllFromDevice() {
    // The profile loads before the desktop's pointer values are merged into it, and the connection
    // is read before RefreshControls, so a DPI scale it yields is shown.
    LoadProfile();
    protocol_.ReadConnection();
    keys_.StartWithoutKey();
    TakePointerFromDesktop();
    RefreshControls();
    // The mouse keeps its own settings: a connection writes nothing, unless
    // the last profile write did not reach the mouse whole, which then goes
    // again whole.
    if (protocol_.Kept().UnfinishedWrite())
        keys_.ShowMacroResult(WriteSelectedMouseProfile(protocol_, ProfileWriteData()).macros);
    ShowConnectionNote();
    StartLightThread();
}

void COrvaneMouseDevice::RefreshControls() {
    RefreshPage(true);
}

void COrvaneMouseDevice::ReadConnectionAgain() {
    // Reads again only while the DPI scale is still unknown and IsCommandOpen holds; once a scale
    // is known this returns at once.
    if (DpiScaleOf(protocol_.Info()) || !IsCommandOpen()) return;
    if (protocol_.ReadConnection() != kResultOk) return;
    // Show's default readMouse also reads the lift-off indicator.
    if (CMouseSettingsPanelUI* panel = settingsPanel_.data()) panel->Show();
    ShowConnectionNote();
}

void COrvaneMouseDevice::ShowConnectionNote(QStringList lines) {
    // lines is taken by value, so the unknown-DPI text goes first on a copy and the caller's list
    // is untouched.
    if (!DpiScaleOf(protocol_.Info())) lines.prepend(ui::TextOf(QStringLiteral("mouse_dpi_unknown")));
    ShowDeviceNote(lines, protocol_.Kept().UnfinishedWrite());
}

MouseProfileWrite COrvaneMouseDevice::ProfileWriteData() {
    MouseProfileWrite write;
    write.buttons = MouseButtonCodes(keys_.KeyList());
    write.settings = MouseSettingsFrom(profile_);
    write.macros = StoreMacroImage(keys_.Macros());
    return write;
}

void COrvaneMouseDevice::ReadSettingsFromDevice() {
    // The DPI scale may still be missing, so the connection is tried again first.
    ReadConnectionAgain();
    LightState light = GetLightState();
    std::uint8_t stage = 0;
    // A failed read changes nothing: the profile keeps what the user chose.
    if (protocol_.ReadSettings(light, stage) != kResultOk) return;
    // The mouse's active stage and lighting replace the profile's, which is saved before the
    // controls refresh.
    profile_.WriteActiveStage(stage);
    SetLightState(light);
    SaveProfile();
    ApplyLighting();
    RefreshControls();
}

void COrvaneMouseDevice::ReadPowerStatus() {
    const std::optional<MousePowerStatus> status = protocol_.ReadPowerStatus();
    if (!status) return;
    if (CMpDevicePowerUI* indicator = GetPowerIndicator())
        indicator->ShowPowerStatus(status->data(), status->size());
    if (IMessageSink* sink = MessageSink())
        sink->SendMessage(kMsgMousePower, (*status)[kPowerLevelByte], reinterpret_cast<std::intptr_t>(this));
    // The mouse answers again: what its connection could not read is read now.
    ReadConnectionAgain();
}

int COrvaneMouseDevice::WriteKeyAssignments(int table, std::vector<KeyAssignmentPair> list) {
    return protocol_.WriteKeyAssignments(table, MouseButtonCodes(list));
}

int COrvaneMouseDevice::WriteProfileKeyAssignments(int table) {
    return WriteKeyAssignments(table, keys_.KeyList());
}

int COrvaneMouseDevice::WriteMacros() {
    return protocol_.WriteMacros(StoreMacroImage(keys_.Macros()));
}

int COrvaneMouseDevice::WriteSettings(int profile, int active, int flag, int width, int height) {
    // Casts to MouseScreenArgs's widths: active and flag to 8 bits, width and height to 16.
    const MouseScreenArgs args{static_cast<std::uint8_t>(active), static_cast<std::uint8_t>(flag),
                               static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    return protocol_.WriteSettings(MouseSettingsFrom(profile_), profile, args);
}

void COrvaneMouseDevice::WriteProfileToDevice(ProfileWrite occasion) {
    // Refreshed first, so every panel shows the profile about to be written.
    RefreshControls();
    if (occasion == ProfileWrite::kDefaults) {
        // The factory buttons and settings, with the screen's size.
        const int keys = WriteProfileKeyAssignments(0);
        const int settings = WriteSettingsWithScreen();
        // Recorded as finished only when both the keys and the settings were written.
        protocol_.Kept().NoteProfileWrite(keys == kResultOk && settings == kResultOk, false);
        // A settings write that failed has said so already.
        if (settings == kResultOk) ShowConnectionNote();
        return;
    }
    // Any other occasion only refreshes the controls.
    if (occasion != ProfileWrite::kSelected) return;
    // The profile's pointer values belong to the desktop.
    if (CMousePointerPanelUI* panel = pointerPanel_.data()) panel->ApplyToDesktop(profile_.ReadMouseSystem());
    const MouseProfileWriteResult written = WriteSelectedMouseProfile(protocol_, ProfileWriteData());
    // Only a refused option adds a line of its own; any other outcome shows the note without one.
    ShowConnectionNote(written.settings == kResultOptionRefused
                           ? QStringList{ui::TextOf(QStringLiteral("mouse_option_refused"))}
                           : QStringList{});
}

int COrvaneMouseDevice::WriteSettingsWithScreen() {
    // The mouse counts the screen in its own pixels, not in the desktop's scaled ones.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Example: a 1920x1080 screen at ratio 1.5 goes out as 2880x1620; without a primary screen an
    // invalid QSize() is passed.
    const QSize size = screen != nullptr ? screen->size() * screen->devicePixelRatio() : QSize();
    const int result = WriteSettings(0, 0, 1, size.width(), size.height());
    if (result == kResultOk) {
        ShowConnectionNote();
        return result;
    }
    // A failed write is recorded as not finished, so ReadAllFromDevice writes the whole profile
    // again on the next connection.
    protocol_.Kept().NoteProfileWrite(false, false);
    const char* said = result == kResultOptionRefused ? "mouse_option_refused" : "mouse_settings_not_written";
    ShowConnectionNote({ui::TextOf(QLatin1String(said))});
    return result;
}

void COrvaneMouseDevice::BindShootPanel() {
    auto* panel = ui::FindControl<CShootControlUI>(this, QLatin1String(CShootControlUI::kPanelName));
    // A panel not found by its name is looked up by type.
    if (panel == nullptr) panel = findChild<CShootControlUI*>();
    if (panel == nullptr) return;
    panel->BindControls();
    panel->SetDialogs(&shootDialogs_);
    panel->SetFolder(DeviceDataFolder(GetDeviceName()));
}

// ---- the settings tab ----

void COrvaneMouseDevice::BindSettingsPanel() {
    // The first settings panel among the children is used; with none, the settings tab has no
    // page.
    settingsPanel_ = findChild<CMouseSettingsPanelUI*>();
    if (CMouseSettingsPanelUI* panel = settingsPanel_.data()) {
        panel->BindControls();
        panel->SetPage(this);
    }
}

MouseStageSettings COrvaneMouseDevice::StageSettings() {
    MouseStageSettings settings;
    settings.stages = profile_.ReadDpiStages();
    settings.activeStage = profile_.GetActiveStage();
    const MouseSystemSettings system = profile_.ReadMouseSystem();
    settings.pollingOption = MousePollingOption(system);
    settings.liftOffOption = MouseLiftOffOption(system);
    return settings;
}

void COrvaneMouseDevice::ChangeStageSettings(const MouseStageSettings& settings) {
    profile_.WriteDpiStages(settings.stages);
    profile_.WriteActiveStage(settings.activeStage);
    // Polling and lift-off live in the profile's system words, which are read, changed and written
    // back whole, so the other words keep their values.
    MouseSystemSettings system = profile_.ReadMouseSystem();
    SetMousePollingOption(system, settings.pollingOption);
    SetMouseLiftOffOption(system, settings.liftOffOption);
    profile_.WriteMouseSystem(system.words[0], system.words[1], system.words[2], system.word3);
    SaveProfile();
    // A connection whose scale is still unknown is read again before the settings go to the mouse.
    ReadConnectionAgain();
    WriteSettingsWithScreen();
}

std::optional<IMouseSettingsPage::SettingsHead> COrvaneMouseDevice::ReadSettingsHead() {
    SettingsHead head{};
    // A failed read yields nothing, and the panel then leaves its indicator as it was.
    if (protocol_.ReadSettingsHead(head) != kResultOk) return std::nullopt;
    return head;
}

// ---- the pointer tab ----

void COrvaneMouseDevice::BindPointerPanel() {
    pointerPanel_ = findChild<CMousePointerPanelUI*>();
    if (CMousePointerPanelUI* panel = pointerPanel_.data()) {
        panel->BindControls();
        panel->SetPage(this);
        // Settings given before the panel was found are handed on now.
        if (inputSettings_ != nullptr) panel->SetInputSettings(inputSettings_);
    }
}

void COrvaneMouseDevice::SetInputSettings(IInputSettings* settings) {
    inputSettings_ = settings;
    if (CMousePointerPanelUI* panel = pointerPanel_.data()) panel->SetInputSettings(settings);
}

void COrvaneMouseDevice::ChangePointerSettings(const MouseSystemSettings& settings) {
    // Only the profile changes here; the desktop is set by the pointer panel.
    profile_.WriteMouseSystem(settings.words[0], settings.words[1], settings.words[2], settings.word3);
    SaveProfile();
}

void COrvaneMouseDevice::TakePointerFromDesktop() {
    CMousePointerPanelUI* panel = pointerPanel_.data();
    if (panel == nullptr) return;
    // Only what the user chose in the desktop's settings comes into the
    // profile; a desktop default would overwrite the user's profile.
    const MouseSystemSettings before = profile_.ReadMouseSystem();
    const MouseSystemSettings after =
        TakeDesktopPointer(profile_, panel->ReadUserDesktop(), panel->DoubleClickMaximum());
    // The profile is saved only when the merge changed something.
    if (after != before) ChangePointerSettings(after);
    // The rest is the profile's, so the desktop gets it.
    panel->ApplyToDesktop(after);
}

}  // namespace r88
