#include "platform/hid_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace r88 {

HidEvent::HidEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HidEvent::~HidEvent() {
    if (fd_ >= 0) close(fd_);
}

void HidEvent::Set() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // The counter only saturates after 2^64 - 2 sets; a failed write means it is already set.
    [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
}

void HidEvent::Reset() {
    if (fd_ < 0) return;
    uint64_t value = 0;
    [[maybe_unused]] ssize_t n = read(fd_, &value, sizeof value);
}

}  // namespace r88
