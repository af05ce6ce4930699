// What one keystroke in the dashboard's search field recomputes in C++: DashboardState::setQuery
// on an overview of 1,000 apps and a day of samples, typed prefix by prefix. Everything that
// rebuild() recomputes (the filtered list, and whatever else it grows) is in the figure.
// Prints the median and 90th percentile per keystroke against half a 60 Hz frame, then the
// charts' part of that work on its own, and the cost of drawing both charts over 24 hours
// (QT_QPA_PLATFORM defaults to offscreen).

#include "appfilter.h"
#include "dashboardstate.h"
#include "overview.h"
#include "chartgeometry.h"
#include "chartmesh.h"
#include "usagechart.h"
#include "usagecharts.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>
#include <QDateTime>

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
constexpr int sampleCount = 1440; // 24 hours, one a minute, ending now
constexpr int warmUpCalls = 60;
constexpr int timedCalls = 600;
constexpr double frameMs = 1000.0 / 60.0;

// Typed one character at a time; the field is cleared between words.
const char *const searches[] = {"app 1", "tide",        "rust",     "notes sync", "garden",
                                "go",    "flutter app", "status 5", "kestrel",    "mail bridge"};

template <std::size_t N> const char *pick(const char *const (&words)[N], std::mt19937 &random) {
    return words[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

Json makeDocument() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const char *const firsts[] = {"Larkspur", "Tidewater", "Quill",  "Beacon", "Ferngrove",
                                  "Pebble",   "Orchard",   "Moss",   "Heron",  "Kestrel",
                                  "Sorrel",   "Wren",      "Garden", "Copper", "Juniper"};
    const char *const seconds[] = {"Notes", "Maps", "Board",  "Sync",    "Shop", "Reader",
                                   "Mail",  "Wiki", "Status", "Tracker", "App",  "Studio"};
    const char *const verbs[] = {"Keeps", "Syncs", "Shares", "Tracks", "Plans", "Backs up"};
    const char *const things[] = {"notes",       "tide tables", "photos",   "invoices",
                                  "garden beds", "recipes",     "bookings", "mail feeds",
                                  "sightings",   "backups"};
    const char *const audiences[] = {"small teams", "a family",     "the office",
                                     "the coast",   "every device", "a club"};
    const char *const stacks[] = {"Qt 6",  "C++20",   "QML",        "SQLite",  "Flutter",
                                  "Dart",  "Go",      "PostGIS",    "Redis",   "Rust",
                                  "Tauri", "Svelte",  "TypeScript", "Django",  "Python",
                                  "Vue",   "Laravel", "PHP",        "MySQL",   "Kotlin",
                                  "Ktor",  "Swift",   "SwiftUI",    "Node.js", "PostgreSQL"};
    const char *const downCodes[] = {"502", "503", "timeout", "tls", "deploying"};

    Json apps = Json::array();
    for (int i = 0; i < appCount; ++i) {
        const std::string name = std::string(pick(firsts, random)) + ' ' + pick(seconds, random) +
                                 ' ' + std::to_string(i);
        const std::string slug = "app-" + std::to_string(i);
        Json app = {
            {"name", name},
            {"slug", slug},
            {"description", std::string(pick(verbs, random)) + ' ' + pick(things, random) +
                                " for " + pick(audiences, random) + '.'},
            {"stack", Json::array()},
        };
        if (unit(random) < 0.6)
            app["web"] = unit(random) < 0.2 ? "" : "Browser app";
        if (unit(random) < 0.35)
            app["mobile"] = "Android · iOS";
        if (unit(random) < 0.3)
            app["desktop"] = "Linux · Windows · macOS";
        if (unit(random) < 0.15)
            app["other"] = "Command line";
        if (unit(random) < 0.7)
            app["url"] = "https://" + slug + ".example";
        if (unit(random) < 0.3)
            app["download"] = "https://" + slug + ".example/get";
        if (unit(random) < 0.8)
            app["repo"] = "quelby/" + slug;
        const int stackSize = std::uniform_int_distribution<int>(0, 6)(random);
        for (int s = 0; s < stackSize; ++s)
            app["stack"].push_back(pick(stacks, random));
        if (unit(random) < 0.7)
            app["coolify"] = Json::array({{{"uuid", "c" + std::to_string(i)}, {"name", slug}}});
        const double health = unit(random);
        if (health < 0.75) {
            app["status"] = {{"up", true}, {"code", 200}, {"ms", 20 + int(1500 * unit(random))}};
        } else if (health < 0.95) {
            const std::string code = pick(downCodes, random);
            app["status"] = {{"up", false},
                             {"code", std::isdigit(static_cast<unsigned char>(code[0]))
                                          ? Json(std::stoi(code))
                                          : Json(code)},
                             {"ms", int(100 * unit(random))}};
        } // otherwise not checked yet: no status
        apps.push_back(std::move(app));
    }

    Json samples = Json::array();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    double ram = 50;
    for (int i = 0; i < sampleCount; ++i) {
        ram = std::clamp(ram + 4 * (unit(random) - 0.5), 20.0, 95.0);
        const Json cpu = i % 97 == 13 ? Json(nullptr) : Json(std::round(1000 * unit(random)) / 10);
        samples.push_back({now - qint64(sampleCount - 1 - i) * 60'000, std::round(ram * 100) / 100,
                           cpu, std::round(ram * 0.32 * 100) / 100});
    }

    return {
        {"apps", std::move(apps)},
        {"server", {{"cores", 8}, {"totalGb", 32}, {"samples", std::move(samples)}}},
        {"redeployEnabled", true},
    };
}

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

    const Overview overview = Overview::fromJson(makeDocument());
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
        const usagecharts::Cards cards = usagecharts::build(overview, 24, usagecharts::now());
        const ChartCardInfo ram(cards.ram, usagecharts::now());
        const ChartCardInfo cpu(cards.cpu, usagecharts::now());
        const auto elapsed = Clock::now() - started;
        if (round >= warmUpCalls)
            chartMillis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }
    const double chartMedian = percentile(chartMillis, 0.5);
    std::printf("charts in a rebuild (24 h): median %.3f ms  (%5.1f %% of a frame)\n",
                chartMedian, 100 * chartMedian / frameMs);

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
            const chartmesh::Outline shape = chartmesh::outline(card.line, plot);
            const chartmesh::Mesh line = chartmesh::lineMesh(shape.polyline, 2, 1);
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
                withCharts, without, withCharts - without,
                100 * (withCharts - without) / frameMs,
                qPrintable(QGuiApplication::platformName()));
    return 0;
}
