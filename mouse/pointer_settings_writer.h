#pragma once
// Sets the mouse page's pointer values on the desktop. Pointer speed and
// wheel lines each go through a short worker thread per change, so a slow
// display server never holds up the window; a change made while its worker
// still runs is taken by that worker (the latest value wins). Precision and
// the double-click time are quick and set on the caller's thread. Settings
// the desktop cannot set are not sent at all: the page keeps them in the
// profile only.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "device/worker_thread.h"
#include "platform/input_settings.h"

namespace r88 {

class CPointerSettingsWriter {
public:
    CPointerSettingsWriter() = default;
    // Waits for the workers (at most the stop budget each), so that the last
    // change still reaches the desktop.
    ~CPointerSettingsWriter();
    CPointerSettingsWriter(const CPointerSettingsWriter&) = delete;
    CPointerSettingsWriter& operator=(const CPointerSettingsWriter&) = delete;

    // Where the values go; the process's SystemInputSettings() unless set.
    // Changes under way reach the previous one first.
    void SetInputSettings(IInputSettings* settings);

    // The kAllPointerSettings flags the desktop can set.
    std::uint32_t Support() const;
    // The desktop's values, read after any change under way has been set.
    PointerSettings Read();
    // As Read, only the values the user chose in the desktop's settings.
    PointerSettings ReadUser();

    // Held to 1..20 (0 is set as 1, 25 as 20); on a worker.
    void SetSpeed(std::uint32_t speed);
    // Lines, or kWheelScrollsPage; on a worker.
    void SetWheelLines(std::uint32_t lines);
    void SetPrecision(bool on);
    void SetDoubleClickTime(std::uint32_t ms);

    // Told, on the thread that made the set (a worker for speed and wheel
    // lines), of each value the desktop did not take.
    using RefusedFn = std::function<void(PointerSetting setting)>;
    void OnRefused(RefusedFn refused);

    // True while a worker has a change to set.
    bool Busy() const;
    // Waits until no worker has a change left, at most timeoutMs; true when idle.
    bool WaitIdle(int timeoutMs = kWorkerStopBudgetMs);

private:
    // One setting set on a worker: the value waiting to be set and whether
    // a worker is running for it.
    struct Lane {
        CWorkerThread worker{StopTraceStyle::kNone, "r88-pointer"};
        std::optional<std::uint32_t> pending;
        bool busy = false;
    };
    using SetFn = bool (IInputSettings::*)(std::uint32_t);

    IInputSettings& Input() const;
    void Post(Lane& lane, SetFn set, PointerSetting setting, std::uint32_t value);
    // The worker's unit: sets the lane's pending value; false once none is left.
    bool RunLane(Lane& lane, SetFn set, PointerSetting setting);
    // Sets one value (callMutex_ held) and reports a refusal.
    void SetOne(SetFn set, PointerSetting setting, std::uint32_t value);

    IInputSettings* input_ = nullptr;
    RefusedFn refused_;
    // One call into the input settings at a time: they share the stored settings.
    std::mutex callMutex_;
    // Guards the lanes' pending values and busy flags.
    mutable std::mutex laneMutex_;
    std::condition_variable idle_;
    Lane speed_;
    Lane wheel_;
};

}  // namespace r88
