#pragma once

#include "appinfo.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// What an app card shows, worked out from one AppInfo; the QML card only lays it out.
namespace appcard {

// The avatar colour: a hash over the name's UTF-16 code units picks one of six colours, so an
// app keeps its colour across refreshes and runs.
QColor avatarColor(const QString &name);

// The name's first UTF-16 code unit; "?" for an empty name.
QString avatarLetter(const QString &name);

enum class StatusTone { Checking, Up, Down };
StatusTone statusTone(const std::optional<AppStatus> &status);
// "Checking", "Up 87 ms" or "Down (503)".
QString statusText(const std::optional<AppStatus> &status);

// The website button's label: the address without a leading lower-case "http://" or "https://".
QString linkLabel(const QString &url);

// "Redeploy", or "Redeploying…" once a redeploy has been started.
QString redeployText(bool redeploying);

// One of the four platform columns of the wide and medium layouts.
struct PlatformColumn {
    QString key;     // "web", "mobile", "desktop", "other"
    QString caption; // "WEB", ...
    QString icon;
    std::optional<QString> value;
};
QList<PlatformColumn> platformColumns(const AppInfo &app);

// One chip of the compact layout: the platforms with a value (strong), the first three stack
// entries and "+N" for the rest.
struct Chip {
    QString icon;
    QString text;
    bool strong = false;
};
QList<Chip> compactChips(const AppInfo &app);

// One entry of the "More" menu; choosing it opens the address.
struct MenuLink {
    QString text;
    QString address;
};
// `codeHosting` is the prefix of repository pages, e.g. "https://github.com/".
QList<MenuLink> menuLinks(const AppInfo &app, const QString &codeHosting);

} // namespace appcard
