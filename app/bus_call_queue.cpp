/*
 * Enqueue stores a call and asks StartSoon for a zero-delay timer, which runs StartNext on a later
 * event-loop turn; the call's done callback clears running_ and asks again. startPosted_ keeps at
 * most one such timer pending.
 */
#include "app/bus_call_queue.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace r88 {

CBusCallQueue::~CBusCallQueue() {
    for (Waiting& w : waiting_)
        if (w.dropped) w.dropped();
}

bool CBusCallQueue::Enqueue(Call call, Dropped dropped) {
    if (Held() >= kMaxHeld) return false;
    waiting_.push_back({std::move(call), std::move(dropped)});
    StartSoon();
    return true;
}

void CBusCallQueue::StartSoon() {
    if (running_ || startPosted_ || waiting_.empty()) return;
    startPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        startPosted_ = false;
        StartNext();
    });
}

void CBusCallQueue::StartNext() {
    if (running_ || waiting_.empty()) return;
    running_ = true;
    Call call = std::move(waiting_.front().call);
    waiting_.pop_front();
    // `done` may come after this queue is gone (the device went while a read ran).
    QPointer<CBusCallQueue> self(this);
    // If a call reports done twice, only the first report frees the queue, so two calls never run
    // at once.
    auto finished = std::make_shared<bool>(false);
    call([self, finished] {
        if (*finished || self.isNull()) return;
        *finished = true;
        self->running_ = false;
        self->StartSoon();
    });
}

}  // namespace r88
