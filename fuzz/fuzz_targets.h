#pragma once
// The fuzz targets: one function per parser of outside data, each taking any
// bytes. The core tests replay the committed corpus (fuzz/corpus/<name>/)
// through each; a build with R88_FUZZ=ON makes each a libFuzzer program.
#include <cstddef>
#include <cstdint>
#include <span>

namespace r88::fuzz {

struct FuzzTarget {
    const char* name;  // also the corpus folder's name
    void (*run)(const std::uint8_t* data, std::size_t size);
};

std::span<const FuzzTarget> FuzzTargets();

void FuzzHidDescriptor(const std::uint8_t* data, std::size_t size);
void FuzzSoundText(const std::uint8_t* data, std::size_t size);
void FuzzProfileDocument(const std::uint8_t* data, std::size_t size);
void FuzzMacroFile(const std::uint8_t* data, std::size_t size);
void FuzzUpdateResponse(const std::uint8_t* data, std::size_t size);
void FuzzCommandReply(const std::uint8_t* data, std::size_t size);
void FuzzNotificationReport(const std::uint8_t* data, std::size_t size);
void FuzzDataFiles(const std::uint8_t* data, std::size_t size);

}  // namespace r88::fuzz
