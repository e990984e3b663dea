// The light stream's own thread: the newest frame wins and nothing queues,
// and a device that does not take frames pauses the stream, counted from the
// end of the failed exchange, doubling while it stays silent.
#include "device/light_stream_sender.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "device/hid_command_channel.h"

namespace r88 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until `done` or two seconds passed.
template <class Done>
bool WaitFor(Done done) {
    const auto deadline = Clock::now() + 2s;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Streams two LEDs every 5 ms and records each frame sent as a pair.
void StreamTwoLeds(CLightStreamSender& sender, std::array<std::atomic<uint8_t>, 2>& leds, std::mutex& mutex,
                   std::vector<std::pair<uint8_t, uint8_t>>& sent) {
    sender.StreamEvery(
        5ms,
        [&leds](std::span<uint8_t> out) -> std::size_t {
            out[0] = leds[0];
            out[1] = leds[1];
            return 2;
        },
        [&mutex, &sent](std::span<const uint8_t> frame) {
            std::lock_guard lock(mutex);
            sent.emplace_back(frame[0], frame[1]);
            return static_cast<int>(kResultOk);
        });
}

TEST(LightStreamSenderTest, TheNewestFrameWinsAndNothingQueues) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<uint8_t> sent;
    std::atomic<int> calls{0};
    CLightStreamSender sender([&](std::span<const uint8_t> frame) {
        std::unique_lock lock(mutex);
        sent.push_back(frame[0]);
        ++calls;
        // The first frame is held by the device until the test lets it go.
        released.wait(lock, [&] { return release || sent.size() > 1; });
        return static_cast<int>(kResultOk);
    });
    const auto submitted = Clock::now();
    for (uint8_t n = 1; n <= 4; ++n) {
        const std::vector<uint8_t> frame(9, n);
        EXPECT_TRUE(sender.Submit(frame));
        if (n != 1) continue;
        ASSERT_TRUE(WaitFor([&] { return calls.load() == 1; }));
    }
    // Handing frames over never waited for the device.
    EXPECT_LT(Clock::now() - submitted, 500ms);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(WaitFor([&] { return sender.Totals().sent == 2; }));
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(sent, (std::vector<uint8_t>{1, 4}));
    EXPECT_EQ(sender.Totals().replaced, 2u);
}

// A frame that timed out pauses the stream for 200 ms from when the time-out
// ended (not from when the frame was handed over), and a frame after the
// pause goes through and ends it.
TEST(LightStreamSenderTest, APauseAfterATimeOutCountsFromItsEnd) {
    std::atomic<bool> silent{true};
    std::atomic<int> calls{0};
    CLightStreamSender sender([&](std::span<const uint8_t>) {
        ++calls;
        if (!silent) return static_cast<int>(kResultOk);
        std::this_thread::sleep_for(300ms);  // the exchange waits out its time-out
        return static_cast<int>(kResultNoReply);
    });
    const std::vector<uint8_t> frame(9, 7);
    ASSERT_TRUE(sender.Submit(frame));
    ASSERT_TRUE(WaitFor([&] { return sender.Totals().failed == 1; }));
    const auto failed = Clock::now();
    silent = false;
    // Within the pause every frame is dropped at once.
    while (Clock::now() - failed < 150ms) {
        EXPECT_FALSE(sender.Submit(frame));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(calls.load(), 1);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(sender.Submit(frame));
    ASSERT_TRUE(WaitFor([&] { return sender.Totals().sent == 1; }));
    EXPECT_EQ(sender.CurrentPause(), 0ms);
    EXPECT_GT(sender.Totals().paused, 5u);
}

// While the device stays silent the pause doubles, up to two seconds.
TEST(LightStreamSenderTest, ThePauseDoublesUpToTwoSeconds) {
    CLightStreamSender sender([](std::span<const uint8_t>) { return static_cast<int>(kResultNoReply); });
    const std::vector<uint8_t> frame(3, 1);
    const std::chrono::milliseconds expected[] = {200ms, 400ms, 800ms, 1600ms, 2000ms};
    uint64_t failures = 0;
    for (const auto pause : expected) {
        ASSERT_TRUE(WaitFor([&] { return sender.Submit(frame); })) << pause.count();
        ASSERT_TRUE(WaitFor([&] { return sender.Totals().failed == failures + 1; }));
        ++failures;
        EXPECT_EQ(sender.CurrentPause(), pause);
    }
    // A stop ends the pause, as a new connection does.
    sender.Stop();
    EXPECT_EQ(sender.CurrentPause(), 0ms);
    EXPECT_TRUE(sender.Submit(frame));
}

// On its own cadence the sender looks at the source's frame when told it
// changed, at most once a period, and sends it when it differs from the last
// one sent; an unchanged frame goes again only after a while. A source with
// nothing to send skips its turn, a silent device pauses the cadence like
// any frame (and gets the frame again after), and a stop ends it.
TEST(LightStreamSenderTest, ItsOwnCadenceSendsEveryChangeOfTheFrameUntilStopped) {
    std::atomic<int> ownSends{0};
    CLightStreamSender sender([&](std::span<const uint8_t>) {
        ++ownSends;
        return static_cast<int>(kResultOk);
    });
    std::atomic<uint8_t> current{7};
    std::atomic<bool> nothing{false};
    std::atomic<bool> silent{false};
    std::atomic<int> sourceCalls{0};
    std::mutex mutex;
    std::vector<uint8_t> sent;
    auto sentCopy = [&] {
        std::lock_guard lock(mutex);
        return sent;
    };
    sender.StreamEvery(
        5ms,
        [&](std::span<uint8_t> out) -> std::size_t {
            ++sourceCalls;
            if (nothing) return 0;
            out[0] = current;
            out[1] = 0xAB;
            return 2;
        },
        [&](std::span<const uint8_t> frame) {
            std::lock_guard lock(mutex);
            EXPECT_EQ(frame.size(), 2u);
            sent.push_back(frame[0]);
            return static_cast<int>(silent ? kResultNoReply : kResultOk);
        });
    EXPECT_TRUE(sender.Streaming());
    ASSERT_TRUE(WaitFor([&] { return sentCopy() == std::vector<uint8_t>{7}; }));
    // Told of changes that leave the bytes as they were: looked at, at most
    // once a period, and not sent again.
    const auto told = Clock::now();
    const int callsAtFirst = sourceCalls;
    for (int i = 0; i < 20; ++i) {
        sender.FrameChanged();
        std::this_thread::sleep_for(1ms);
    }
    const auto toldFor = Clock::now() - told;
    EXPECT_GE(sourceCalls - callsAtFirst, 1);
    EXPECT_LE(sourceCalls - callsAtFirst, toldFor / 5ms + 1);
    EXPECT_EQ(sentCopy(), std::vector<uint8_t>{7});
    // Every change goes out.
    for (const uint8_t next : {8, 9}) {
        current = next;
        sender.FrameChanged();
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<uint8_t> now = sentCopy();
            return !now.empty() && now.back() == next;
        })) << int{next};
    }
    EXPECT_EQ(sentCopy(), (std::vector<uint8_t>{7, 8, 9}));
    // Unchanged, it goes again after a while.
    const auto changed = Clock::now();
    ASSERT_TRUE(WaitFor([&] { return sentCopy().size() == 4; }));
    EXPECT_GE(Clock::now() - changed, CLightStreamSender::kRepeatUnchanged - 10ms);
    EXPECT_EQ(sentCopy(), (std::vector<uint8_t>{7, 8, 9, 9}));
    EXPECT_EQ(ownSends.load(), 0);
    EXPECT_GT(sender.Totals().unchanged, 0u);

    // Nothing to send: the turns pass without a frame.
    nothing = true;
    const std::size_t before = sentCopy().size();
    const int callsBefore = sourceCalls;
    sender.FrameChanged();
    std::this_thread::sleep_for(CLightStreamSender::kRepeatUnchanged + 50ms);
    EXPECT_EQ(sentCopy().size(), before);
    // Looked at for the change and for the repeat, not every period.
    EXPECT_GE(sourceCalls - callsBefore, 1);
    EXPECT_LE(sourceCalls - callsBefore, 3);

    // A device that does not take a frame pauses the cadence; after the
    // pause the same frame goes again.
    nothing = false;
    silent = true;
    current = 10;
    sender.FrameChanged();
    ASSERT_TRUE(WaitFor([&] { return sender.Totals().failed == 1; }));
    EXPECT_EQ(sender.CurrentPause(), CLightStreamSender::kFirstPause);
    silent = false;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sentCopy().size(), before + 1);
    EXPECT_GT(sender.Totals().paused, 0u);
    ASSERT_TRUE(WaitFor([&] { return sentCopy().size() == before + 2; }));
    const std::vector<uint8_t> last = sentCopy();
    EXPECT_EQ((std::vector<uint8_t>(last.end() - 2, last.end())), (std::vector<uint8_t>{10, 10}));

    sender.Stop();
    EXPECT_FALSE(sender.Streaming());
    const int calls = sourceCalls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sourceCalls.load(), calls);
}

// A light pass writes its LEDs one after another; the stream takes the frame
// once the pass is through, not between two of its LEDs.
TEST(LightStreamSenderTest, AFrameIsTakenWholeNotHalfWayThroughAPass) {
    CLightStreamSender sender([](std::span<const uint8_t>) { return static_cast<int>(kResultOk); });
    std::array<std::atomic<uint8_t>, 2> leds{};
    std::mutex mutex;
    std::vector<std::pair<uint8_t, uint8_t>> sent;
    StreamTwoLeds(sender, leds, mutex, sent);
    for (uint8_t pass = 1; pass <= 20; ++pass) {
        // Idle longer than a period, so the change is due at once.
        std::this_thread::sleep_for(8ms);
        for (auto& led : leds) {
            led = pass;
            sender.FrameChanged();
            std::this_thread::sleep_for(100us);  // the rest of the pass's work
        }
    }
    std::this_thread::sleep_for(20ms);
    sender.Stop();
    std::lock_guard lock(mutex);
    ASSERT_FALSE(sent.empty());
    // Taken at once, every pass would go out half drawn first; a rare one
    // is left to a pass the machine held up for longer than the settling time.
    int halfDrawn = 0;
    for (const auto& [first, second] : sent) halfDrawn += first != second ? 1 : 0;
    EXPECT_LE(halfDrawn, 2) << "of " << sent.size() << " frames sent";
    EXPECT_EQ(sent.back(), std::make_pair(uint8_t{20}, uint8_t{20}));
}

// A light pass holds its changes: the stream is not woken for the first LED
// (a half-drawn frame), and once the pass is through the whole frame goes out
// at once, long before the unchanged frame's repeat would have woken it.
TEST(LightStreamSenderTest, AHeldPassIsToldOnceItsFrameIsWhole) {
    CLightStreamSender sender([](std::span<const uint8_t>) { return static_cast<int>(kResultOk); });
    std::array<std::atomic<uint8_t>, 2> leds{};
    std::mutex mutex;
    std::vector<std::pair<uint8_t, uint8_t>> sent;
    auto sentCopy = [&] {
        std::lock_guard lock(mutex);
        return sent;
    };
    StreamTwoLeds(sender, leds, mutex, sent);
    ASSERT_TRUE(WaitFor([&] { return sentCopy().size() == 1; }));
    for (uint8_t pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(int{pass});
        std::this_thread::sleep_for(10ms);  // the period is up: a change would be looked at at once
        const std::size_t before = sentCopy().size();
        sender.HoldChanges();
        leds[0] = pass;
        sender.FrameChanged();
        // A pass the machine holds up: still nothing goes out half drawn.
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(sentCopy().size(), before);
        leds[1] = pass;
        sender.FrameChanged();
        const auto released = Clock::now();
        sender.ReleaseChanges();
        ASSERT_TRUE(WaitFor([&] { return sentCopy().size() == before + 1; }));
        EXPECT_LT(Clock::now() - released, CLightStreamSender::kRepeatUnchanged / 2);
        EXPECT_EQ(sentCopy().back(), std::make_pair(pass, pass));
    }
    // A change from elsewhere while nothing is held is told as before.
    leds[0] = leds[1] = 9;
    sender.FrameChanged();
    ASSERT_TRUE(WaitFor([&] { return sentCopy().back() == std::make_pair(uint8_t{9}, uint8_t{9}); }));
    sender.Stop();
}

}  // namespace
}  // namespace r88
