// Where the single-instance lock lives: only in a folder no other user can
// write, so nobody else can hold the lock and keep the program from starting.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/app_identity.h"
#include "platform/instance_lock.h"

namespace r88 {
namespace {

// Read, write and enter for the owner only, so mode 0700; tests add group or other bits to this to
// build folders that others may use.
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

class InstanceFolderTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, and every folder the tests make lives inside it.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Uses EXPECT rather than ASSERT because ASSERT macros only work in functions that return
    // void.
    QString Folder(const char* name, QFileDevice::Permissions mode) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_TRUE(QFile::setPermissions(path, mode));
        return path;
    }
    // Gives the per-user folder that PrivateFolder is expected to fall back to under base, named
    // with the effective user id: for uid 1000, a name ending in "-1000".
    QString OwnFallback(const QString& base) const {
        return QDir(base).filePath(QStringLiteral("vantiro-r88-%1").arg(geteuid()));
    }
    // lstat reports a link itself rather than what it points to. The mask 07777 keeps the
    // permission and setuid, setgid and sticky bits and drops the file type.
    static unsigned Mode(const QString& path) {
        struct stat st {};
        EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }

    QTemporaryDir dir_;
};

// The runtime folder is 0700 and the shared one is 0733, so others may write to it and enter it
// but not list it.
TEST_F(InstanceFolderTest, ThePrivateRuntimeFolderIsUsedAsItIs) {
    const QString runtime = Folder("runtime", kOwnerOnly);
    const QString shared = Folder("shared", kOwnerOnly | QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_EQ(CSingleInstance::PrivateFolder(runtime, shared, nullptr), runtime);
    // Nothing is made in the shared folder when the runtime folder already qualifies.
    EXPECT_FALSE(QFileInfo::exists(OwnFallback(shared)));
}

// Three runtime values are tried: none at all, a folder the group may read and enter (0750), and a
// path that does not exist. Each must fall back.
TEST_F(InstanceFolderTest, WithoutAPrivateRuntimeFolderAnOwnFolderIsMadeOwnerOnly) {
    const QString shared = Folder("shared", kOwnerOnly | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString openRuntime =
        Folder("open_runtime", kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // With umask 0 a plain mkdir would give 0777, so the 0700 checks below pass only if
    // PrivateFolder sets the mode itself.
    const mode_t oldMask = umask(0);  // even a lax umask gives an owner-only folder
    // The first pass creates the fallback and later passes find it already there, so an existing
    // owner-only fallback must be accepted as well.
    for (const QString& runtime : {QString(), openRuntime, dir_.filePath(QStringLiteral("absent"))}) {
        SCOPED_TRACE(runtime.toStdString());
        QString problem;
        const QString folder = CSingleInstance::PrivateFolder(runtime, shared, &problem);
        EXPECT_EQ(folder, OwnFallback(shared)) << problem.toStdString();
        EXPECT_EQ(Mode(folder), 0700u);
    }
    umask(oldMask);
}

TEST_F(InstanceFolderTest, AFallbackFolderThatOthersMayUseIsRefused) {
    const QString shared = Folder("shared", kOwnerOnly | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString own = OwnFallback(shared);
    struct Case {
        const char* what;
        QFileDevice::Permissions mode;
    };
    // The modes are 0770, 0705 and 0703; each has some bit for group or other.
    for (const Case& c :
         {Case{"group may write", kOwnerOnly | QFileDevice::WriteGroup | QFileDevice::ExeGroup},
          Case{"anyone may enter", kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther},
          Case{"anyone may write", kOwnerOnly | QFileDevice::WriteOther | QFileDevice::ExeOther}}) {
        SCOPED_TRACE(c.what);
        // mkpath does nothing after the first pass, while setPermissions resets the mode for each
        // case.
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_TRUE(QFile::setPermissions(own, c.mode));
        QString problem;
        EXPECT_EQ(CSingleInstance::PrivateFolder(QString(), shared, &problem), QString());
        EXPECT_TRUE(problem.contains(own)) << problem.toStdString();
        EXPECT_NE(Mode(own), 0700u);  // refused, not silently changed
    }
    // A link planted in its place is refused even when it points at a private folder.
    ASSERT_TRUE(QDir(own).removeRecursively());
    // QFile::link makes a symbolic link on this platform, and its target is made 0700.
    ASSERT_TRUE(QFile::link(Folder("elsewhere", kOwnerOnly), own));
    EXPECT_EQ(CSingleInstance::PrivateFolder(QString(), shared, nullptr), QString());
    // A plain file too.
    ASSERT_TRUE(QFile::remove(own));
    // After the link is removed, an empty regular file takes its place.
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(CSingleInstance::PrivateFolder(QString(), shared, nullptr), QString());
}

TEST_F(InstanceFolderTest, AFolderOfAnotherUserIsNeverPrivate) {
    // Root's home is owner-only and root's; as root there is no other user to try.
    struct stat st {};
    // Skips the test when running as root, when /root is missing, or when group or other have any
    // bit on it.
    if (geteuid() == 0 || lstat("/root", &st) != 0 || (st.st_mode & 077) != 0)
        GTEST_SKIP() << "no owner-only folder of another user here";
    QString problem;
    EXPECT_FALSE(CSingleInstance::IsPrivateFolder(QStringLiteral("/root"), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("another user"))) << problem.toStdString();
    // Here the shared folder is 0700, so the fallback made under it is acceptable.
    const QString shared = Folder("shared", kOwnerOnly);
    EXPECT_EQ(CSingleInstance::PrivateFolder(QStringLiteral("/root"), shared, nullptr), OwnFallback(shared));
}

// r88ctl asks through an flock probe whether the application holds its lock.
TEST_F(InstanceFolderTest, TheLockProbeSeesARunningCopyAndNoStaleFile) {
    const QString runtime = Folder("runtime", kOwnerOnly);
    // The variable is saved so it can be restored at the end. ApplicationRunning takes no folder,
    // so the variable points it at runtime.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const std::string lock = InstanceLockPath(runtime.toStdString());
    EXPECT_FALSE(ApplicationRunning());
    {
        // The instance lives only inside this block, and its destruction releases the lock.
        CSingleInstance instance(QString::fromUtf8(kAppName), runtime);
        ASSERT_TRUE(instance.Acquire());
        // The application and the probe must work out the same lock path from the same folder.
        EXPECT_EQ(instance.LockPath().toStdString(), lock);
        EXPECT_TRUE(InstanceLockHeld(lock));
        EXPECT_TRUE(ApplicationRunning());
    }
    EXPECT_FALSE(ApplicationRunning());
    // A lock file left by a copy that was killed holds nothing.
    QFile left(QString::fromStdString(lock));
    // WriteOnly creates or truncates the file. It then has content, but no process holds an flock
    // on it.
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("12345\n");
    left.close();
    EXPECT_FALSE(InstanceLockHeld(lock));
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

}  // namespace
}  // namespace r88
