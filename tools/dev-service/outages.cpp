/*
 * Lays health set by hand over an "apps" array. A slug maps to a code (down) or to nullopt (up);
 * one that is absent keeps its own status.
 */
#include "outages.h"

using nlohmann::ordered_json;

void Outages::takeDown(const QString &slug, ordered_json code) {
    forced_.insert(slug, std::move(code));
}

void Outages::bringUp(const QString &slug) {
    forced_.insert(slug, std::nullopt);
}

void Outages::forget(const QString &slug) {
    forced_.remove(slug);
}

void Outages::apply(ordered_json &apps) const {
    if (forced_.isEmpty())
        return;
    for (ordered_json &app : apps) {
        const auto forced = forced_.constFind(QString::fromStdString(app.value("slug", "")));
        if (forced == forced_.constEnd())
            continue;
        if (forced->has_value()) {
            app["status"] = {{"up", false}, {"code", **forced}};
            continue;
        }
        // An app that is up keeps its own "ms"; a down, deploying or missing status is replaced.
        const bool upAlready =
            app.contains("status") && app["status"].is_object() && app["status"].value("up", false);
        if (!upAlready)
            app["status"] = {{"up", true}, {"code", 200}, {"ms", upMs}};
    }
}
