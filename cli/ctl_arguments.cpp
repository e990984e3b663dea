/*
 * Turns r88ctl's option values into numbers and colours: ParseNumber accepts only a whole decimal
 * text inside given bounds, and ParseColour splits "R,G,B" at its commas and passes each part
 * through ParseNumber with bounds 0..255.
 */
#include "cli/ctl_arguments.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace r88 {

std::optional<long> ParseNumber(const std::string& text, long low, long high) {
    long value = 0;
    // from_chars skips no blanks, and the end check refuses any trailing character, so "12x" and
    // "12 " both give none.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<Rgb> ParseColour(const std::string& text) {
    std::array<std::uint8_t, 3> channels{};
    std::size_t from = 0;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const std::size_t comma = text.find(',', from);
        const bool last = c + 1 == channels.size();
        // Only the third part may lack a comma after it: "1,2" fails at the second part, and
        // "1,2,3,4" fails at the third.
        if (last != (comma == std::string::npos)) return std::nullopt;
        const auto value = ParseNumber(text.substr(from, last ? std::string::npos : comma - from), 0, 255);
        if (!value) return std::nullopt;
        channels[c] = static_cast<std::uint8_t>(*value);
        from = comma + 1;
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

}  // namespace r88
