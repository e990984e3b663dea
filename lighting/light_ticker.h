#pragma once
// The light thread's clock. A light thread renders a frame once its tick
// counter reaches the effect's frame period. Every device kind and the
// synchronised lighting count the same tick: a pass of the loop, a 1 ms wait
// plus the time the clock needs to move on by more than 1 ms (or a 1 ms
// sleep), about 2 ms, so an effect runs at one speed whoever renders it.
// Counting ticks from the time that passed, instead of counting loop passes,
// lets the thread sleep until its next frame is due and still render every
// frame on the same tick as a thread that polls.
#include <chrono>

namespace r88 {

// The length of one tick.
inline constexpr std::chrono::milliseconds kLightTick{2};

class CLightTicker {
public:
    using Clock = std::chrono::steady_clock;

    explicit CLightTicker(Clock::time_point start);

    static constexpr Clock::duration TickLength() { return kLightTick; }
    // Counts the ticks that have passed up to `now`.
    void Advance(Clock::time_point now);
    int Count() const { return count_; }
    // After a frame: the counter starts again from 0.
    void Reset() { count_ = 0; }
    // After a frame of a batch: the ticks after its own still count towards
    // the next frame.
    void Take(int ticks) { count_ = ticks < count_ ? count_ - ticks : 0; }
    // While the thread renders nothing (no channel, synchronised lighting):
    // no ticks are counted for that time.
    void Rebase(Clock::time_point now) { last_ = now; }
    // When the counter will have reached `count` (now, if it has already).
    Clock::time_point When(int count) const;

private:
    Clock::time_point last_;  // when the last counted tick fell
    int count_ = 0;
};

}  // namespace r88
