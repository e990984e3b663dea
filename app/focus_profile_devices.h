#pragma once
// What the focus switcher reaches of the window: the first connected device
// of each kind, its profiles, the selection flow, and whether the window
// holds the keys now (a macro recording or a key capture).
#include <QObject>
#include <optional>
#include <string_view>

#include "profile/focus_rules.h"

namespace r88 {

class CMainWnd;

class IFocusProfileDevices {
public:
    virtual ~IFocusProfileDevices() = default;
    // The first connected device of `kind` (as r88ctl names kinds); nothing
    // when none is connected.
    virtual std::optional<DeviceProfiles> Profiles(std::string_view kind) = 0;
    // Selects entry `index` on that device as the user's choice in its
    // drop-down would: saved, loaded, written to the device, the page follows.
    virtual void Select(std::string_view kind, int index) = 0;
    // A macro is being recorded or a key captured.
    virtual bool Busy() = 0;
};


// The main window's devices.
class CWindowFocusDevices : public IFocusProfileDevices {
public:
    explicit CWindowFocusDevices(CMainWnd& wnd) : wnd_(wnd) {}
    std::optional<DeviceProfiles> Profiles(std::string_view kind) override;
    void Select(std::string_view kind, int index) override;
    bool Busy() override;

private:
    CMainWnd& wnd_;
};

}  // namespace r88
