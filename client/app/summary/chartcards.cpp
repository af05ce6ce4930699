/*
 * Turns an overview's samples into a RAM and a CPU card. build() walks the samples once, keeps
 * those later than the window's start, and takes each card's current value from the last usable
 * one in list order. A CPU reading is optional, so that card may have fewer points and an older
 * current value than the RAM card. The remaining functions word a finished card.
 */
#include "chartcards.h"

#include "numberformat.h"

#include <QCoreApplication>

#include <algorithm>

namespace chartcards {

namespace {

using namespace std::chrono;

// QRgb is laid out as 0xAARRGGBB, so the leading FF makes both colours opaque.
constexpr QRgb indigo = 0xFF3B5BDB;
constexpr QRgb green = 0xFF2F9E44;

} // namespace

Instant now() {
    return time_point_cast<microseconds>(system_clock::now());
}

// Counts from the epoch in UTC, so samples in different time zones compare correctly with the
// window's start.
Instant instantOf(const QDateTime &time) {
    return Instant(milliseconds(time.toMSecsSinceEpoch()));
}

bool isWindow(int hours) {
    return std::find(windowHours.begin(), windowHours.end(), hours) != windowHours.end();
}

Cards build(const Overview &overview, int hours, Instant now) {
    // 24 hours come to 86,400,000,000 microseconds, which needs 64 bits.
    const Instant since = now - microseconds(qint64(hours) * 3'600'000'000);

    // The values follow the field order of Card; those left empty are the current value, the
    // points and the two subtitles, filled in below.
    Card ram{QCoreApplication::translate("ChartCards", "RAM"),
             QCoreApplication::translate("ChartCards", "Server RAM usage"),
             QStringLiteral("memory"), indigo, std::nullopt, {}, since, hours, {}, {}};
    Card cpu{QCoreApplication::translate("ChartCards", "CPU"),
             QCoreApplication::translate("ChartCards", "Server CPU usage"),
             QStringLiteral("developer_board"), green, std::nullopt, {}, since, hours, {}, {}};

    // Two pointers, because a sample may lack a CPU reading: lastCpu then stays on an earlier
    // sample, or null if none in the window had one.
    const Sample *last = nullptr;
    const Sample *lastCpu = nullptr;
    for (const Sample &sample : overview.samples()) {
        const Instant time = instantOf(sample.time());
        // There is no upper limit: a sample stamped after `now` is kept and can become the current
        // one.
        if (time <= since)
            continue;
        last = &sample;
        ram.points.append({time, sample.ramPercent()});
        if (const std::optional<double> value = sample.cpuPercent()) {
            lastCpu = &sample;
            cpu.points.append({time, *value});
        }
    }

    const QString totalGb = numberformat::rounded(overview.totalGb());
    if (last) {
        ram.current = last->ramPercent();
        const QString used = numberformat::oneDecimal(last->ramUsedGb());
        ram.compactSubtitle =
            QCoreApplication::translate("ChartCards", "%1 / %2 GB").arg(used, totalGb);
        ram.fullSubtitle =
            QCoreApplication::translate("ChartCards", "Used %1 GB / %2 GB").arg(used, totalGb);
    } else {
        ram.compactSubtitle = ram.fullSubtitle =
            QCoreApplication::translate("ChartCards", "Collecting data…");
    }

    // Not a %n plural: the service's count of cores may be anything, even negative, and %n
    // stays unreplaced for a negative count.
    const QString cores = QString::number(overview.cores());
    if (lastCpu) {
        // lastCpu is set only where cpuPercent() had a value, so `current` holds one when the next
        // line reads it.
        cpu.current = lastCpu->cpuPercent();
        // The percentage is a share of all cores together: 25% of 8 cores reads as 2 cores used.
        const double usedCores = *cpu.current / 100.0 * overview.cores();
        const QString used = numberformat::oneDecimal(usedCores);
        cpu.compactSubtitle =
            QCoreApplication::translate("ChartCards", "%1 of %2 cores").arg(used, cores);
        cpu.fullSubtitle =
            QCoreApplication::translate("ChartCards", "Used %1 of %2 cores").arg(used, cores);
    } else {
        cpu.compactSubtitle = cpu.fullSubtitle =
            QCoreApplication::translate("ChartCards", "%1 cores").arg(cores);
    }
    return {std::move(ram), std::move(cpu)};
}

QString currentText(std::optional<double> current) {
    if (!current)
        return QStringLiteral("\u2013");
    return numberformat::rounded(*current) + QLatin1Char('%');
}

std::optional<double> peak(const QList<Point> &points) {
    if (points.isEmpty())
        return std::nullopt;
    return std::max_element(points.begin(), points.end(),
                            [](const Point &a, const Point &b) { return a.value < b.value; })
        ->value;
}

// The peak is not clamped, so a reading of 104 is worded as 104 although the line is drawn at 100.
// Both texts go in through one arg() call, so that nothing in the subtitle is taken for a
// placeholder.
QString fullSubtitleWithPeak(const Card &card) {
    const std::optional<double> top = peak(card.points);
    if (!top)
        return card.fullSubtitle;
    //: The full subtitle, then the highest value in the window, in per cent.
    return QCoreApplication::translate("ChartCards", "%1 · peak %2%")
        .arg(card.fullSubtitle, numberformat::rounded(*top));
}

QString collectingText(bool compact) {
    return compact ? QCoreApplication::translate("ChartCards", "Collecting…")
                   : QCoreApplication::translate("ChartCards",
                                                 "Collecting data (one point per minute)…");
}

} // namespace chartcards
