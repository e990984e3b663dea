// The per-device queue of session-bus calls: one at a time in the order they
// came, each on a later turn of the event loop, at most kMaxHeld held, and
// every call that never ran told so when the queue goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/bus_call_queue.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

TEST(BusCallQueue, RunsOneAtATimeInOrderBoundedAndTellsTheCallsItDrops) {
    auto queue = std::make_unique<CBusCallQueue>();
    std::vector<int> started;
    std::vector<int> dropped;
    std::vector<CBusCallQueue::Done> pending;  // the running call's `done`, held back
    int refused = 0;
    for (int i = 0; i < 12; ++i) {
        const bool taken = queue->Enqueue(
            [&, i](const CBusCallQueue::Done& done) {
                started.push_back(i);
                pending.push_back(done);
            },
            [&, i] { dropped.push_back(i); });
        if (!taken) ++refused;
    }
    EXPECT_EQ(refused, 12 - CBusCallQueue::kMaxHeld);
    // Nothing runs inside Enqueue: the caller's turn of the event loop ends first.
    EXPECT_TRUE(started.empty());
    ASSERT_TRUE(test::WaitUntil([&] { return started.size() == 1; }));
    // The next starts only once the running one is done, and `done` twice counts once.
    test::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(started, std::vector<int>{0});
    pending[0]();
    pending[0]();
    ASSERT_TRUE(test::WaitUntil([&] { return started.size() == 2; }));
    test::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    EXPECT_EQ(queue->Held(), CBusCallQueue::kMaxHeld - 1);
    // A freed place takes a new call again.
    EXPECT_TRUE(queue->Enqueue([](const CBusCallQueue::Done&) {}, [&] { dropped.push_back(99); }));

    // Going with calls waiting: each is told, the running one is not (it answers itself).
    queue.reset();
    EXPECT_EQ(dropped, (std::vector<int>{2, 3, 4, 5, 6, 7, 99}));
    // A `done` that comes after the queue went is harmless.
    pending[1]();
}

}  // namespace
}  // namespace r88
