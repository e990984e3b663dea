// Runs the real program: single instance across processes, start-up with
// broken data, the screenshot mode.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/single_instance.h"
#include "platform/app_identity.h"
#include "sim/sim_state_store.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"

namespace r88 {
namespace {

// Each test starts the built program as a child process, with its runtime, config and data folders
// inside the temporary home_.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The runtime folder is made owner-only, so it qualifies as the lock's private folder.
        QDir(home_.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(Runtime(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Runtime() const { return home_.filePath(QStringLiteral("runtime")); }
    static QString Program() { return test::BinaryDir() + QStringLiteral("/bin/vantiro-r88"); }

    // A session without a runtime folder: the lock goes to a private folder
    // in the temporary folder.
    QString SharedTemp() const { return home_.filePath(QStringLiteral("tmp")); }

    // Sets up the environment and program but does not start it; callers add arguments and call
    // start. Without a runtime, XDG_RUNTIME_DIR is removed and TMPDIR points at SharedTemp, so the
    // lock falls back to a per-user folder there.
    void Prepare(QProcess& p, const QString& dataDir = QString(), bool withRuntime = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tests' own platform, with their screens.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
        // Config and data go inside home_, so the user's real files are never touched.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("VANTIRO_TRACE"), QStringLiteral("1"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!dataDir.isEmpty()) env.insert(QStringLiteral("VANTIRO_DATA_DIR"), dataDir);
        if (!withRuntime) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            QDir().mkpath(SharedTemp());
            env.insert(QStringLiteral("TMPDIR"), SharedTemp());
        }
        // The environment is a copy; later changes need processEnvironment and
        // setProcessEnvironment again, as in the receiver test.
        p.setProcessEnvironment(env);
        p.setProgram(Program());
    }

    // A data folder with the real skin and languages but our own DefaultData.
    QString DataDirWith(const QByteArray& languageConfig, bool withSkin) {
        // The path is fixed, so each test calls this at most once.
        const QString dir = home_.filePath(QStringLiteral("share"));
        QDir(dir).mkpath(QStringLiteral("DefaultData"));
        const QString staged = test::BinaryDir() + QStringLiteral("/share/vantiro-r88/");
        // With a skin, the real skin folder from the source tree is linked in; without one, a skin
        // folder holds a res.xml cut off mid-element.
        if (withSkin) {
            QFile::link(test::SourceDir() + QStringLiteral("/skin"), dir + QStringLiteral("/skin"));
        } else {
            QDir(dir).mkpath(QStringLiteral("skin"));
            QFile broken(dir + QStringLiteral("/skin/res.xml"));
            EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("<Res><layout name=");
        }
        // Languages come from the staged build output.
        QFile::link(staged + QStringLiteral("lang"), dir + QStringLiteral("/lang"));
        QFile config(dir + QStringLiteral("/DefaultData/Language.config"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        // The language list is written exactly as given, for example "{ broken" or "{}". Both
        // files are closed when their QFile objects go at the return, before any program starts.
        config.write(languageConfig);
        return dir;
    }

    QTemporaryDir home_;
};

TEST_F(StartUpTest, SecondStartWakesTheFirstAndEndsWithoutAWindow) {
    // The same check runs once with a runtime folder and once with the temporary-folder fallback.
    for (const bool withRuntime : {true, false}) {
        SCOPED_TRACE(withRuntime ? "runtime folder" : "no runtime folder");
        QProcess first;
        Prepare(first, QString(), withRuntime);
        first.start();
        ASSERT_TRUE(first.waitForStarted());
        // The expected lock folder has the same form as the fallback in the single-instance tests:
        // for uid 1000, a name ending in "-1000".
        const QString folder =
            withRuntime ? Runtime() : SharedTemp() + QStringLiteral("/vantiro-r88-%1").arg(geteuid());
        const QString socket =
            folder + QLatin1Char('/') + QString::fromUtf8(kAppName) + QStringLiteral(".socket");
        // The socket appears once the first copy is listening; the wait is up to 10 s.
        ASSERT_TRUE(test::WaitUntil([&] { return QFile::exists(socket); }, 10000));
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
        // The folder must be owner-only in both cases.
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        QProcess second;
        Prepare(second, QString(), withRuntime);
        // The second start must end on its own within 2 s, with exit code 0.
        QElapsedTimer clock;
        clock.start();
        second.start();
        ASSERT_TRUE(second.waitForFinished(2000));
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_FALSE(second.readAllStandardError().contains("InitWindow"));  // no window was made

        // The first copy got the wake-up with wParam 0 and lParam 1 and came to the
        // front (the device scan's own message carries lParam 0).
        QByteArray log;
        // readAllStandardError returns only new output, so the chunks are added up while waiting
        // up to 5 s for both markers.
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                log += first.readAllStandardError();
                return log.contains("软件标示 ") && log.contains("0d1d");
            },
            5000))
            << log.toStdString();
        // The first copy does not end on its own. Waiting after the kill reaps it before the next
        // pass reuses the folders.
        first.kill();
        first.waitForFinished();
    }
}

TEST_F(StartUpTest, SimulateConnectsTheEmulatedDevicesAndStopsTheirThreadsAtTheEnd) {
    QProcess p;
    Prepare(p);
    const QString shot = home_.filePath(QStringLiteral("simulated.png"));
    p.setArguments({QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    p.start();
    // The run ends by itself after writing the screenshot; the wait is up to 20 s.
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString log = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
    // The screenshot must be 1350 × 810.
    EXPECT_EQ(QImage(shot).size(), QSize(1350, 810));
    // Keyboard (both interfaces), mouse, mouse pad and headset were connected ...
    EXPECT_TRUE(log.contains(QStringLiteral("添加一个键盘设备"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("链接了一个键盘5162")));
    EXPECT_EQ(log.count(QStringLiteral("添加一个鼠标垫设备")),
              3);  // the pad's two interfaces and the headset
    // The mouse by cable and through its receiver, two interfaces each.
    EXPECT_EQ(log.count(QStringLiteral("添加一个鼠标设备")), 4);
    // ... and every thread ended in time when the window went.
    EXPECT_TRUE(log.contains(QStringLiteral("抓取设备线程设定退出")));
    EXPECT_TRUE(log.contains(QStringLiteral("MS设备同步线程设定退出")));
    EXPECT_FALSE(log.contains(QStringLiteral("超时")));
}

TEST_F(StartUpTest, SimulateConnectsTheMouseThroughItsReceiverAlone) {
    QProcess p;
    Prepare(p);
    QProcessEnvironment env = p.processEnvironment();
    // Leaving out the cable mouse leaves only the receiver's two interfaces, compared with four in
    // the previous test.
    env.insert(QStringLiteral("R88_SIM_LEAVE_OUT"), QStringLiteral("mouse"));  // the cable
    p.setProcessEnvironment(env);
    const QString shot = home_.filePath(QStringLiteral("receiver.png"));
    p.setArguments({QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString log = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
    // The receiver's two interfaces connected the mouse page, which asked
    // the receiver for its link (only a receiver is asked) and read the mouse.
    EXPECT_EQ(log.count(QStringLiteral("添加一个鼠标设备")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("04 aa 00 aa"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("超时")));
}

// A language list that cannot be parsed must not stop start-up or shrink the screenshot.
TEST_F(StartUpTest, ScreenshotRendersTheMainWindowEvenWithABrokenLanguageList) {
    QProcess p;
    Prepare(p, DataDirWith("{ broken", true));
    const QString shot = home_.filePath(QStringLiteral("shot.png"));
    p.setArguments({QStringLiteral("--screenshot"), shot});
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage image(shot);
    EXPECT_EQ(image.size(), QSize(1350, 810));
}

// A screenshot run beside a running copy leaves that copy's devices and data
// alone: it shows the emulated devices only, keeps what it writes in a
// folder of its own that goes with it, and does not wake the running copy.
TEST_F(StartUpTest, AScreenshotBesideARunningCopyTakesNeitherItsDevicesNorItsData) {
    // The test itself holds the lock in the same runtime folder, so every child finds a copy
    // already running. woken counts any wake-up the children send.
    CSingleInstance running(QString::fromUtf8(kAppName), Runtime());
    ASSERT_TRUE(running.Acquire());
    int woken = 0;
    QObject::connect(&running, &CSingleInstance::woken, [&woken] { ++woken; });
    // The data folder the running copy uses; no screenshot run may create it.
    const QString data = home_.filePath(QStringLiteral("data/")) + QString::fromUtf8(kAppName);
    for (const bool simulate : {false, true}) {
        SCOPED_TRACE(simulate ? "--simulate" : "real devices asked for");
        QProcess p;
        Prepare(p);
        const QString shot =
            home_.filePath(simulate ? QStringLiteral("sim.png") : QStringLiteral("shot.png"));
        QStringList arguments{QStringLiteral("--screenshot"), shot};
        if (simulate) arguments.prepend(QStringLiteral("--simulate"));
        p.setArguments(arguments);
        p.start();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString log = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
        EXPECT_TRUE(log.contains(QStringLiteral("another copy runs"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("链接了一个键盘5162")));  // the emulated keyboard
        EXPECT_FALSE(QFileInfo::exists(data)) << "the running copy's data folder was written";
    }
    // Delivers any pending wake-up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(woken, 0);
}

// A skin that cannot be read must end with a non-zero exit and a message naming res.xml.
TEST_F(StartUpTest, ABrokenSkinEndsWithAClearMessageNotACrash) {
    QProcess p;
    Prepare(p, DataDirWith("{}", false));
    p.setArguments({QStringLiteral("--screenshot"), home_.filePath(QStringLiteral("x.png"))});
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("res.xml")) << err.toStdString();
    EXPECT_TRUE(err.contains("main window cannot be built")) << err.toStdString();
}

// The same QProcess is reused; each start comes only after the run before it has finished.
TEST_F(StartUpTest, VersionAndBadOptions) {
    QProcess p;
    Prepare(p);
    p.setArguments({QStringLiteral("--version")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    // Standard output must be exactly the name, the version and a newline.
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("vantiro-r88 ") + kAppVersion + "\n");
    // An unknown option, or an emulation option without --simulate, must exit with code 2.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--sim-state"), home_.filePath(QStringLiteral("s"))},
          QStringList{QStringLiteral("--sim-latency"), QStringLiteral("5")},
          QStringList{QStringLiteral("--sim-fault"), QStringLiteral("keyboard:silent")}}) {
        p.setArguments(bad);
        p.start();
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << bad.join(QLatin1Char(' ')).toStdString();
    }
    // A refused emulation setting is named in one line.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim-fault"),
                      QStringLiteral("keyboard:explode")},
          QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim-fault"),
                      QStringLiteral("lamp:silent")},
          QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim-latency"), QStringLiteral("-1")},
          QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim-latency")}}) {
        // These values are refused even with --simulate. The refusal goes to standard error as
        // exactly one line that begins with the option's name.
        p.setArguments(bad);
        p.start();
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << bad.join(QLatin1Char(' ')).toStdString();
        const QByteArray said = p.readAllStandardError();
        EXPECT_TRUE(said.startsWith("vantiro-r88: --sim-")) << said.toStdString();
        EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    }
    p.setArguments({QStringLiteral("--help")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(5000));
    const QByteArray help = p.readAllStandardOutput();
    // The help must name both options with their argument forms.
    EXPECT_TRUE(help.contains("--sim-latency MS") && help.contains("--sim-fault KIND:FAULT"))
        << help.toStdString();
    // --sim-state was refused before it created anything at its path.
    EXPECT_FALSE(QFileInfo::exists(home_.filePath(QStringLiteral("s"))));
}

// A demo with kept device memories: its data lives beside them, never in the
// user's data folder, and it waits its turn for the folder.
TEST_F(StartUpTest, SimStateKeepsTheDemoApartAndOneProcessAtATime) {
    const QString state = home_.filePath(QStringLiteral("state"));
    QProcess p;
    Prepare(p);
    const QStringList arguments{QStringLiteral("--simulate"), QStringLiteral("--sim-state"), state,
                                QStringLiteral("--screenshot"), home_.filePath(QStringLiteral("s.png"))};
    p.setArguments(arguments);
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The demo's data lands inside the state folder, and the user's data folder is never created.
    EXPECT_TRUE(QFileInfo(state + QStringLiteral("/data/keyboard")).isDir());
    EXPECT_FALSE(QFileInfo::exists(home_.filePath(QStringLiteral("data/")) + QString::fromUtf8(kAppName)));

    std::string problem;
    // While the test holds the store open, a second run with the same arguments must exit 1 and
    // name another process.
    const auto holder = sim::CSimStateStore::Open(state.toStdString(), problem);
    ASSERT_TRUE(holder) << problem;
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("another process"));
}

// What a killed copy left half-written goes at the next start, once that
// start holds the lock; a second start that finds the lock held removes nothing.
TEST_F(StartUpTest, StaleTemporaryFilesGoOnceTheLockIsHeld) {
    const QString gone = QStringLiteral(".r88tmp.999999999.a1B2c3");  // no process has that id
    const QString root = home_.filePath(QStringLiteral("data/")) + QString::fromUtf8(kAppName);
    const QString config = home_.filePath(QStringLiteral("config"));
    // Temporary files of the form "." + name + marker are placed in the data root, in a data
    // subfolder, in the config folder and in autostart.
    const QStringList stale{
        root + QStringLiteral("/.main.ini") + gone,
        root + QStringLiteral("/keyboard/.ProfileList.ini") + gone,
        config + QLatin1Char('/') + QString::fromUtf8(kAppName) + QStringLiteral("/.settings.ini") + gone,
        config + QStringLiteral("/autostart/.vantiro-r88.desktop") + gone};
    // These must stay: a file without the marker, and a marked file whose base name is not the
    // program's own.
    const QStringList kept{root + QStringLiteral("/keyboard/.ProfileList.ini.a1B2c3"),
                           config + QStringLiteral("/autostart/.other.desktop") + gone};
    // Every planted file holds the same unfinished text.
    auto plant = [](const QStringList& paths) {
        for (const QString& path : paths) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
            f.write("{ half");
        }
    };
    plant(stale + kept);

    QProcess first;
    Prepare(first);
    // --hidden keeps the first copy running while the test looks at its files.
    first.setArguments({QStringLiteral("--hidden")});
    first.start();
    QByteArray log;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            log += first.readAllStandardError();
            return log.contains("start-up: ");
        },
        10000));
    // The count 4 matches the stale list.
    EXPECT_TRUE(log.contains("start-up: 4 stale temporary files removed")) << log.toStdString();
    for (const QString& path : stale) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // The same files are planted again for a start that will find the lock held.
    plant(stale);
    QProcess second;
    Prepare(second);
    second.start();
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second start ends at once with code 0, before any clean-up, so the files must still
    // exist.
    EXPECT_FALSE(second.readAllStandardError().contains("start-up: "));
    for (const QString& path : stale) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The first copy never ends on its own, so it is killed and reaped.
    first.kill();
    first.waitForFinished();
}

}  // namespace
}  // namespace r88
