// What the sound library writes into the caller's buffers: value texts in
// the 1024-byte value buffer (the input, cut or zero-padded to it).
#include <algorithm>
#include <array>
#include <cstring>

#include "fuzz/fuzz_targets.h"
#include "headset/sound_binding.h"

namespace r88::fuzz {

void FuzzSoundText(const std::uint8_t* data, std::size_t size) {
    std::array<std::byte, kSoundValueBufferBytes> buffer{};
    std::memcpy(buffer.data(), data, std::min(size, buffer.size()));
    (void)ParseSoundDecimal(buffer.data(), buffer.size());
    // A short text the library wrote without filling the buffer.
    (void)ParseSoundDecimal(buffer.data(), std::min(size, buffer.size()));
}

}  // namespace r88::fuzz
