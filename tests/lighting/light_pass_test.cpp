// The light thread's schedule: sleeping until the next frame is due must
// render every frame on the tick of the design's loop, which wakes every
// millisecond and counts ticks as it goes, and every kind counts the same
// tick as the synchronised lighting.
#include "lighting/light_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "lighting/light_tables.h"
#include "lighting/sync_light_engine.h"

namespace r88 {
namespace {

using namespace std::chrono_literals;
using Clock = CLightTicker::Clock;

struct RecordingRenderer : ILightRenderer {
    LightSchedule schedule;
    Clock::time_point now{};
    std::vector<Clock::duration> frames;  // render times since the start
    int passes = 0;
    // At the end of each pass: its time since the start and the frames rendered so far.
    std::vector<std::pair<Clock::duration, std::size_t>> positions;
    Clock::time_point start{};
    virtual ~RecordingRenderer() = default;

    LightSchedule CurrentLightSchedule() override { return schedule; }
    void RenderLightFrame() override { frames.push_back(now - start); }
    void EndLightPass() override {
        ++passes;
        positions.emplace_back(now - start, frames.size());
    }
};

// The loops of the design, one per device kind, waking every millisecond of
// the clock and rendering when the counter has reached the period:
//   mouse, keyboard: a 1 ms wait on the stop event; a tick each time the
//     clock has moved on by more than 1 ms since the last count;
//   mouse pad, headset: a 1 ms wait on the stop event, then a 1 ms sleep;
//     a tick per pass.
enum class DesignLoop { kClockCounting, kWaitAndSleep };

std::vector<Clock::duration> DesignFrames(DesignLoop loop, int period, Clock::duration span) {
    std::vector<Clock::duration> frames;
    int counter = 0;
    Clock::duration lastCount{0};
    Clock::duration t{0};
    for (;;) {
        t += 1ms;  // the wait on the stop event
        if (loop == DesignLoop::kWaitAndSleep) {
            t += 1ms;  // the sleep
            ++counter;
        } else if (t - lastCount > 1ms) {
            ++counter;
            lastCount = t;
        }
        if (t > span) break;
        if (counter >= period) {
            counter = 0;
            frames.push_back(t);
        }
    }
    return frames;
}

// The thread under test: it sleeps until the time each pass names, or until
// it is woken, every `wakeEvery` when given (a new light state, a key).
RecordingRenderer SleepingFrames(LightSchedule schedule, Clock::duration span, int* wakeUps = nullptr,
                                 FrameWatchers watchers = FrameWatchers::kPicture,
                                 Clock::duration wakeEvery = Clock::duration::zero()) {
    RecordingRenderer r;
    r.schedule = schedule;
    r.start = Clock::time_point{} + 1h;
    CLightTicker ticker(r.start);
    r.now = r.start + 1ms;  // the first pass follows the 1 ms wait
    Clock::time_point nextWake = r.start + wakeEvery;
    int wakes = 0;
    while (r.now - r.start <= span) {
        ++wakes;
        const Clock::time_point due = RunLightPass(ticker, r, true, false, r.now, watchers);
        EXPECT_GT(due, r.now);
        if (wakeEvery > Clock::duration::zero()) {
            while (nextWake <= r.now) nextWake += wakeEvery;
            r.now = std::min(due, nextWake);
        } else {
            r.now = due;
        }
    }
    if (wakeUps != nullptr) *wakeUps = wakes;
    return r;
}

TEST(LightPassTest, EveryKindRendersOnTheTicksOfItsDesignLoop) {
    const LightSchedule::Kind periodic = LightSchedule::Kind::kPeriodic;
    struct Case {
        const char* kinds;
        DesignLoop loop;
        const std::array<std::uint8_t, 5>* periods;
    };
    for (const Case& c : {Case{"mouse, keyboard", DesignLoop::kClockCounting, &FramePeriodFast},
                          Case{"mouse pad, headset", DesignLoop::kWaitAndSleep, &FramePeriodSlow}}) {
        for (const std::uint8_t period : *c.periods) {
            SCOPED_TRACE(testing::Message() << c.kinds << " period " << int{period});
            int wakeUps = 0;
            const RecordingRenderer r = SleepingFrames({periodic, period, false}, 1000ms, &wakeUps);
            EXPECT_EQ(r.frames, DesignFrames(c.loop, period, 1000ms));
            // One wake-up per frame, not one per millisecond.
            EXPECT_LE(wakeUps, static_cast<int>(r.frames.size()) + 1);
        }
    }
}

// How many frames the design's loop has rendered by `t`.
std::size_t DesignPosition(const std::vector<Clock::duration>& design, Clock::duration t) {
    return static_cast<std::size_t>(std::upper_bound(design.begin(), design.end(), t) - design.begin());
}

TEST(LightPassTest, FramesOnlyTheDeviceSeesComeInBatchesAtTheSameSpeed) {
    // While the picture is hidden the thread wakes about every 10 ms, and at
    // every pass the effect stands where the design's loop has brought it,
    // also when something wakes the thread in between.
    struct Case {
        const char* kinds;
        DesignLoop loop;
        const std::array<std::uint8_t, 5>* periods;
        Clock::duration wakeEvery;
    };
    for (const Case& c : {Case{"mouse, keyboard", DesignLoop::kClockCounting, &FramePeriodFast, 0ms},
                          Case{"mouse, keyboard, woken", DesignLoop::kClockCounting, &FramePeriodFast, 7ms},
                          Case{"mouse pad, headset", DesignLoop::kWaitAndSleep, &FramePeriodSlow, 0ms},
                          Case{"mouse pad, headset, woken", DesignLoop::kWaitAndSleep, &FramePeriodSlow, 3ms}}) {
        for (const std::uint8_t period : *c.periods) {
            SCOPED_TRACE(testing::Message() << c.kinds << " period " << int{period});
            int wakeUps = 0;
            const RecordingRenderer r = SleepingFrames({LightSchedule::Kind::kPeriodic, period, false}, 1000ms,
                                                       &wakeUps, FrameWatchers::kDeviceOnly, c.wakeEvery);
            const std::vector<Clock::duration> design = DesignFrames(c.loop, period, 1000ms);
            ASSERT_FALSE(r.positions.empty());
            for (const auto& [t, frames] : r.positions) {
                SCOPED_TRACE(testing::Message() << "pass at " << t / 1us << " us");
                EXPECT_EQ(frames, DesignPosition(design, t));
            }
            // The last pass is at most one batch behind the end of the second.
            EXPECT_GE(r.frames.size() + static_cast<std::size_t>(UnwatchedFrameBatch(period)), design.size());
            if (c.wakeEvery == 0ms) {
                // No pass sooner than 10 ms after the last, nor later than one frame period after that.
                const Clock::duration passEvery = std::max<Clock::duration>(kUnwatchedLightPass, kLightTick * period);
                EXPECT_LE(wakeUps, static_cast<int>(1000ms / passEvery) + 1);
                EXPECT_GE(wakeUps, static_cast<int>(1000ms / (passEvery + kLightTick * period)));
            }
        }
    }
}

TEST(LightPassTest, FramesOnlyThePictureSeesAreReadyAtEachOfItsTakesWithOneWakeUpEach) {
    // The keyboard's picture takes the newest frame every 20 ms (its first
    // take 7 ms in): at each take it shows the frame the design's loop has
    // rendered by then, or by kPictureReadLead before, and the thread wakes
    // about once per take instead of once per frame.
    constexpr Clock::duration kTakeEvery = 20ms;
    for (const std::uint8_t period : FramePeriodFast) {
        SCOPED_TRACE(testing::Message() << "period " << int{period});
        RecordingRenderer r;
        r.schedule = {LightSchedule::Kind::kPeriodic, period, false};
        r.start = Clock::time_point{} + 1h;
        CLightTicker ticker(r.start);
        PictureReads reads;
        Clock::time_point nextTake = r.start + 7ms;
        std::vector<std::pair<Clock::duration, std::size_t>> shown;  // per take: when, frames rendered
        int wakeUps = 0;
        int wakeUpsBeforeCadence = 0;
        r.now = r.start + 1ms;
        while (r.now - r.start <= 1000ms) {
            ++wakeUps;
            const Clock::time_point due =
                RunLightPass(ticker, r, true, false, r.now, FrameWatchers::kPictureOnly, reads);
            ASSERT_GT(due, r.now);
            // The takes that come before the thread's next pass.
            for (; nextTake <= due; nextTake += kTakeEvery) {
                shown.emplace_back(nextTake - r.start, r.frames.size());
                reads = {nextTake, reads.last == Clock::time_point{} ? Clock::duration::zero() : kTakeEvery};
                if (shown.size() == 2) wakeUpsBeforeCadence = wakeUps;
            }
            r.now = due;
        }
        const std::vector<Clock::duration> design = DesignFrames(DesignLoop::kClockCounting, period, 1000ms);
        // Every pass renders exactly the frames due by then.
        for (const auto& [t, frames] : r.positions) EXPECT_EQ(frames, DesignPosition(design, t)) << t / 1us;
        // Once the cadence is known (from the second take on), each take
        // finds the frames due a lead before it.
        ASSERT_GT(shown.size(), 40u);
        for (std::size_t i = 2; i < shown.size(); ++i) {
            const auto [t, frames] = shown[i];
            SCOPED_TRACE(testing::Message() << "take at " << t / 1ms << " ms");
            EXPECT_GE(frames, DesignPosition(design, t - kPictureReadLead));
            EXPECT_LE(frames, DesignPosition(design, t));
        }
        // Once the cadence is known, about one pass per take, and fewer than one per frame.
        EXPECT_LE(wakeUps - wakeUpsBeforeCadence, static_cast<int>(shown.size()));
        if (period < 5) {
            EXPECT_LT(wakeUps, static_cast<int>(design.size()) * 2 / 3);
        }
    }
}

TEST(LightPassTest, APictureThatStopsTakingFramesGetsEveryFrameOnItsTickAgain) {
    // The last take long ago, or no cadence known yet: frame by frame.
    struct Case {
        const char* what;
        PictureReads reads;
    };
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    const Case cases[] = {
        {"no take yet", {}},
        {"one take, no cadence", {t0, Clock::duration::zero()}},
        {"no take for three intervals", {t0 - 70ms, 20ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRenderer r;
        r.schedule = {LightSchedule::Kind::kPeriodic, 1, false};
        r.start = t0 - 10ms;
        CLightTicker ticker(r.start);
        r.now = t0;
        const Clock::time_point due = RunLightPass(ticker, r, true, false, r.now, FrameWatchers::kPictureOnly, c.reads);
        EXPECT_EQ(r.frames.size(), 1u);
        EXPECT_EQ(due, ticker.When(1));
    }
    // With a known cadence the next take is the first one after the lead.
    EXPECT_EQ(NextPictureRead({t0, 20ms}, t0 + 5ms), t0 + 20ms);
    EXPECT_EQ(NextPictureRead({t0, 20ms}, t0 + 19ms), t0 + 40ms);
    EXPECT_EQ(NextPictureRead({t0, 20ms}, t0 + 45ms), t0 + 60ms);
    EXPECT_EQ(NextPictureRead({t0, 20ms}, t0 + 61ms), std::nullopt);
}

TEST(LightPassTest, ABatchNeverCatchesUpMoreThanItsOwnFrames) {
    // A thread held up (a stalled machine) renders one batch and counts afresh,
    // as a late single frame does, instead of racing through the missed ones.
    for (const FrameWatchers watchers : {FrameWatchers::kPicture, FrameWatchers::kDeviceOnly}) {
        SCOPED_TRACE(static_cast<int>(watchers));
        RecordingRenderer r;
        r.schedule = {LightSchedule::Kind::kPeriodic, 1, false};
        const Clock::time_point t0 = Clock::time_point{} + 1h;
        CLightTicker ticker(t0);
        r.now = t0 + 500ms;
        const Clock::time_point due = RunLightPass(ticker, r, true, false, r.now, watchers);
        const int batch = watchers == FrameWatchers::kPicture ? 1 : UnwatchedFrameBatch(1);
        EXPECT_EQ(static_cast<int>(r.frames.size()), batch);
        EXPECT_EQ(ticker.Count(), 0);
        EXPECT_EQ(due, r.now + kLightTick * batch);
    }
}

TEST(LightPassTest, AnEffectStepsAtOneSpeedAloneAndSynchronised) {
    // The pad's spectrum cycle at every speed: its own light thread against
    // the synchronised lighting's spectrum, over the same second.
    for (std::uint8_t speed = 0; speed < 5; ++speed) {
        SCOPED_TRACE(int{speed});
        const RecordingRenderer alone =
            SleepingFrames({LightSchedule::Kind::kPeriodic, FramePeriodSlow[speed], false}, 1000ms);
        CommonLightParams p;
        p.kind = CommonLightKind::kSpectrum;
        p.speed = speed;
        const Clock::time_point start = Clock::time_point{} + 1h;
        CSyncLightEngine engine(start);
        std::vector<Clock::duration> synchronised;
        for (Clock::time_point now = start + 1ms; now - start <= 1000ms; now = engine.NextDue(p, now))
            if (engine.Advance(p, now)) synchronised.push_back(now - start);
        EXPECT_EQ(alone.frames, synchronised);
        EXPECT_EQ(alone.frames, DesignFrames(DesignLoop::kClockCounting, FramePeriodSlow[speed], 1000ms));
    }
}

TEST(LightPassTest, ALightListOrAUserSequenceKeepsOnePassPerTick) {
    struct Case {
        LightSchedule schedule;
        int framesIn100ms;
    };
    for (const Case& c : {
             Case{{LightSchedule::Kind::kEveryPass, 0, false}, 51},  // and the first pass
             // A static effect with a light list: frames by the period, passes by the tick.
             Case{{LightSchedule::Kind::kPeriodic, 28, true}, 1},
             Case{{LightSchedule::Kind::kIdle, 0, true}, 0},
         }) {
        SCOPED_TRACE(static_cast<int>(c.schedule.kind));
        // Also while the picture is hidden: the list and the sequence count passes.
        for (const FrameWatchers watchers : {FrameWatchers::kPicture, FrameWatchers::kDeviceOnly}) {
            const RecordingRenderer r = SleepingFrames(c.schedule, 100ms, nullptr, watchers);
            EXPECT_EQ(static_cast<int>(r.frames.size()), c.framesIn100ms);
            EXPECT_NEAR(r.passes, 50, 1);
        }
    }
}

TEST(LightPassTest, NothingToDrawSleepsLongAndCountsNoTicks) {
    RecordingRenderer r;
    r.schedule = {LightSchedule::Kind::kPeriodic, 1, false};
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    CLightTicker ticker(t0);
    // No channel, then synchronised lighting: no frame, no end-of-pass work.
    EXPECT_EQ(RunLightPass(ticker, r, false, false, t0 + 1ms), t0 + 1ms + kLightIdleWait);
    EXPECT_EQ(RunLightPass(ticker, r, true, true, t0 + 500ms), t0 + 500ms + kLightIdleWait);
    EXPECT_TRUE(r.frames.empty());
    EXPECT_EQ(r.passes, 0);
    EXPECT_EQ(ticker.Count(), 0);
    // The effect switched off with an empty light list: one pass, then a long wait.
    r.schedule = {};
    EXPECT_EQ(RunLightPass(ticker, r, true, false, t0 + 600ms), t0 + 600ms + kLightIdleWait);
    EXPECT_EQ(r.passes, 1);
}

TEST(LightPassTest, APeriodOfZeroRendersOnEveryMillisecondPass) {
    RecordingRenderer r;
    r.schedule = {LightSchedule::Kind::kPeriodic, 0, false};
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    CLightTicker ticker(t0);
    EXPECT_EQ(RunLightPass(ticker, r, true, false, t0 + 1ms), t0 + 2ms);
    EXPECT_EQ(r.frames.size(), 1u);
}

}  // namespace
}  // namespace r88
