/*
 * Pushes pointer values to an IInputSettings backend. Speed and wheel lines each go through a
 * Lane: Post stores the latest value and starts a worker only when none is busy. RunLane keeps
 * taking pending values until none is left, then clears busy and wakes WaitIdle. callMutex_ lets
 * only one call into the backend run at a time, whether from workers or callers; laneMutex_ guards
 * only the pending values and busy flags. Reads and reconfiguration first wait for the lanes to
 * drain.
 */
#include "mouse/pointer_settings_writer.h"

#include <chrono>

#include "platform/pointer_control.h"

namespace r88 {

CPointerSettingsWriter::~CPointerSettingsWriter() {
    // Draining first lets the last posted values reach the backend; StopAndWait then joins workers
    // that have already finished.
    WaitIdle();
    speed_.worker.StopAndWait();
    wheel_.worker.StopAndWait();
}

void CPointerSettingsWriter::SetInputSettings(IInputSettings* settings) {
    WaitIdle();
    const std::lock_guard call(callMutex_);
    input_ = settings;
}

IInputSettings& CPointerSettingsWriter::Input() const {
    return input_ != nullptr ? *input_ : SystemInputSettings();
}

std::uint32_t CPointerSettingsWriter::Support() const {
    // A fixed property of the backend: no need to wait for a running worker.
    return Input().PointerSupport();
}

PointerSettings CPointerSettingsWriter::Read() {
    WaitIdle();
    const std::lock_guard call(callMutex_);
    return Input().ReadPointer();
}

PointerSettings CPointerSettingsWriter::ReadUser() {
    WaitIdle();
    const std::lock_guard call(callMutex_);
    return Input().ReadUserPointer();
}

void CPointerSettingsWriter::SetSpeed(std::uint32_t speed) {
    // Unsupported settings are dropped before any worker starts, so a lane never runs for them.
    if ((Support() & kPointerSpeedSetting) == 0) return;
    // The speed is clamped here, before it becomes the lane's pending value.
    Post(speed_, &IInputSettings::SetPointerSpeed, kPointerSpeedSetting, ClampPointerSpeed(speed));
}

void CPointerSettingsWriter::SetWheelLines(std::uint32_t lines) {
    if ((Support() & kWheelLinesSetting) == 0) return;
    Post(wheel_, &IInputSettings::SetWheelLines, kWheelLinesSetting, lines);
}

void CPointerSettingsWriter::SetPrecision(bool on) {
    if ((Support() & kPointerPrecisionSetting) == 0) return;
    const std::lock_guard call(callMutex_);
    SetOne(&IInputSettings::SetPointerPrecision, kPointerPrecisionSetting, on ? 1 : 0);
}

void CPointerSettingsWriter::SetDoubleClickTime(std::uint32_t ms) {
    if ((Support() & kDoubleClickTimeSetting) == 0) return;
    const std::lock_guard call(callMutex_);
    SetOne(&IInputSettings::SetDoubleClickTime, kDoubleClickTimeSetting, ms);
}

void CPointerSettingsWriter::OnRefused(RefusedFn refused) {
    WaitIdle();
    const std::lock_guard call(callMutex_);
    refused_ = std::move(refused);
}

void CPointerSettingsWriter::SetOne(SetFn set, PointerSetting setting, std::uint32_t value) {
    // The backend's setter returns false when it does not take the value. The callback runs only
    // when one is set, on whichever thread made the call.
    if (!(Input().*set)(value) && refused_) refused_(setting);
}

void CPointerSettingsWriter::Post(Lane& lane, SetFn set, PointerSetting setting, std::uint32_t value) {
    {
        const std::lock_guard lock(laneMutex_);
        // A newer value overwrites any still waiting. Changes 3, 7, 9 made while a worker sets 3
        // leave only 9 to be set next.
        lane.pending = value;
        // The running worker takes the new value before it ends.
        if (lane.busy) return;
        lane.busy = true;
    }
    // A worker that has just handed back its lane is at most leaving its
    // loop: Start joins it without waiting on anything else.
    lane.worker.Start([this, &lane, set, setting](CWorkerThread&) { return RunLane(lane, set, setting); }, "");
}

bool CPointerSettingsWriter::RunLane(Lane& lane, SetFn set, PointerSetting setting) {
    std::uint32_t value = 0;
    {
        const std::lock_guard lock(laneMutex_);
        if (!lane.pending) {
            lane.busy = false;
            idle_.notify_all();
            // Returning false ends the worker's loop. busy is cleared under the same lock that
            // Post checks, so a value posted after this starts a new worker.
            return false;
        }
        value = *lane.pending;
        lane.pending.reset();
    }
    // callMutex_ is taken only after laneMutex_ is released, so a slow backend call does not block
    // Post from storing a newer value.
    const std::lock_guard call(callMutex_);
    SetOne(set, setting, value);
    return true;
}

bool CPointerSettingsWriter::Busy() const {
    const std::lock_guard lock(laneMutex_);
    return speed_.busy || wheel_.busy;
}

bool CPointerSettingsWriter::WaitIdle(int timeoutMs) {
    std::unique_lock lock(laneMutex_);
    // Gives false when the timeout passes with a lane still busy.
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !speed_.busy && !wheel_.busy; });
}

}  // namespace r88
