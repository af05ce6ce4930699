#pragma once

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Health set by hand while the service runs, so that a client left open sees an app go down
// and come back: the demo and the end-to-end tests take apps down through a control request.
class Outages {
public:
    // The app reports down with this code (a JSON string or number) until brought up.
    void takeDown(const QString &slug, nlohmann::ordered_json code);
    // The app reports up: with its own figures when it is up by itself, else answering quickly.
    void bringUp(const QString &slug);
    // The app goes back to its own health (a redeploy takes over).
    void forget(const QString &slug);

    // Rewrites the statuses in an "apps" array.
    void apply(nlohmann::ordered_json &apps) const;

    // The response time of an app brought up that was not up by itself.
    static constexpr int upMs = 120;

private:
    QHash<QString, std::optional<nlohmann::ordered_json>> forced_; // nullopt: up
};
