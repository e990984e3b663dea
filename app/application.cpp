#include "app/application.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/focus_bus.h"
#include "app/layout_tags.h"
#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "app/program_bus.h"
#include "app/simulated_key_feed.h"
#include "app/single_instance.h"
#include "app/ui_latency_probe.h"
#include "app/sleep_watcher.h"
#include "headset/sound_library_environment.h"
#include "platform/app_identity.h"
#include "platform/hid_combined_backend.h"
#include "platform/hidraw_backend.h"
#include "platform/input_settings.h"
#include "platform/paths.h"
#include "platform/session_input_settings.h"
#include "platform/session_kind.h"
#include "platform/stored_input_settings.h"
#include "platform/temp_files.h"
#include "platform/trace.h"
#include "sim/simulated_device_tables.h"
#include "sim/simulated_setup.h"
#include "ui/dialogs.h"
#include "ui/font_set.h"
#include "ui/key_repeat_store.h"
#include "ui/language_settings.h"
#include "ui/pointer_settings_store.h"
#include "ui/skin_resources.h"
#include "update/qt/set_wnd.h"

namespace r88 {

namespace {

void Complain(const QString& text) {
    std::fprintf(stderr, "vantiro-r88: %s\n", text.toUtf8().constData());
}

void CentreOnScreen(QWidget& w) {
    if (QScreen* s = w.screen()) w.move(s->availableGeometry().center() - w.rect().center());
}

// Renders the window to a picture once start-up has settled, then ends.
void ScheduleScreenshot(CMainWnd& wnd, const QString& path, bool settings) {
    if (settings) QTimer::singleShot(600, &wnd, [&wnd] { wnd.OpenSettingsWindow(false); });
    QTimer::singleShot(1200, &wnd, [&wnd, path, settings] {
        QWidget* shown = &wnd;
        if (settings && wnd.SettingsWindow() != nullptr) shown = wnd.SettingsWindow();
        const bool saved = shown->grab().save(path, "PNG");
        if (!saved) Complain(QStringLiteral("cannot write the picture %1").arg(path));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// The desktop's key repeat and pointer go through the session's desktop
// (GNOME, Plasma, else the X server), else the pages keep the values in the
// profile only. What the program set in an earlier session is set again
// before any device is read.
void InstallInputSettings() {
    const SessionKind& session = CurrentSessionKind();
    std::unique_ptr<IInputSettings> desktop = MakeSessionInputSettings(session);
    TraceF("input settings: %s session of %s: %s\n", SessionTypeName(session.type),
           DesktopKindName(session.desktop),
           desktop ? InputBackendName(InputBackendFor(session)) : "unsupported");
    if (!desktop) return;
    auto stored = std::make_unique<CStoredInputSettings>(
        std::move(desktop), std::make_unique<ui::CKeyRepeatSettingsStore>(ui::SettingsFilePath()),
        std::make_unique<ui::CPointerSettingsStore>(ui::SettingsFilePath()));
    stored->ApplyStored();
    SetSystemInputSettings(std::move(stored));
}

// A screenshot run beside a running copy takes the emulated devices alone
// (never the real ones, which the running copy holds) and, unless the
// emulated devices keep a state folder of their own, a temporary data folder
// that goes with the run (`data`); it starts with a copy of the user's
// settings, so that the picture shows the user's language. False when no
// such folder can be made.
bool MoveScreenshotAside(StartOptions& options, std::unique_ptr<QTemporaryDir>& data) {
    const bool ownState = options.simulate && !options.simStateFolder.empty();
    options.simulate = true;
    options.emulatedOnly = true;
    if (!ownState) {
        data = std::make_unique<QTemporaryDir>();
        if (!data->isValid()) {
            Complain(QStringLiteral("another copy runs and no temporary data folder can be made: %1")
                         .arg(data->errorString()));
            return false;
        }
        const QString settings = QString::fromStdString(UserSettingsFilePath());
        SetUserDataRoot(QDir(data->path()).filePath(QStringLiteral("data/")).toStdString());
        QDir().mkpath(QString::fromStdString(UserDataRoot()));
        QFile::copy(settings, QString::fromStdString(UserSettingsFilePath()));
    }
    Complain(
        QStringLiteral("another copy runs: the screenshot shows the emulated devices with data of its own"));
    return true;
}

}  // namespace

void WakeWindowOnSecondStart(CSingleInstance& instance, CMainWnd& wnd) {
    QObject::connect(&instance, &CSingleInstance::woken, &wnd, [&wnd, &instance](quintptr w, qintptr l) {
        // On Wayland the window may take the focus only with the token the
        // second start was given; Qt's activation reads it from here.
        const QString token = instance.TakeActivationToken();
        if (!token.isEmpty()) qputenv(kActivationTokenVariable, token.toUtf8());
        wnd.Messages().PostMessage(kMsgApplication, w, l);
    });
}

int RunApplication(QApplication& app, const StartOptions& given) {
    StartOptions options = given;
    const QString programFolder = QString::fromStdString(ProgramFolder());
    // A demo never touches the user's real profiles, macros or settings.
    if (options.simulate) SetUserDataRoot(SimulatedDataRoot(options.simStateFolder));

    ui::CPrivateFonts fonts;
    fonts.LoadAll(programFolder);

    TraceF("软件标示：%d", static_cast<int>(kMsgApplication));

    // Without a private folder for the lock the program still starts: no other
    // user can keep it from running, at the cost of the one-copy guard.
    QString noFolder;
    const QString instanceFolder =
        CSingleInstance::PrivateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), &noFolder);
    CSingleInstance instance(QString::fromUtf8(kAppName), instanceFolder);
    std::unique_ptr<QTemporaryDir> screenshotData;
    if (instanceFolder.isEmpty()) {
        Complain(QStringLiteral("no private folder for the single-instance lock (%1); starting without it")
                     .arg(noFolder));
    } else if (!options.screenshotPath.isEmpty()) {
        // A screenshot run renders its own window and leaves a running copy
        // alone: that copy's devices and data are not its to take.
        if (!instance.Acquire() && !MoveScreenshotAside(options, screenshotData)) return 1;
    } else {
        if (!instance.Acquire()) {
            instance.WakeRunning(1500, qEnvironmentVariable(kActivationTokenVariable));
            return 0;
        }
        // Only the copy that holds the lock may clear what a killed copy left
        // half-written; a state folder of the emulated devices is cleared by
        // whoever takes its own lock.
        const TempSweep sweep = SweepStaleTempFiles(ApplicationSweepFolders(options.simStateFolder));
        TraceF("start-up: %d stale temporary files removed, %d still being written\n", sweep.removed,
               sweep.kept);
    }

    if (!ui::CSkinResources::Instance().Load(programFolder + QStringLiteral("skin/")))
        Complain(ui::CSkinResources::Instance().Error());

    RegisterControlClasses();
    InstallInputSettings();
    // Before the headset page loads the sound library, which reads it at its start.
    ApplySoundLibraryEnvironment(
        SoundLibraryEnvironment(ProductDeviceTables(), options.simulate, options.simStateFolder));

    // The emulated keyboard, mouse, mouse pad and headset sit beside real hardware;
    // the setup lives as long as the run.
    std::optional<sim::SimulatedSetup> simulated;
    if (options.simulate) {
        std::string problem;
        simulated = options.simStateFolder.empty()
                        ? sim::MakeSimulatedSetup(options.sim)
                        : sim::MakeSimulatedSetup(options.simStateFolder, problem, options.sim);
        if (!simulated) {
            Complain(QString::fromStdString(problem));
            return 1;
        }
        if (options.emulatedOnly)
            SetCurrentHidBackend(simulated->bus);
        else
            SetCurrentHidBackend(
                std::make_shared<CombinedHidBackend>(std::vector<std::shared_ptr<IHidBackend>>{
                    std::make_shared<HidrawBackend>(), simulated->bus}));
    }

    ui::CQtDialogs dialogs;
    CDBusLightControl lightBus;
    auto wnd = std::make_unique<CMainWnd>(dialogs, lightBus);
    // The emulated mouse connects through rows of its own.
    if (simulated) wnd->SetDeviceTables(sim::SimulatedDeviceTables());
    wnd->SetStartHidden(options.hidden && options.screenshotPath.isEmpty());
    if (!wnd->Create()) {
        Complain(QStringLiteral("the main window cannot be built: %1").arg(wnd->Error()));
        return 1;
    }
    CentreOnScreen(*wnd);
    InstallBenchProbes(*wnd);
    // Keys typed in the window also reach the emulated keyboard.
    std::unique_ptr<CSimulatedKeyFeed> keyFeed;
    if (simulated && simulated->keyboard) keyFeed = std::make_unique<CSimulatedKeyFeed>(simulated->keyboard);

    WakeWindowOnSecondStart(instance, *wnd);
    QObject::connect(&lightBus, &CDBusLightControl::requested, wnd.get(), [&wnd](quintptr w, qintptr l) {
        wnd->Messages().PostMessage(kMsgLightControlRequest, w, l);
    });
    // Scripts and r88ctl reach the devices through the program while it runs;
    // only the copy that holds the single-instance lock offers it.
    std::unique_ptr<CProgramBus> programBus;
    std::unique_ptr<CFocusBus> focusBus;
    if (options.screenshotPath.isEmpty() && !instanceFolder.isEmpty()) {
        // Desktop scripts report the focused application where the program cannot see it.
        focusBus = std::make_unique<CFocusBus>(wnd->FocusProfiles());
        focusBus->Register(QDBusConnection::sessionBus());
        programBus = std::make_unique<CProgramBus>(*wnd, QDBusConnection::sessionBus(), options.simulate,
                                                   QString::fromStdString(options.simStateFolder));
        if (!programBus->Start()) {
            Complain(QStringLiteral("%1; running without the session-bus interface").arg(programBus->Problem()));
            programBus.reset();
        }
    }
    CSleepWatcher sleep;
    QObject::connect(&sleep, &CSleepWatcher::suspending, wnd.get(),
                     [&wnd] { wnd->Messages().PostMessage(kMsgPowerBroadcast, kPowerSuspend, 0); });
    QObject::connect(&sleep, &CSleepWatcher::resumed, wnd.get(),
                     [&wnd] { wnd->Messages().PostMessage(kMsgPowerBroadcast, kPowerResume, 0); });

    if (!options.screenshotPath.isEmpty())
        ScheduleScreenshot(*wnd, options.screenshotPath, options.screenshotSettings);

    const int code = app.exec();
    programBus.reset();
    focusBus.reset();
    wnd.reset();
    SetSystemInputSettings(nullptr);
    return code;
}

}  // namespace r88
