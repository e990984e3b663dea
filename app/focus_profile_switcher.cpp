#include "app/focus_profile_switcher.h"

#include "app/x11_focus_watch.h"
#include "platform/session_kind.h"
#include "platform/trace.h"

namespace r88 {

CFocusProfileSwitcher::CFocusProfileSwitcher(IFocusProfileDevices& devices, QString settingsPath,
                                             WatchFactory watches, QObject* parent)
    : QObject(parent), devices_(devices), store_(std::move(settingsPath)), watches_(std::move(watches)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { OnSettled(); });
    settings_ = store_.Load();
    if (settings_.enabled) StartWatch();
}

CFocusProfileSwitcher::~CFocusProfileSwitcher() = default;

CFocusProfileSwitcher::WatchFactory CFocusProfileSwitcher::SessionWatch() {
    return []() -> std::unique_ptr<IFocusWatch> {
        if (CurrentSessionKind().type != SessionType::kX11) return nullptr;
        return std::make_unique<CX11FocusWatch>();
    };
}

void CFocusProfileSwitcher::StartWatch() {
    if (watch_ || !watches_) return;
    watch_ = watches_();
    if (watch_ && !watch_->Start([this](const std::optional<FocusedApplication>& focused) { ReportFocus(focused); })) {
        Trace("focus rules: the session's focus cannot be read\n");
        watch_.reset();
    }
}

void CFocusProfileSwitcher::SetSettings(const FocusRuleSettings& settings) {
    const bool was = settings_.enabled;
    settings_ = settings;
    std::erase_if(settings_.rules, [](const FocusRule& r) { return !ValidFocusRule(r); });
    if (settings_.rules.size() > kMaxFocusRules) settings_.rules.resize(kMaxFocusRules);
    store_.Save(settings_);
    if (settings_.enabled == was) return;
    if (settings_.enabled) {
        StartWatch();
    } else {
        // Off: the profiles stay as they are now, nothing is put back later.
        watch_.reset();
        settle_.stop();
        heldBack_ = false;
        planner_.Forget();
        everPlanned_ = false;
        focused_ = {};
    }
}

std::vector<std::string> CFocusProfileSwitcher::ProfileNames(std::string_view kind) {
    const std::optional<DeviceProfiles> device = devices_.Profiles(kind);
    return device ? device->names : std::vector<std::string>();
}

void CFocusProfileSwitcher::ReportFromScript(const std::string& application) {
    if (!settings_.enabled || watch_ != nullptr) return;
    FocusedApplication focused;
    if (!application.empty()) focused.names.push_back(application);
    ReportFocus(focused);
}

void CFocusProfileSwitcher::ReportFocus(const std::optional<FocusedApplication>& reported) {
    if (!settings_.enabled) return;
    // Our own window: the devices stay as the focus last left them (a window
    // manager may announce no window on the way to ours).
    const FocusedApplication focused = reported ? *reported : planned_;
    // The same application again is no change: its time keeps running.
    if (focused == focused_ && SwitchDue()) return;
    focused_ = focused;
    if (everPlanned_ && focused_ == planned_ && !heldBack_) {
        // Back before the time was up: nothing changed for the devices.
        settle_.stop();
        return;
    }
    settle_.start();
}

void CFocusProfileSwitcher::OnSettled() {
    if (devices_.Busy()) {
        heldBack_ = true;
        return;
    }
    Apply();
}

void CFocusProfileSwitcher::BusyEnded() {
    if (!heldBack_ || devices_.Busy()) return;
    // While the focus still settles, its timer makes the switch.
    if (settle_.isActive()) return;
    Apply();
}

void CFocusProfileSwitcher::Apply() {
    heldBack_ = false;
    planned_ = focused_;
    everPlanned_ = true;
    const std::vector<FocusSwitch> switches = planner_.Plan(
        settings_.rules, focused_, [this](std::string_view kind) { return devices_.Profiles(kind); });
    for (const FocusSwitch& s : switches) {
        TraceF("focus rules: %s selects \"%s\"\n", s.deviceKind.c_str(), s.profile.c_str());
        devices_.Select(s.deviceKind, s.index);
    }
}

}  // namespace r88
