#include "demosamples.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qint64 windowMinutes = 24 * 60;
// The collector was down for this stretch, counted back from the newest sample.
constexpr qint64 gapFromAge = 786;
constexpr qint64 gapToAge = 840;

// Divides by the scale last, so that the result prints as the short decimal it stands for.
double rounded(double value, double scale) {
    return std::round(value * scale) / scale;
}

double wave(qint64 minute, double period, double phase = 0) {
    return std::sin(2 * std::numbers::pi * double(minute) / period + phase);
}

double ramPercent(qint64 minute) {
    const double drift = 50 + 12 * wave(minute, 420) + 5 * wave(minute, 53, 1.0);
    const double jitter = 4 * (unitNoise(quint64(minute)) - 0.5);
    return std::clamp(drift + jitter, 30.0, 70.0);
}

// A quiet baseline with the odd burst that dies away over a few minutes.
double cpuPercent(qint64 minute) {
    double value = 9 + 5 * wave(minute, 1440) + 6 * unitNoise(quint64(minute) * 3 + 1);
    for (qint64 back = 0; back < 6; ++back) {
        const qint64 start = minute - back;
        if (unitNoise(quint64(start) * 7 + 2) < 0.02)
            value += (30 + 45 * unitNoise(quint64(start) * 11 + 3)) * std::pow(0.55, double(back));
    }
    return std::min(value, 100.0);
}

bool cpuMissing(qint64 minute) {
    return minute % 233 == 0;
}

} // namespace

const nlohmann::ordered_json &DemoSamples::endingAt(qint64 minute) {
    if (minute == minute_)
        return samples_;
    samples_ = nlohmann::ordered_json::array();
    for (qint64 age = windowMinutes - 1; age >= 0; --age) {
        if (age >= gapFromAge && age <= gapToAge)
            continue;
        const qint64 at = minute - age;
        const double ram = rounded(ramPercent(at), 10);
        nlohmann::ordered_json cpu = nullptr;
        if (!cpuMissing(at))
            cpu = rounded(cpuPercent(at), 10);
        samples_.push_back({at * 60'000, ram, cpu, rounded(ram * totalGb / 100, 100)});
    }
    minute_ = minute;
    return samples_;
}
