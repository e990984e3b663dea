#pragma once
// A fingerprint of every file in a folder tree, to tell whether a run changed
// any of the user's files.
#include <map>
#include <string>
#include <vector>

namespace r88::bench {

// Relative path -> SHA-256 of the content (hex).
using FolderHashes = std::map<std::string, std::string>;

FolderHashes HashFolder(const std::string& folder);

// "changed: a", "added: b", "removed: c", one per file that differs.
std::vector<std::string> CompareHashes(const FolderHashes& before, const FolderHashes& after);

}  // namespace r88::bench
