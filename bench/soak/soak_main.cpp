// The soak: hours of animation and hot-plug with the resources of the
// process flat. Runs the application's main window in this process on the
// offscreen platform, on emulated devices of its own (keyboard, mouse pad,
// headset; a mouse too with --device mouse) with their lighting animated,
// unplugs and plugs one device every period, checks after each replug that
// its page connected again and wrote what a connection writes (read back
// from the emulated device), and compares resident memory, threads, open
// descriptors and every file of the data folder between the start (after
// start-up settled) and the end. Not part of the test run.
//
//   build/bin/soak                 10 minutes, keyboard, pad and headset in turn
//   build/bin/soak --hours 1       the long run
//
// The default replugs the three devices in turn: each kind connects its own
// way (the keyboard opens two interfaces, reads its key tables and writes its
// record; the pad reads and streams frames through commands; the headset has
// one interface and sends its frames from a thread of its connection), so
// only the cycle reaches every connect and disconnect path.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "app/layout_tags.h"
#include "bench/soak/soak_options.h"
#include "bench/soak/soak_run.h"
#include "device/device_tables.h"
#include "headset/sound_library_environment.h"
#include "platform/paths.h"
#include "ui/font_set.h"
#include "ui/skin_resources.h"

namespace {

// A home of the run's own (data, settings, runtime folder), removed at the end.
bool UsePrivateHome(const QTemporaryDir& home) {
    if (!home.isValid()) return false;
    for (const char* sub : {"data", "config", "runtime", "cache", "state"}) {
        if (!QDir(home.path()).mkpath(QString::fromLatin1(sub))) return false;
    }
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    // No session bus and no desktop: the window alone.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY", "DISPLAY"})
        qunsetenv(name);
    return true;
}

// The offscreen platform cannot raise a window and says so each time a
// device connects (the window comes to the front then); everything else Qt
// says is kept.
QtMessageHandler qtMessages = nullptr;
void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text == QLatin1String("This plugin does not support raise()")) return;
    if (qtMessages != nullptr)
        qtMessages(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    const std::optional<r88::bench::SoakOptions> options =
        r88::bench::ParseSoakOptions(std::vector<std::string>(argv + 1, argv + argc), problem);
    if (!options) {
        std::fprintf(stderr, "soak: %s\n%s", problem.c_str(), r88::bench::kSoakUsage);
        return 2;
    }
    if (options->help) {
        std::printf("%s", r88::bench::kSoakUsage);
        return 0;
    }

    QTemporaryDir home;
    if (!UsePrivateHome(home)) {
        std::fprintf(stderr, "soak: cannot make a private home folder\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtMessages = qInstallMessageHandler(QuietRaise);
    QApplication app(argc, argv);

    // As the program starts with --simulate: the demo's data folder, the
    // skin, fonts and control classes, and the sound library's emulated card.
    const QString programFolder = QString::fromStdString(r88::ProgramFolder());
    r88::SetUserDataRoot(r88::SimulatedDataRoot(""));
    r88::ui::CPrivateFonts fonts;
    fonts.LoadAll(programFolder);
    if (!r88::ui::CSkinResources::Instance().Load(programFolder + QStringLiteral("skin/"))) {
        std::fprintf(stderr, "soak: %s\n", r88::ui::CSkinResources::Instance().Error().toUtf8().constData());
        return 1;
    }
    r88::RegisterControlClasses();
    r88::ApplySoundLibraryEnvironment(r88::SoundLibraryEnvironment(r88::ProductDeviceTables(), true, ""));

    int code = 0;
    {
        r88::bench::CSoakRun run(*options);
        code = run.Run();
    }
    return code;
}
