/*
 * Serves a named pipe of text commands: it makes the FIFO, polls it without blocking, and hands
 * each newline-ended line to the callback until the stop flag is set.
 */
#include "tests/kernel/control_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace r88::kernel {

void ServeControlLines(const std::string& path, const std::atomic<bool>& stop,
                       const std::function<void(const std::string& line)>& onLine) {
    ::mkfifo(path.c_str(), 0600);
    // Opened for writing too, so that a writer closing it gives no end of file.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    std::string text;
    char chunk[256];
    while (!stop) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // With nothing to read, the loop sleeps 5 ms and then checks stop again, so a stop request
        // is seen within a few milliseconds.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        text.append(chunk, static_cast<size_t>(n));
        // A partial line waits in text for its end. For example, input "a\nb" calls onLine with
        // "a" and keeps "b".
        for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1))
            onLine(text.substr(0, end));
    }
    ::close(fd);
}

}  // namespace r88::kernel
