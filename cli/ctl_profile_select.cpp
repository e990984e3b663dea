// r88ctl profile DEVICE list|select NAME on the devices directly: the
// device's profile list as its page's drop-down shows it, and a selection
// made through the same flow as the drop-down's (the chosen profile is
// loaded, recorded as current and written to the device as `apply` writes it).
#include <sstream>

#include "cli/ctl.h"
#include "cli/ctl_device_profiles.h"
#include "cli/ctl_report.h"
#include "platform/json_file.h"
#include "profile/profile_data.h"

namespace r88 {
namespace {

// The profile list's device: loads a document as the page does and writes
// it with apply's write sequence, keeping what that printed.
class CtlProfileDevice : public IProfileDevice {
public:
    CtlProfileDevice(IHidBackend& backend, const std::string& device, const ConnectedDeviceProfiles& profiles,
                     const DeviceTables& tables, std::ostream& err)
        : backend_(backend), device_(device), profiles_(profiles), tables_(tables), err_(err) {}

    void SetDocumentPaths(const std::string& profileId) override {
        path_ = profiles_.list.GetDocumentPath(profileId);
    }

    int LoadProfile() override {
        CBasicProfiledata profile;
        profile.SetSectionIndex(0);
        profile.SetDefaultDocumentPath(DefaultDocumentPath(profiles_.found.folderName));
        // A document without its section is completed from the factory one, as the page completes it.
        if (!profile.Load(path_).isObject()) return 0;
        return ProfileDocumentFitsKind(profiles_.kind, CJsonFile().ReadJson(path_)) ? 1 : 0;
    }

    bool RestoreDefaults() override { return false; }

    void WriteProfileToDevice(ProfileWrite) override {
        written_ = true;
        code_ = ApplyProfile(backend_, device_, path_, printed_, err_, tables_);
        // The document was checked when it was loaded; one apply still refuses is not the caller's fault.
        if (code_ == 2) code_ = 1;
    }

    bool Written() const { return written_; }
    int Code() const { return code_; }
    std::string Printed() const { return printed_.str(); }

private:
    IHidBackend& backend_;
    const std::string& device_;
    const ConnectedDeviceProfiles& profiles_;
    const DeviceTables& tables_;
    std::ostream& err_;
    std::string path_;
    std::ostringstream printed_;
    bool written_ = false;
    int code_ = 0;
};

int SelectProfile(IHidBackend& backend, const std::string& device, const std::string& name, std::ostream& out,
                  std::ostream& err, const DeviceTables& tables) {
    std::optional<ConnectedDeviceProfiles> profiles = OpenDeviceProfiles(backend, device, tables, err);
    if (!profiles) return 1;
    const int index = profiles->list.IndexOfName(name);
    if (index < 0) {
        err << "r88ctl: " << device << ": no profile called \"" << name << "\"\n";
        return 1;
    }
    const std::string previous = profiles->list.GetCurrentName();
    CtlProfileDevice writer(backend, device, *profiles, tables, err);
    profiles->list.SetDevice(&writer);
    const ProfileOutcome outcome = profiles->list.Select(index, true);
    profiles->list.SetDevice(nullptr);
    if (!outcome.done && !writer.Written()) {
        err << "r88ctl: " << device << ": the profile \""
            << profiles->list.Entries()[static_cast<size_t>(index)].name << "\" could not be read; \""
            << previous << "\" stays current\n";
        return 1;
    }
    // Apply's first line names the device; the profile follows it, then the write's lines.
    const std::string printed = writer.Printed();
    const size_t firstEnd = printed.find('\n');
    const size_t split = firstEnd == std::string::npos ? printed.size() : firstEnd + 1;
    out << printed.substr(0, split);
    if (split == 0) PrintDeviceLine(device, profiles->found.path, out);
    out << "profile: " << profiles->list.GetCurrentName() << '\n';
    out << printed.substr(split);
    return writer.Code();
}

}  // namespace

void PrintProfileList(const std::vector<std::string>& names, int current, std::ostream& out) {
    for (size_t i = 0; i < names.size(); ++i)
        out << i << '\t' << names[i] << (static_cast<int>(i) == current ? "\t*" : "") << '\n';
}

int ProfileCommand(IHidBackend& backend, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const DeviceTables& tables) {
    const bool list = args.size() == 2 && args[1] == "list";
    const bool select = args.size() == 3 && args[1] == "select";
    if (args.empty() || DeviceKindFromName(args[0]) == 0 || (!list && !select)) return 2;
    if (select) return SelectProfile(backend, args[0], args[2], out, err, tables);
    const std::optional<ConnectedDeviceProfiles> profiles = OpenDeviceProfiles(backend, args[0], tables, err);
    if (!profiles) return 1;
    PrintProfileList(profiles->list.Names(), profiles->list.GetCurrentIndex(), out);
    return 0;
}

}  // namespace r88
