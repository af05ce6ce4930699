#include "chartcards.h"

#include "numberformat.h"

#include <algorithm>

namespace chartcards {

namespace {

using namespace std::chrono;

constexpr QRgb indigo = 0xFF3B5BDB;
constexpr QRgb green = 0xFF2F9E44;

} // namespace

Instant now() {
    return time_point_cast<microseconds>(system_clock::now());
}

Instant instantOf(const QDateTime &time) {
    return Instant(milliseconds(time.toMSecsSinceEpoch()));
}

bool isWindow(int hours) {
    return std::find(windowHours.begin(), windowHours.end(), hours) != windowHours.end();
}

Cards build(const Overview &overview, int hours, Instant now) {
    const Instant since = now - microseconds(qint64(hours) * 3'600'000'000);

    Card ram{QStringLiteral("RAM"), QStringLiteral("Server RAM usage"),
             QStringLiteral("memory"), indigo, std::nullopt, {}, since, hours, {}, {}};
    Card cpu{QStringLiteral("CPU"), QStringLiteral("Server CPU usage"),
             QStringLiteral("developer_board"), green, std::nullopt, {}, since, hours, {}, {}};

    const Sample *last = nullptr;
    const Sample *lastCpu = nullptr;
    for (const Sample &sample : overview.samples()) {
        const Instant time = instantOf(sample.time());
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
        ram.compactSubtitle = used + QStringLiteral(" / ") + totalGb + QStringLiteral(" GB");
        ram.fullSubtitle = QStringLiteral("Used ") + used + QStringLiteral(" GB / ") + totalGb +
                           QStringLiteral(" GB");
    } else {
        ram.compactSubtitle = ram.fullSubtitle = QStringLiteral("Collecting data\u2026");
    }

    const QString cores = QString::number(overview.cores());
    if (lastCpu) {
        cpu.current = lastCpu->cpuPercent();
        const double usedCores = *cpu.current / 100.0 * overview.cores();
        const QString used = numberformat::oneDecimal(usedCores);
        cpu.compactSubtitle = used + QStringLiteral(" of ") + cores + QStringLiteral(" cores");
        cpu.fullSubtitle = QStringLiteral("Used ") + cpu.compactSubtitle;
    } else {
        cpu.compactSubtitle = cpu.fullSubtitle = cores + QStringLiteral(" cores");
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

QString fullSubtitleWithPeak(const Card &card) {
    const std::optional<double> top = peak(card.points);
    if (!top)
        return card.fullSubtitle;
    return card.fullSubtitle + QStringLiteral(" \u00b7 peak ") + numberformat::rounded(*top) +
           QLatin1Char('%');
}

QString collectingText(bool compact) {
    return compact ? QStringLiteral("Collecting\u2026")
                   : QStringLiteral("Collecting data (one point per minute)\u2026");
}

} // namespace chartcards
