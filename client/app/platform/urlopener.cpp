/*
 * Parses addresses strictly, rejects those without a scheme, and passes the rest to the launcher
 * registered in platformServices().
 */
#include "urlopener.h"

#include "platformservices.h"

#include <QUrl>

#include <stdexcept>

bool UrlOpener::open(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        throw std::invalid_argument("not a URI: " + address.toStdString());
    const auto &launch = platformServices().urlLauncher;
    // An unregistered launcher counts as not opened.
    return launch ? launch(url) : false;
}

void UrlOpener::openQuietly(const QString &address) {
    try {
        open(address);
    } catch (const std::invalid_argument &) {
    }
}
