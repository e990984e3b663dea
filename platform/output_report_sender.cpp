/*
 * Submit checks a batch, starts the worker thread on the first call, and under the mutex copies
 * the batch into the shared State's waiting buffer and sets waiting. Run waits for that flag,
 * moves the batch into its own sending buffer, unlocks and sends the reports one at a time. The
 * destructor only sets stopping and wakes the thread. Run holds its own shared_ptr to State, so
 * State lives until both the sender and the thread have let go of it.
 */
#include "platform/output_report_sender.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace r88 {

struct OutputReportSender::State {
    explicit State(SendReport fn) : send(std::move(fn)) {}

    const SendReport send;
    mutable std::mutex mutex;
    std::condition_variable work;
    bool started = false;
    bool stopping = false;
    bool waiting = false;
    // The waiting batch and the one on its way; the thread owns `sending`
    // while it sends.
    std::array<uint8_t, kHidMaxBatchBytes> waitingBytes{};
    size_t waitingLength = 0;
    size_t waitingReportSize = 0;
    std::array<uint8_t, kHidMaxBatchBytes> sending{};
};

OutputReportSender::OutputReportSender(SendReport send) : state_(std::make_shared<State>(std::move(send))) {}

OutputReportSender::~OutputReportSender() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->waiting = false;
    }
    state_->work.notify_all();
}

void OutputReportSender::Run(std::shared_ptr<State> s) {
    // Signals belong to the other threads (a device whose other end is gone
    // must give an error here, not end the process).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unique_lock lock(s->mutex);
    for (;;) {
        s->work.wait(lock, [&] { return s->waiting || s->stopping; });
        if (s->stopping) return;
        // The batch is copied into `sending` before the unlock, so Submit can overwrite
        // waitingBytes with a newer batch while this one goes out. Clearing waiting frees the
        // slot, so the next Submit returns kAccepted.
        const size_t length = s->waitingLength;
        const size_t reportSize = s->waitingReportSize;
        std::copy_n(s->waitingBytes.begin(), length, s->sending.begin());
        s->waiting = false;
        lock.unlock();
        // Submit made length a whole multiple of reportSize. For example, length 768 with
        // reportSize 64 sends twelve reports, at offsets 0 through 704.
        for (size_t at = 0; at + reportSize <= length; at += reportSize) {
            {
                // Checked before each report, so once the sender is destroyed the thread ends
                // after the report in flight.
                std::lock_guard check(s->mutex);
                if (s->stopping) break;
            }
            // Each report's result is the device's business; the frame goes on.
            s->send(std::span<const uint8_t>(s->sending.data() + at, reportSize));
        }
        lock.lock();
        s->work.notify_all();
    }
}

HidBatchResult OutputReportSender::Submit(std::span<const uint8_t> reports, size_t reportSize) {
    if (reports.empty() || reportSize == 0 || reports.size() % reportSize != 0 ||
        reports.size() > kHidMaxBatchBytes)
        return HidBatchResult::kRefused;
    State& s = *state_;
    bool replaced = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.stopping) return HidBatchResult::kRefused;
        // If creating the thread throws, started stays false and the next Submit tries again.
        if (!s.started) {
            try {
                std::thread(Run, state_).detach();
            } catch (const std::system_error&) {
                return HidBatchResult::kRefused;
            }
            s.started = true;
        }
        // True when the thread had not yet taken the earlier batch. That batch is overwritten and
        // dropped whole.
        replaced = s.waiting;
        std::copy(reports.begin(), reports.end(), s.waitingBytes.begin());
        s.waitingLength = reports.size();
        s.waitingReportSize = reportSize;
        s.waiting = true;
    }
    s.work.notify_all();
    return replaced ? HidBatchResult::kReplacedWaiting : HidBatchResult::kAccepted;
}

}  // namespace r88
