/*
 * Builds the path from the environment anew on each call, without creating anything or checking
 * that it exists.
 */
#include "linuxcredentialpath.h"

#include "credentialstore.h"

#include <QDir>

QString linuxCredentialFilePath() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative values are invalid for XDG base directories and must be ignored.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || QDir::isRelativePath(home))
            throw CredentialStoreError(CredentialStoreError::Kind::Platform,
                                       "cannot find the user's data folder: HOME is not set");
        dataHome = home + QStringLiteral("/.local/share");
    }
    // Cleaning removes doubled separators: a data home of /srv/data/ gives
    // /srv/data/app-verdan/credentials.bin.
    return QDir::cleanPath(dataHome + QStringLiteral("/app-verdan/credentials.bin"));
}
