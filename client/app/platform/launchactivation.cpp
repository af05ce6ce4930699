#include "launchactivation.h"

#include <algorithm>

namespace {
constexpr qsizetype maxTokenLength = 512;
}

LaunchActivation LaunchActivation::fromEnvironment() {
    return {sanitized(qgetenv("XDG_ACTIVATION_TOKEN")), sanitized(qgetenv("DESKTOP_STARTUP_ID"))};
}

QByteArray LaunchActivation::tokenFor(const QString &platformName) const {
    // Launchers under X11 may set both to the same id; Wayland knows only the token.
    if (platformName == QLatin1String("xcb"))
        return startupId.isEmpty() ? activationToken : startupId;
    return activationToken;
}

QByteArray LaunchActivation::sanitized(const QByteArray &token) {
    const bool printable =
        std::all_of(token.begin(), token.end(), [](char ch) { return ch > ' ' && ch < 0x7f; });
    return printable && token.size() <= maxTokenLength ? token : QByteArray();
}
