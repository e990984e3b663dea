#pragma once
// One pass of a device's light thread: it renders nothing while the device is
// away or lit by the synchronised lighting, renders the current effect once
// its frame period has passed, runs the end-of-pass work (the per-LED light
// list) and says when the next pass is due, so the thread sleeps until then.
#include <chrono>
#include <optional>

#include "lighting/light_ticker.h"

namespace r88 {

// While nothing can change the frame the thread waits this long (or until it
// is woken: a new light state, a connection, the stop event).
inline constexpr std::chrono::milliseconds kLightIdleWait{100};

// While the device's picture is not on screen only the device sees the
// frames, and its stream sends at most one every few milliseconds: a periodic
// effect then wakes the thread no more often than this, and each pass renders
// every frame that fell due since the last one, so the effect keeps its speed
// in ticks per second and only the frames nobody could see are skipped.
inline constexpr std::chrono::milliseconds kUnwatchedLightPass{10};

// Who looks at the frames the thread renders.
enum class FrameWatchers {
    kPicture,     // the picture on screen: every frame on its own tick
    kDeviceOnly,  // only the device: frames rendered in batches (kUnwatchedLightPass)
    kPictureOnly,  // only the picture, which takes the newest frame at a steady
                   // cadence (PictureReads): the frames due by its next take are
                   // rendered in one pass just before it
};

// When the picture last took the newest frame and how long it waits between
// takes; `every` is zero while that is not known.
struct PictureReads {
    std::chrono::steady_clock::time_point last{};
    std::chrono::steady_clock::duration every{};
};

// How long before the picture's next take the pass that renders for it runs:
// room for the take's and the thread's own lateness on a busy machine (a take
// that came before the pass would show the frame before), and no older than
// what a take every 5 ms used to find. A frame falling due in that time shows
// with the take after.
inline constexpr std::chrono::milliseconds kPictureReadLead{5};
// A pass for the picture renders no more frames than fall due in this long:
// a thread held up does not race through the missed ones.
inline constexpr std::chrono::milliseconds kPictureBatchSpan{40};

// What the current effect asks of the light thread.
struct LightSchedule {
    enum class Kind {
        kIdle,       // nothing animates: the effect is off and the light list is empty
        kPeriodic,   // a frame every `period` ticks
        kEveryPass,  // a user light sequence: it runs on every pass and counts passes
    };
    Kind kind = Kind::kIdle;
    int period = 0;
    // A per-LED light list animates on its own and counts passes: one pass per tick.
    bool lightList = false;
};

// Implemented by a device object; called on its light thread.
class ILightRenderer {
public:
    virtual LightSchedule CurrentLightSchedule() = 0;
    // Renders the frame of the current effect into the LED frame.
    virtual void RenderLightFrame() = 0;
    // The work at the end of every pass that rendered or could have.
    virtual void EndLightPass() = 0;

protected:
    ~ILightRenderer() = default;
};

// Runs one pass at `now` and returns when the next one is due.
CLightTicker::Clock::time_point RunLightPass(CLightTicker& ticker, ILightRenderer& renderer, bool channelOpen,
                                             bool syncLighting, CLightTicker::Clock::time_point now,
                                             FrameWatchers watchers = FrameWatchers::kPicture,
                                             PictureReads reads = {});

// How many frames of a periodic effect one pass renders while only the device
// watches: enough frames to span kUnwatchedLightPass.
int UnwatchedFrameBatch(int period);

// The picture's next take after `now` + kPictureReadLead, from its cadence;
// nullopt while the cadence is not known or the picture stopped taking.
std::optional<CLightTicker::Clock::time_point> NextPictureRead(const PictureReads& reads,
                                                              CLightTicker::Clock::time_point now);

}  // namespace r88
