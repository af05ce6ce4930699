#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens web addresses in the system's default handler, outside the program's window.
class UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Parses the text as a URI and hands it to the URL launcher; answers whether it opened.
    // A text that is not a URI throws std::invalid_argument.
    static bool open(const QString &address);

    // Nobody looks at the answer, and an unparsable address is ignored.
    static void openQuietly(const QString &address);

    // For views.
    Q_INVOKABLE void openLink(const QString &address) const { openQuietly(address); }
};
