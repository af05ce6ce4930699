// What one keystroke in the dashboard's search field recomputes in C++: DashboardState::setQuery
// on an overview of 1,000 apps and a day of samples, typed prefix by prefix. Everything that
// rebuild() recomputes (the filtered list, and whatever else it grows) is in the figure.
// Prints the median and 90th percentile per keystroke against half a 60 Hz frame, then the
// charts' part of that work on its own, and the cost of drawing both charts over 24 hours
// (QT_QPA_PLATFORM defaults to offscreen).

#include "appfilter.h"
#include "chartgeometry.h"
#include "chartmesh.h"
#include "dashboardstate.h"
#include "overview.h"
#include "syntheticoverview.h"
#include "usagechart.h"
#include "chartcards.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int appCount = 1000;
constexpr int warmUpCalls = 60;
constexpr int timedCalls = 600;
constexpr double frameMs = 1000.0 / 60.0;

// Typed one character at a time; the field is cleared between words.
const char *const searches[] = {"app 1", "tide",       "rust",     "notes sync", "garden",
                                "go",    "kotlin app", "status 5", "kestrel",    "mail bridge"};

// Each search word typed from the empty field on, keeping only the texts that change the
// query: "app " searches as "app" does.
std::vector<QString> keystrokes() {
    std::vector<QString> typed;
    QString last = QStringLiteral("\n"); // no query looks like this
    for (const char *word : searches) {
        const QString full = QString::fromUtf8(word);
        for (qsizetype length = 0; length <= full.size(); ++length) {
            const QString text = full.left(length);
            const QString query = appfilter::normalizedQuery(text);
            if (query == last)
                continue;
            typed.push_back(text);
            last = query;
        }
    }
    return typed;
}

double percentile(std::vector<double> times, double share) {
    const auto at = times.begin() + std::ptrdiff_t(share * double(times.size() - 1));
    std::nth_element(times.begin(), at, times.end());
    return *at;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const Overview overview = Overview::fromJson(syntheticOverview(appCount));
    DashboardState dashboard;
    dashboard.applyOverview(overview);

    const std::vector<QString> typed = keystrokes();
    int rebuilds = 0;
    QObject::connect(&dashboard, &DashboardState::queryChanged, [&] { ++rebuilds; });
    std::vector<double> millis;
    millis.reserve(timedCalls);
    // Per text typed: its times, and the apps shown before and after it.
    std::vector<std::vector<double>> byText(typed.size());
    std::vector<std::pair<int, int>> shownAround(typed.size());
    long long shown = 0;
    for (int call = 0; call < warmUpCalls + timedCalls; ++call) {
        // From the second text on: the query starts out empty, as the first text is.
        const std::size_t index = std::size_t(call + 1) % typed.size();
        const int before = dashboard.shownCount();
        const auto started = Clock::now();
        dashboard.setQuery(typed[index]);
        const auto elapsed = Clock::now() - started;
        shown += dashboard.shownCount();
        shownAround[index] = {before, dashboard.shownCount()};
        if (call >= warmUpCalls) {
            millis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
            byText[index].push_back(millis.back());
        }
    }
    if (rebuilds != warmUpCalls + timedCalls) {
        std::fprintf(stderr, "only %d of %d keystrokes changed the query\n", rebuilds,
                     warmUpCalls + timedCalls);
        return 1;
    }

    const double median = percentile(millis, 0.5);
    const double p90 = percentile(millis, 0.9);
    std::printf("apps: %lld, samples: %lld, keystrokes: %d timed after %d warm-up "
                "(%zu distinct texts, %.0f apps shown on average)\n",
                static_cast<long long>(overview.apps().size()),
                static_cast<long long>(overview.samples().size()), timedCalls, warmUpCalls,
                typed.size(), double(shown) / (warmUpCalls + timedCalls));
    std::printf("setQuery median: %8.3f ms  (%5.1f %% of a 60 Hz frame of %.1f ms)\n", median,
                100 * median / frameMs, frameMs);
    std::printf("setQuery p90:    %8.3f ms  (%5.1f %% of a 60 Hz frame)\n", p90,
                100 * p90 / frameMs);
    // The dearest keystroke shows where the time goes.
    std::size_t dearest = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!byText[i].empty() && percentile(byText[i], 0.5) > percentile(byText[dearest], 0.5))
            dearest = i;
    }
    std::printf("dearest keystroke: \"%s\" after \"%s\" (%d -> %d apps shown), median %.3f ms\n",
                qUtf8Printable(typed[dearest]),
                qUtf8Printable(typed[(dearest + typed.size() - 1) % typed.size()]),
                shownAround[dearest].first, shownAround[dearest].second,
                percentile(byText[dearest], 0.5));
    const auto verdict = [](double ms) { return ms < frameMs / 2 ? "met" : "NOT met"; };
    std::printf("goal: under half a frame (%.2f ms) per keystroke: median %s, p90 %s\n",
                frameMs / 2, verdict(median), verdict(p90));

    // The charts' part of each rebuild: the window, both point lists and every text.
    std::vector<double> chartMillis;
    for (int round = 0; round < warmUpCalls + timedCalls; ++round) {
        const auto started = Clock::now();
        const chartcards::Cards cards = chartcards::build(overview, 24, chartcards::now());
        const ChartCardInfo ram(cards.ram, chartcards::now());
        const ChartCardInfo cpu(cards.cpu, chartcards::now());
        const auto elapsed = Clock::now() - started;
        if (round >= warmUpCalls)
            chartMillis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }
    const double chartMedian = percentile(chartMillis, 0.5);
    std::printf("charts in a rebuild (24 h): median %.3f ms  (%5.1f %% of a frame)\n", chartMedian,
                100 * chartMedian / frameMs);

    // Drawing both charts of the wide layout (full form, cards of 580 across) over 24 hours.
    // The CPU part is the triangles made from the points at every frame of a change; the
    // whole frame is measured by grabbing an offscreen window that holds the two charts, against
    // the same window with the charts hidden.
    constexpr int drawRounds = 61;
    constexpr double overflow = 24;
    const QSizeF area(580 - 2 * 16, 140);
    const ChartCardInfo cards[2] = {dashboard.ramChart(), dashboard.cpuChart()};
    const QRectF plot = chartgeometry::plotArea(area, false).translated(overflow, overflow);
    std::vector<double> meshMillis;
    for (int round = 0; round < drawRounds + 5; ++round) {
        const auto started = Clock::now();
        for (const ChartCardInfo &card : cards) {
            const chartmesh::Outline shape = chartmesh::outline(card.line, plot, 1.0);
            const chartmesh::LineMesh line = chartmesh::lineMesh(shape.polyline, 2, 1);
            const chartmesh::Mesh fill =
                chartmesh::areaMesh(shape.polyline, shape.top, shape.bottom,
                                    chartmesh::fillTopAlpha, chartmesh::fillBottomAlpha);
            if (line.vertices.isEmpty() || fill.vertices.isEmpty())
                return 1;
        }
        const auto elapsed = Clock::now() - started;
        if (round >= 5)
            meshMillis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }
    const double meshMedian = percentile(meshMillis, 0.5);
    std::printf("chart triangles, both charts (%lld + %lld points): median %.3f ms  "
                "(%5.1f %% of a frame)\n",
                static_cast<long long>(cards[0].line.size()),
                static_cast<long long>(cards[1].line.size()), meshMedian,
                100 * meshMedian / frameMs);

    QQuickWindow window;
    const QSizeF chartSize = area + QSizeF(2 * overflow, 2 * overflow);
    window.resize(int(chartSize.width()), int(2 * chartSize.height()));
    UsageChart charts[2];
    for (int i = 0; i < 2; ++i) {
        charts[i].setParentItem(window.contentItem());
        charts[i].setSize(chartSize);
        charts[i].setY(i * chartSize.height());
        charts[i].setInset(overflow);
        charts[i].setCard(cards[i]); // the first data shows at once, without a change
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto frames = [&](bool shown) {
        for (UsageChart &chart : charts)
            chart.setVisible(shown);
        std::vector<double> times;
        for (int round = 0; round < drawRounds + 5; ++round) {
            for (UsageChart &chart : charts)
                chart.update(); // new triangles, as at every frame of a change
            const auto started = Clock::now();
            const QImage frame = window.grabWindow();
            const auto elapsed = Clock::now() - started;
            if (frame.isNull())
                return -1.0;
            if (round >= 5)
                times.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        }
        return percentile(times, 0.5);
    };
    const double withCharts = frames(true);
    const double without = frames(false);
    std::printf("offscreen frame with both charts: median %.3f ms, without them %.3f ms: "
                "the charts add %.3f ms (%5.1f %% of a frame) [%s]\n",
                withCharts, without, withCharts - without, 100 * (withCharts - without) / frameMs,
                qPrintable(QGuiApplication::platformName()));
    return 0;
}
