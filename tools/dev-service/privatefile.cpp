#include "privatefile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

bool makePrivateFolder(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner);
}

bool writePrivateFile(const QString &path, const QByteArray &contents) {
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    // Created with the final mode, so the contents are never readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) ||
        file.write(contents) != contents.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    // rename(2) replaces an existing file atomically; QFile::rename would refuse.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData())) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
