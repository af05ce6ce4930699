/*
 * Reads, replaces and deletes one file with blocking calls, and reports failures as return values
 * or diagnostic lines instead of throwing. A write makes the folders first and the file second,
 * and stops at the first step that fails. The Unix helpers use system calls so that private modes
 * apply from creation on; the other pair goes through Qt. Nothing is remembered between calls, so
 * the caller has to keep operations on the same path from overlapping.
 */
#include "credentialfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Call this before any other library or system call, since those may overwrite errno.
QString lastErrorText() {
    const int code = errno;
    return QString::fromStdString(std::generic_category().message(code));
}

// Creates each missing folder of the path with mode 0700, from the outermost in.
std::optional<QString> makeFolders(const QString &folder) {
    QStringList missing;
    // Walks up until a folder exists and prepends each missing one. With /home/u present,
    // /home/u/a/b gives the list /home/u/a, /home/u/a/b, the order mkdir needs.
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
         !QFileInfo::exists(path); path = QFileInfo(path).path()) {
        missing.prepend(path);
        // The root is its own parent, so without this stop the walk could go on forever.
        if (QFileInfo(path).path() == path)
            break;
    }
    for (const QString &path : std::as_const(missing)) {
        // EEXIST is accepted because another process may have made the folder since the check
        // above.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot create folder %1: %2").arg(path, lastErrorText());
    }
    // Catches a plain file standing where the folder should be, which both the walk and EEXIST let
    // through.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 is not a folder").arg(folder);
    return std::nullopt;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("cannot open %1: %2").arg(path, lastErrorText());

    // The error text is taken before close(), which may change errno.
    auto fail = [&](const char *step) {
        const QString cause = lastErrorText();
        const QString reason =
            QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(step), path, cause);
        ::close(fd);
        return reason;
    };
    // A file left by an earlier run keeps its mode on O_CREAT; make it private again.
    if (::fchmod(fd, 0600) != 0)
        return fail("protect");
    qsizetype written = 0;
    // write() may take only part of the bytes: if 6 of 10 go out, the next round asks for the
    // remaining 4. A signal (EINTR) repeats the same round.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("write");
        written += n;
    }
    if (::fsync(fd) != 0)
        return fail("flush");
    // fail() is not used here because it would close the descriptor a second time.
    if (::close(fd) != 0)
        return QStringLiteral("cannot close %1: %2").arg(path, lastErrorText());
    return std::nullopt;
}
#else
std::optional<QString> makeFolders(const QString &folder) {
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create folder %1").arg(folder);
    return std::nullopt;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
#ifdef Q_OS_WIN
    // flush() above only moves Qt's buffer to the system; this call asks the system to put it on
    // disk.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return QStringLiteral("cannot flush %1").arg(path);
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot close %1: %2").arg(path, file.errorString());
    return std::nullopt;
}
#endif

} // namespace

namespace credentialfile {

std::optional<QByteArray> read(const QString &path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "credential store: cannot read" << path << "-" << file.errorString()
                           << "- taking the store as empty";
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() also gives an empty array on failure, so only the error state tells a failed read
    // from an empty file. An empty file is returned as empty bytes, not as none.
    if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << "credential store: cannot read" << path << "-" << file.errorString()
                           << "- taking the store as empty";
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> write(const QString &path, const QByteArray &bytes) {
    if (auto error = makeFolders(QFileInfo(path).path()))
        return error;
    return writeFile(path, bytes);
}

void remove(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.remove())
        qDebug().noquote() << "credential store: cannot delete" << path << "-"
                           << file.errorString();
}

} // namespace credentialfile
