/*
 * Finds a per-user folder for the instance's socket name and lock file, and guards the start with
 * flock on that file. Starts by one user with the same appId and environment get the same two
 * paths, which is how they meet. The lock lives as long as the open descriptor in handle_, so
 * closing it is all that unlocking takes.
 */
#ifndef _WIN32

#include "instanceplace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user can enter: the session's runtime folder, else one of the user's
// own under the temporary folder, refused if someone else made it or can enter it.
std::optional<QString> privateFolder(QString *problem) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return QDir::cleanPath(runtime);

    const QString folder =
        QDir::tempPath() + QStringLiteral("/app-verdan-%1").arg(static_cast<qulonglong>(getuid()));
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is normal, as an earlier start leaves the folder behind; the check below then decides
    // whether it may be used.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("cannot create %1").arg(folder);
        return std::nullopt;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails S_ISDIR. Mode
    // 0755 & 077 gives 055 and is refused; 0700 gives 0.
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        *problem = QStringLiteral("%1 is not a private folder of this user").arg(folder);
        return std::nullopt;
    }
    return folder;
}

} // namespace

std::optional<InstancePlace> instancePlace(const QString &appId, QString *problem) {
    const std::optional<QString> folder = privateFolder(problem);
    if (!folder)
        return std::nullopt;
    const QString base = *folder + QLatin1Char('/') + appId;
    return InstancePlace{base + QStringLiteral(".instance"), base + QStringLiteral(".lock")};
}

InstanceLock::Result InstanceLock::lock(const QString &path, int timeoutMs) {
    unlock();
    // An flock is shared by inherited descriptors, so without O_CLOEXEC a program started from
    // here could keep the lock after this one ends.
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed;
    const QDeadlineTimer deadline(timeoutMs);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close() can change it. A timeout of 0 still makes one attempt.
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || deadline.hasExpired()) {
            close(fd);
            return busy ? Result::Busy : Result::Failed;
        }
        QThread::msleep(10);
    }
    handle_ = fd;
    return Result::Locked;
}

void InstanceLock::unlock() {
    if (handle_ >= 0)
        close(static_cast<int>(handle_));
    handle_ = -1;
}

void allowForegroundWindow(qint64) {}

#endif
