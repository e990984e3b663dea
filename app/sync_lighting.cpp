/*
 * Drives synchronised lighting. Start lists the connected devices by kind and runs a worker. At
 * each step the worker's RunUnit gets one colour from the engine and writes it to every LED of
 * each member whose channel syncs. SynchroniseLighting copies the selected device's light state
 * into params_ under a mutex and gives each member its kind's effect id. It then marks each
 * member's channel as syncing, saves and applies the state, and wakes the worker. The worker reads
 * params only through Params; members_ must not change while the worker runs.
 */
#include "app/sync_lighting.h"

#include "app/device_manager.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "lighting/qt/light_control_ui.h"

namespace r88 {

namespace {
constexpr char kExitTrace[] = "同步灯光线程设定退出";
// The order the kinds take the effect in.
constexpr int kKindOrder[] = {kDeviceKeyboard, kDeviceMouse, kDeviceMousePad, kDeviceHeadset};

// A mouse list also takes mouse receivers; every other kind matches only itself.
bool SameKind(int listType, int rowType) {
    if (listType == kDeviceMouse) return rowType == kDeviceMouse || rowType == kDeviceMouseReceiver;
    return rowType == listType;
}
}  // namespace

CSyncLighting::CSyncLighting(CDeviceManager& devices) : devices_(devices) {}

CSyncLighting::~CSyncLighting() {
    worker_.StopAndWait();
}

void CSyncLighting::Start() {
    // The old worker is stopped before members_ is cleared, since it reads the list.
    worker_.StopAndWait();
    members_.clear();
    // Kinds outside, pages inside, so members_ is grouped in kKindOrder and by page order within a
    // kind. Each row type matches at most one kind, so no page is listed twice.
    for (int type : kKindOrder) {
        for (const CDeviceManager::Page& p : devices_.Pages()) {
            if (!p.device) continue;
            const int rowType = devices_.Tables().descriptions[static_cast<std::size_t>(p.row)].type;
            if (SameKind(type, rowType)) members_.push_back({p.device.data(), rowType});
        }
    }
    // The first step counts from now, not from construction.
    engine_.Rebase(CSyncLightEngine::Clock::now());
    worker_.Start(
        [this](CWorkerThread& self) {
            RunUnit(self);
            return true;
        },
        kExitTrace);
}

WorkerStopResult CSyncLighting::Stop() {
    return worker_.Stop();
}

CommonLightParams CSyncLighting::Params() const {
    std::lock_guard lock(paramsMutex_);
    return params_;
}

bool CSyncLighting::AnyTakingPart() const {
    for (const Member& m : members_) {
        CHidCommandChannel& channel = m.device->CommandChannel();
        if (channel.IsOpen() && channel.IsSyncLighting()) return true;
    }
    return false;
}

void CSyncLighting::RunUnit(CWorkerThread& self) {
    const auto now = CSyncLightEngine::Clock::now();
    // While nobody takes part, the engine is rebased on every pass so a later effect starts fresh.
    // The worker sleeps up to kIdleWait unless Wake cuts it short.
    if (!AnyTakingPart()) {
        engine_.Rebase(now);
        self.WaitUntil(now + kIdleWait);
        return;
    }
    const CommonLightParams p = Params();
    // When Advance yields nothing for this instant, the worker only waits for the next due time.
    if (const auto out = engine_.Advance(p, now))
        SetAllSyncedLeds(out->colour.red, out->colour.green, out->colour.blue, out->alpha);
    self.WaitUntil(engine_.NextDue(p, now));
}

void CSyncLighting::SetAllSyncedLeds(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha) {
    // Red is the low byte and alpha the high one. E.g. (255, 0, 0, 128) packs to 0x800000FF.
    const std::uint32_t value = red | (green << 8) | (blue << 16) | (static_cast<std::uint32_t>(alpha) << 24);
    for (const Member& m : members_) {
        if (!m.device->CommandChannel().IsSyncLighting()) continue;
        const int count = m.device->GetLightCount();
        for (int i = 0; i < count; ++i) m.device->SetLedValue(i, value);
    }
}

bool CSyncLighting::SynchroniseLighting(QSize screen) {
    COrvaneUSBDevice* selected = devices_.SelectedDevice();
    // With no selection, or no common kind, params and devices stay untouched.
    if (selected == nullptr) return false;
    const LightState state = selected->GetLightState();
    const std::optional<CommonLightKind> kind = CommonKindOf(selected->GetType(), state.effect);
    if (!kind) return false;
    {
        std::lock_guard lock(paramsMutex_);
        // Written under the mutex that Params takes on the worker's side.
        params_ = CommonLightParams::From(*kind, state);
    }
    for (const Member& m : members_) {
        // A member whose kind has no id for this effect, or whose channel is closed, keeps its own
        // lighting and is not marked.
        const std::optional<std::uint8_t> id = EffectIdOf(m.type, *kind);
        if (!id || !m.device->IsCommandOpen()) continue;
        LightState own = state;
        own.effect = *id;
        // The bytes a kind keeps for itself stay that device's.
        const LightState before = m.device->GetLightState();
        own.spare16 = before.spare16;
        own.spare8 = before.spare8;
        // Sync mode is set before the state, then the profile is saved, the lighting applied and
        // the settings written with the screen size.
        m.device->CommandChannel().SetSyncLighting(true);
        m.device->SetLightState(own);
        m.device->SaveProfile();
        m.device->ApplyLighting();
        m.device->WriteSettings(0, 0, 1, screen.width(), screen.height());
        // Every page says what its device now shows, not only the selected one's.
        if (CLightControlUI* panel = m.device->LightControl()) panel->ShowLightState(m.device->GetLightState());
        if (CDeviceOptionUI* item = m.device->GetDeviceOption()) item->SetSynchroMark(true);
    }
    // Wakes the worker so stepping starts now rather than after its idle wait.
    Wake();
    return true;
}

}  // namespace r88
