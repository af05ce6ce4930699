/*
 * Registers the TrueType fonts from the program's resources with Qt and names the two families
 * that text and icons ask for.
 */
#include "embeddedfonts.h"

#include <QDir>
#include <QFontDatabase>

QStringList loadEmbeddedFonts() {
    // The initializer runs on the first call only; later calls return the same sorted list without
    // registering the fonts again.
    static const QStringList families = [] {
        QStringList added;
        const QDir dir(QStringLiteral(":/fonts"));
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0) {
                qWarning("Cannot load the embedded font %s", qPrintable(file));
                continue;
            }
            for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
                if (!added.contains(family))
                    added.append(family);
            }
        }
        added.sort();
        return added;
    }();
    return families;
}

QString textFontFamily() {
    return QStringLiteral("Roboto");
}

QString iconFontFamily() {
    return QStringLiteral("Material Icons");
}
