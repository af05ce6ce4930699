#include "redeploys.h"

Redeploys::Redeploys(std::chrono::milliseconds duration) : m_duration(duration) {}

void Redeploys::start(const QString &slug) {
    m_running.insert(slug, QDeadlineTimer(m_duration));
}

Redeploys::Phase Redeploys::phase(const QString &slug) const {
    const auto found = m_running.constFind(slug);
    if (found == m_running.constEnd())
        return Phase::Never;
    return found->hasExpired() ? Phase::Finished : Phase::Deploying;
}
