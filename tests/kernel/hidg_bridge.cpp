#include "tests/kernel/hidg_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <span>

namespace r88::kernel {
namespace {

constexpr int kPollMs = 100;
// A report the host does not take within this is dropped (the host stopped reading).
constexpr int kWriteTries = 200;

}  // namespace

HidgBridge::~HidgBridge() {
    Stop();
}

bool HidgBridge::Serve(size_t index, const std::string& node) {
    const auto& interfaces = device_->Interfaces();
    if (index >= interfaces.size()) return false;
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    fds_.push_back(fd);
    const bool numbered = interfaces[index].descriptor->usesReportIds;
    threads_.emplace_back([this, index, fd, numbered] { CarryToDevice(index, fd, numbered); });
    // One reader per collection: each sees the input reports of its own ids.
    for (size_t c = 0; c < interfaces[index].descriptor->collections.size(); ++c) {
        auto connection = device_->Connect(index, c, HidOpenMode{true, false, false});
        if (!connection) continue;
        connections_.push_back(connection);
        threads_.emplace_back([this, connection, fd, numbered] { CarryToHost(connection, fd, numbered); });
    }
    return true;
}

void HidgBridge::Stop() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    connections_.clear();
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    stop_ = false;
}

void HidgBridge::CarryToDevice(size_t index, int fd, bool numbered) {
    // byte 0 is the report id; a device without ids gets 0 there, as the emulated firmware expects
    uint8_t buffer[1025];
    while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = ::read(fd, buffer + 1, sizeof buffer - 1);
        if (n <= 0) continue;
        buffer[0] = 0;
        const uint8_t* report = numbered ? buffer + 1 : buffer;
        const size_t size = numbered ? static_cast<size_t>(n) : static_cast<size_t>(n) + 1;
        ++toDevice_;
        device_->DeliverOutput(index, std::span<const uint8_t>(report, size), false);
    }
}

void HidgBridge::CarryToHost(std::shared_ptr<sim::SimConnection> connection, int fd, bool numbered) {
    uint8_t buffer[1024];
    while (!stop_) {
        size_t n = 0;
        if (connection->Read(buffer, kPollMs, -1, n) != HidTransferResult::kCompleted || n == 0) continue;
        const uint8_t* report = numbered ? buffer : buffer + 1;
        const size_t size = numbered ? n : n - 1;
        // f_hid takes one report at a time: EAGAIN while the previous one is still queued.
        for (int tries = 0; tries < kWriteTries && !stop_; ++tries) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
            if (::write(fd, report, size) == static_cast<ssize_t>(size)) {
                ++toHost_;
                break;
            }
        }
    }
}

}  // namespace r88::kernel
