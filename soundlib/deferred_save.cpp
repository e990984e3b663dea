/*
 * Runs one worker thread that sleeps until a deadline is set, waits for it to pass and then calls
 * the save outside the lock. Start creates the thread, Touch pushes the deadline out, and Stop
 * joins the thread without a final save.
 */
#include "soundlib/deferred_save.h"

#include <pthread.h>

namespace r88 {

void DeferredSave::Start(std::chrono::milliseconds delay, std::function<void()> save) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
    // A second Start while running only changes the delay, and the first `save` stays in place.
    if (thread_.joinable()) return;
    save_ = std::move(save);
    stopping_ = false;
    due_.reset();
    thread_ = std::thread([this] { Run(); });
    pthread_setname_np(thread_.native_handle(), "r88-sound-save");
}

void DeferredSave::Touch() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    due_ = std::chrono::steady_clock::now() + delay_;
    wake_.notify_one();
}

void DeferredSave::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        wake_.notify_one();
    }
    thread_.join();
    std::lock_guard lock(mutex_);
    // Clearing the joined thread lets a later Start create a new one.
    thread_ = std::thread();
    due_.reset();
}

void DeferredSave::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!due_) {
            wake_.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < *due_) {
            wake_.wait_until(lock, *due_);
            continue;
        }
        // The deadline is cleared before unlocking, so a Touch during the save sets a fresh
        // deadline and gets a second save.
        due_.reset();
        lock.unlock();
        save_();
        lock.lock();
    }
}

}  // namespace r88
