#pragma once
// The bytes of an r88ctl memory dump ("0000: 01 02 ...") back into bytes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace r88::test {

inline std::vector<std::uint8_t> DumpBytes(const std::string& dump) {
    std::vector<std::uint8_t> bytes;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cells(line.substr(line.find(':') + 1));
        std::string cell;
        while (cells >> cell) bytes.push_back(static_cast<std::uint8_t>(std::stoul(cell, nullptr, 16)));
    }
    return bytes;
}

}  // namespace r88::test
