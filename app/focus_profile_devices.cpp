/*
 * Gives the focus switcher its view of the main window's devices: the profile bar of the first
 * open device of a kind, selection through that bar, and whether the key hook or a macro recording
 * is active.
 */
#include "app/focus_profile_devices.h"

#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/macro_recording_host.h"
#include "app/main_wnd.h"
#include "device/device_tables.h"
#include "device/qt/orvane_usb_device.h"
#include "profile/qt/device_profile_ui.h"

namespace r88 {

namespace {

CDeviceProfileUI* BarOf(CMainWnd& wnd, std::string_view kind) {
    for (const CDeviceManager::Page& p : wnd.Devices().Pages()) {
        if (!p.device || !p.device->IsCommandOpen() || DeviceKindName(p.device->GetType()) != kind)
            continue;
        // A matching device without a bar is passed over, so a later device of the same kind can
        // still serve.
        if (CDeviceProfileUI* bar = p.device->ProfileBar()) return bar;
    }
    return nullptr;
}

}  // namespace

std::optional<DeviceProfiles> CWindowFocusDevices::Profiles(std::string_view kind) {
    const CDeviceProfileUI* bar = BarOf(wnd_, kind);
    if (bar == nullptr) return std::nullopt;
    return DeviceProfiles{bar->List().Names(), bar->List().GetCurrentIndex()};
}

void CWindowFocusDevices::Select(std::string_view kind, int index) {
    if (CDeviceProfileUI* bar = BarOf(wnd_, kind)) bar->Select(index, true);
}

bool CWindowFocusDevices::Busy() {
    return wnd_.Hook().Installed() || wnd_.MacroHost().Recording();
}

}  // namespace r88
