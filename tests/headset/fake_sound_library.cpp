// A sound library for the binding's tests: it answers as the test scripts it
// and records every call it gets, one line each. Built without one entry
// point (FAKE_SOUND_INCOMPLETE) it stands for a library the program must not
// use.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "soundlib/sound_library_api.h"

// Gives each entry point C linkage and default visibility, so it is exported under its plain
// unmangled name even if the build hides symbols by default.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A scripted reply to a get: a nonzero rc is returned before anything is written, and hasText
// keeps a null text (write nothing) apart from an empty one (write only the terminator).
struct Answer {
    int rc = 0;
    bool hasText = false;
    std::string text;
    bool fill = false;  // fill the whole buffer, no terminator
};

// Flow 0 devices go in devices[0] and every other flow in devices[1]; gets and sets are keyed by
// the bare property name, and calls gathers one newline-ended line per logged call.
struct Fake {
    std::vector<SoundDeviceRecord> devices[2];
    int initRc = 0;
    int listRc = 0;
    int countRc = 0;
    std::map<std::string, Answer> gets;
    std::map<std::string, int> sets;
    std::string calls;
};

// A function-local static, so the state exists on first use from any entry point and is shared by
// all of them until FakeSoundReset replaces it.
Fake& State() {
    static Fake fake;
    return fake;
}

void Log(const std::string& line) {
    State().calls += line;
    State().calls += '\n';
}

// Narrows each UTF-16 unit to a char by truncation, so names match the scripts exactly only when
// they are ASCII; the property must be terminated.
std::string Name(const char16_t* property) {
    std::string name;
    for (const char16_t* p = property; *p != u'\0'; ++p) name += static_cast<char>(*p);
    return name;
}

// Reads through memcpy so an unaligned buffer is fine; index counts 4-byte words, so index 2 reads
// bytes 8 to 11.
std::int32_t Int32At(const void* buffer, std::size_t index) {
    std::int32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(buffer) + 4 * index, sizeof v);
    return v;
}

// No pointer logs nothing, a null pointee logs " second=null", and otherwise the first three int32
// values are logged, as in " second=1,2,3".
std::string Second(void** second) {
    if (second == nullptr) return "";
    if (*second == nullptr) return " second=null";
    return " second=" + std::to_string(Int32At(*second, 0)) + "," + std::to_string(Int32At(*second, 1)) +
           "," + std::to_string(Int32At(*second, 2));
}

}  // namespace

// ---- scripting (the tests' side) ----

FAKE_EXPORT void FakeSoundReset() {
    State() = Fake{};
}

// Any flow other than 0 is filed in the second list, the same split GetDeviceCount and
// GetDeviceById use to look devices up.
FAKE_EXPORT void FakeSoundAddDevice(int flow, int id, int type, int state) {
    State().devices[flow == 0 ? 0 : 1].push_back({id, type, flow, state});
}

// key: "ConfLibInit", "CreateDeviceList" or "GetDeviceCount" (its result);
// "get:NAME" (result, and the text written on success; null writes nothing);
// "fill:NAME" (a get that succeeds and fills the caller's whole buffer with
// `text` repeated, without a terminator); "set:NAME" (result).
FAKE_EXPORT void FakeSoundScript(const char* key, int rc, const char* text) {
    const std::string k(key);
    Fake& f = State();
    if (k == "ConfLibInit") f.initRc = rc;
    if (k == "CreateDeviceList") f.listRc = rc;
    if (k == "GetDeviceCount") f.countRc = rc;
    // Both prefixes store under the name after the colon, so a later get or fill script for the
    // same name replaces the earlier one, and a leading 'f' marks it as a fill.
    if (k.rfind("get:", 0) == 0 || k.rfind("fill:", 0) == 0) {
        Answer a;
        a.rc = rc;
        a.hasText = text != nullptr;
        a.text = text != nullptr ? text : "";
        a.fill = k[0] == 'f';
        f.gets[k.substr(k.find(':') + 1)] = a;
    }
    if (k.rfind("set:", 0) == 0) f.sets[k.substr(4)] = rc;
}

// The pointer stays valid only until the next logged call or reset, since appending may reallocate
// the string.
FAKE_EXPORT const char* FakeSoundCalls() {
    return State().calls.c_str();
}

// ---- the library's entry points ----

FAKE_EXPORT int ConfLibInit() {
    Log("ConfLibInit");
    return State().initRc;
}

FAKE_EXPORT int ConfLibUnInit() {
    Log("ConfLibUnInit");
    return 0;
}

FAKE_EXPORT int CreateDeviceList() {
    Log("CreateDeviceList");
    return State().listRc;
}

FAKE_EXPORT int GetDeviceCount(std::int32_t dataFlow, std::int32_t* count) {
    Log("GetDeviceCount " + std::to_string(dataFlow));
    *count = static_cast<std::int32_t>(State().devices[dataFlow == 0 ? 0 : 1].size());
    return State().countRc;
}

FAKE_EXPORT int GetDeviceById(std::int32_t dataFlow, std::int32_t index, SoundDeviceRecord* record) {
    Log("GetDeviceById " + std::to_string(dataFlow) + " " + std::to_string(index));
    const auto& list = State().devices[dataFlow == 0 ? 0 : 1];
    // An index out of range returns kSoundBadArgument and leaves the record untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return r88::kSoundBadArgument;
    *record = list[static_cast<std::size_t>(index)];
    return 0;
}

FAKE_EXPORT int PropertyControl(SoundDeviceRecord record, const char16_t* property, void** value,
                                void** second, std::int32_t set) {
    const std::string name = Name(property);
    const std::string device = std::to_string(record.deviceId);
    auto* buffer = static_cast<unsigned char*>(*value);
    if (set != 0) {
        // The value takes the first 4 bytes; the rest of the buffer is clear.
        bool dirty = false;
        for (std::size_t i = 4; i < r88::kSoundValueBufferBytes; ++i) dirty = dirty || buffer[i] != 0;
        Log("set " + device + " " + name + " " + std::to_string(Int32At(buffer, 0)) + Second(second) +
            (dirty ? " dirty" : ""));
        const auto it = State().sets.find(name);
        // A set with no script succeeds with 0.
        return it == State().sets.end() ? 0 : it->second;
    }
    Log("get " + device + " " + name + Second(second));
    const auto it = State().gets.find(name);
    // The lookup comes before the scripted rc, so an unscripted get reports kSoundUnknownProperty
    // rather than a scripted failure.
    if (it == State().gets.end()) return r88::kSoundUnknownProperty;
    const Answer& a = it->second;
    const std::size_t bytes =
        name == "GetSupportFeature" ? r88::kSoundFeatureBufferBytes : r88::kSoundValueBufferBytes;
    if (a.rc != 0) return a.rc;
    if (a.fill) {
        // Writes 2-byte units while a whole unit fits, cycling through the text: "ab" into 8 bytes
        // gives a, b, a, b with no terminator.
        for (std::size_t i = 0; i + 1 < bytes; i += 2) {
            const char16_t c = static_cast<unsigned char>(a.text[(i / 2) % a.text.size()]);
            std::memcpy(buffer + i, &c, 2);
        }
        return 0;
    }
    if (!a.hasText) return 0;
    // The text and its terminator take 2 bytes per character, so 3 characters need 8 bytes; if the
    // buffer is too small, nothing is written.
    if ((a.text.size() + 1) * 2 > bytes) return r88::kSoundDeviceFailed;
    for (std::size_t i = 0; i <= a.text.size(); ++i) {
        // Going through unsigned char keeps bytes above 0x7F at 128 to 255 instead of
        // sign-extending them.
        const char16_t c = i < a.text.size() ? static_cast<unsigned char>(a.text[i]) : u'\0';
        std::memcpy(buffer + 2 * i, &c, 2);
    }
    return 0;
}

FAKE_EXPORT int RegisterCallbackFunction(SoundEventCallback, void*) {
    Log("RegisterCallbackFunction");
    return 0;
}

FAKE_EXPORT int ShowAsioPanel() {
    Log("ShowAsioPanel");
    return 0;
}

FAKE_EXPORT int PlayTestSound(SoundDeviceRecord) {
    Log("PlayTestSound");
    return 0;
}

FAKE_EXPORT int StopTestSound(SoundDeviceRecord) {
    Log("StopTestSound");
    return 0;
}

#ifndef FAKE_SOUND_INCOMPLETE
// Left out under FAKE_SOUND_INCOMPLETE, so that build lacks this one entry point.
FAKE_EXPORT int CloseTestSound(SoundDeviceRecord) {
    Log("CloseTestSound");
    return 0;
}
#endif
