#pragma once
// Profiles that follow the focused application, on the window's side: the
// rules and the feature's switch from the settings file, the focus sources
// (the X server's active window on X11; on Wayland a desktop script's
// reports through the bus), the settle time, and the selections made through
// the window's selection flow.
//
// A focus change is acted on once the focus stayed 1 s on the new
// application (a single-shot timer restarted on each change). While a macro
// is recorded or a key captured nothing is switched: the switch waits until
// the recording or capture ended and is then made for the application
// focused at that moment. The program's own windows are no change of focus:
// a user looking at the profile a rule chose keeps it.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/focus_profile_devices.h"
#include "app/focus_watch.h"
#include "profile/focus_rules.h"
#include "profile/qt/focus_rules_panel.h"
#include "ui/focus_rules_store.h"

namespace r88 {

class CFocusProfileSwitcher : public QObject, public IFocusRulesHost {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 1000;
    // Makes the session's own focus source, or nothing where the program
    // cannot see the focus itself (Wayland: desktop scripts report it).
    using WatchFactory = std::function<std::unique_ptr<IFocusWatch>()>;

    // `settingsPath`: the user's settings file. The rules are read now; with
    // the feature on the focus source starts.
    CFocusProfileSwitcher(IFocusProfileDevices& devices, QString settingsPath, WatchFactory watches,
                          QObject* parent = nullptr);
    ~CFocusProfileSwitcher() override;

    // The X server's watch on X11, nothing elsewhere.
    static WatchFactory SessionWatch();

    // Tests shorten the settle time.
    void SetSettleTime(int ms) { settle_.setInterval(ms); }

    // A desktop script reports the focused application ("" no window).
    // Ignored while the feature is off or the program's own watch runs.
    void ReportFromScript(const std::string& application);
    // The focus as any source reports it; nothing: one of the program's own
    // windows, which changes nothing for the devices (a focus still settling
    // is forgotten).
    void ReportFocus(const std::optional<FocusedApplication>& focused);
    // The recording or capture that held a switch back ended.
    void BusyEnded();

    bool Enabled() const { return settings_.enabled; }
    bool WatchRunning() const { return watch_ != nullptr; }
    // A switch is due: the focus is settling, or a recording holds it back.
    bool SwitchDue() const { return settle_.isActive() || heldBack_; }

    // The settings window's side.
    FocusRuleSettings Settings() const override { return settings_; }
    void SetSettings(const FocusRuleSettings& settings) override;
    std::vector<std::string> ProfileNames(std::string_view kind) override;

private:
    void OnSettled();
    void Apply();
    void StartWatch();

    IFocusProfileDevices& devices_;
    ui::CFocusRulesStore store_;
    WatchFactory watches_;
    FocusRuleSettings settings_;
    CFocusProfilePlanner planner_;
    std::unique_ptr<IFocusWatch> watch_;
    QTimer settle_;
    FocusedApplication focused_;     // the latest report
    FocusedApplication planned_;     // what the devices were last made to follow
    bool everPlanned_ = false;
    bool heldBack_ = false;
};

}  // namespace r88
