#pragma once

#include "notice.h"
#include "overview.h"

#include <QHash>
#include <QString>

#include <optional>

// Watches the monitored apps (those with a website address) from one successful refresh to the
// next of the same dashboard and words what changed as one notice: apps that were up and are
// down, and apps that were down and are up. "Checking" (no status) is never a change, nor is an
// app seen for the first time, so the first overview gives nothing.
class StatusChanges {
public:
    // Takes the newest overview: the notice of its changes since the previous one, or nothing.
    std::optional<Notice> next(const Overview &overview);

    // A notice lists this many names at most; beyond that it names one fewer and adds
    // "and N more", so that it never says "and 1 more".
    static constexpr int namesListed = 5;

private:
    enum class Health { Checking, Up, Down };
    static Health healthOf(const AppInfo &app);

    QHash<QString, Health> last_; // by slug, as of the previous overview
};
