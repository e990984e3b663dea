/*
 * Finds the SDK folder next to the running executable or at the configured install folder, then
 * loads the sound library from it by absolute path and resolves its eleven named entry points. A
 * successful Load records the entry table and keeps the handle open for the rest of the process,
 * because the handle is never stored or closed.
 */
#include "headset/sound_library_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/trace.h"

#ifndef R88_INSTALLED_SDK_DIR
#error "R88_INSTALLED_SDK_DIR must name the installed SDK folder"
#endif

namespace r88 {

namespace fs = std::filesystem;

namespace {

// The trailing slash lets SoundLibraryPathOfProgram append kSoundLibraryFileName directly.
std::string Slashed(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& out) {
    // On a missing symbol, out keeps its nullptr default.
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        TraceF("sound library: no entry point %s\n", name);
        return false;
    }
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

}  // namespace

std::string SoundSdkBelowPrefix() {
    // If R88_INSTALL_LIBDIR is absolute, path's operator/ at the caller replaces the executable
    // part entirely instead of appending to it.
    return std::string(R88_INSTALL_LIBDIR) + "/vantiro-r88/SDK";
}

std::string SoundSdkFolder(const std::string& exeDir, const std::string& installedFolder) {
    const fs::path exe(exeDir);
    if (!exeDir.empty() && exe.is_absolute()) {
        // The build tree, then an installed tree wherever it was moved or staged.
        for (const fs::path& sdk : {exe / ".." / "SDK", exe / ".." / SoundSdkBelowPrefix()}) {
            std::error_code ec;
            // The error_code overload does not throw, so an unreadable path counts as "not a
            // folder" and the search moves on.
            if (fs::is_directory(sdk.lexically_normal(), ec)) return Slashed(sdk.lexically_normal().string());
        }
    }
    if (installedFolder.empty() || !fs::path(installedFolder).is_absolute()) return {};
    return Slashed(installedFolder);
}

std::string SoundSdkFolder(const std::string& exeDir) {
    return SoundSdkFolder(exeDir, R88_INSTALLED_SDK_DIR);
}

std::string SoundLibraryPathOfProgram() {
    // The executable's own folder; when it cannot be read, only the installed
    // folder is a candidate (never the current folder).
    std::error_code ec;
    // Reading the link can fail outside Linux or under restrictions; the empty exeDir then skips
    // the executable-relative search.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string folder = SoundSdkFolder(ec ? std::string() : exe.parent_path().string());
    return folder.empty() ? std::string() : folder + kSoundLibraryFileName;
}

int CSoundLibraryLoader::Load(const std::string& path) {
    // A repeated Load returns success without looking at path, even when path is a different
    // library.
    if (loaded_) return kSoundLoadOk;
    if (path.empty() || !fs::path(path).is_absolute()) {
        TraceF("sound library: refused a path that is not absolute: %s\n", path.c_str());
        return kSoundLoadNotAbsolute;
    }
    // A path with a '/' is taken as it is: dlopen searches nothing.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        TraceF("sound library: cannot load %s: %s\n", path.c_str(), why != nullptr ? why : "");
        return kSoundLoadFailed;
    }
    SoundLibraryEntryPoints e;
    // Resolution fills a local table, so a partial set never reaches entries_. The && chain stops
    // at the first missing name and logs it.
    const bool all = Resolve(handle, "ConfLibInit", e.confLibInit) &&
                     Resolve(handle, "ConfLibUnInit", e.confLibUnInit) &&
                     Resolve(handle, "CreateDeviceList", e.createDeviceList) &&
                     Resolve(handle, "GetDeviceCount", e.getDeviceCount) &&
                     Resolve(handle, "GetDeviceById", e.getDeviceById) &&
                     Resolve(handle, "PropertyControl", e.propertyControl) &&
                     Resolve(handle, "RegisterCallbackFunction", e.registerCallbackFunction) &&
                     Resolve(handle, "ShowAsioPanel", e.showAsioPanel) &&
                     Resolve(handle, "PlayTestSound", e.playTestSound) &&
                     Resolve(handle, "StopTestSound", e.stopTestSound) &&
                     Resolve(handle, "CloseTestSound", e.closeTestSound);
    if (!all) {
        dlclose(handle);
        return kSoundLoadMissingEntry;
    }
    entries_ = e;
    loaded_ = true;
    return kSoundLoadOk;
}

}  // namespace r88
