#pragma once
// Process start-up and tear-down: fonts, single instance, skin, control
// classes, the main window and the event loop.
#include <QString>
#include <string>

#include "sim/sim_options.h"

class QApplication;

namespace r88 {

struct StartOptions {
    bool simulate = false;            // attach the emulated devices
    std::string simStateFolder;       // where they keep their memories between runs ("" factory memories)
    sim::SimOptions sim;              // their reply latency and the faults armed on them
    bool hidden = false;              // start without showing the window (tray or a second start shows it)
    QString screenshotPath;           // render the main window to this PNG once settled, then exit
    bool screenshotSettings = false;  // render the settings window instead
    bool emulatedOnly = false;        // with simulate: the emulated devices without the real ones
};

class CMainWnd;
class CSingleInstance;

// A second start wakes the window: shown, restored from minimised and raised,
// with the activation token the second start handed over, if any.
void WakeWindowOnSecondStart(CSingleInstance& instance, CMainWnd& wnd);

// Runs the application; returns the process exit code.
int RunApplication(QApplication& app, const StartOptions& options);

}  // namespace r88
