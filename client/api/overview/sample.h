#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One resource-use sample of the server.
class Sample {
public:
    Sample() = default;
    Sample(QDateTime time, double ramPercent, std::optional<double> cpuPercent, double ramUsedGb)
        : time_(std::move(time)), ramPercent_(ramPercent), cpuPercent_(cpuPercent),
          ramUsedGb_(ramUsedGb) {}

    // From the array [time ms, RAM %, CPU % or null, RAM GB, ...]; throws OverviewFormatError.
    // The time is placed in the given zone; decoding many samples should pass one
    // localZone() to all of them.
    static Sample fromJson(const nlohmann::json &array, const QTimeZone &zone = localZone());

    // The system's time zone. Times are kept in it rather than as Qt::LocalTime: each
    // Qt::LocalTime conversion re-checks the zone with a system call, which made decoding a
    // day of samples cost as much as parsing the whole document.
    static QTimeZone localZone();

    const QDateTime &time() const { return time_; } // in the local time zone
    double ramPercent() const { return ramPercent_; }
    std::optional<double> cpuPercent() const { return cpuPercent_; }
    double ramUsedGb() const { return ramUsedGb_; }

private:
    QDateTime time_;
    double ramPercent_ = 0;
    std::optional<double> cpuPercent_;
    double ramUsedGb_ = 0;
};
