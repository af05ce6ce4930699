#pragma once

#include "redeploys.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The hosted apps the service pretends to run: every platform key, stacks of every size, with
// and without links, and every kind of health-check result.

// The "apps" array as of the given minute (since the epoch): response times wander from minute
// to minute, and redeploys show as "deploying" and then up. `count` apps when given (the demo
// apps over again, numbered), else the demo apps once.
nlohmann::ordered_json demoAppsDocument(qint64 minute, const Redeploys &redeploys, int count = -1);

struct DemoAppFacts {
    QString name;
    bool redeployable = false; // has a non-empty "coolify" list
};

// What the redeploy route needs to know of an app, or nothing for an unknown slug.
std::optional<DemoAppFacts> findDemoApp(const QString &slug, int count = -1);
