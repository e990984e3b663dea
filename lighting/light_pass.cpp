#include "lighting/light_pass.h"

#include <algorithm>

namespace r88 {

namespace {
// Frames spanning `span` at `period` ticks each, at least one.
int FramesSpanning(std::chrono::milliseconds span, int period) {
    if (period <= 0) return 1;
    const auto frame = kLightTick * period;
    return static_cast<int>((span + frame - std::chrono::milliseconds(1)) / frame);
}
// A picture that has not taken a frame for this many of its intervals has stopped.
constexpr int kMissedReadsToStop = 3;
}  // namespace

int UnwatchedFrameBatch(int period) {
    return FramesSpanning(kUnwatchedLightPass, period);
}

std::optional<CLightTicker::Clock::time_point> NextPictureRead(const PictureReads& reads,
                                                              CLightTicker::Clock::time_point now) {
    if (reads.every <= CLightTicker::Clock::duration::zero() || now < reads.last ||
        now - reads.last > reads.every * kMissedReadsToStop)
        return std::nullopt;
    const auto earliest = now + kPictureReadLead;
    auto next = reads.last + reads.every;
    if (next <= earliest) next += ((earliest - next) / reads.every + 1) * reads.every;
    return next;
}

CLightTicker::Clock::time_point RunLightPass(CLightTicker& ticker, ILightRenderer& renderer, bool channelOpen,
                                             bool syncLighting, CLightTicker::Clock::time_point now,
                                             FrameWatchers watchers, PictureReads reads) {
    if (!channelOpen || syncLighting) {
        // The frame belongs to nobody now: no ticks, no rendering.
        ticker.Rebase(now);
        return now + kLightIdleWait;
    }
    ticker.Advance(now);
    const LightSchedule schedule = renderer.CurrentLightSchedule();
    // Batches only for a periodic effect alone: a light list and a user
    // sequence count passes, one per tick.
    const bool periodicAlone =
        schedule.kind == LightSchedule::Kind::kPeriodic && !schedule.lightList && schedule.period > 0;
    const std::optional<CLightTicker::Clock::time_point> pictureRead =
        watchers == FrameWatchers::kPictureOnly && periodicAlone ? NextPictureRead(reads, now) : std::nullopt;
    const int batch = !periodicAlone                                ? 1
                      : watchers == FrameWatchers::kDeviceOnly      ? UnwatchedFrameBatch(schedule.period)
                      : pictureRead                                 ? FramesSpanning(kPictureBatchSpan, schedule.period)
                                                                    : 1;
    switch (schedule.kind) {
        case LightSchedule::Kind::kEveryPass:
            renderer.RenderLightFrame();
            break;
        case LightSchedule::Kind::kPeriodic:
            if (batch == 1) {
                if (ticker.Count() >= schedule.period) {
                    ticker.Reset();
                    renderer.RenderLightFrame();
                }
                break;
            }
            for (int frame = 0; frame < batch && ticker.Count() >= schedule.period; ++frame) {
                ticker.Take(schedule.period);
                renderer.RenderLightFrame();
            }
            // A thread held up for longer than a batch does not race to
            // catch up: like a late single frame, it starts counting afresh.
            if (ticker.Count() >= schedule.period) ticker.Reset();
            break;
        case LightSchedule::Kind::kIdle:
            break;
    }
    renderer.EndLightPass();

    const auto nextTick = ticker.When(ticker.Count() + 1);
    if (schedule.kind == LightSchedule::Kind::kEveryPass || schedule.lightList) return nextTick;
    if (schedule.kind == LightSchedule::Kind::kPeriodic) {
        // A period of 0 renders on every pass of the 1 ms loop.
        if (schedule.period <= 0) return now + std::chrono::milliseconds(1);
        if (pictureRead) {
            // Just before the picture's next take, with the frames due by
            // then; at the latest when a whole batch is due.
            const auto frame = ticker.When(schedule.period);
            const auto latest = ticker.When(schedule.period * batch);
            const auto due = std::min(std::max(frame, *pictureRead - kPictureReadLead), latest);
            return due > now ? due : nextTick;
        }
        const auto due = ticker.When(schedule.period * batch);
        return due > now ? due : nextTick;
    }
    return now + kLightIdleWait;
}

}  // namespace r88
