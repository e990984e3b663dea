#include "lighting/light_pass.h"

namespace r88 {

int UnwatchedFrameBatch(int period) {
    if (period <= 0) return 1;
    const auto span = kLightTick * period;
    return static_cast<int>((kUnwatchedLightPass + span - std::chrono::milliseconds(1)) / span);
}

CLightTicker::Clock::time_point RunLightPass(CLightTicker& ticker, ILightRenderer& renderer, bool channelOpen,
                                             bool syncLighting, CLightTicker::Clock::time_point now,
                                             FrameWatchers watchers) {
    if (!channelOpen || syncLighting) {
        // The frame belongs to nobody now: no ticks, no rendering.
        ticker.Rebase(now);
        return now + kLightIdleWait;
    }
    ticker.Advance(now);
    const LightSchedule schedule = renderer.CurrentLightSchedule();
    // Batches only for a periodic effect alone: a light list and a user
    // sequence count passes, one per tick.
    const int batch = watchers == FrameWatchers::kDeviceOnly && schedule.kind == LightSchedule::Kind::kPeriodic &&
                              !schedule.lightList && schedule.period > 0
                          ? UnwatchedFrameBatch(schedule.period)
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
        const auto due = ticker.When(schedule.period * batch);
        return due > now ? due : nextTick;
    }
    return now + kLightIdleWait;
}

}  // namespace r88
