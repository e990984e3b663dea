#include "tests/ui/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include "soundlib/sound_library_api.h"

namespace r88::ui {

void PrepareTestEnvironment() {
    static QTemporaryDir root;  // lives until the process ends
    const QString base = root.path();
    for (const char* sub : {"data", "config", "runtime", "tmp", "state"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    qputenv("XDG_STATE_HOME", (base + "/state").toUtf8());
    // The headset page's sound library emulates its card, kept in memory:
    // no test reaches a sound card of the machine.
    qputenv(kSoundBackendEnv, kSoundBackendEmulated);
    qunsetenv(kSoundStateDirEnv);
    qunsetenv(kSoundFailSetEnv);
    QFile::setPermissions(base + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace r88::ui
