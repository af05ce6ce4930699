/*
 * Turns one app's JSON object into an AppInfo, throwing at the first member of the wrong kind, so
 * a half-filled app never reaches the caller. Name and slug must be present; the other members may
 * be missing or null. The nested status is decoded by AppStatus, and has() later answers from the
 * stored optionals.
 */
#include "appinfo.h"

#include "jsonfields.h"

using namespace jsonfields;

namespace {

QStringList stackNames(const Json *stack) {
    QStringList names;
    if (!stack)
        return names;
    requireArray(*stack, "stack");
    names.reserve(static_cast<qsizetype>(stack->size()));
    // For example, ["Qt", 6] gives the names "Qt" and "6".
    for (const Json &element : *stack) {
        // A non-string entry is kept as its compact JSON text, so views never meet a non-text.
        if (const auto *name = element.get_ptr<const Json::string_t *>())
            names.append(text(*name));
        else
            names.append(compactText(element));
    }
    return names;
}

} // namespace

AppInfo AppInfo::fromJson(const Json &object) {
    requireObject(object, "apps[]");
    AppInfo app;
    app.name_ = requiredString(object, "name");
    app.slug_ = requiredString(object, "slug");
    // A missing description becomes an empty text, whereas the optional texts below keep missing
    // and empty apart.
    app.description_ = optionalString(object, "description").value_or(QString());
    app.web_ = optionalString(object, "web");
    app.mobile_ = optionalString(object, "mobile");
    app.desktop_ = optionalString(object, "desktop");
    app.other_ = optionalString(object, "other");
    app.stack_ = stackNames(optionalMember(object, "stack"));
    app.url_ = optionalString(object, "url");
    app.download_ = optionalString(object, "download");
    app.repo_ = optionalString(object, "repo");
    // Only whether the array has entries is kept; an empty array counts like a missing one.
    if (const Json *coolify = optionalMember(object, "coolify"))
        app.coolify_ = !requireArray(*coolify, "coolify").empty();
    if (const Json *status = optionalMember(object, "status"))
        app.status_ = AppStatus::fromJson(*status);
    return app;
}

bool AppInfo::has(const QString &key) const {
    if (key == QLatin1String("web"))
        return web_.has_value();
    if (key == QLatin1String("mobile"))
        return mobile_.has_value();
    if (key == QLatin1String("desktop"))
        return desktop_.has_value();
    if (key == QLatin1String("other"))
        return other_.has_value();
    return true;
}
