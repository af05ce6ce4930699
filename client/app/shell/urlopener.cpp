#include "urlopener.h"

#include "platformservices.h"

#include <QUrl>

#include <stdexcept>

bool UrlOpener::open(const QString &address) {
    // Tolerant, as a browser's address bar: a space or a quote in an address from the service
    // is percent-encoded and the address still opens; what has no scheme is refused below.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        throw std::invalid_argument("not a URI: " + address.toStdString());
    const auto &launch = platformServices().urlLauncher;
    return launch ? launch(url) : false;
}

void UrlOpener::openQuietly(const QString &address) {
    try {
        open(address);
    } catch (const std::invalid_argument &) {
    }
}
