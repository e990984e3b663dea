#pragma once
// For benchmarks of the running program, switched on by environment
// variables (as the emulated devices' R88_SIM_LIGHT_STATS is):
//
//   R88_UI_LATENCY_STATS=FILE   a 10 ms timer on the UI thread measures how
//                               late each of its ticks comes; every second a
//                               line "<ms since start> <worst lateness in us>
//                               <ticks>" is appended to FILE.
//   R88_BENCH_NEW_PROFILE_MS=N  N ms after the start, the keyboard page's
//                               "add profile" button is clicked, as the user
//                               would (nothing when no keyboard is shown).
//
// Nothing of this runs unless a variable is set.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>

namespace r88 {

class CMainWnd;

class CUiLatencyProbe : public QObject {
public:
    static constexpr int kTickMs = 10;

    CUiLatencyProbe(std::string path, QObject* parent);

private:
    void Tick();

    std::string path_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::int64_t lastTickNs_ = 0;
    std::int64_t worstUs_ = 0;
    std::int64_t ticks_ = 0;
    std::int64_t nextReportMs_ = 1000;
};

// Sets up what the variables above ask for, owned by `wnd`.
void InstallBenchProbes(CMainWnd& wnd);

}  // namespace r88
