/*
 * Narrows the dashboard's apps by platform and text; the app's text and the query are both
 * lower-cased here, so passes() can compare them exactly.
 */
#include "appfilter.h"

namespace appfilter {

bool isFilterValue(const QString &value) {
    for (const char *known : filterValues) {
        if (value == QLatin1String(known))
            return true;
    }
    return false;
}

QString searchText(const AppInfo &app) {
    QString text = app.name() + QLatin1Char(' ') + app.description() + QLatin1Char(' ') +
                   app.stack().join(QLatin1Char(' '));
    return text.toLower();
}

QString normalizedQuery(const QString &typed) {
    return typed.toLower().trimmed();
}

bool passes(const AppInfo &app, const QString &searchText, const QString &filter,
            const QString &query) {
    if (!app.has(filter))
        return false;
    // The query must occur as one unbroken run, inner spaces included; its words aren't matched
    // separately.
    return query.isEmpty() || searchText.contains(query);
}

} // namespace appfilter
