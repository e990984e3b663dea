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

void CLightStreamSender::StreamEvery(std::chrono::milliseconds period, FrameSource source, SendFrame send) {
    // The thread calls the source and its send without the lock: they are
    // only replaced while it is not running.
    Stop();
    {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
        sourceSend_ = std::move(send);
        period_ = std::max(period, std::chrono::milliseconds(1));
        nextDue_ = Clock::now() + period_;
        repeatAt_ = nextDue_;
        changed_.store(true);
        if (!thread_.joinable()) {
            stop_ = false;
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

void CLightStreamSender::FrameChanged() {
    // Stamped before the flag is raised, so the thread never sees the flag
    // with the stamp of an older change.
    if (!changed_.load(std::memory_order_relaxed)) changedSince_.store(Clock::now().time_since_epoch().count());
    if (changed_.exchange(true)) return;
    if (held_.load()) {
        heldChange_.store(true);
        // Told by the release, unless it came in between and missed this one.
        if (held_.load()) return;
    }
    // Under the lock, so the thread cannot miss it between its check and its wait.
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

void CLightStreamSender::ReleaseChanges() {
    held_.store(false);
    if (!heldChange_.exchange(false)) return;
    // The frame is whole now: it needs no settling time.
    changedSince_.store((Clock::now() - std::chrono::duration_cast<Clock::duration>(kSettle)).time_since_epoch().count());
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

bool CLightStreamSender::Streaming() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(source_);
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
    source_ = nullptr;
    sourceSend_ = nullptr;
    lastSentBytes_ = 0;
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
        if (source_) {
            // A changed frame is looked at once its period is up; an unchanged
            // one only when it is due again.
            for (;;) {
                if (waiting_ || stop_) break;
                const Clock::time_point settled =
                    Clock::time_point(Clock::duration(changedSince_.load())) +
                    std::chrono::duration_cast<Clock::duration>(kSettle);
                const Clock::time_point lookAt =
                    changed_.load() ? std::max(nextDue_, settled) : std::max(nextDue_, repeatAt_);
                if (Clock::now() >= lookAt) break;
                wake_.wait_until(lock, lookAt);
            }
        } else {
            wake_.wait(lock, [this] { return waiting_ || stop_; });
        }
        if (stop_) return;
        std::size_t bytes = 0;
        const SendFrame* send = &send_;
        if (waiting_) {
            bytes = slotBytes_;
            std::copy_n(slot_.begin(), bytes, sending_.begin());
            waiting_ = false;
        } else {
            const Clock::time_point now = Clock::now();
            nextDue_ = now + period_;
            // Cleared before the source reads the frame: a change from now on is looked at next time.
            changed_.store(false);
            if (now < pausedUntil_) {
                // Looked at again once the pause is over.
                nextDue_ = pausedUntil_;
                changed_.store(true);
                ++counters_.paused;
                continue;
            }
            // Until the frame changes, the next look is a repeat.
            repeatAt_ = now + kRepeatUnchanged;
            bytes = std::min(source_(std::span<std::uint8_t>(sending_.data(), sending_.size())), sending_.size());
            if (bytes == 0) continue;
            if (bytes == lastSentBytes_ && now - lastSentAt_ < kRepeatUnchanged &&
                std::equal(sending_.begin(), sending_.begin() + static_cast<std::ptrdiff_t>(bytes),
                           lastSent_.begin())) {
                ++counters_.unchanged;
                continue;
            }
            if (sourceSend_) send = &sourceSend_;
        }
        lock.unlock();
        const int result = (*send)(std::span<const std::uint8_t>(sending_.data(), bytes));
        const Clock::time_point ended = Clock::now();
        lock.lock();
        if (result == kResultOk) {
            ++counters_.sent;
            pause_ = std::chrono::milliseconds(0);
            std::copy_n(sending_.begin(), bytes, lastSent_.begin());
            lastSentBytes_ = bytes;
            lastSentAt_ = ended;
            repeatAt_ = ended + kRepeatUnchanged;
            continue;
        }
        // A frame that did not go through is sent again after the pause, changed or not.
        lastSentBytes_ = 0;
        repeatAt_ = ended + pause_;
        // The pause counts from the end of the exchange, so a time-out does
        // not use it up while it runs.
        ++counters_.failed;
        pause_ = pause_.count() == 0 ? kFirstPause : std::min(pause_ * 2, kLongestPause);
        pausedUntil_ = ended + pause_;
        waiting_ = false;
    }
}

}  // namespace r88
