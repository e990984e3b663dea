#include "platform/process_name.h"

#include <fstream>

namespace r88 {

namespace {
// The kernel keeps at most 15 bytes; a longer file is not what it wrote.
constexpr std::size_t kLongestName = 64;
}  // namespace

std::string ProcessName(std::uint32_t pid, const std::string& procRoot) {
    if (pid == 0) return {};
    std::ifstream comm(procRoot + "/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!comm || !std::getline(comm, name) || name.size() > kLongestName) return {};
    return name;
}

}  // namespace r88
