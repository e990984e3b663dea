/*
 * Bench hooks switched on by environment variables. One starts a probe that measures how late the
 * UI thread's timer ticks fire and appends one line per second to a file. The other clicks the
 * keyboard page's add-profile button once after a delay. Neither runs when its variable is unset
 * or empty.
 */
#include "app/ui_latency_probe.h"

#include <QAbstractButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/qt/orvane_usb_device.h"
#include "device/device_tables.h"
#include "profile/qt/device_profile_ui.h"
#include "ui/find_control.h"
#include "ui/notify.h"

namespace r88 {
namespace {

constexpr const char* kLatencyEnv = "R88_UI_LATENCY_STATS";
constexpr const char* kNewProfileEnv = "R88_BENCH_NEW_PROFILE_MS";

// The keyboard page's "add profile" button, clicked through the window's own route.
void ClickNewProfileOnKeyboard(CMainWnd& wnd) {
    for (const CDeviceManager::Page& p : wnd.Devices().Pages()) {
        // Only the first keyboard page with an open command channel is used. If it lacks the
        // button, the search ends there.
        if (!p.device || p.device->GetType() != kDeviceKeyboard || !p.device->IsCommandOpen()) continue;
        // The click goes through the notification dispatcher, the route a real click takes in the
        // window.
        QWidget* button = ui::FindControl(p.device.data(), QString::fromLatin1(profile_bar::kAddButton));
        if (button == nullptr) return;
        if (ui::CNotifyDispatcher* dispatcher = ui::CNotifyDispatcher::For(button))
            dispatcher->Send(ui::event::kClick, button);
        std::fprintf(stderr, "bench: the keyboard's profile bar added a profile\n");
        return;
    }
    std::fprintf(stderr, "bench: no keyboard page to add a profile on\n");
}

}  // namespace

CUiLatencyProbe::CUiLatencyProbe(std::string path, QObject* parent) : QObject(parent), path_(std::move(path)) {
    // PreciseTimer keeps ticks from being coalesced, so the measured lateness is the event loop's.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    clock_.start();
    lastTickNs_ = clock_.nsecsElapsed();
    timer_.start();
}

void CUiLatencyProbe::Tick() {
    const std::int64_t now = clock_.nsecsElapsed();
    // Lateness is the gap since the last tick minus the interval, in microseconds, floored at 0.
    // E.g. a 37 ms gap with kTickMs of 16 gives 21000.
    const std::int64_t lateUs = std::max<std::int64_t>(0, (now - lastTickNs_) / 1000 - kTickMs * 1000);
    lastTickNs_ = now;
    worstUs_ = std::max(worstUs_, lateUs);
    ++ticks_;
    const std::int64_t nowMs = now / 1000000;
    // At most one report a second. The line holds the ms since start, the worst lateness in µs and
    // the ticks since the last report, and both counts are then reset.
    if (nowMs < nextReportMs_) return;
    nextReportMs_ = nowMs + 1000;
    // The file is opened in append mode for each report. A failed open drops that line, but the
    // counts still reset.
    if (FILE* out = std::fopen(path_.c_str(), "a")) {
        std::fprintf(out, "%lld %lld %lld\n", static_cast<long long>(nowMs), static_cast<long long>(worstUs_),
                     static_cast<long long>(ticks_));
        std::fclose(out);
    }
    worstUs_ = 0;
    ticks_ = 0;
}

void InstallBenchProbes(CMainWnd& wnd) {
    if (const char* path = std::getenv(kLatencyEnv); path != nullptr && *path != 0)
        new CUiLatencyProbe(path, &wnd);
    if (const char* ms = std::getenv(kNewProfileEnv); ms != nullptr && *ms != 0) {
        const int delay = std::atoi(ms);
        // atoi gives 0 for text that is not a number, which leaves the click off. The single shot
        // is tied to the window, so it does not fire after the window is gone.
        if (delay > 0) QTimer::singleShot(delay, &wnd, [&wnd] { ClickNewProfileOnKeyboard(wnd); });
    }
}

}  // namespace r88
