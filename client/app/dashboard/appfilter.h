#pragma once

#include "appinfo.h"

#include <QString>

// Which apps the dashboard lists: a platform filter and a search text.
namespace appfilter {

// The filter values, "all" first; the chips show them in this order.
inline constexpr const char *filterValues[] = {"all", "web", "mobile", "desktop", "other"};

bool isFilterValue(const QString &value);

// What the search looks in: name, description and the stack entries, joined by single spaces
// and lower-cased.
QString searchText(const AppInfo &app);

// The query as typed, lower-cased and then trimmed.
QString normalizedQuery(const QString &typed);

// Whether an app passes; `searchText` is the app's searchText() (kept by callers that test the
// same apps often) and `query` is already normalized.
bool passes(const AppInfo &app, const QString &searchText, const QString &filter,
            const QString &query);

} // namespace appfilter
