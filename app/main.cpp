/*
 * Parses the command line into start options, then builds the Qt application and hands it and the
 * options to the application runner. --version and --help print and return 0 before any
 * QApplication exists. An unknown option, a refused simulation value, or a simulation option given
 * without --simulate prints a message and ends with exit code 2.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "platform/app_identity.h"
#include "ui/trace_category.h"

namespace {

// Prints the option summary to standard output, for --help and after every option error.
void PrintUsage() {
    std::printf(
        "usage: vantiro-r88 [--simulate [--sim-state DIR] [--sim-latency MS] [--sim-fault KIND:FAULT]]\n"
        "                   [--hidden] [--screenshot FILE] [--version]\n"
        "  --simulate         attach the emulated keyboard, mouse (by cable and through its\n"
        "                     receiver), mouse pad and headset; profiles,\n"
        "                     macros and settings are then kept apart from your own, in\n"
        "                     simulate/ inside the data folder\n"
        "  --sim-state DIR    the emulated devices keep their memories in DIR between runs\n"
        "                     (shared with r88ctl --sim-state DIR, one process at a time);\n"
        "                     the demo's data is then kept in DIR/data/\n"
        "  --sim-latency MS   the emulated devices answer at the MS-th 1 ms USB frame after\n"
        "                     a command (0..10000, 0 at once; default 2, as hardware does)\n"
        "  --sim-fault KIND:FAULT[=VALUE][,...]  arm a fault on an emulated device for the\n"
        "                     whole run (repeatable; an item without KIND: goes to the kind\n"
        "                     before it). KIND: keyboard, mouse (by cable and through its\n"
        "                     receiver), mousepad, headset. FAULT:\n"
        "                       no-reply    the next command gets no reply\n"
        "                       silent      no command ever gets a reply\n"
        "                       late=MS     every reply comes MS ms later (1..10000)\n"
        "                       stall       the device stops taking command packets\n"
        "                       unplug      the device leaves the bus on its next command\n"
        "                       wrong-echo  every reply echoes another command\n"
        "  --hidden           start without showing the window; the tray icon or a\n"
        "                     second start shows it (without a tray it shows at once)\n"
        "  --screenshot FILE  start, let start-up settle, save the main window as PNG and exit;\n"
        "                     beside a running copy, on the emulated devices with data of its own\n"
        "  --screenshot-settings FILE  the same with the settings window open\n"
        "  --version          print the version\n");
}

// The value of --sim-latency or --sim-fault; false (with `problem`) when refused or missing.
bool TakeSimOption(const char* option, const char* value, r88::sim::SimOptions& sim, std::string& problem) {
    // A missing value leaves the caller's preset message, "<option> needs a value", as the
    // problem.
    if (value == nullptr) return false;
    if (std::strcmp(option, "--sim-fault") == 0) return r88::sim::ParseSimFaults(value, sim.faults, problem);
    // Any option other than --sim-fault is taken as --sim-latency; for example "--sim-latency 5"
    // stores 5, and a refused value leaves replyLatencyMs as it was.
    unsigned ms = 0;
    if (!r88::sim::ParseSimLatency(value, ms, problem)) return false;
    sim.replyLatencyMs = ms;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    r88::StartOptions options;
    const char* simOnly = nullptr;  // an option that needs --simulate
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantiro-r88 %s\n", r88::kAppVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--simulate") == 0) {
            options.simulate = true;
        } else if (std::strcmp(argv[i], "--sim-state") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.simStateFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--sim-latency") == 0 || std::strcmp(argv[i], "--sim-fault") == 0) {
            simOnly = argv[i];
            std::string problem = std::string(simOnly) + " needs a value";
            // The value is consumed with ++i only when one follows; otherwise nullptr reaches
            // TakeSimOption. The last such option seen is the one named by the --simulate check
            // below.
            if (!TakeSimOption(simOnly, i + 1 < argc ? argv[++i] : nullptr, options.sim, problem)) {
                std::fprintf(stderr, "vantiro-r88: %s\n", problem.c_str());
                return 2;
            }
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            options.hidden = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options.screenshotPath = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot-settings") == 0 && i + 1 < argc) {
            options.screenshotPath = QString::fromLocal8Bit(argv[++i]);
            options.screenshotSettings = true;
        } else {
            std::fprintf(stderr, "vantiro-r88: unknown option %s\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }

    // This check runs after the whole loop, so --simulate may come after the options that need it;
    // when --sim-state was given, the message names it.
    if (!options.simStateFolder.empty()) simOnly = "--sim-state";
    if (simOnly != nullptr && !options.simulate) {
        std::fprintf(stderr, "vantiro-r88: %s needs --simulate\n", simOnly);
        PrintUsage();
        return 2;
    }

    // The application is built only once parsing has succeeded.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(r88::kAppName));
    QApplication::setApplicationVersion(QString::fromLatin1(r88::kAppVersion));
    QApplication::setQuitOnLastWindowClosed(false);  // the window decides what closing it means
    r88::ui::InstallTraceCategory();
    // The runner's result becomes the process exit code.
    return r88::RunApplication(app, options);
}
