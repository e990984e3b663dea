#pragma once
// Light frames of a device that answers each one (the mouse pad's stream),
// sent from a thread of their own so that whoever renders them never waits
// for the device. One waiting slot: a new frame replaces one that has not
// gone out yet, nothing is queued, and no frame allocates. A frame the
// device did not take pauses the stream, 200 ms after the failed exchange
// ended, doubling to 2 s while the device stays silent; a frame that goes
// through ends the pause.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

namespace r88 {

class CLightStreamSender {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxFrameBytes = 512;
    static constexpr std::chrono::milliseconds kFirstPause{200};
    static constexpr std::chrono::milliseconds kLongestPause{2000};
    // Sends one frame to the device and waits for its answer; 1 when it was taken.
    using SendFrame = std::function<int(std::span<const std::uint8_t> frame)>;

    explicit CLightStreamSender(SendFrame send);
    // Stops; a frame on its way is waited for (its exchange has a time-out).
    ~CLightStreamSender();
    CLightStreamSender(const CLightStreamSender&) = delete;
    CLightStreamSender& operator=(const CLightStreamSender&) = delete;

    // Hands a frame over and returns at once. False when it was dropped: the
    // stream is paused, or the frame is longer than kMaxFrameBytes.
    bool Submit(std::span<const std::uint8_t> frame);
    // Ends the thread and the pause; Submit starts it again.
    void Stop();

    struct Counters {
        std::uint64_t sent = 0;      // taken by the device
        std::uint64_t failed = 0;    // sent and not taken
        std::uint64_t replaced = 0;  // overwritten in the slot before they went out
        std::uint64_t paused = 0;    // dropped while the stream was paused
    };
    Counters Totals() const;
    // The pause the next failure would start from (0 while frames go through).
    std::chrono::milliseconds CurrentPause() const;

private:
    void Run();

    SendFrame send_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::array<std::uint8_t, kMaxFrameBytes> slot_{};
    std::size_t slotBytes_ = 0;
    bool waiting_ = false;
    bool stop_ = false;
    Clock::time_point pausedUntil_{};
    std::chrono::milliseconds pause_{0};
    Counters counters_;
    // Only the thread touches this copy, so the slot is free while a frame is out.
    std::array<std::uint8_t, kMaxFrameBytes> sending_{};
    std::thread thread_;
};

}  // namespace r88
