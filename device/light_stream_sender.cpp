#include "device/light_stream_sender.h"

#include <pthread.h>

#include <algorithm>

#include "device/hid_command_channel.h"

namespace r88 {

CLightStreamSender::CLightStreamSender(SendFrame send) : send_(std::move(send)) {}

CLightStreamSender::~CLightStreamSender() {
    Stop();
}

bool CLightStreamSender::Submit(std::span<const std::uint8_t> frame) {
    if (frame.size() > kMaxFrameBytes) return false;
    {
        std::lock_guard lock(mutex_);
        if (Clock::now() < pausedUntil_) {
            ++counters_.paused;
            return false;
        }
        if (waiting_) ++counters_.replaced;
        std::copy(frame.begin(), frame.end(), slot_.begin());
        slotBytes_ = frame.size();
        waiting_ = true;
        if (!thread_.joinable()) {
            stop_ = false;
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
    return true;
}

void CLightStreamSender::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_ = false;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // A new connection starts without the old one's pause.
    std::lock_guard lock(mutex_);
    pausedUntil_ = {};
    pause_ = std::chrono::milliseconds(0);
}

CLightStreamSender::Counters CLightStreamSender::Totals() const {
    std::lock_guard lock(mutex_);
    return counters_;
}

std::chrono::milliseconds CLightStreamSender::CurrentPause() const {
    std::lock_guard lock(mutex_);
    return pause_;
}

void CLightStreamSender::Run() {
    // Named, so that tools and the benchmarks tell it from the UI thread.
    pthread_setname_np(pthread_self(), "r88-stream");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (stop_) return;
        const std::size_t bytes = slotBytes_;
        std::copy_n(slot_.begin(), bytes, sending_.begin());
        waiting_ = false;
        lock.unlock();
        const int result = send_(std::span<const std::uint8_t>(sending_.data(), bytes));
        const Clock::time_point ended = Clock::now();
        lock.lock();
        if (result == kResultOk) {
            ++counters_.sent;
            pause_ = std::chrono::milliseconds(0);
            continue;
        }
        // The pause counts from the end of the exchange, so a time-out does
        // not use it up while it runs.
        ++counters_.failed;
        pause_ = pause_.count() == 0 ? kFirstPause : std::min(pause_ * 2, kLongestPause);
        pausedUntil_ = ended + pause_;
        waiting_ = false;
    }
}

}  // namespace r88
