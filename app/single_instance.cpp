/*
 * Keeps one copy per user. Acquire takes a lock file and then listens on a local socket beside it.
 * A second process calls WakeRunning instead, which writes an optional token line and then a wake
 * line to that socket. The first copy reads whole lines as they arrive, keeps the latest usable
 * token for TakeActivationToken, and emits woken on a wake line. The static folder helpers wrap
 * the shared instance-lock rules.
 */
#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/instance_lock.h"

namespace r88 {

namespace {
// The exact line a wake-up must match; the receiver compares whole lines, newline included.
constexpr char kWakeLine[] = "wake 0 1\n";
// Sent before the wake line when the second start has a token.
constexpr char kTokenPrefix[] = "token ";

// A token travels as one line: printable ASCII without blanks, of a sane length.
bool IsUsableToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > CSingleInstance::kMaxTokenLength) return false;
    // E.g. "abc" passes, while "a b" fails on the blank. An empty token or one of 256 bytes fails
    // on length. Non-ASCII UTF-8 bytes fail whether char is signed or not.
    return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}
}  // namespace

// The folder rules are shared with r88ctl, which asks whether we run.
bool CSingleInstance::IsPrivateFolder(const QString& path, QString* problem) {
    std::string why;
    // Paths pass through the file-name encoding to reach the shared std::string code, and the
    // reason comes back the same way. problem is written only on failure.
    const bool ok = r88::IsPrivateFolder(QFile::encodeName(path).toStdString(), &why);
    if (!ok && problem != nullptr) *problem = QFile::decodeName(QByteArray::fromStdString(why));
    return ok;
}

QString CSingleInstance::PrivateFolder(const QString& runtimeFolder, const QString& sharedBase,
                                       QString* problem) {
    std::string why;
    // An empty result means neither folder could be used; only then is the reason filled in.
    const std::string folder = InstanceLockFolder(QFile::encodeName(runtimeFolder).toStdString(),
                                                  QFile::encodeName(sharedBase).toStdString(), true, &why);
    if (folder.empty() && problem != nullptr) *problem = QFile::decodeName(QByteArray::fromStdString(why));
    return QFile::decodeName(QByteArray::fromStdString(folder));
}

CSingleInstance::CSingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), base_(QDir(folder).filePath(name)) {
    connect(&server_, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
}

CSingleInstance::~CSingleInstance() {
    server_.close();
    if (lock_) lock_->unlock();
}

bool CSingleInstance::Acquire() {
    lock_ = std::make_unique<QLockFile>(LockPath());
    // Age never makes the lock stale (we run for days); a lock whose process is gone is.
    lock_->setStaleLockTime(0);
    // tryLock(0) fails at once while another live process holds the lock. lock_ is then reset, so
    // the destructor unlocks nothing.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // Removed only once the lock is held, so a second start never deletes a running copy's socket.
    QLocalServer::removeServer(SocketPath());  // left behind by a copy that crashed
    // Only this user may connect to the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(SocketPath());
    return true;
}

bool CSingleInstance::WakeRunning(int timeoutMs, const QString& activationToken) const {
    const QByteArray token = activationToken.toUtf8();
    QDeadlineTimer deadline(timeoutMs);
    // Each try waits up to 200 ms to connect, then sleeps 50 ms. The loop runs once even with a
    // zero timeout.
    do {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(200)) {
            // The token line goes first so the receiver has stored it before the wake line emits
            // woken.
            if (IsUsableToken(token)) socket.write(kTokenPrefix + token + '\n');
            socket.write(kWakeLine);
            const bool sent = socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            // Returns after the first connection. True means the bytes left within 500 ms, not
            // that the copy woke.
            return sent;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

QString CSingleInstance::TakeActivationToken() {
    // exchange clears the stored token, so a second call returns empty until another wake-up
    // brings one.
    return std::exchange(token_, QString());
}

void CSingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Each socket deletes itself once the peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kMaxTokenLength + 64);
                if (line.startsWith(kTokenPrefix) && line.endsWith('\n')) {
                    // sizeof counts the terminator, hence the minus one; chopped drops the
                    // newline. A token that fails the check clears any earlier one.
                    const QByteArray token = line.mid(int(sizeof kTokenPrefix) - 1).chopped(1);
                    token_ = IsUsableToken(token) ? QString::fromLatin1(token) : QString();
                } else if (line == kWakeLine) {
                    emit woken(0, 1);
                }
            }
        });
    }
}

}  // namespace r88
