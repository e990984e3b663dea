/*
 * Keeps one device's profile list in step with the list file and the per-profile JSON documents in
 * the device folder. Each operation that changes the list first calls Reread, which reloads the
 * entries while keeping the current profile by identifier. It then edits entries_ and writes the
 * list back whole through WriteList. Documents are written before the list names them, and the
 * list is written before a document is removed. Select ties the list to the IProfileDevice: it
 * switches the document paths, loads the profile, and falls back to the previous one on failure.
 */
#include "profile/device_profile_list.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "platform/paths.h"
#include "platform/trace.h"
#include "profile/json_access.h"
#include "profile/profile_list_rebuild.h"

namespace r88 {
namespace {

bool FileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// "Device"[0]."DPIStages"."StageDPIs" holds stages: the document is a mouse's.
bool HasDpiStages(const Json::Value& section) {
    const Json::Value& stages = json::Get(json::Get(section, "DPIStages"), "StageDPIs");
    return stages.isArray() && !stages.empty();
}

// Blanks around a name are no part of it.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // For "  Pro 1 \n", first is 2 and the last non-blank is at 6, so substr(2, 5) gives "Pro 1".
    // Text made only of blanks gives an empty name.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool HasAnyKey(const Json::Value& object, std::initializer_list<const char*> keys) {
    // A section that is not an object has no keys, so it counts as having none of the listed ones.
    if (!object.isObject()) return false;
    return std::any_of(keys.begin(), keys.end(), [&](const char* key) { return object.isMember(key); });
}

}  // namespace

bool ProfileDocumentFitsKind(int kind, const Json::Value& document) {
    const Json::Value& section = json::At(json::Get(document, "Device"), 0);
    if (!section.isObject()) return false;
    const Json::Value& system = json::Get(section, "SystemStages");
    const bool headset =
        HasAnyKey(section, {"SystemSetStages", "EQHzValueInfo", "CustomEQNameInfo", "CustomEQHzValueInfo"});
    const bool mouse =
        HasDpiStages(section) || HasAnyKey(section, {"ReportStages", "HeightStages", "CorrectInfo"}) ||
        HasAnyKey(system,
                  {"MouseSpeed", "DoubleClickTime", "PointerPrecision", "ScorllPage", "WheelScorlllinse"});
    const bool keyboard =
        HasAnyKey(section, {"CustomLightMode"}) ||
        HasAnyKey(system, {"Repeat", "RepeatDelay", "Key6Flag", "PollingRate", "WFlag", "WinFlag"});
    const bool keys = section.isMember("KeyList");  // keyboards and mice
    // Worked cases: a document with only KeyList fits a keyboard but neither a headset nor an
    // unknown kind. StageDPIs with KeyList fits a mouse. CustomLightMode together with DPI stages
    // fits no kind at all, since keyboard and mouse each exclude the other.
    switch (kind) {
        case kDeviceKeyboard:
            return !mouse && !headset;
        case kDeviceMouse:
        case kDeviceMouseReceiver:
            return mouse && !keyboard && !headset;
        case kDeviceHeadset:
            return !keyboard && !mouse && !keys;
        default:
            return !keyboard && !mouse && !headset && !keys;
    }
}

void CDeviceProfileList::SetPaths(const std::string& deviceFolder, const std::string& defaultDocumentPath) {
    // An empty folder leaves folder_ empty, which Init and NewProfile treat as having no device
    // folder. Otherwise the trailing slash lets GetListPath and GetDocumentPath append file names
    // directly.
    folder_ = deviceFolder.empty() ? std::string() : WithSlash(deviceFolder);
    defaultDocumentPath_ = defaultDocumentPath;
    if (!folder_.empty()) MakeFolders(folder_);
}

std::string CDeviceProfileList::GetDocumentPath(const std::string& profileId) const {
    return folder_ + profileId + kProfileDocumentExtension;
}

std::vector<std::string> CDeviceProfileList::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const ProfileEntry& e : entries_) names.push_back(e.name);
    return names;
}

std::string CDeviceProfileList::GetCurrentProfileId() const {
    // current_ is range-checked, so -1 before Init gives an empty identifier rather than an
    // out-of-bounds read.
    return current_ >= 0 && current_ < GetCount() ? entries_[static_cast<std::size_t>(current_)].id
                                                  : std::string();
}

std::string CDeviceProfileList::GetCurrentName() const {
    return current_ >= 0 && current_ < GetCount() ? entries_[static_cast<std::size_t>(current_)].name
                                                  : std::string();
}

int CDeviceProfileList::IndexOf(const std::string& id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (entries_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

// Exact matches win over case-insensitive ones: with names {"profile", "Profile"}, looking up
// "Profile" gives 1, not 0.
int IndexOfProfileName(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameNameIgnoringCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

int CDeviceProfileList::IndexOfName(const std::string& name) const {
    return IndexOfProfileName(Names(), name);
}

int CDeviceProfileList::Reread(const std::string& keepId) {
    std::vector<ProfileEntry> read = ReadEntries(nullptr);
    // An empty result covers both an unreadable file and one with no accepted entries; either way
    // entries_ and current_ stay as they were.
    if (!read.empty()) {
        const std::string currentId = GetCurrentProfileId();
        const bool listed =
            std::any_of(read.begin(), read.end(), [&](const ProfileEntry& e) { return e.id == currentId; });
        if (!currentId.empty() && !listed) {
            // Removed elsewhere while this device holds it: it stays where it was.
            const std::size_t at = std::min(static_cast<std::size_t>(current_), read.size());
            read.insert(read.begin() + static_cast<std::ptrdiff_t>(at),
                        entries_[static_cast<std::size_t>(current_)]);
        }
        entries_ = std::move(read);
        // Found by identifier because the entry may have moved in the file. A non-empty current id
        // is always found again, since it was inserted above when the file lacked it.
        current_ = IndexOf(currentId);
    }
    // keepId is looked up even when the reread found nothing, and then in the old entries. An
    // empty keepId skips the lookup and returns -1.
    return keepId.empty() ? -1 : IndexOf(keepId);
}

bool CDeviceProfileList::NameTaken(const std::string& name, int except) const {
    // The comparison ignores case, so "profile1" counts as taken by "Profile1". except skips the
    // entry being renamed, so it may keep its name or change only its case.
    for (int i = 0; i < GetCount(); ++i)
        if (i != except && SameNameIgnoringCase(entries_[static_cast<std::size_t>(i)].name, name))
            return true;
    return false;
}

std::string CDeviceProfileList::NewProfileId() const {
    // Time identifiers of this process never repeat; a document left by
    // another process or an earlier clock is not overwritten either.
    for (;;) {
        // The loop ends only on an identifier that is neither a document on disk nor listed in
        // entries_. An id that is listed without a document, or a document that is not listed, is
        // never reused.
        std::string id = json_.MakeTimeId();
        bool used = FileExists(GetDocumentPath(id));
        for (const ProfileEntry& e : entries_) used = used || e.id == id;
        if (!used) return id;
    }
}

std::vector<ProfileEntry> CDeviceProfileList::ReadEntries(Json::Value* selection) const {
    const Json::Value document = json_.ReadJson(GetListPath());
    if (selection != nullptr) *selection = json::Get(document, "profileselect");
    const Json::Value& list = json::Get(document, "profilelist");
    const Json::ArrayIndex n = json::Count(list, kMaxProfileEntries, "profilelist");
    std::vector<ProfileEntry> entries;
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        ProfileEntry e{json::Text(json::Get(list[i], "profilename"), "profilename"),
                       json::Text(json::Get(list[i], "profileUUID"), "profileUUID")};
        // The id becomes the document's file name, so it must be a plain file name both alone and
        // with the extension. A duplicate id is refused as well, so the first entry with an id
        // wins and no two entries share one document.
        bool refused = !IsPlainFileName(e.id) || !IsPlainFileName(e.id + kProfileDocumentExtension);
        for (const ProfileEntry& other : entries) refused = refused || other.id == e.id;
        if (refused) {
            TraceF("%s: entry %u refused: \"%s\" does not name a document of its own\n", kProfileListFileName,
                   i, e.id.c_str());
            continue;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

int CDeviceProfileList::WriteList() const {
    // Other top-level keys of the file are kept.
    Json::Value document = json_.ReadJson(GetListPath());
    // A missing or non-object file starts from an empty object, so the keyed assignments below
    // have an object to write into.
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const ProfileEntry& e : entries_) {
        Json::Value entry(Json::objectValue);
        entry["profilename"] = e.name;
        entry["profileUUID"] = e.id;
        // Each entry gets fixed link fields; ReadEntries reads back only the name and the
        // identifier.
        entry["profileislink"] = 0;
        entry["profilelinkmame"] = "";
        list.append(entry);
    }
    document["profilelist"] = list;
    // A -1 current is written as 0. Init in turn resets any out-of-range selection it reads to 0.
    document["profileselect"] = current_ < 0 ? 0 : current_;
    return json_.WriteJson(GetListPath(), document);
}

int CDeviceProfileList::WriteDocument(Json::Value document, const ProfileEntry& entry) const {
    // Every document written is stamped with the entry's name and identifier, so a copied or
    // imported document takes the new entry's values instead of its source's.
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document["profilename"] = entry.name;
    document["profileUUID"] = entry.id;
    return json_.WriteJson(GetDocumentPath(entry.id), document);
}

void CDeviceProfileList::Init() {
    entries_.clear();
    current_ = -1;
    // Without a folder the list stays empty and current_ stays -1, so every operation that needs a
    // current profile refuses.
    if (folder_.empty()) return;
    Json::Value selection;
    entries_ = ReadEntries(&selection);
    int select = 0;
    if (entries_.empty()) {
        RebuildList();
    } else {
        const std::int64_t s = json::Int(selection, "profileselect");
        // A negative or out-of-range selection falls back to the first entry: with 3 entries and
        // profileselect 7, entry 0 becomes current.
        select = (s >= 0 && s < GetCount()) ? static_cast<int>(s) : 0;
    }
    // Select rereads the file itself, so after RebuildList it picks up the list just written.
    Select(select, false);
}

void CDeviceProfileList::RebuildList() {
    // A list that cannot be read is kept for the user rather than overwritten.
    SetAsideUnreadableList(GetListPath(), json_);
    // The documents are the profiles; a lost list must not hide them.
    entries_ = FindProfileDocuments(folder_, json_);
    // current_ is set before anything is written, so WriteList records 0 as the selection.
    current_ = 0;
    if (entries_.empty()) {
        const ProfileEntry first{"Profile1", NewProfileId()};
        entries_.push_back(first);
        // The fresh document is written before WriteList names it. If the factory document does
        // not read as an object, WriteDocument writes an object holding only the name and
        // identifier.
        WriteDocument(json_.ReadJson(defaultDocumentPath_), first);
    } else {
        TraceF("%s: rebuilt from %zu profile documents\n", GetListPath().c_str(), entries_.size());
    }
    WriteList();
}

ProfileOutcome CDeviceProfileList::Select(int index, bool load) {
    if (index < 0 || index >= GetCount()) return {};
    // chosen is copied before Reread, because Reread replaces entries_ and index may then name
    // another entry.
    const std::string chosen = entries_[static_cast<std::size_t>(index)].id;
    const std::string previous = GetCurrentProfileId();
    // With entries [A, B] and index 1, if another process has since put C first, B now sits at 2,
    // and 2 is what becomes current.
    const int at = Reread(chosen);
    if (at < 0) {
        TraceF("%s: profile %s is no longer listed, not selected\n", kProfileListFileName, chosen.c_str());
        return {};
    }
    // Without a device or without load only the selection changes. A device, when present, gets
    // the new paths after the list is written.
    if (device_ == nullptr || !load) {
        current_ = at;
        WriteList();
        if (device_ != nullptr) device_->SetDocumentPaths(chosen);
        return {true, {}};
    }
    device_->SetDocumentPaths(chosen);
    const bool loaded = device_->LoadProfile() != 0;
    // Falls back only to a different previous profile that is still listed. Otherwise the chosen
    // one becomes current even though it was not loaded, and the outcome is not done.
    if (!loaded && !previous.empty() && previous != chosen && IndexOf(previous) >= 0) {
        // The previous profile stays current with its own settings, so that
        // no later save puts them into the chosen profile's document.
        TraceF("%s: not loaded, %s stays current\n", GetDocumentPath(chosen).c_str(), previous.c_str());
        device_->SetDocumentPaths(previous);
        device_->LoadProfile();
        return {};
    }
    current_ = at;
    WriteList();
    // The device gets no hardware write when nothing was loaded.
    if (loaded) device_->WriteProfileToDevice(ProfileWrite::kSelected);
    return {loaded, {}};
}

ProfileOutcome CDeviceProfileList::AddAndSelect(const ProfileEntry& entry, Json::Value document) {
    // The document comes first, so that the list never names a missing one.
    WriteDocument(std::move(document), entry);
    entries_.push_back(entry);
    WriteList();
    // Select finds the new entry by its identifier after its own reread, so the entry becomes
    // current even if the file's order has changed meanwhile.
    Select(GetCount() - 1, true);
    return {true, {}};  // the list has the new profile, even if it could not be loaded
}

ProfileOutcome CDeviceProfileList::NewProfile() {
    if (folder_.empty()) return {};
    Reread();
    // The limit counts every entry after the reread, including those added elsewhere or by copy
    // and import; at 50 or more nothing is created.
    if (GetCount() >= kMaxNewProfiles) return {};
    std::string name;
    // Takes the lowest free number: with Profile1 and Profile3 listed, the new profile is
    // Profile2.
    for (int n = 1;; ++n) {
        name = "Profile" + std::to_string(n);
        if (!NameTaken(name)) break;
    }
    return AddAndSelect(ProfileEntry{name, NewProfileId()}, json_.ReadJson(defaultDocumentPath_));
}

ProfileOutcome CDeviceProfileList::CopyProfile() {
    if (current_ < 0) return {};
    Reread();
    // current_ is still valid after Reread, which keeps the current entry listed.
    const ProfileEntry source = entries_[static_cast<std::size_t>(current_)];
    std::string name = source.name + " copy";
    while (NameTaken(name)) name += " copy";
    return AddAndSelect(ProfileEntry{name, NewProfileId()}, json_.ReadJson(GetDocumentPath(source.id)));
}

ProfileOutcome CDeviceProfileList::RenameProfile(const std::string& name) {
    if (current_ < 0) return {};
    if (name.empty()) return {false, kTextNameEmpty};
    Reread();
    // except is current_, so keeping the same name or changing only its case is allowed.
    if (NameTaken(name, current_)) return {false, kTextNameTaken};
    ProfileEntry& entry = entries_[static_cast<std::size_t>(current_)];
    entry.name = name;
    WriteList();
    // The document is rewritten as well, so both the list and the document carry the new name.
    WriteDocument(json_.ReadJson(GetDocumentPath(entry.id)), entry);
    return {true, {}};
}

ProfileOutcome CDeviceProfileList::DeleteProfile() {
    if (current_ < 0) return {};
    Reread();
    // Counted after the reread, so a profile added by another process can make deletion possible.
    if (GetCount() < 2) return {false, kTextLastProfile};
    const ProfileEntry removed = entries_[static_cast<std::size_t>(current_)];
    entries_.erase(entries_.begin() + current_);
    // The previous neighbour becomes current: deleting index 2 of 4 selects index 1, and deleting
    // index 0 selects the new index 0.
    current_ = current_ == 0 ? 0 : current_ - 1;
    // The list goes first: a crash in between leaves an unlisted document, not
    // a listed profile without one.
    WriteList();
    // A document that is already gone (ENOENT) is not reported. Other failures are traced, and the
    // profile stays removed from the list.
    if (std::remove(GetDocumentPath(removed.id).c_str()) != 0 && errno != ENOENT)
        TraceF("%s: not removed (%d)\n", GetDocumentPath(removed.id).c_str(), errno);
    // Select rereads and loads the neighbour. Its outcome is ignored.
    Select(current_, true);
    return {true, {}};  // the profile is gone, even if its neighbour could not be loaded
}

ProfileOutcome CDeviceProfileList::ResetProfile() {
    if (current_ < 0) return {};
    Reread();  // for the current name
    const ProfileEntry entry = entries_[static_cast<std::size_t>(current_)];
    Json::Value document = json_.ReadJson(defaultDocumentPath_);
    if (!json::At(json::Get(document, "Device"), 0).isObject()) {
        // Without the factory document (or its device section) there is
        // nothing to reset to; the profile is kept as it is.
        TraceF("%s: no factory document, profile not reset\n", defaultDocumentPath_.c_str());
        return {};
    }
    // For a headset, the current document's two custom equaliser entries replace the factory ones.
    // Entries that read as null keep the factory values.
    if (kind_ == kDeviceHeadset) {
        // The user's own equaliser curves survive a reset.
        const Json::Value current = json_.ReadJson(GetDocumentPath(entry.id));
        const Json::Value& section = json::At(json::Get(current, "Device"), 0);
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            const Json::Value& mine = json::Get(section, key);
            if (!mine.isNull()) json::Obj(json::Elem(json::Obj(document, "Device"), 0), key) = mine;
        }
    }
    WriteDocument(std::move(document), entry);
    // The document is rewritten before the device reloads it, so LoadProfile picks up the reset
    // content. The reset counts as done even if that load fails.
    if (device_ != nullptr) {
        device_->LoadProfile();
        device_->WriteProfileToDevice(ProfileWrite::kReset);
    }
    return {true, {}};
}

ProfileOutcome CDeviceProfileList::RestoreDefaults() {
    if (current_ < 0 || device_ == nullptr) return {};
    if (!device_->RestoreDefaults()) return {};  // no factory section: nothing changed
    device_->WriteProfileToDevice(ProfileWrite::kDefaults);
    return {true, {}};
}

ProfileOutcome CDeviceProfileList::ImportProfile(const std::string& path) {
    if (current_ < 0) return {};
    Json::Value document = json_.ReadJson(path);
    // A profile document needs both list keys at the top level and an object as the first "Device"
    // element. Anything else, including an unreadable file, gets kTextNotProfile.
    if (!document.isObject() || !document.isMember("profilename") || !document.isMember("profileUUID") ||
        !json::At(json::Get(document, "Device"), 0).isObject()) {
        TraceF("%s: not a profile document, not imported\n", path.c_str());
        return {false, kTextNotProfile};
    }
    if (!ProfileDocumentFitsKind(kind_, document)) return {false, kTextImportRefused};

    Reread();
    // The profile keeps the name it had where it was exported.
    std::string name = TrimBlanks(json::Text(json::Get(document, "profilename"), "profilename"));
    // A name made only of blanks falls back to the file name without its extension:
    // "/tmp/Work.Json" gives "Work".
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    // The suffixes accumulate: with "Work" and "Work(1)" taken, the name becomes "Work(1)(2)".
    for (int n = 1; NameTaken(name); ++n) name += "(" + std::to_string(n) + ")";
    // WriteDocument replaces the imported identifier with the fresh one, so an import never
    // overwrites an existing document.
    return AddAndSelect(ProfileEntry{name, NewProfileId()}, std::move(document));
}

ProfileOutcome CDeviceProfileList::ReplaceCurrent(Json::Value document) {
    if (current_ < 0) return {};
    Reread();  // for the current name
    const ProfileEntry entry = entries_[static_cast<std::size_t>(current_)];
    // WriteJson returns nonzero on failure, and then nothing reaches the device.
    if (WriteDocument(std::move(document), entry) != 0) return {};
    if (device_ != nullptr) {
        // A failed load stops before the hardware write and reports not done, though the document
        // on disk has already been replaced.
        if (device_->LoadProfile() == 0) return {};
        device_->WriteProfileToDevice(ProfileWrite::kSelected);
    }
    return {true, {}};
}

ProfileOutcome CDeviceProfileList::ExportProfile(const std::string& path) const {
    if (current_ < 0 || path.empty()) return {};
    // The export copies the current document as it is on disk.
    const Json::Value document = json_.ReadJson(GetDocumentPath(GetCurrentProfileId()));
    // Nothing readable to export: no empty file is made.
    if (document.isNull() || json_.WriteJson(path, document) != 0) return {false, kTextExportFailed};
    return {true, {}};
}

}  // namespace r88
