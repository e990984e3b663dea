#pragma once
// Runs a save once the changes have settled: `delay` after the last Touch,
// on a thread of its own, so that no caller waits on the disk for a change.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace r88 {

class DeferredSave {
public:
    DeferredSave() = default;
    ~DeferredSave() { Stop(); }
    DeferredSave(const DeferredSave&) = delete;
    DeferredSave& operator=(const DeferredSave&) = delete;

    // Starts the thread (once) and sets the delay; `save` takes its own locks.
    void Start(std::chrono::milliseconds delay, std::function<void()> save);
    // The save runs `delay` from now, unless touched again before.
    void Touch();
    // Ends the thread without saving: the owner saves what is left itself.
    // Never call it while holding a lock that `save` takes.
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::function<void()> save_;
    std::chrono::milliseconds delay_{0};
    std::optional<std::chrono::steady_clock::time_point> due_;
    bool stopping_ = false;
};

}  // namespace r88
