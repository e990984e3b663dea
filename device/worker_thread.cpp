/*
 * Runs a background loop on a std::thread that waits on a manual-reset event before each unit of
 * work. CStopEvent guards a set flag and a one-shot wake flag with one mutex and condition
 * variable. Stop sets the event, calls the canceller, then waits up to a budget on a separate
 * finished flag. A thread that outlives the budget stays joinable until the next Start, Stop, the
 * destructor or Join.
 */
#include "device/worker_thread.h"

#include <pthread.h>

#include <chrono>

#include "platform/trace.h"

namespace r88 {

void CStopEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void CStopEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
    // Clearing woken_ as well keeps a wake left from an earlier run from ending the new loop's
    // first wait.
    woken_ = false;
}

bool CStopEvent::Wait(int timeoutMs) const {
    std::unique_lock lock(mutex_);
    if (timeoutMs < 0) {
        // Only set_ ends this wait, so a Wake never ends WaitForStop.
        changed_.wait(lock, [this] { return set_; });
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
}

bool CStopEvent::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return set_ || woken_; });
    // The wake is used up however the wait ended, and set_ is reported even after a wake or a
    // timeout.
    woken_ = false;
    return set_;
}

void CStopEvent::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

CWorkerThread::CWorkerThread(StopTraceStyle style, std::string name)
    : style_(style), name_(name.substr(0, 15)) {}

CWorkerThread::~CWorkerThread() {
    Stop();
    if (thread_.joinable()) thread_.join();  // an overrun one: wait for it, never leave it dangling
}

bool CWorkerThread::Running() const {
    std::lock_guard lock(mutex_);
    return !finished_;
}

void CWorkerThread::Start(Unit unit, std::string exitTrace, Canceller cancel) {
    Stop();
    // Joining comes before Reset: otherwise an overrun old loop still waiting could see the event
    // cleared and keep running beside the new one.
    if (thread_.joinable()) thread_.join();
    stop_.Reset();
    cancel_ = std::move(cancel);
    {
        std::lock_guard lock(mutex_);
        finished_ = false;
    }
    hasNextDue_ = false;
    thread_ = std::thread(&CWorkerThread::Loop, this, std::move(unit), std::move(exitTrace));
    pthread_setname_np(thread_.native_handle(), name_.c_str());
}

void CWorkerThread::Loop(Unit unit, std::string exitTrace) {
    for (;;) {
        const auto due = hasNextDue_ ? nextDue_
                                     : std::chrono::steady_clock::now() + std::chrono::milliseconds(kWorkerIdleWaitMs);
        // One WaitUntil covers one wait only: a unit that sets now + 16 ms waits until then
        // (unless set or woken), and the next wait is the 1 ms default.
        hasNextDue_ = false;
        if (stop_.WaitUntil(due)) break;
        if (!unit(*this)) break;
    }
    // Traced before finished_ is set, so the line is already written when Stop reports kStopped.
    if (!exitTrace.empty()) Trace(exitTrace);
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

WorkerStopResult CWorkerThread::Stop(int budgetMs) {
    if (!thread_.joinable()) return WorkerStopResult::kNotRunning;
    stop_.Set();
    if (cancel_) cancel_();
    bool ended = false;
    {
        std::unique_lock lock(mutex_);
        // A negative budget becomes 0, so the finished flag is checked once without waiting.
        ended = finishedChanged_.wait_for(lock, std::chrono::milliseconds(budgetMs < 0 ? 0 : budgetMs),
                                          [this] { return finished_; });
    }
    if (!ended) {
        // Never killed: it is joined by the next Start, Stop or the destructor.
        if (style_ == StopTraceStyle::kDevice) Trace("线程退出：：对象处于非激发状态，超时\n");
        if (style_ == StopTraceStyle::kWindow) Trace("所有对象处于非激发状态，超时\n");
        return WorkerStopResult::kOverran;
    }
    thread_.join();
    if (style_ == StopTraceStyle::kDevice) Trace("线程退出：：对象处于激发状态\n");
    if (style_ == StopTraceStyle::kWindow) Trace("所有对象处于激发状态\n");
    return WorkerStopResult::kStopped;
}

WorkerStopResult CWorkerThread::StopAndWait(int budgetMs) {
    const WorkerStopResult result = Stop(budgetMs);
    if (result == WorkerStopResult::kOverran) Join();
    return result;
}

void CWorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace r88
