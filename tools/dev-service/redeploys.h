#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QString>

#include <chrono>

// Redeploys started through the service: an app reports "deploying" for a while, then up.
class Redeploys {
public:
    enum class Phase { Never, Deploying, Finished };

    explicit Redeploys(std::chrono::milliseconds duration);

    // Starts (or restarts) the redeploy of an app.
    void start(const QString &slug);

    Phase phase(const QString &slug) const;

private:
    std::chrono::milliseconds duration_;
    QHash<QString, QDeadlineTimer> running_;
};
