/*
 * Keeps one deadline per slug and never removes it, so an app stays Finished until start gives it
 * a new one.
 */
#include "redeploys.h"

Redeploys::Redeploys(std::chrono::milliseconds duration) : duration_(duration) {}

void Redeploys::start(const QString &slug) {
    running_.insert(slug, QDeadlineTimer(duration_));
}

Redeploys::Phase Redeploys::phase(const QString &slug) const {
    const auto found = running_.constFind(slug);
    if (found == running_.constEnd())
        return Phase::Never;
    return found->hasExpired() ? Phase::Finished : Phase::Deploying;
}
