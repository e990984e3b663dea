#pragma once
// A device page and, at the same time, the owner of everything the
// application knows about one physical device: its two command channels, its
// identity, its LED frame and light state, the buttons of its picture, its
// profile data object and its worker threads. The main window builds one
// per supported device kind at start; hardware is connected to it and
// disconnected from it as it comes and goes.
//
// The virtual operations below are how the main window, the strip item's
// timers, the worker threads and the panels drive every kind alike. Where a
// kind's protocol is not part of this class, the base does nothing (or
// returns 0) and the kind overrides it.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/device_tables.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/mp_device_power_ui.h"
#include "device/usb_device_core.h"
#include "device/worker_thread.h"
#include "lighting/light_effect_tables.h"
#include "lighting/light_effects.h"
#include "lighting/light_engine.h"
#include "lighting/light_pass.h"
#include "lighting/light_presets.h"
#include "lighting/light_ticker.h"
#include "lighting/shared_light_state.h"
#include "platform/window_messages.h"
#include "profile/device_profile_list.h"
#include "profile/profile_data.h"
#include "profile/profile_records.h"
#include "profile/qt/device_profile_ui.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"

namespace r88 {

namespace ui {
struct Notification;
}
class CLightControlUI;
class CKeySetControlUI;
class CMacroControlUI;

class COrvaneUSBDevice : public QWidget,
                         public IProfileDevice,
                         protected ILightRenderer,
                         protected ILightEffects {
    Q_OBJECT
public:
    // The dynamic property of a picture button that names the LED it shows.
    static constexpr char kUserDataProperty[] = "userdata";
    // Names of the page's controls.
    static constexpr char kProfileBarName[] = "DeviceProfileItem";
    static constexpr char kLightPanelName[] = "LightControlItem";
    static constexpr char kFunctionSwitchName[] = "device_function_switch";
    static constexpr char kKeyFunctionSwitchName[] = "device_key_function_switch";

    using KeyMap = std::map<int, std::uint32_t>;

    explicit COrvaneUSBDevice(QWidget* parent = nullptr);
    // Stops the notification reader and the light thread and closes both
    // channels; a kind that holds more stops it in its own destructor.
    ~COrvaneUSBDevice() override;

    // ---- set-up by the page builder, in this order ----
    void SetLayoutPath(const QString& path);
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // Where the device's window messages go (the main window's messages).
    void SetMessageSink(IMessageSink* sink) { messageSink_ = sink; }
    IMessageSink* MessageSink() const { return messageSink_; }
    void SetKeyCount(int n);
    void SetLightCount(int n);
    void SetPowerKind(int k);
    void SetDeviceName(const std::string& name) { core_.SetDeviceName(name); }
    void SetPowerIndicator(CMpDevicePowerUI* indicator);
    void SetIdentity(const DeviceInterfaceSlot& record);
    // (SetDeviceIndex, then SetLightPresetName, then BindPictureButtons)
    void SetLightPresetName(const std::string& name) { core_.SetLightPresetName(name); }
    // Called when the strip item links itself to this device.
    void SetDeviceOption(CDeviceOptionUI* item) { deviceOption_ = item; }
    // Sets up the page's profile bar for this device (after the set-up above).
    void InitProfileBar();
    // Gives the page's lighting panel its kind and the kind's effect list
    // (loads the light presets first).
    void InitLightPanel();

    // ---- the virtual interface ----
    virtual void BindPictureButtons();
    // Reads "LightInfo" into the light state (the profile is not written),
    // starts the trail again when the effect changed, loads and applies the
    // per-LED light list and loads the selected user light sequence; 0
    // without a profile.
    virtual int ApplyLighting();
    // The renderers draw into the LED frame on the light thread, from the
    // light state the pass read.
    void RenderBreathing() override;
    void RenderFourColorBreathing() override;
    void RenderStatic() override;
    void RenderSpectrumCycle() override;
    void RenderFlash() override;
    void RenderFourColorFlash() override;
    void RenderOff() override;
    // Shows the frame on the picture (the strip item's frame timer, while the
    // picture is on screen). The device is sent its frames by the light
    // stream, on its own cadence (StartLightStream).
    virtual void SendLightFrame();
    // From the connection on, the light stream sends the device the current
    // frame every `interval`, from its own thread, until the channel closes.
    // A kind that takes no frames (the keyboard) starts nothing.
    virtual void StartLightStream(std::chrono::milliseconds interval);
    virtual void SetLedValue(int index, std::uint32_t value);
    virtual std::uint32_t GetLedValue(int index) const;
    virtual void ReadAllFromDevice();
    virtual void ReadSettingsFromDevice();
    // Kept: the page interface carries these two timer hooks, though no kind here fills them.
    virtual void ReservedHookA();
    virtual void ReservedHookB();
    virtual void ReadPowerStatus();
    int LoadProfile() override;
    virtual void RefreshControls();
    // Kept: the page interface carries this hook, though nothing here calls it.
    virtual void ReservedHookC();
    bool RestoreDefaults() override;
    virtual int WriteKeyAssignments(int table, std::vector<KeyAssignmentPair> list);
    virtual int WriteProfileKeyAssignments(int table);
    virtual int WriteMacros();
    virtual int WriteSettings(int profile, int active, int flag, int width, int height);
    virtual void LoadLightPresets();
    // Kept: the page interface carries the key map, though no page here sets it.
    virtual void SetKeyMap(const KeyMap& map);
    virtual void DecayTrail(int index, bool fine);
    virtual void RaiseTrail(int index, bool fine);
    virtual void LightMarkedTrail();
    virtual void RotateTrailRing(int direction);
    virtual void ClearTrail();
    virtual void SetFunctionTab(int kind);
    // Shows tab `kind`'s panels and sizes the page to them (what every kind's
    // SetFunctionTab does first).
    void ShowFunctionTab(int kind);
    // The lighting and keys tabs show the device picture; the others hide it.
    static constexpr bool PictureMeansSomething(int tab) { return tab == kLightingTab || tab == kKeyTab; }
    virtual int GetFunctionTab() const { return functionTab_; }
    void SetDocumentPaths(const std::string& profileId) override;
    virtual std::string GetDocumentPath() const;
    virtual void SaveProfile();
    virtual void SetDeviceIndex(int d);
    virtual int GetDeviceIndex() const { return core_.DeviceIndex(); }
    virtual void SetLightState(LightState state);
    // The mouse, pad and headset renderers, by the kind's constants.
    void RenderWave() override;
    void RenderTrail(TrailShape shape) override;
    void PlayLightSequence() override;
    // The keyboard draws its own effects; the base has none.
    void RenderKindEffect(std::uint8_t renderer) override;
    // Applies the per-LED light list to the frame, under the light-list lock.
    virtual void ApplyLightList();
    // The profile bar asks for the loaded profile to reach the hardware.
    void WriteProfileToDevice(ProfileWrite occasion) override;

    // ---- channels and threads ----
    CUsbDeviceCore& Core() { return core_; }
    CHidCommandChannel& CommandChannel() { return core_.Command(); }
    bool IsCommandOpen() { return core_.Command().IsOpen(); }
    bool IsNotificationOpen() { return core_.Notifications().IsOpen(); }
    // Opens the command interface (under the channel's ioLock) and keeps the
    // record as identity; false when it cannot be opened or is open already.
    bool OpenCommand(const DeviceInterfaceSlot& slot);
    // Clears the open flag and closes the command interface.
    void CloseCommand();
    // Opens the notification interface and starts its reader; stops the
    // reader, then closes the interface.
    void OpenNotifications(const std::string& path);
    void CloseNotifications();
    // The light thread: it sleeps until the current effect's next frame is
    // due (see CurrentLightSchedule) and is woken by every new light state.
    void StartLightThread();
    void StopLightThread();
    bool LightThreadRunning() const { return lightThread_.Running(); }
    // Stops the notification reader, the light thread and the light stream. Every kind calls
    // this first in its destructor, while its own parts still exist.
    void StopWorkers();

    // ---- state ----
    QWidget* MainWindow() const { return mainWindow_; }
    int GetKeyCount() const { return core_.KeyCount(); }
    int GetLightCount() const { return core_.LightCount(); }
    int GetPowerKind() const { return core_.PowerKind(); }
    const std::string& GetDeviceName() const { return core_.DeviceName(); }
    const DeviceInterfaceSlot& GetIdentity() const { return core_.Identity(); }
    int GetType() const { return core_.Type(); }
    CDeviceOptionUI* GetDeviceOption() const { return deviceOption_; }
    CMpDevicePowerUI* GetPowerIndicator() const { return powerIndicator_; }
    ui::CSelectPanelUI* GetSelectPanel() const { return selectPanel_; }
    ui::CDeviceKeyButtonUI* KeyButton(int n) const;
    ui::CDeviceKeyButtonUI* LedButton(int m) const;
    CDeviceProfileUI* ProfileBar();
    // The profile bar's note for this device: `lines`, then "Not yet written
    // to the device" while a profile write has not reached it whole.
    void ShowDeviceNote(QStringList lines, bool unfinishedWrite);
    QWidget* LightPanel();
    CLightControlUI* LightControl();
    // The names LoadLightPresets read for this device kind.
    const LightPresetLists& LightPresets() const { return lightPresets_; }
    // The mouse picture's logo tooltip names the effect LogoEffect gives;
    // pages without a logo button are left alone.
    void ShowLogoToolTip();
    virtual int LogoEffect() const { return GetLightState().effect; }
    // A snapshot: the light thread may read it at the same time.
    LightState GetLightState() const { return lightState_.Load(); }
    // Kept: the page interface carries the key map, though no page here reads it.
    const KeyMap& GetKeyMap() const { return keyMap_; }

    bool SoftwareLighting() const { return softwareLighting_.load(std::memory_order_relaxed); }
    // Whether the light thread renders for a picture on screen (as the last
    // frame timer saw it) or for the device alone.
    bool PictureShownToLightThread() const { return pictureShown_.load(std::memory_order_relaxed); }
    // When the shown picture last took the newest frame and its cadence.
    PictureReads PictureReadsToLightThread() const;
    void SetSoftwareLighting(bool on) { softwareLighting_.store(on, std::memory_order_relaxed); }
    bool PictureRefresh() const { return pictureRefresh_.load(std::memory_order_relaxed); }
    void SetPictureRefresh(bool on) { pictureRefresh_.store(on, std::memory_order_relaxed); }
    // Whether the picture holds light values it has not redrawn yet, and the
    // redraw of exactly those keys (the strip item paces it to the display).
    bool PictureDirty() const { return pictureDirty_; }
    void RepaintPicture();

    // Whether at least two devices are shown in the strip; handed to the
    // page's lighting panel.
    void SetSameMode(bool on);
    bool SameMode() const { return sameMode_; }

    // The profile data object of the kind; the base has none, and its
    // profile operations then do nothing.
    virtual CBasicProfiledata* Profile() { return nullptr; }

    // The device page that holds a control, or nullptr.
    static COrvaneUSBDevice* PageOf(QWidget* control);

    // ---- the page's controls ----
    // A user action on one of this page's controls (the main window hands
    // over those of the selected page); false when the page has no use for
    // it. The base takes the lighting panel's, which every kind has, then the
    // macro panel's; a kind asks the base first, then its own panels, then
    // handles its own controls.
    virtual bool HandlePageNotification(const ui::Notification& n);
    // The page's key-assignment and macro panels; kinds without them have none.
    virtual CKeySetControlUI* KeySetPanel() const { return nullptr; }
    virtual CMacroControlUI* MacroPanel() const { return nullptr; }

signals:
    // The profile document paths were set: the current profile may have
    // changed (whoever changed it), or a failed load put the previous back.
    void documentPathsSet();
    // The read after a connection (or a wake) is done: the page holds what
    // the device and its current profile say.
    void connectionRead();

protected:
    // Whether a panel of the page (none: no) took n.
    template <class Panel>
    static bool PanelTook(Panel* panel, const ui::Notification& n) {
        return panel != nullptr && panel->HandleNotification(n);
    }

    // The light thread's side, called on that thread. The base animates
    // nothing: its thread sleeps until woken. A kind's effects say how often
    // they render, render into the LED frame and apply the per-LED light list
    // at the end of each pass.
    LightSchedule CurrentLightSchedule() override;
    void RenderLightFrame() override;
    void EndLightPass() override;
    // The kind's effect table, set by the kind's constructor before any
    // thread runs; without one nothing animates.
    void SetLightKind(const LightKindTable* kind) { lightEngine_.SetKind(kind); }
    CLightEngine& LightEngine() { return lightEngine_; }
    // The light state the frame being drawn renders from (light thread).
    const LightState& FrameLight() const { return frameLight_; }
    // Something the light thread renders from has changed (light state,
    // light list, connection): its next pass runs now.
    void WakeLightThread() { lightThread_.Wake(); }
    // Whether the picture shows the frames (the UI thread, at each frame
    // timer, where a shown picture takes the newest frame): a shown picture
    // wakes the light thread, which renders frames one by one again instead
    // of in batches for the device alone, or, when only the picture sees
    // them, just before each take.
    void NotePictureShown(bool shown);
    // The picture is where the user can see it and shows the software lighting.
    bool PictureVisible() const;
    // Whether the device is sent the frames the light thread renders; a kind
    // that lights itself renders for its picture alone.
    virtual bool LightFramesReachDevice() const { return true; }
    // Key-down (pressed) and key-up of a key slot, reported by the keyboard's
    // notification interface; only the keyboard reacts.
    virtual void OnKeyNotification(int keySlot, bool pressed);
    // How long after a re-read request the strip item re-reads the settings.
    virtual int SyncRequestDelayMs() const { return kSyncReadDelayMs; }
    // Shows the LED frame on the picture (light colour and level of every
    // visible LED button); the keys whose light changed are redrawn by the
    // next RepaintPicture.
    void ShowFrameOnPicture();
    // A key whose light changed: redrawn by the next RepaintPicture.
    void QueueOnPicture(ui::CDeviceKeyButtonUI& button);
    // Loads the factory section into the profile and saves it into the
    // current document; the kinds' RestoreDefaults use it. False, with the
    // profile and its document unchanged, when there is no factory section.
    bool RestoreFactorySection();
    // The light thread's and the notification reader's trace lines.
    virtual const char* LightThreadExitTrace() const { return "MS灯光线程设定退出"; }

private:
    // The current frame as the light stream sends it (the stream's thread);
    // 0 bytes while nothing is to be sent.
    std::size_t StreamFrame(std::span<std::uint8_t> out);

    void OnNotification(const NotificationEvent& e);

    // Channels, identity, counts, LED frame and trail state.
    CUsbDeviceCore core_;
    QPointer<QWidget> mainWindow_;
    IMessageSink* messageSink_ = nullptr;
    std::vector<QPointer<ui::CDeviceKeyButtonUI>> keyButtons_;
    std::vector<QPointer<ui::CDeviceKeyButtonUI>> ledButtons_;
    bool pictureDirty_ = false;
    CSharedLightState lightState_;
    // Kept with SetKeyMap and GetKeyMap, which the page interface carries.
    KeyMap keyMap_;
    QPointer<ui::CSelectPanelUI> selectPanel_;
    QPointer<CDeviceOptionUI> deviceOption_;
    QPointer<CMpDevicePowerUI> powerIndicator_;
    QPointer<QWidget> functionSwitch_;
    QPointer<QWidget> keyFunctionSwitch_;
    QPointer<CDeviceProfileUI> profileBar_;
    int functionTab_ = kLightingTab;
    std::atomic<bool> softwareLighting_{true};
    std::atomic<bool> pictureRefresh_{true};
    // Whether the picture is on screen, as the UI thread last saw it.
    std::atomic<bool> pictureShown_{false};
    // When the shown picture last took a frame and the time between its last
    // two takes (zero after a take that followed none), in steady-clock ticks.
    std::atomic<std::int64_t> pictureReadAt_{0};
    std::atomic<std::int64_t> pictureReadEvery_{0};
    bool sameMode_ = false;
    LightPresetLists lightPresets_;
    // The light engine's working state is this device's own: no two light
    // threads share a sequence player or a light list.
    CLightEngine lightEngine_;
    // The light thread's view of the frame being drawn.
    LightState frameLight_;
    std::uint32_t frameNowMs_ = 0;
    int appliedEffect_ = -1;  // the effect id the lighting was last applied with
    CLightTicker lightTicker_{CLightTicker::Clock::now()};
    CWorkerThread lightThread_{StopTraceStyle::kDevice, "r88-light"};
};

}  // namespace r88
