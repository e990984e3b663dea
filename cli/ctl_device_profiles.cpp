/*
 * Finds the first connected command interface of the named device kind and builds its profile list
 * on that device's data folder and default document; when there is none, "no device" goes to
 * `err`.
 */
#include "cli/ctl_device_profiles.h"

#include "platform/json_file.h"

namespace r88 {

std::optional<ConnectedDeviceProfiles> OpenDeviceProfiles(IHidBackend& backend, const std::string& device,
                                                 const DeviceTables& tables, std::ostream& err) {
    const int kind = DeviceKindFromName(device);
    std::optional<FoundDevice> found = FindCommandDevice(backend, kind, tables);
    if (!found) {
        err << "r88ctl: no device: " << device << '\n';
        return std::nullopt;
    }
    ConnectedDeviceProfiles profiles;
    // The page's kind: a mouse through its receiver is a kind of its own there.
    profiles.kind = found->type != 0 ? found->type : kind;
    profiles.found = std::move(*found);
    profiles.list.SetKind(profiles.kind);
    profiles.list.SetPaths(DeviceDataFolder(profiles.found.folderName),
                           DefaultDocumentPath(profiles.found.folderName));
    // The kind and paths are set before Init, which reads the list and makes it when it is
    // missing.
    profiles.list.Init();
    return profiles;
}

}  // namespace r88
