#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// Result of the service's last health check of an app.
class AppStatus {
public:
    AppStatus() = default;
    AppStatus(bool up, QString code, qint64 ms) : up_(up), code_(std::move(code)), ms_(ms) {}

    // Throws OverviewFormatError; "up" and "code" accept any value.
    static AppStatus fromJson(const nlohmann::json &object);

    bool up() const { return up_; }
    const QString &code() const { return code_; } // shown when the app is down
    qint64 ms() const { return ms_; }

    friend bool operator==(const AppStatus &, const AppStatus &) = default;

private:
    bool up_ = false;
    QString code_;
    qint64 ms_ = 0;
};
