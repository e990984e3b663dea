/*
 * Gives the file readers real paths under one temporary folder per process. Folder creates it on
 * first use, and a static object deletes it at exit. WriteInputFile, FreshFolder and WriteTextFile
 * all build their paths under it.
 */
#include "fuzz/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace r88::fuzz {

namespace {
// In memory where the machine has it: the targets write a file per input.
std::string Folder() {
    // The static initialiser runs the lambda once. mkdtemp replaces the XXXXXX with a unique name,
    // and the process aborts if it fails, since every path depends on this folder.
    static const std::string folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "r88-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        // The folder goes with the process.
        static const struct Remover {
            std::string path;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } remover{pattern};
        return pattern;
    }();
    return folder;
}
}  // namespace

std::string WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/" + name;
    // Truncates, so a longer earlier input of the same name leaves no tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string FreshFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(Folder()) / name;
    std::error_code ec;
    // Errors from removing and creating are ignored through `ec`.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder.string() + "/";
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace r88::fuzz
