/*
 * Looks up icon names in the generated codepoint table and hands QML the matching character, once
 * the constructor has registered the embedded fonts.
 */
#include "iconfont.h"

#include "embeddedfonts.h"
#include "iconcodepoints.h"

#include <algorithm>

IconFont::IconFont(QObject *parent) : QObject(parent) {
    loadEmbeddedFonts();
}

QString IconFont::family() const {
    return iconFontFamily();
}

QStringList IconFont::names() const {
    QStringList names;
    for (const IconCodepoint &icon : iconCodepoints())
        names.append(QLatin1String(icon.name));
    return names;
}

QString IconFont::glyph(const QString &name) const {
    const std::span<const IconCodepoint> table = iconCodepoints();
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const IconCodepoint &icon, const QString &key) {
                                         return QLatin1String(icon.name) < key;
                                     });
    // lower_bound stops at the first name not below the key, so for "visibility_" it finds a
    // longer name; only this comparison tells a hit from a miss.
    if (it == table.end() || QLatin1String(it->name) != name)
        return {};
    return QString::fromUcs4(&it->codepoint, 1);
}
