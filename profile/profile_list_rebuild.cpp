/*
 * Rebuilds a device's profile list from the documents in its folder, and moves aside a list file
 * that holds no list. FindProfileDocuments first collects the regular files with the profile
 * extension and sorts them oldest first, then reads each one. It keeps only documents whose
 * "profileUUID" equals the file's identifier and that have a string "profilename".
 * SetAsideUnreadableList renames a list file with no "profilelist" array to the first free
 * ".unreadable" name. Both only read through the given CJsonFile and write no document.
 */
#include "profile/profile_list_rebuild.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/paths.h"
#include "platform/trace.h"
#include "profile/json_access.h"

namespace r88 {
namespace {

// More torn lists than anyone keeps; it only bounds the search for a free name.
constexpr int kMaxUnreadableCopies = 1000;

// lstat does not follow links, so a dangling link still counts as a taken name and is never
// renamed over.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct Candidate {
    std::string id;
    timespec modified;
};

// Orders by seconds, then nanoseconds, then identifier, so files with the same time still sort the
// same way each run.
bool OlderFirst(const Candidate& a, const Candidate& b) {
    return std::tie(a.modified.tv_sec, a.modified.tv_nsec, a.id) <
           std::tie(b.modified.tv_sec, b.modified.tv_nsec, b.id);
}

}  // namespace

std::vector<ProfileEntry> FindProfileDocuments(const std::string& folder, const CJsonFile& json) {
    const std::string_view extension = kProfileDocumentExtension;
    std::vector<Candidate> candidates;
    std::error_code ec;
    // The first error ends the listing; files found before it are kept.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(extension)) continue;
        const std::string id = name.substr(0, name.size() - extension.size());
        // Links are not followed: only the folder's own files are its profiles.
        struct stat st {};
        if (!IsPlainFileName(id) || ::lstat((folder + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        candidates.push_back({id, st.st_mtim});
    }
    if (ec) TraceF("%s: not listed whole (%d)\n", folder.c_str(), ec.value());
    // Sorting comes before reading, so the kMaxProfileEntries cap keeps the oldest documents.
    std::sort(candidates.begin(), candidates.end(), OlderFirst);

    std::vector<ProfileEntry> entries;
    for (const Candidate& c : candidates) {
        if (entries.size() >= kMaxProfileEntries) break;
        // ReadJson refuses files that are too large or not JSON.
        const Json::Value document = json.ReadJson(folder + c.id + kProfileDocumentExtension);
        const Json::Value& name = json::Get(document, "profilename");
        const Json::Value& id = json::Get(document, "profileUUID");
        // File names are unique, so requiring the identifier to match the name keeps identifiers
        // unique across entries.
        if (!name.isString() || !id.isString() || id.asString() != c.id) {
            TraceF("%s%s: not a profile document of this folder\n", c.id.c_str(), kProfileDocumentExtension);
            continue;
        }
        entries.push_back({name.asString(), c.id});
    }
    return entries;
}

std::string SetAsideUnreadableList(const std::string& path, const CJsonFile& json) {
    if (!Exists(path)) return {};
    const Json::Value list = json.ReadJson(path);
    if (list.isObject() && json::Get(list, "profilelist").isArray()) return {};
    // n = 0 tries the bare suffix. For example, when ".unreadable" and ".unreadable.1" exist, the
    // file becomes ".unreadable.2".
    for (int n = 0; n <= kMaxUnreadableCopies; ++n) {
        std::string target = path + kUnreadableListSuffix;
        if (n > 0) target += "." + std::to_string(n);
        if (Exists(target)) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            TraceF("%s: not set aside (%d)\n", path.c_str(), errno);
            return {};
        }
        TraceF("%s: no profile list, kept as %s\n", path.c_str(), target.c_str());
        return target;
    }
    TraceF("%s: not set aside, no free name\n", path.c_str());
    return {};
}

}  // namespace r88
