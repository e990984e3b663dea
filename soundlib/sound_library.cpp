// The library's C entry points: set-up and backend choice, the device list
// and the property calls, all under one lock. Kept settings are written by a
// thread of their own once changes have settled; the equaliser is heard
// through a PipeWire stage that follows the kept equaliser settings.
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/trace.h"
#include "soundlib/alsa_card_search.h"
#include "soundlib/alsa_mixer.h"
#include "soundlib/deferred_save.h"
#include "soundlib/emulated_headset.h"
#include "soundlib/equaliser_wish.h"
#include "soundlib/pipewire_eq_stage.h"
#include "soundlib/sound_card.h"
#include "soundlib/sound_library_api.h"
#include "soundlib/sound_properties.h"

#define R88_SOUND_EXPORT extern "C" __attribute__((visibility("default")))

namespace r88 {
namespace {

struct Device {
    SoundCard* card;
    SoundDeviceRecord record;
};

void NotifyEqualiser();

struct Library {
    std::mutex mutex;
    // ConfLibSetUp's values by key, taken at the next ConfLibInit.
    std::map<std::string, std::string, std::less<>> setUp;
    bool initialised = false;
    bool emulated = false;
    std::string stateFolder;
    std::vector<UsbId> usbIds;
    std::string failSets;
    AlsaCardSearch search;
    bool listBuilt = false;
    std::vector<std::unique_ptr<SoundCard>> cards;
    // How PipeWire tells each card's sink, by card.
    std::vector<EqSinkMatch> sinks;
    std::vector<Device> devices[2];  // by data flow
    DeferredSave saver;
    bool eqStageOn = false;
    PipeWireEqStage eqStage{NotifyEqualiser};

    // Apart from `mutex`: the stage's thread calls back under it.
    std::mutex callbackMutex;
    SoundEventCallback callback = nullptr;
    void* callbackContext = nullptr;

    // At unload: what is left unwritten goes to the files.
    ~Library() {
        saver.Stop();
        SaveKept();
        eqStage.Stop();
    }

    // The stage follows the first card's kept equaliser (the one the
    // program uses); none, or the stage turned off: nothing is heard.
    void FollowEqualiser() {
        if (!eqStageOn || cards.empty()) {
            eqStage.Want({});
            return;
        }
        eqStage.Want(EqualiserWish(cards.front()->State(), sinks.front()));
    }

    // False when a card's values could not be written.
    bool SaveKept() {
        bool all = true;
        for (const auto& card : cards) all = card->State().SaveIfChanged() && all;
        return all;
    }

    bool DropList() {
        const bool saved = SaveKept();
        devices[0].clear();
        devices[1].clear();
        cards.clear();
        sinks.clear();
        listBuilt = false;
        return saved;
    }
};

Library& Lib() {
    static Library library;
    return library;
}

void NotifyEqualiser() {
    Library& lib = Lib();
    std::lock_guard lock(lib.callbackMutex);
    if (lib.callback != nullptr) lib.callback(lib.callbackContext, kSoundEventEqualiser);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The set-up's value of `key`, else the environment variable's (if any).
std::string Setting(const Library& lib, std::string_view key, const char* env = nullptr) {
    const auto it = lib.setUp.find(key);
    if (it != lib.setUp.end()) return it->second;
    return env != nullptr ? Env(env) : std::string();
}

std::chrono::milliseconds SaveDelay(const Library& lib) {
    const std::string text = Setting(lib, kSoundSetUpSaveDelayMs);
    int ms = kSoundDefaultSaveDelayMs;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || ms < 0 || ms > 600000) {
        ms = kSoundDefaultSaveDelayMs;
    }
    return std::chrono::milliseconds(ms);
}

bool KnownSetUpKey(std::string_view key) {
    for (const char* known :
         {kSoundSetUpBackend, kSoundSetUpStateFolder, kSoundSetUpUsbIds, kSoundSetUpFailSet,
          kSoundSetUpCardListRoot, kSoundSetUpDeviceRoot, kSoundSetUpControlName, kSoundSetUpSaveDelayMs,
          kSoundSetUpEqStage}) {
        if (key == known) return true;
    }
    return false;
}

// $XDG_STATE_HOME/vantiro-r88/, or ~/.local/state/vantiro-r88/.
std::string DefaultStateFolder() {
    std::string base = Env("XDG_STATE_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = Env("HOME");
        if (home.empty()) return {};
        base = home + "/.local/state";
    }
    return base + "/vantiro-r88/";
}

bool ValidFlow(std::int32_t flow) {
    return flow == kSoundFlowPlayback || flow == kSoundFlowCapture;
}

// The property name as far as its terminating NUL, read no further than one
// past the longest name we know ("" for a longer one: unknown anyway).
std::u16string_view BoundedName(const char16_t* name) {
    std::size_t n = 0;
    while (n <= kMaxPropertyNameLength && name[n] != u'\0') ++n;
    return n > kMaxPropertyNameLength ? std::u16string_view() : std::u16string_view(name, n);
}

const Device* FindDevice(const Library& lib, const SoundDeviceRecord& record) {
    if (!ValidFlow(record.dataFlow)) return nullptr;
    for (const Device& d : lib.devices[record.dataFlow]) {
        if (d.record.deviceId == record.deviceId && d.record.deviceType == record.deviceType) return &d;
    }
    return nullptr;
}

}  // namespace
}  // namespace r88

using namespace r88;

R88_SOUND_EXPORT int ConfLibSetUp(const char* key, const char* value) {
    if (key == nullptr || !KnownSetUpKey(key)) return kSoundBadArgument;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (value == nullptr)
        lib.setUp.erase(std::string(key));
    else
        lib.setUp.insert_or_assign(std::string(key), std::string(value));
    return kSoundOk;
}

R88_SOUND_EXPORT int ConfLibInit() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.DropList();
    lib.emulated = Setting(lib, kSoundSetUpBackend, kSoundBackendEnv) == kSoundBackendEmulated;
    lib.stateFolder = Setting(lib, kSoundSetUpStateFolder, kSoundStateDirEnv);
    if (lib.stateFolder.empty() && !lib.emulated) lib.stateFolder = DefaultStateFolder();
    lib.usbIds = ParseUsbIds(Setting(lib, kSoundSetUpUsbIds, kSoundUsbIdsEnv));
    lib.failSets = lib.emulated ? Setting(lib, kSoundSetUpFailSet, kSoundFailSetEnv) : std::string();
    lib.search = AlsaCardSearch{};
    if (const std::string root = Setting(lib, kSoundSetUpCardListRoot); !root.empty())
        lib.search.cardListRoot = root;
    if (const std::string root = Setting(lib, kSoundSetUpDeviceRoot); !root.empty())
        lib.search.deviceRoot = root;
    if (const std::string name = Setting(lib, kSoundSetUpControlName); !name.empty())
        lib.search.controlName = name;
    lib.saver.Start(SaveDelay(lib), [] {
        Library& l = Lib();
        std::lock_guard saveLock(l.mutex);
        l.SaveKept();
    });
    // The emulated card, or cards listed from a folder of a test's, are no
    // cards of the sound server's: their equaliser is only kept unless the
    // caller asks for the stage (a test with a server of its own).
    const std::string stage = Setting(lib, kSoundSetUpEqStage, kSoundEqStageEnv);
    const bool systemCards = !lib.emulated && Setting(lib, kSoundSetUpCardListRoot).empty();
    lib.eqStageOn = stage == kSoundEqStagePipeWire || (systemCards && stage != kSoundEqStageOff);
    lib.initialised = true;
    return kSoundOk;
}

R88_SOUND_EXPORT int ConfLibUnInit() {
    Library& lib = Lib();
    bool saved = true;
    {
        std::lock_guard lock(lib.mutex);
        saved = lib.DropList();
        lib.initialised = false;
        // The session is over: so is what it made heard.
        lib.eqStage.Stop();
    }
    // Outside the lock: the saving thread may be waiting for it.
    lib.saver.Stop();
    // What only the library keeps is lost unless it reached its file.
    return saved ? kSoundOk : kSoundDeviceFailed;
}

R88_SOUND_EXPORT int CreateDeviceList() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.initialised) return kSoundNotReady;
    lib.DropList();
    if (lib.emulated) {
        lib.cards.push_back(MakeEmulatedHeadset(lib.stateFolder, lib.failSets));
        // The emulated card stands for the headset of the first USB id.
        EqSinkMatch sink;
        if (!lib.usbIds.empty()) sink.usbId = lib.usbIds.front();
        lib.sinks.push_back(sink);
    } else {
        for (const AlsaHeadsetCard& found : FindAlsaHeadsetCards(lib.usbIds, lib.search)) {
            if (auto card = MakeAlsaHeadset(found, lib.stateFolder)) {
                lib.cards.push_back(std::move(card));
                lib.sinks.push_back({found.index, found.usbId});
            }
        }
    }
    std::int32_t id = 1;
    for (const auto& card : lib.cards) {
        lib.devices[kSoundFlowPlayback].push_back({card.get(), {id++, 1, kSoundFlowPlayback, 1}});
        lib.devices[kSoundFlowCapture].push_back({card.get(), {id++, 2, kSoundFlowCapture, 1}});
    }
    lib.listBuilt = true;
    lib.FollowEqualiser();
    return kSoundOk;
}

R88_SOUND_EXPORT int GetDeviceCount(std::int32_t dataFlow, std::int32_t* count) {
    if (count == nullptr) return kSoundBadArgument;
    *count = 0;
    if (!ValidFlow(dataFlow)) return kSoundBadArgument;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.listBuilt) return kSoundNotReady;
    *count = static_cast<std::int32_t>(lib.devices[dataFlow].size());
    return kSoundOk;
}

R88_SOUND_EXPORT int GetDeviceById(std::int32_t dataFlow, std::int32_t index, SoundDeviceRecord* record) {
    if (record == nullptr || !ValidFlow(dataFlow)) return kSoundBadArgument;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.listBuilt) return kSoundNotReady;
    const auto& list = lib.devices[dataFlow];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kSoundBadArgument;
    *record = list[static_cast<std::size_t>(index)].record;
    return kSoundOk;
}

R88_SOUND_EXPORT int PropertyControl(SoundDeviceRecord record, const char16_t* property, void** value,
                                     void** second, std::int32_t set) {
    if (property == nullptr || value == nullptr || *value == nullptr) return kSoundBadArgument;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.listBuilt) return kSoundNotReady;
    const Device* device = FindDevice(lib, record);
    if (device == nullptr) return kSoundNoDevice;
    const std::u16string_view name = BoundedName(property);
    const void* extra = second != nullptr ? *second : nullptr;
    const std::int32_t flow = device->record.dataFlow;
    if (set != 0) {
        const int rc = device->card->Set(flow, name, *value, extra);
        if (device->card->State().Changed()) lib.saver.Touch();
        if (rc == kSoundOk && IsEqualiserProperty(name)) lib.FollowEqualiser();
        return rc;
    }

    std::u16string text;
    if (name == kPropEqualiserHeard && flow == kSoundFlowPlayback) {
        // Asked of the card first: a card that is gone answers so.
        if (const int rc = device->card->Get(flow, kPropGetSupportFeature, nullptr, text); rc != kSoundOk)
            return rc;
        const bool heard = device->card == lib.cards.front().get() && lib.eqStage.Running();
        text = heard ? u"1" : u"0";
    } else if (const int rc = device->card->Get(flow, name, extra, text); rc != kSoundOk) {
        return rc;
    }
    const std::size_t bytes =
        name == kPropGetSupportFeature ? kSoundFeatureBufferBytes : kSoundValueBufferBytes;
    if ((text.size() + 1) * sizeof(char16_t) > bytes) return kSoundDeviceFailed;
    std::memcpy(*value, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return kSoundOk;
}

// Once this returns, the previous callback is not running and never runs again.
R88_SOUND_EXPORT int RegisterCallbackFunction(SoundEventCallback callback, void* context) {
    Library& lib = Lib();
    std::lock_guard lock(lib.callbackMutex);
    lib.callback = callback;
    lib.callbackContext = context;
    return kSoundOk;
}

// The program resolves these but has no use for them yet.

R88_SOUND_EXPORT int ShowAsioPanel() {
    return kSoundNotSupported;
}

R88_SOUND_EXPORT int PlayTestSound(SoundDeviceRecord) {
    return kSoundNotSupported;
}

R88_SOUND_EXPORT int StopTestSound(SoundDeviceRecord) {
    return kSoundNotSupported;
}

R88_SOUND_EXPORT int CloseTestSound(SoundDeviceRecord) {
    return kSoundNotSupported;
}

static_assert(std::is_same_v<decltype(&ConfLibSetUp), ConfLibSetUpFn>);
static_assert(std::is_same_v<decltype(&ConfLibInit), ConfLibInitFn>);
static_assert(std::is_same_v<decltype(&ConfLibUnInit), ConfLibUnInitFn>);
static_assert(std::is_same_v<decltype(&CreateDeviceList), CreateDeviceListFn>);
static_assert(std::is_same_v<decltype(&GetDeviceCount), GetDeviceCountFn>);
static_assert(std::is_same_v<decltype(&GetDeviceById), GetDeviceByIdFn>);
static_assert(std::is_same_v<decltype(&PropertyControl), PropertyControlFn>);
static_assert(std::is_same_v<decltype(&RegisterCallbackFunction), RegisterCallbackFunctionFn>);
static_assert(std::is_same_v<decltype(&ShowAsioPanel), ShowAsioPanelFn>);
static_assert(std::is_same_v<decltype(&PlayTestSound), PlayTestSoundFn>);
static_assert(std::is_same_v<decltype(&StopTestSound), StopTestSoundFn>);
static_assert(std::is_same_v<decltype(&CloseTestSound), CloseTestSoundFn>);
