#include "appcardtexts.h"
#include "platformicon.h"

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

QString statusText(const std::optional<AppStatus> &status) {
    if (!status)
        return QStringLiteral("Checking");
    if (status->up())
        return QStringLiteral("Up %1 ms").arg(status->ms());
    return QStringLiteral("Down (") + status->code() + QLatin1Char(')');
}

QString linkLabel(const QString &url) {
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    QString label = url;
    return label.remove(scheme);
}

QString redeployText(bool redeploying) {
    return redeploying ? QStringLiteral("Redeploying\u2026") : QStringLiteral("Redeploy");
}

QList<PlatformColumn> platformColumns(const AppInfo &app) {
    const auto column = [](const char *key, const char *caption,
                           const std::optional<QString> &value) {
        const QString name = QLatin1String(key);
        return PlatformColumn{name, QLatin1String(caption), platformIcon(name), value};
    };
    return {column("web", "WEB", app.web()), column("mobile", "MOBILE", app.mobile()),
            column("desktop", "DESKTOP", app.desktop()), column("other", "OTHER", app.other())};
}

QList<Chip> compactChips(const AppInfo &app) {
    QList<Chip> chips;
    for (const PlatformColumn &column : platformColumns(app)) {
        if (column.value)
            chips.append({column.icon, *column.value, true});
    }
    const QStringList &stack = app.stack();
    for (qsizetype i = 0; i < stack.size() && i < 3; ++i)
        chips.append({QStringLiteral("code"), stack[i], false});
    if (stack.size() > 3)
        chips.append(
            {QStringLiteral("more_horiz"), QStringLiteral("+%1").arg(stack.size() - 3), false});
    return chips;
}

QList<MenuLink> menuLinks(const AppInfo &app, const QString &codeHosting) {
    QList<MenuLink> links;
    if (app.url())
        links.append({QStringLiteral("Open website"), *app.url()});
    if (app.download())
        links.append({QStringLiteral("Download page"), *app.download()});
    if (app.repo()) {
        const QString repo = codeHosting + *app.repo();
        links.append({QStringLiteral("Open repo"), repo});
        links.append({QStringLiteral("Builds (Actions)"), repo + QStringLiteral("/actions")});
        links.append({QStringLiteral("Releases"), repo + QStringLiteral("/releases")});
    }
    return links;
}

} // namespace appcard
