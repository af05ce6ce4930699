#pragma once

#include "appinfo.h"
#include "sample.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

// The decoded overview document: the hosted apps and the server's recent resource use.
// Built whole by fromJson and replaced whole on refresh; the lists are implicitly shared,
// so copies are cheap.
class Overview {
public:
    Overview() = default;
    Overview(QList<AppInfo> apps, int cores, double totalGb, QList<Sample> samples,
             bool redeployEnabled)
        : apps_(std::move(apps)), cores_(cores), totalGb_(totalGb), samples_(std::move(samples)),
          redeployEnabled_(redeployEnabled) {}

    // From the whole document; throws OverviewFormatError at the first malformed member.
    static Overview fromJson(const nlohmann::json &document);

    const QList<AppInfo> &apps() const { return apps_; }
    int cores() const { return cores_; }
    double totalGb() const { return totalGb_; }
    const QList<Sample> &samples() const { return samples_; }
    bool redeployEnabled() const { return redeployEnabled_; }

private:
    QList<AppInfo> apps_;
    int cores_ = 0;
    double totalGb_ = 0;
    QList<Sample> samples_;
    bool redeployEnabled_ = false;
};
