#pragma once
// The name a running process goes by (its command name, as `ps` shows it).
#include <cstdint>
#include <string>

namespace r88 {

// /proc/PID/comm without its line end; "" when the process is gone or pid
// is 0. `procRoot` is where the process folders are (tests give their own).
std::string ProcessName(std::uint32_t pid, const std::string& procRoot = "/proc");

}  // namespace r88
