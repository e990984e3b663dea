/*
 * Keeps one device's macro list file and its per-macro event files, and the list and event file
 * paths built from the device folder. Every public operation starts with ReadList, which decides
 * whether the list may be read or changed; Entries then turns it into name and id pairs, and
 * EventFileOf maps a list position to an event file path through GetEventFilePath. Add writes the
 * event file before the list, and DeleteMacro writes the list before removing the event file, so
 * an interruption leaves at most an unlisted event file. With an empty folder, set through the
 * constructor or SetFolder, every operation is refused before any file is touched.
 */
#include "macro/macro_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/paths.h"
#include "platform/trace.h"
#include "profile/json_access.h"
#include "profile/text_case.h"

namespace r88 {
namespace {

// Entries of a list file the store takes; the list is never cut on write.
constexpr Json::ArrayIndex kMaxListEntries = 4096;

// Any existing entry counts, a directory included, so NewMacroId never picks an id whose path is
// already in use.
bool FileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Names are compared with case ignored: "Macro_1" takes "macro_1".
bool NameTaken(const std::vector<MacroEntry>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const MacroEntry& e) { return SameNameIgnoringCase(e.name, name); });
}

}  // namespace

CMacroStore::CMacroStore(const std::string& deviceFolder, const std::string& listFileName)
    : listFileName_(listFileName) {
    SetFolder(deviceFolder);
}

void CMacroStore::SetFolder(const std::string& deviceFolder) {
    // An empty folder stays empty so that ReadList refuses it; any other folder gets its trailing
    // slash here, so list and event file names can be appended directly.
    folder_ = deviceFolder.empty() ? std::string() : WithSlash(deviceFolder);
}

std::string CMacroStore::GetEventFilePath(const std::string& id) const {
    const std::string name = id + kMacroFileExtension;
    // Both the bare id and the full file name must pass; an empty result makes every caller skip
    // the event file.
    if (!IsPlainFileName(id) || !IsPlainFileName(name)) return {};
    return folder_ + name;
}

CMacroStore::ListState CMacroStore::ReadList(Json::Value& document) const {
    // Without a device folder the list would be a file of the working folder.
    if (folder_.empty()) {
        document = Json::Value(Json::objectValue);
        return ListState::kUnusable;
    }
    const std::string path = GetListPath();
    struct stat st {};
    // Absent means either no such file (ENOENT) or an empty regular file, which therefore may be
    // overwritten; any other stat failure is not absent and the file goes on to ReadJson.
    const bool absent =
        ::stat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode) && st.st_size == 0;
    document = absent ? Json::Value(Json::objectValue) : json_.ReadJson(path);
    // A reference, so filling a null "MacroInfo" below changes document itself; for a non-object
    // it aliases document and serves only the check.
    Json::Value& list = document.isObject() ? document["MacroInfo"] : document;
    // A list file read as something other than an object holding a null or array "MacroInfo" is
    // refused, so no caller writes over it.
    if (!document.isObject() || !(list.isNull() || list.isArray())) {
        TraceF("%s: not a macro list, left as it is\n", path.c_str());
        return ListState::kUnusable;
    }
    if (list.isNull()) list = Json::Value(Json::arrayValue);
    // Only kRead means the file was really there; BuildMacroImage needs that, while writers accept
    // kAbsent and create the file.
    return absent ? ListState::kAbsent : ListState::kRead;
}

std::vector<MacroEntry> CMacroStore::Entries(const Json::Value& document) {
    const Json::Value& list = json::Get(document, "MacroInfo");
    // At most kMaxListEntries entries are taken; writers still write the whole document, so
    // entries past the limit stay in the file.
    const Json::ArrayIndex n = json::Count(list, kMaxListEntries, "MacroInfo");
    std::vector<MacroEntry> entries;
    entries.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i)
        entries.push_back({json::Text(json::Get(list[i], "MacroName"), "MacroName"),
                           json::Text(json::Get(list[i], "Guid"), "Guid")});
    return entries;
}

std::string CMacroStore::EventFileOf(const Json::Value& document, int index) const {
    const std::vector<MacroEntry> entries = Entries(document);
    // An index outside the list gives "" with no trace; an in-range id that names no event file
    // gives "" with a trace line.
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    const std::string& id = entries[static_cast<std::size_t>(index)].id;
    std::string path = GetEventFilePath(id);
    if (path.empty())
        TraceF("%s: macro %d: \"%s\" names no event file\n", listFileName_.c_str(), index, id.c_str());
    return path;
}

std::vector<MacroEntry> CMacroStore::LoadMacroList() const {
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return {};
    return Entries(document);
}

std::string CMacroStore::NewMacroId(const std::vector<MacroEntry>& entries) const {
    // Time identifiers of this process never repeat; an event file left by
    // another process or an earlier clock is not taken over either.
    for (;;) {
        // Draws again until the id is neither listed nor the name of an existing event file.
        std::string id = json_.MakeTimeId();
        bool used = FileExists(GetEventFilePath(id));
        for (const MacroEntry& e : entries) used = used || e.id == id;
        if (!used) return id;
    }
}

MacroAdded CMacroStore::Add(const Json::Value* eventDocument) {
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return {};
    Json::Value& list = document["MacroInfo"];
    // Refused from kMaxMacros (50) entries on, counted in the file as read.
    if (list.size() >= static_cast<Json::ArrayIndex>(kMaxMacros)) {
        TraceF("%s: %u macros, no more added\n", listFileName_.c_str(), list.size());
        return {};
    }
    const std::vector<MacroEntry> entries = Entries(document);
    std::string name;
    // Takes the lowest free number: with "macro_1" and "MACRO_2" listed, n=1 and n=2 are taken and
    // the new name is "macro_3".
    for (int n = 1;; ++n) {
        name = "macro_" + std::to_string(n);
        if (!NameTaken(entries, name)) break;
    }
    const std::string id = NewMacroId(entries);
    // The event file goes first: a crash in between leaves an unlisted file,
    // not a listed macro without its events.
    const std::string eventPath = GetEventFilePath(id);
    // AddMacro passes null, so no event file is written for it; a non-zero WriteJson result is a
    // failed write and adds nothing.
    if (eventDocument != nullptr && json_.WriteJson(eventPath, *eventDocument) != 0) return {};
    Json::Value entry(Json::objectValue);
    entry["MacroName"] = name;
    entry["Guid"] = id;
    list.append(entry);
    if (json_.WriteJson(GetListPath(), document) != 0) {
        // A list that could not be written must not leave behind the event file this call just
        // made.
        if (eventDocument != nullptr) ::unlink(eventPath.c_str());
        return {};
    }
    // The new macro is the last entry, so its index is the list size minus one.
    return {static_cast<int>(list.size()) - 1, name, id};
}

MacroAdded CMacroStore::AddMacro() {
    return Add(nullptr);
}

MacroRename CMacroStore::RenameMacro(int index, const std::string& name) {
    if (name.empty()) return MacroRename::kEmptyName;
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return MacroRename::kNotSaved;
    const std::vector<MacroEntry> entries = Entries(document);
    if (index < 0 || index >= static_cast<int>(entries.size())) return MacroRename::kNoMacro;
    // The macro being renamed counts too, so renaming it to its own name, or to a case variant of
    // it, gives kNameTaken.
    if (NameTaken(entries, name)) return MacroRename::kNameTaken;
    json::Obj(document["MacroInfo"][static_cast<Json::ArrayIndex>(index)], "MacroName") = name;
    return json_.WriteJson(GetListPath(), document) == 0 ? MacroRename::kDone : MacroRename::kNotSaved;
}

bool CMacroStore::DeleteMacro(int index) {
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return false;
    const std::vector<MacroEntry> entries = Entries(document);
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    const std::string id = entries[static_cast<std::size_t>(index)].id;
    // The path is taken before removeIndex, because EventFileOf reads the entry by its position in
    // document.
    const std::string eventPath = EventFileOf(document, index);
    Json::Value removed;
    document["MacroInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    // The list goes first: a crash in between leaves an unlisted event file.
    if (json_.WriteJson(GetListPath(), document) != 0) return false;
    if (eventPath.empty()) return true;
    // The entries are read again after the removal: a remaining macro with the same id still needs
    // the file.
    for (const MacroEntry& e : Entries(document)) {
        if (e.id == id) {
            TraceF("%s: kept, another macro uses it\n", eventPath.c_str());
            return true;
        }
    }
    // A file already gone is what deleting wants, so only other failures are traced.
    if (::unlink(eventPath.c_str()) != 0 && errno != ENOENT)
        TraceF("%s: not removed (%d)\n", eventPath.c_str(), errno);
    return true;
}

std::vector<MacroEvent> CMacroStore::LoadMacroEvents(int index) const {
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return {};
    const std::string path = EventFileOf(document, index);
    if (path.empty()) return {};
    std::vector<MacroEvent> events = ReadMacroEvents(json_.ReadJson(path));
    // The editor gets clamped delays; BuildMacroImage reads the files without this step.
    for (MacroEvent& e : events) e.delay = ShownDelay(e.delay);
    return events;
}

bool CMacroStore::SaveMacroEvents(int index, const std::string& name, const std::vector<MacroEvent>& events) {
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return false;
    const std::string path = EventFileOf(document, index);
    if (path.empty()) return false;
    Json::Value file(Json::objectValue);
    Json::Value& list = file["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& e : events) list.append(MacroEventToJson(e));
    // EventFileOf returned a path, so index is known to be inside the entries here.
    file["Guid"] = Entries(document)[static_cast<std::size_t>(index)].id;
    file["MacroName"] = name;
    file["Version"] = kMacroEventFileVersion;
    // A file over the reader's limit would read back as no events at all.
    if (CJsonFile::StyledText(file).size() > CJsonFile::kMaxFileSize) {
        TraceF("%s: %zu events are too many to keep, not saved\n", path.c_str(), events.size());
        return false;
    }
    return json_.WriteJson(path, file) == 0;
}

bool CMacroStore::ExportMacro(int index, const std::string& path) const {
    if (path.empty()) return false;
    Json::Value document;
    if (ReadList(document) == ListState::kUnusable) return false;
    const std::string eventPath = EventFileOf(document, index);
    if (eventPath.empty()) return false;
    const Json::Value events = json_.ReadJson(eventPath);
    if (events.isNull()) return false;  // nothing readable to export; no empty file is made
    return json_.WriteJson(path, events) == 0;
}

MacroAdded CMacroStore::ImportMacro(const std::string& path, MacroImportProblem* problem) {
    // The file is read once; its problem is reported to the caller and traced before the same
    // result decides the import.
    const MacroImportFile file = ReadMacroImport(path);
    if (problem != nullptr) *problem = file.problem;
    if (file.problem != MacroImportProblem::kNone)
        TraceF("%s, not imported\n", MacroImportRefusal(path, file).c_str());
    return ImportMacro(file);
}

MacroAdded CMacroStore::ImportMacro(const MacroImportFile& file) {
    if (file.problem != MacroImportProblem::kNone) return {};
    // The file's parsed document becomes the new macro's event file, written by Add before the
    // list entry.
    return Add(&file.document);
}

MacroImage CMacroStore::BuildMacroImage(std::size_t capacity) const {
    Json::Value document;
    // An absent list, being kAbsent rather than kRead, also builds nothing.
    if (ReadList(document) != ListState::kRead) return {};
    const int n = static_cast<int>(Entries(document).size());
    // Each event file is read once, so both passes over it see the same events.
    std::vector<std::vector<MacroEvent>> macros(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string path = EventFileOf(document, i);
        // A macro without an event file keeps an empty event vector, so the others keep their list
        // indexes.
        if (!path.empty()) macros[static_cast<std::size_t>(i)] = ReadMacroEvents(json_.ReadJson(path));
    }
    // The qualified name calls the free builder with the events read here, not this member again.
    return r88::BuildMacroImage(macros, capacity);
}

MacroImageBuilder StoreMacroImage(const CMacroStore& store) {
    // The builder holds the store by reference, so the store must outlive every call of it.
    return [&store](std::size_t capacity, std::vector<std::uint8_t>& image) {
        MacroImage built = store.BuildMacroImage(capacity);
        image = std::move(built.bytes);
        return built.result;
    };
}

}  // namespace r88
