#pragma once
// Where the program's own files and the user's files live on Linux.
// Every folder returned ends with '/'.
#include <string>

namespace r88 {

// Installed data of the program (skin, factory data, fonts, languages):
// $VANTIRO_DATA_DIR when set, else <folder of the executable>/../share/vantiro-r88/.
std::string ProgramFolder();

// Folder of the running executable.
std::string ExecutableFolder();

// Per-user, non-roaming application data: $XDG_DATA_HOME or ~/.local/share.
std::string LocalAppDataFolder();

// Per-user settings: $XDG_CONFIG_HOME or ~/.config.
std::string UserConfigFolder();

// The root of every per-user data file of ours (profiles, profile lists,
// macros, light files, our settings file): <local application data>/<app
// name>/, unless SetUserDataRoot chose another one for this process. The
// folder is not created here.
std::string UserDataRoot();
// Set once at start-up (a demo keeps its data apart from the user's real
// profiles); "" gives back the normal root. Returns the setting it replaced.
std::string SetUserDataRoot(const std::string& folder);
// The root a run on emulated devices uses: <stateFolder>/data/ when the
// emulated devices keep their memories in stateFolder, else simulate/ inside
// the normal root.
std::string SimulatedDataRoot(const std::string& stateFolder);
// Our settings file (language, update address, ...): <config>/<app name>/
// settings.ini, or settings.ini in the data root chosen with SetUserDataRoot.
std::string UserSettingsFilePath();

// Where the headset's sound library keeps the card settings it has no
// control for: <$XDG_STATE_HOME or ~/.local/state>/vantiro-r88/ ("" without
// a home). The library works the folder out itself; this is for the sweep.
std::string SoundStateFolder();

// Where update files are downloaded: <$XDG_CACHE_HOME or ~/.cache>/<app
// name>/UpdateData/ ("" without a home). Only the path: nothing is made.
std::string UpdateDownloadFolderPath();

// Temporary files: $TMPDIR or /tmp.
std::string TempFolder();

// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// Appends '/' unless the path already ends with one.
std::string WithSlash(std::string path);

// A name read from a file may name a file only when it is a plain file name:
// not empty, no '/', no NUL, not "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace r88
