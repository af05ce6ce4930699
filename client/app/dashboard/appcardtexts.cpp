/*
 * Derives what a card displays from an app's data: colour, letter, status, captions, chips and
 * menu links. The functions keep no state about apps, so equal input gives equal output; only the
 * translated strings held in function-local statics last between calls. compactChips() builds on
 * platformColumns(), so the narrow and wide layouts agree on platform order and icons. An absent
 * optional is carried through as absent or left out, never turned into an empty string.
 */
#include "appcardtexts.h"
#include "platformicon.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace appcard {

QColor avatarColor(const QString &name) {
    static constexpr std::array<QRgb, 6> palette{
        0xFF1C7ED6, // blue
        0xFF7048E8, // violet
        0xFF2F9E44, // green
        0xFFF76707, // orange
        0xFFD6336C, // pink
        0xFF0C8599, // teal
    };
    // Masking to 31 bits at each step keeps the hash in range however long the name is. "ab" gives
    // 97, then 97 * 31 + 98 = 3105, and 3105 % 6 = 3 picks orange; an empty name stays at 0, blue.
    // Reordering or resizing the palette recolours existing apps.
    quint32 h = 0;
    for (const QChar c : name)
        h = (h * 31 + c.unicode()) & 0x7FFFFFFF;
    return QColor::fromRgba(palette[h % palette.size()]);
}

QString avatarLetter(const QString &name) {
    return name.isEmpty() ? QStringLiteral("?") : name.left(1);
}

StatusTone statusTone(const std::optional<AppStatus> &status) {
    if (!status)
        return StatusTone::Checking;
    return status->up() ? StatusTone::Up : StatusTone::Down;
}

// The status, redeploy and caption texts are read again by every card the list makes or reuses
// (a search keystroke does both), so each is translated once.
QString statusText(const std::optional<AppStatus> &status) {
    // A static is translated at the first call, so a translator installed later doesn't change it.
    static const QString checking = QCoreApplication::translate("AppCard", "Checking");
    static const QString up = QCoreApplication::translate("AppCard", "Up %1 ms");
    //: %1 is the code the failed check gave, e.g. an HTTP status.
    static const QString down = QCoreApplication::translate("AppCard", "Down (%1)");
    if (!status)
        return checking;
    if (status->up())
        return up.arg(status->ms());
    return down.arg(status->code());
}

QString linkLabel(const QString &url) {
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    // remove() edits in place, hence the copy. The pattern is anchored, so a scheme further along,
    // say in a query string, stays.
    QString label = url;
    return label.remove(scheme);
}

QString redeployText(bool redeploying) {
    static const QString started = QCoreApplication::translate("AppCard", "Redeploying…");
    static const QString start = QCoreApplication::translate("AppCard", "Redeploy");
    return redeploying ? started : start;
}

QList<PlatformColumn> platformColumns(const AppInfo &app) {
    static const QString web = QCoreApplication::translate("AppCard", "WEB");
    static const QString mobile = QCoreApplication::translate("AppCard", "MOBILE");
    static const QString desktop = QCoreApplication::translate("AppCard", "DESKTOP");
    static const QString other = QCoreApplication::translate("AppCard", "OTHER");
    // The key doubles as the argument for the icon lookup, so renaming one changes both.
    const auto column = [](const char *key, const QString &caption,
                           const std::optional<QString> &value) {
        const QString name = QLatin1String(key);
        return PlatformColumn{name, caption, platformIcon(name), value};
    };
    // All four columns are returned even when a value is missing, so the layout keeps its places;
    // callers check `value`.
    return {column("web", web, app.web()), column("mobile", mobile, app.mobile()),
            column("desktop", desktop, app.desktop()), column("other", other, app.other())};
}

QList<Chip> compactChips(const AppInfo &app) {
    QList<Chip> chips;
    for (const PlatformColumn &column : platformColumns(app)) {
        // Presence counts, not content: a platform set to an empty string still gets a chip.
        if (column.value)
            chips.append({column.icon, *column.value, true});
    }
    const QStringList &stack = app.stack();
    for (qsizetype i = 0; i < stack.size() && i < 3; ++i)
        chips.append({QStringLiteral("code"), stack[i], false});
    // Five stack entries give three chips and "+2"; exactly three give no counter.
    if (stack.size() > 3)
        chips.append(
            {QStringLiteral("more_horiz"), QStringLiteral("+%1").arg(stack.size() - 3), false});
    return chips;
}

QList<MenuLink> menuLinks(const AppInfo &app, const QString &codeHosting) {
    // Built only when a menu opens: translated each time.
    QList<MenuLink> links;
    if (app.url())
        links.append({QCoreApplication::translate("AppCard", "Open website"), *app.url()});
    if (app.download())
        links.append({QCoreApplication::translate("AppCard", "Download page"), *app.download()});
    if (app.repo()) {
        // The two are joined without a separator, so the prefix has to end in its own slash. The
        // builds and releases addresses extend this one.
        const QString repo = codeHosting + *app.repo();
        links.append({QCoreApplication::translate("AppCard", "Open repo"), repo});
        links.append({QCoreApplication::translate("AppCard", "Builds (Actions)"),
                      repo + QStringLiteral("/actions")});
        links.append({QCoreApplication::translate("AppCard", "Releases"),
                      repo + QStringLiteral("/releases")});
    }
    return links;
}

} // namespace appcard
