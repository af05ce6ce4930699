/*
 * Counts the overview's apps in one pass and turns the totals into tile texts, then separately
 * works out the tile width for a given space. Nothing is kept between calls, so a changed overview
 * or language shows once the tiles are built again.
 */
#include "summarytiles.h"

#include "platformicon.h"

#include <QCoreApplication>

namespace summarytiles {

namespace {

constexpr QRgb violet = 0xFF7048E8;
constexpr QRgb blue = 0xFF1C7ED6;
constexpr QRgb green = 0xFF2F9E44;
constexpr QRgb orange = 0xFFF76707;

} // namespace

QList<Tile> tiles(const Overview &overview) {
    qsizetype web = 0;
    qsizetype mobile = 0;
    qsizetype desktop = 0;
    qsizetype monitored = 0;
    qsizetype up = 0;
    for (const AppInfo &app : overview.apps()) {
        // Each has_value() adds 0 or 1, so an app on two platforms counts under both and the
        // platform figures can add up to more than the number of apps.
        web += app.web().has_value();
        mobile += app.mobile().has_value();
        desktop += app.desktop().has_value();
        // Only apps with a website are watched; a status without one counts nowhere.
        if (app.url()) {
            ++monitored;
            // An app with no status yet still counts as monitored but not as up.
            up += app.status() && app.status()->up();
        }
    }
    const auto number = [](qsizetype n) { return QString::number(n); };
    const auto platform = [](const char *key) { return platformIcon(QLatin1String(key)); };
    return {
        {QStringLiteral("grid_view"), violet, number(overview.apps().size()),
         QCoreApplication::translate("SummaryTiles", "Apps"), QStringLiteral("all")},
        {platform("web"), blue, number(web), QCoreApplication::translate("SummaryTiles", "Web"),
         QStringLiteral("web")},
        {platform("mobile"), green, number(mobile),
         QCoreApplication::translate("SummaryTiles", "Mobile"), QStringLiteral("mobile")},
        {platform("desktop"), orange, number(desktop),
         QCoreApplication::translate("SummaryTiles", "Desktop"), QStringLiteral("desktop")},
        {QStringLiteral("monitor_heart"), green, number(up) + QLatin1Char('/') + number(monitored),
         QCoreApplication::translate("SummaryTiles", "Up now"), QStringLiteral("all"), true},
    };
}

Layout layout(double width, bool compact) {
    if (compact)
        return {3, (width - 2 * 8) / 3, 8};
    const int perLine = width >= 900 ? 5 : 3;
    // A line of n tiles has n - 1 gaps: at 948 wide, (948 - 4 * 12) / 5 gives 180 each.
    return {perLine, (width - (perLine - 1) * 12) / perLine, 12};
}

} // namespace summarytiles
