#include "platform/evdev_reader.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <ctime>

namespace r88 {
namespace {

constexpr std::uint32_t kX11KeycodeOffset = 8;
constexpr std::size_t kRecordSize = sizeof(input_event);
// Enough for a burst of reports; the kernel only hands out whole records.
constexpr std::size_t kReadRecords = 64;

struct ButtonCode {
    std::uint16_t code;
    InputMouseButton button;
    int xButton;
};

constexpr std::array<ButtonCode, 5> kButtons{{
    {BTN_LEFT, InputMouseButton::kLeft, 0},
    {BTN_RIGHT, InputMouseButton::kRight, 0},
    {BTN_MIDDLE, InputMouseButton::kMiddle, 0},
    {BTN_SIDE, InputMouseButton::kX1, 1},   // back
    {BTN_EXTRA, InputMouseButton::kX2, 2},  // forward
}};

constexpr std::size_t kWordBits = sizeof(unsigned long) * 8;
constexpr std::size_t kKeyWords = (KEY_MAX + kWordBits) / kWordBits;

template <std::size_t N>
bool TestBit(const std::array<unsigned long, N>& bits, unsigned bit) {
    return bit / kWordBits < N && (bits[bit / kWordBits] >> (bit % kWordBits)) & 1UL;
}

}  // namespace

bool KernelKeyState(int fd, std::vector<std::uint16_t>& down) {
    std::array<unsigned long, kKeyWords> bits{};
    if (::ioctl(fd, EVIOCGKEY(sizeof bits), bits.data()) < 0) return false;  // not an input node
    for (unsigned code = 0; code <= KEY_MAX; ++code)
        if (TestBit(bits, code)) down.push_back(static_cast<std::uint16_t>(code));
    return true;
}

EvdevReader::EvdevReader(int fd, std::size_t source, KeyStateQuery keyState)
    : fd_(fd), source_(source), keyState_(std::move(keyState)) {}

EvdevReader::~EvdevReader() {
    if (fd_ >= 0) ::close(fd_);
}

void EvdevReader::ReadAvailable(std::vector<InputDeviceEvent>& out) {
    if (ended_) return;
    if (fd_ < 0) return End(out);
    std::array<std::uint8_t, kRecordSize * kReadRecords> buffer;
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) return End(out);  // EOF, or ENODEV when the device was unplugged
    Feed(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), out);
}

void EvdevReader::Feed(std::span<const std::uint8_t> bytes, std::vector<InputDeviceEvent>& out) {
    if (ended_) return;
    while (!bytes.empty()) {
        input_event record;
        if (!partial_.empty() || bytes.size() < kRecordSize) {
            const std::size_t take = std::min(kRecordSize - partial_.size(), bytes.size());
            partial_.insert(partial_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
            bytes = bytes.subspan(take);
            if (partial_.size() < kRecordSize) return;
            std::memcpy(&record, partial_.data(), kRecordSize);
            partial_.clear();
        } else {
            std::memcpy(&record, bytes.data(), kRecordSize);
            bytes = bytes.subspan(kRecordSize);
        }
        const auto timeMs = static_cast<std::uint32_t>(static_cast<std::uint64_t>(record.input_event_sec) * 1000U +
                                                       static_cast<std::uint64_t>(record.input_event_usec) / 1000U);
        Decode(record.type, record.code, record.value, timeMs, out);
    }
}

std::optional<InputDeviceEvent> EvdevReader::MakeEvent(std::uint16_t code, std::int32_t value,
                                                       std::uint32_t timeMs) const {
    InputDeviceEvent event;
    event.source = source_;
    event.timeMs = timeMs;
    const auto button = std::find_if(kButtons.begin(), kButtons.end(),
                                     [code](const ButtonCode& b) { return b.code == code; });
    if (button != kButtons.end()) {
        if (value != 0 && value != 1) return std::nullopt;  // buttons do not repeat
        event.kind = value == 1 ? InputEventKind::kButtonDown : InputEventKind::kButtonUp;
        event.button = button->button;
        event.xButton = button->xButton;
        return event;
    }
    const auto scan = ScanCodeFromX11Keycode(static_cast<std::uint32_t>(code) + kX11KeycodeOffset);
    if (!scan) return std::nullopt;  // neither a key we know nor one of our buttons
    switch (value) {
        case 0:
            event.kind = InputEventKind::kKeyUp;
            break;
        case 1:
            event.kind = InputEventKind::kKeyDown;
            break;
        case 2:
            event.kind = InputEventKind::kKeyRepeat;
            break;
        default:
            return std::nullopt;
    }
    event.scan = *scan;
    return event;
}

void EvdevReader::Deliver(std::uint16_t code, const InputDeviceEvent& event,
                          std::vector<InputDeviceEvent>& out) {
    const auto at = std::find(down_.begin(), down_.end(), code);
    const bool up = event.kind == InputEventKind::kKeyUp || event.kind == InputEventKind::kButtonUp;
    if (up && at != down_.end()) down_.erase(at);
    if (!up && at == down_.end()) down_.push_back(code);
    out.push_back(event);
}

void EvdevReader::Resync(std::uint32_t timeMs, std::vector<InputDeviceEvent>& out) {
    std::vector<std::uint16_t> now;
    if (!keyState_ || !keyState_(fd_, now)) return;
    // Releases first, so that a key pressed again is not left down twice.
    for (const std::uint16_t code : std::vector<std::uint16_t>(down_)) {
        if (std::find(now.begin(), now.end(), code) != now.end()) continue;
        if (const auto event = MakeEvent(code, 0, timeMs)) Deliver(code, *event, out);
    }
    for (const std::uint16_t code : now) {
        if (std::find(down_.begin(), down_.end(), code) != down_.end()) continue;
        if (const auto event = MakeEvent(code, 1, timeMs)) Deliver(code, *event, out);
    }
}

void EvdevReader::Decode(std::uint16_t type, std::uint16_t code, std::int32_t value, std::uint32_t timeMs,
                         std::vector<InputDeviceEvent>& out) {
    if (type == EV_SYN) {
        if (code == SYN_DROPPED) {
            // The report in progress is incomplete as well.
            dropping_ = true;
            pending_.clear();
        } else if (code == SYN_REPORT) {
            if (dropping_) {
                // Keys changed while events were lost: the device's key state says which.
                dropping_ = false;
                Resync(timeMs, out);
            } else {
                for (const PendingEvent& p : pending_) Deliver(p.code, p.event, out);
            }
            pending_.clear();
        }
        return;
    }
    if (dropping_ || type != EV_KEY) return;
    if (const auto event = MakeEvent(code, value, timeMs)) pending_.push_back({code, *event});
}

void EvdevReader::End(std::vector<InputDeviceEvent>& out) {
    ended_ = true;
    // A report cut off by the end is not delivered.
    pending_.clear();
    partial_.clear();
    InputDeviceEvent event;
    event.kind = InputEventKind::kEnded;
    event.source = source_;
    out.push_back(event);
}

EvdevLoop::EvdevLoop(std::vector<int> fds, Callback onEvent) : onEvent_(std::move(onEvent)) {
    readers_.reserve(fds.size());
    for (const int fd : fds) Add(fd);
}

void EvdevLoop::Add(int fd) {
    readers_.push_back(std::make_unique<EvdevReader>(fd, readers_.size()));
}

void EvdevLoop::Watch(int watchFd, AddedDevices openAdded) {
    if (thread_.joinable()) return;
    watchFd_ = watchFd;
    openAdded_ = std::move(openAdded);
}

EvdevLoop::~EvdevLoop() {
    Stop();
}

bool EvdevLoop::Start() {
    if (!stop_.Valid() || thread_.joinable()) return false;
    stop_.Reset();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void EvdevLoop::Stop() {
    if (!thread_.joinable()) return;
    stop_.Set();
    thread_.join();
}

void EvdevLoop::Run() {
    std::vector<pollfd> fds;
    std::vector<EvdevReader*> polled;
    std::vector<InputDeviceEvent> events;
    for (;;) {
        fds.clear();
        polled.clear();
        const bool watching = watchFd_ >= 0 && openAdded_;
        fds.push_back({stop_.Fd(), POLLIN, 0});
        fds.push_back({watching ? watchFd_ : -1, POLLIN, 0});  // a negative fd is skipped
        for (const auto& reader : readers_) {
            if (reader->Ended()) continue;
            fds.push_back({reader->Fd(), POLLIN, 0});
            polled.push_back(reader.get());
        }
        if (polled.empty() && !watching) return;  // every device has gone
        const int r = ::poll(fds.data(), fds.size(), -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) return;
        if (fds[1].revents != 0) {
            if ((fds[1].revents & POLLIN) == 0) {
                watchFd_ = -1;  // the watch itself failed: what is open is still read
            } else {
                for (const int fd : openAdded_()) {
                    Add(fd);
                    InputDeviceEvent added;
                    added.kind = InputEventKind::kAdded;
                    added.source = readers_.size() - 1;
                    onEvent_(added);
                }
            }
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            const short revents = fds[i + 2].revents;
            if (revents == 0) continue;
            events.clear();
            // An unplugged node reports POLLERR/POLLHUP and its read() fails with
            // ENODEV; a closed fd (POLLNVAL) fails with EBADF: both end the reader.
            polled[i]->ReadAvailable(events);
            for (const InputDeviceEvent& event : events) onEvent_(event);
        }
    }
}

std::vector<EvdevDeviceInfo> ListReadableInputDevices(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<EvdevDeviceInfo> found;
    std::error_code ec;
    std::vector<std::string> paths;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("event", 0) == 0) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
        if (std::optional<EvdevDeviceInfo> info = ReadableInputDevice(path)) found.push_back(std::move(*info));
    return found;
}

std::optional<EvdevDeviceInfo> ReadableInputDevice(const std::string& path) {
    const int fd = OpenInputDevice(path);
    if (fd < 0) return std::nullopt;
    std::array<unsigned long, (EV_MAX + 1 + kWordBits - 1) / kWordBits> types{};
    std::array<unsigned long, (KEY_MAX + 1 + kWordBits - 1) / kWordBits> keys{};
    const bool haveKeys = ::ioctl(fd, EVIOCGBIT(0, sizeof types), types.data()) >= 0 && TestBit(types, EV_KEY) &&
                          ::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) >= 0;
    ::close(fd);
    if (!haveKeys) return std::nullopt;
    EvdevDeviceInfo info;
    info.path = path;
    info.keyboard = TestBit(keys, KEY_A) && TestBit(keys, KEY_Z);
    info.mouse = TestBit(keys, BTN_LEFT);
    if (!info.keyboard && !info.mouse) return std::nullopt;
    return info;
}

int OpenInputDevice(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The same clock as the X server's and the toolkit's time stamps.
    int clock = CLOCK_MONOTONIC;
    if (fd >= 0) ::ioctl(fd, EVIOCSCLOCKID, &clock);
    return fd;
}

}  // namespace r88
