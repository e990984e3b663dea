/*
 * Builds program and per-user folder paths from environment variables (HOME, the XDG_* variables,
 * TMPDIR, VANTIRO_DATA_DIR) with fixed fallbacks, and passes them through WithSlash so they end in
 * '/'. A process-wide override of the data root is kept in a function-local static guarded by
 * RootMutex; UserDataRoot, SetUserDataRoot and UserSettingsFilePath read or write it only under
 * that lock. Only MakeFolders creates anything on disk.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/app_identity.h"

namespace r88 {
namespace fs = std::filesystem;

namespace {

// An unset variable and one set to "" both give the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}

std::string HomeFolder() {
    // With no HOME the fallbacks land under /tmp, for example /tmp/.local/share/.
    return EnvOr("HOME", "/tmp");
}

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& RootOverride() {
    static std::string root;
    return root;
}

// Reads only the environment, never the override, so it is safe to call with RootMutex held.
std::string NormalDataRoot() {
    return LocalAppDataFolder() + kAppName + "/";
}

}  // namespace

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the working directory is used instead. If that also fails,
    // current_path gives an empty path, which WithSlash turns into "/".
    if (ec) return WithSlash(fs::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

std::string ProgramFolder() {
    const char* over = std::getenv("VANTIRO_DATA_DIR");
    if (over != nullptr && *over != '\0') return WithSlash(over);
    fs::path p = fs::path(ExecutableFolder()) / ".." / "share" / "vantiro-r88";
    std::error_code ec;
    // Resolves the "..", so /usr/bin/../share/vantiro-r88 becomes /usr/share/vantiro-r88. On error
    // the unresolved path is kept.
    fs::path canon = fs::weakly_canonical(p, ec);
    return WithSlash(ec ? p.string() : canon.string());
}

std::string LocalAppDataFolder() {
    return WithSlash(EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share"));
}

std::string UserConfigFolder() {
    return WithSlash(EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"));
}

std::string UserDataRoot() {
    std::lock_guard lock(RootMutex());
    return RootOverride().empty() ? NormalDataRoot() : RootOverride();
}

std::string SetUserDataRoot(const std::string& folder) {
    std::lock_guard lock(RootMutex());
    // The moved-from override is reassigned at once, under the same lock.
    std::string previous = std::move(RootOverride());
    RootOverride() = folder.empty() ? std::string() : WithSlash(folder);
    return previous;
}

std::string SimulatedDataRoot(const std::string& stateFolder) {
    if (!stateFolder.empty()) return WithSlash(stateFolder) + "data/";
    return NormalDataRoot() + "simulate/";
}

std::string UserSettingsFilePath() {
    {
        std::lock_guard lock(RootMutex());
        // The lock is released before UserConfigFolder runs, since that reads only the
        // environment.
        if (!RootOverride().empty()) return RootOverride() + "settings.ini";
    }
    return UserConfigFolder() + kAppName + "/settings.ini";
}

std::string UpdateDownloadFolderPath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // Only absolute values count: a relative XDG_CACHE_HOME falls back to HOME, and a relative or
    // unset HOME gives "".
    if (cache != nullptr && *cache == '/') {
        base = WithSlash(cache);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home != '/') return {};
        base = WithSlash(home) + ".cache/";
    }
    return base + kAppName + "/UpdateData/";
}

std::string SoundStateFolder() {
    std::string base = EnvOr("XDG_STATE_HOME", "");
    // A relative XDG_STATE_HOME is ignored. Here HOME only has to be non-empty, not absolute.
    if (base.empty() || base.front() != '/') {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') return {};
        base = std::string(home) + "/.local/state";
    }
    return WithSlash(base) + "vantiro-r88/";
}

std::string TempFolder() {
    return WithSlash(EnvOr("TMPDIR", "/tmp"));
}

bool MakeFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result of is_directory is returned, so a folder that already existed also counts as
    // success.
    return fs::is_directory(path, ec);
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A backslash is refused as well, although Linux does not treat it as a separator.
    for (char c : name)
        if (c == '/' || c == '\0' || c == '\\') return false;
    return true;
}

}  // namespace r88
