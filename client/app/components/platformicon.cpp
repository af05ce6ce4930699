/*
 * Turns a platform key into an icon name by exact, case-sensitive match; other keys get
 * "extension".
 */
#include "platformicon.h"

QString platformIcon(const QString &key) {
    if (key == QLatin1String("web"))
        return QStringLiteral("language");
    if (key == QLatin1String("mobile"))
        return QStringLiteral("smartphone");
    if (key == QLatin1String("desktop"))
        return QStringLiteral("desktop_windows");
    return QStringLiteral("extension");
}
