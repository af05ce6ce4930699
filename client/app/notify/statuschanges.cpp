#include "statuschanges.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The name the card shows; the slug for an app whose name is empty.
QString nameOf(const AppInfo &app) {
    return app.name().isEmpty() ? app.slug() : app.name();
}

QString names(const QList<const AppInfo *> &apps) {
    const qsizetype count = apps.size();
    const qsizetype listed =
        count <= StatusChanges::namesListed ? count : StatusChanges::namesListed - 1;
    QStringList parts;
    for (qsizetype i = 0; i < listed; ++i)
        parts.append(nameOf(*apps[i]));
    QString text = parts.join(QStringLiteral(", "));
    if (listed < count)
        text = QCoreApplication::translate("StatusChanges", "%1 and %n more", nullptr,
                                           int(count - listed))
                   .arg(text);
    return text;
}

// "Atlas Shop is down (503)"; "3 apps are down: Atlas Shop, Harbor Tracker, Fjord Chat".
QString downText(const QList<const AppInfo *> &apps) {
    if (apps.size() > 1)
        return QCoreApplication::translate("StatusChanges", "%n apps are down: %1", nullptr,
                                           int(apps.size()))
            .arg(names(apps));
    const AppInfo &app = *apps.first();
    const QString &code = app.status()->code();
    return code.isEmpty()
               ? QCoreApplication::translate("StatusChanges", "%1 is down").arg(nameOf(app))
               : QCoreApplication::translate("StatusChanges", "%1 is down (%2)")
                     .arg(nameOf(app), code);
}

// "Atlas Shop is up again (87 ms)"; "2 apps are up again: Atlas Shop, Fjord Chat".
QString upText(const QList<const AppInfo *> &apps) {
    if (apps.size() > 1)
        return QCoreApplication::translate("StatusChanges", "%n apps are up again: %1", nullptr,
                                           int(apps.size()))
            .arg(names(apps));
    const AppInfo &app = *apps.first();
    return QCoreApplication::translate("StatusChanges", "%1 is up again (%2 ms)")
        .arg(nameOf(app), QString::number(app.status()->ms()));
}

} // namespace

StatusChanges::Health StatusChanges::healthOf(const AppInfo &app) {
    if (!app.status())
        return Health::Checking;
    return app.status()->up() ? Health::Up : Health::Down;
}

std::optional<Notice> StatusChanges::next(const Overview &overview) {
    QHash<QString, Health> now;
    QList<const AppInfo *> wentDown;
    QList<const AppInfo *> cameBack;
    for (const AppInfo &app : overview.apps()) {
        // Only monitored apps count, and a slug names one app: the first one listed.
        if (!app.url() || now.contains(app.slug()))
            continue;
        const Health health = healthOf(app);
        now.insert(app.slug(), health);
        const Health before = last_.value(app.slug(), Health::Checking);
        if (before == Health::Up && health == Health::Down)
            wentDown.append(&app);
        else if (before == Health::Down && health == Health::Up)
            cameBack.append(&app);
    }
    last_ = std::move(now);

    // Both at once: the apps that went down lead, as the news that needs acting on.
    if (!wentDown.isEmpty() && !cameBack.isEmpty())
        return Notice{downText(wentDown), upText(cameBack)};
    if (!wentDown.isEmpty())
        return Notice{downText(wentDown), {}};
    if (!cameBack.isEmpty())
        return Notice{upText(cameBack), {}};
    return std::nullopt;
}
