#pragma once
// The file readers take paths: a target writes its input to a file of its
// own first, in a private folder made once per process.
#include <cstddef>
#include <cstdint>
#include <string>

namespace r88::fuzz {

// The input written to `name` in the process's folder; its path.
std::string WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// The subfolder `name` of the process's folder, emptied (readers that write
// files beside the one they read start from nothing on every input); ends
// with '/'.
std::string FreshFolder(const std::string& name);

// `text` written to `path`.
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace r88::fuzz
