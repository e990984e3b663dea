#pragma once
// Values of r88ctl's options: whole decimal numbers within bounds, colours
// as R,G,B.
#include <optional>
#include <string>

#include "lighting/light_tables.h"

namespace r88 {

// The whole decimal number `text` when it lies in low..high; none for
// anything else (empty, signs or blanks around it, trailing characters).
std::optional<long> ParseNumber(const std::string& text, long low, long high);

// "R,G,B", each 0..255.
std::optional<Rgb> ParseColour(const std::string& text);

}  // namespace r88
