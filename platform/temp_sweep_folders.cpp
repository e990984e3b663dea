// The folders the application and the emulated devices' state folders sweep
// (the lists need the program's paths; the sweep itself does not).
#include "platform/autostart.h"
#include "platform/paths.h"
#include "platform/temp_files.h"

namespace r88 {
namespace {
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
}  // namespace

std::vector<SweepFolder> ApplicationSweepFolders(const std::string& simStateFolder) {
    std::vector<SweepFolder> folders;
    const std::string root = UserDataRoot();
    // Device folders, and those of a demo's data root kept inside the normal one.
    if (simStateFolder.empty()) folders.push_back({root, 2, {}});
    const std::string settingsFolder = FolderOf(UserSettingsFilePath());
    if (settingsFolder != root) folders.push_back({settingsFolder, 0, {}});
    folders.push_back({SoundStateFolder(), 0, {}});
    // A download cut off by a crash leaves its temporary file in the update folder.
    if (const std::string downloads = UpdateDownloadFolderPath(); !downloads.empty())
        folders.push_back({downloads, 0, {}});
    const std::string entry = AutostartEntryPath();
    const std::string autostartFolder = FolderOf(entry);
    folders.push_back({autostartFolder, 0, entry.substr(autostartFolder.size())});
    return folders;
}

std::vector<SweepFolder> SimStateSweepFolders(const std::string& stateFolder) {
    // <state>/<device>/, <state>/sound/, <state>/data/<device>/
    return {{WithSlash(stateFolder), 2, {}}};
}

}  // namespace r88
