#pragma once

#include "overview.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

// The RAM and CPU cards: which samples fall in the chosen window and what the cards say.
namespace chartcards {

using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The windows on offer, in hours; the last one is where the dashboard starts.
inline constexpr std::array<int, 3> windowHours{1, 6, 24};
bool isWindow(int hours);
Instant now();
Instant instantOf(const QDateTime &time);

struct Point {
    Instant time;
    double value; // per cent, as recorded (not clamped)
};

struct Card {
    QString compactTitle; // "RAM"
    QString fullTitle;    // "Server RAM usage"
    QString icon;
    QRgb color;
    std::optional<double> current;
    QList<Point> points; // in the order of the samples
    Instant since;       // start of the window
    int hours;
    QString compactSubtitle; // "3.1 / 16 GB"
    QString fullSubtitle;    // "Used 3.1 GB / 16 GB", without the peak
};

struct Cards {
    Card ram;
    Card cpu;
};

// The window is the `hours` before `now`; a sample stamped exactly at its start is outside.
Cards build(const Overview &overview, int hours, Instant now);

// "42%", or "–" without a value.
QString currentText(std::optional<double> current);
// The largest value, before any clamping; none without points.
std::optional<double> peak(const QList<Point> &points);
// The full subtitle followed by " · peak 87%" when there are points.
QString fullSubtitleWithPeak(const Card &card);

// The text in a chart area holding fewer than two points.
QString collectingText(bool compact);

} // namespace chartcards
