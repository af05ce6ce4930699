#include "sample.h"

#include "jsonfields.h"

using namespace jsonfields;

namespace {

// The widest instant range a date-time must hold: 100,000,000 days either side of the epoch.
constexpr qint64 timeLimitMs = 8'640'000'000'000'000;

qint64 timeMs(const Json &value) {
    // Cut, then range check: no double lies strictly between 8.64e15 and the next integer,
    // so this accepts exactly the values within the limit.
    if (const auto ms = truncated(value, -timeLimitMs, timeLimitMs))
        return *ms;
    fail("samples[][0]", "a number of milliseconds within 8.64e15 of the epoch");
}

double realAt(const Json &array, std::size_t position, std::string_view member) {
    if (const auto value = real(array[position]))
        return *value;
    fail(member, "a number");
}

} // namespace

QTimeZone Sample::localZone() {
    return QTimeZone::systemTimeZone();
}

Sample Sample::fromJson(const Json &array, const QTimeZone &zone) {
    if (!array.is_array() || array.size() < 4)
        fail("samples[]", "an array of at least four elements");

    const qint64 ms = timeMs(array[0]);
    const double ramPercent = realAt(array, 1, "samples[][1]");
    std::optional<double> cpuPercent;
    if (!array[2].is_null())
        cpuPercent = realAt(array, 2, "samples[][2]");
    const double ramUsedGb = realAt(array, 3, "samples[][3]");

    // Without zone data, fall back to the C library's idea of local time.
    QDateTime time = zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, zone)
                                    : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return Sample(std::move(time), ramPercent, cpuPercent, ramUsedGb);
}
