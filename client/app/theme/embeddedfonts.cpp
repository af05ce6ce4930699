#include "embeddedfonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace {

// The font's bytes where the program's resources hold them, for the life of the program;
// registering them by file name would copy each font to the heap (2 MB for the four).
int addFont(const QString &path) {
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFont(path);
    return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
}

} // namespace

QStringList loadEmbeddedFonts() {
    static const QStringList families = [] {
        // The system's fonts first: the database lists them when first asked, and a system font
        // of the same family and style listed after an embedded one takes its place (the build's
        // font packages install both families, the icons also as WOFF2).
        QFontDatabase::families();
        QStringList added;
        const QDir dir(QStringLiteral(":/fonts"));
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            const int id = addFont(dir.filePath(file));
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
