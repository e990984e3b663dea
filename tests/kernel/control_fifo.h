#pragma once
// The device programs' control line: the checks in the guest write commands,
// one a line, into a FIFO the program serves until it is asked to stop.
#include <atomic>
#include <functional>
#include <string>

namespace r88::kernel {

// Makes the FIFO at `path` and hands every complete line written into it to
// `onLine`, until `stop` is set. Returns at once when the FIFO cannot be opened.
void ServeControlLines(const std::string& path, const std::atomic<bool>& stop,
                       const std::function<void(const std::string& line)>& onLine);

}  // namespace r88::kernel
