#pragma once
// Loads the headset's sound library at run time and resolves its entry points
// by name. The library is only ever loaded from an absolute path inside the
// program's own SDK folder: never from the current folder, never through the
// dynamic linker's search path.
#include <string>

#include "soundlib/sound_library_api.h"

namespace r88 {

struct SoundLibraryEntryPoints {
    ConfLibInitFn confLibInit = nullptr;
    ConfLibUnInitFn confLibUnInit = nullptr;
    CreateDeviceListFn createDeviceList = nullptr;
    GetDeviceCountFn getDeviceCount = nullptr;
    GetDeviceByIdFn getDeviceById = nullptr;
    PropertyControlFn propertyControl = nullptr;
    RegisterCallbackFunctionFn registerCallbackFunction = nullptr;
    ShowAsioPanelFn showAsioPanel = nullptr;
    PlayTestSoundFn playTestSound = nullptr;
    StopTestSoundFn stopTestSound = nullptr;
    CloseTestSoundFn closeTestSound = nullptr;
};

// Results of CSoundLibraryLoader::Load.
inline constexpr int kSoundLoadOk = 0;
inline constexpr int kSoundLoadNotAbsolute = 1;   // refused without trying
inline constexpr int kSoundLoadFailed = 2;        // dlopen failed (missing file, not a library)
inline constexpr int kSoundLoadMissingEntry = 3;  // loaded, but an entry point is missing: unloaded again

// The SDK folder (ending with '/'): <exeDir>/../SDK/ when that folder exists
// (the build tree), else <exeDir>/../<libdir>/vantiro-r88/SDK/ when it exists
// (an installed tree, also one moved or staged elsewhere), else `installedFolder`. A relative or empty exeDir
// is not looked at; a relative installedFolder gives "" (nothing to load).
std::string SoundSdkFolder(const std::string& exeDir, const std::string& installedFolder);
// The SDK folder below an installation prefix: "<libdir>/vantiro-r88/SDK".
std::string SoundSdkBelowPrefix();
// The same with the folder the program was installed with.
std::string SoundSdkFolder(const std::string& exeDir);
// The library's full path in the SDK folder of the running program, "" when
// there is none.
std::string SoundLibraryPathOfProgram();

class CSoundLibraryLoader {
public:
    CSoundLibraryLoader() = default;
    CSoundLibraryLoader(const CSoundLibraryLoader&) = delete;
    CSoundLibraryLoader& operator=(const CSoundLibraryLoader&) = delete;

    // Loads the library at the absolute `path` (RTLD_NOW | RTLD_LOCAL) and
    // resolves every entry point. A loaded library stays loaded for the rest
    // of the process; a second Load after success changes nothing.
    int Load(const std::string& path);

    bool Loaded() const { return loaded_; }
    // Only meaningful while Loaded().
    const SoundLibraryEntryPoints& Entries() const { return entries_; }

private:
    bool loaded_ = false;
    SoundLibraryEntryPoints entries_;
};

}  // namespace r88
