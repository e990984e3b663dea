#pragma once
// Light frames of a device that answers each one (the mouse pad's stream),
// sent from a thread of their own so that whoever renders them never waits
// for the device. One waiting slot: a new frame replaces one that has not
// gone out yet, nothing is queued, and no frame allocates. A frame the
// device did not take pauses the stream, 200 ms after the failed exchange
// ended, doubling to 2 s while the device stays silent; a frame that goes
// through ends the pause.
//
// The sender can also keep a device's stream going by itself: told that the
// frame changed, it takes the current frame from a source, at most once a
// period, and sends it when it differs from the last one sent, so whoever
// renders the frames neither sends nor keeps the cadence. An unchanged frame
// goes again only now and then: a frame every period that the device already
// shows costs both sides for nothing.
#include <array>
#include <atomic>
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
    // On its own cadence, an unchanged frame is sent again after this long
    // (a device that lost one, or started afresh, gets it back).
    static constexpr std::chrono::milliseconds kRepeatUnchanged{250};
    // A change is looked at no sooner than this after its first LED was
    // written: a light pass writes its LEDs one by one, and a frame taken
    // halfway through would show the device half of the old picture.
    static constexpr std::chrono::microseconds kSettle{1000};
    // Sends one frame to the device and waits for its answer; 1 when it was taken.
    using SendFrame = std::function<int(std::span<const std::uint8_t> frame)>;

    // Writes the current frame into `out` and returns its length; 0 when
    // there is nothing to send now (runs on the sender's thread).
    using FrameSource = std::function<std::size_t(std::span<std::uint8_t> out)>;

    explicit CLightStreamSender(SendFrame send);
    // Stops; a frame on its way is waited for (its exchange has a time-out).
    ~CLightStreamSender();
    CLightStreamSender(const CLightStreamSender&) = delete;
    CLightStreamSender& operator=(const CLightStreamSender&) = delete;

    // Hands a frame over and returns at once. False when it was dropped: the
    // stream is paused, or the frame is longer than kMaxFrameBytes.
    bool Submit(std::span<const std::uint8_t> frame);
    // From now on takes the source's frame after each FrameChanged, at most
    // once every `period` (the first time a period from now), and sends it
    // when it differs from the last frame sent; the last frame goes again
    // after kRepeatUnchanged. Sent through `send` when given, else as
    // Submit's frames go. A paused stream skips its turns. Until Stop.
    void StreamEvery(std::chrono::milliseconds period, FrameSource source, SendFrame send = nullptr);
    bool Streaming() const;
    // The frame the source reads has changed (any thread; cheap when called
    // for every LED of a frame).
    void FrameChanged();
    // Around a light pass (its thread only): the changes it makes are told
    // once, when the pass is through and its frame complete, so the stream
    // neither wakes for the first LED nor waits for the frame to settle.
    void HoldChanges() { held_.store(true); }
    void ReleaseChanges();
    // Ends the thread, the cadence and the pause; Submit starts it again.
    void Stop();

    struct Counters {
        std::uint64_t sent = 0;      // taken by the device
        std::uint64_t failed = 0;    // sent and not taken
        std::uint64_t replaced = 0;  // overwritten in the slot before they went out
        std::uint64_t paused = 0;    // dropped while the stream was paused
        std::uint64_t unchanged = 0; // cadence turns whose frame the device already had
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
    FrameSource source_;
    SendFrame sourceSend_;
    std::chrono::milliseconds period_{0};
    Clock::time_point nextDue_{};  // the earliest next look at the source
    std::atomic<bool> changed_{true};
    std::atomic<bool> held_{false};
    std::atomic<bool> heldChange_{false};  // a change not told while held
    // When the pending change began (steady clock ticks).
    std::atomic<Clock::rep> changedSince_{0};
    // The last frame the device took (thread only).
    std::array<std::uint8_t, kMaxFrameBytes> lastSent_{};
    std::size_t lastSentBytes_ = 0;
    Clock::time_point lastSentAt_{};
    Clock::time_point repeatAt_{};  // when an unchanged frame is looked at again
    // Only the thread touches this copy, so the slot is free while a frame is out.
    std::array<std::uint8_t, kMaxFrameBytes> sending_{};
    std::thread thread_;
};

}  // namespace r88
