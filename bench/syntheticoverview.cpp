/*
 * Builds a random but repeatable overview document: first the apps, then a day of server samples,
 * both drawn from one generator with a fixed seed. The order of the draws is therefore part of the
 * result, and a draw added or removed shifts every later one. The clock is read only for the time
 * stamps of the samples.
 */
#include "syntheticoverview.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

namespace {

using Json = nlohmann::json;

constexpr int sampleCount = 1440; // 24 hours, one a minute, ending now

// N comes from the array itself, so the index range follows the list when words are added. Both
// bounds of the distribution are inclusive, hence N - 1.
template <std::size_t N> const char *pick(const char *const (&words)[N], std::mt19937 &random) {
    return words[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

} // namespace

nlohmann::json syntheticOverview(int appCount) {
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
    const char *const stacks[] = {"Qt 6",  "C++20",  "Go",    "Rust",   "PostgreSQL",
                                  "Redis", "Kotlin", "Swift", "Svelte", "Django"};
    const char *const downCodes[] = {"502", "503", "timeout", "tls", "deploying"};

    Json apps = Json::array();
    for (int i = 0; i < appCount; ++i) {
        // The two lists give only 15 × 12 = 180 pairs, so 200 apps must repeat some; the index at
        // the end keeps each name distinct, as it does the slug.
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
        // The second draw happens only when the first succeeds: about 40 % of the apps have no
        // "web" key, and 0.6 × 0.8 = 48 % carry the label.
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
        // Both ends are included, so a stack has 0 to 6 entries. Zero leaves the empty array set
        // above, and since each pick is independent, a word can occur twice.
        const int stackSize = std::uniform_int_distribution<int>(0, 6)(random);
        for (int s = 0; s < stackSize; ++s)
            app["stack"].push_back(pick(stacks, random));
        if (unit(random) < 0.7)
            app["coolify"] = Json::array({{{"uuid", "c" + std::to_string(i)}, {"name", slug}}});
        // One draw decides among three states: 75 % up, 20 % down, and the remaining 5 % without a
        // "status" key, which readers must check for.
        const double health = unit(random);
        if (health < 0.75) {
            app["status"] = {{"up", true}, {"code", 200}, {"ms", 20 + int(1500 * unit(random))}};
        } else if (health < 0.95) {
            const std::string code = pick(downCodes, random);
            // The first character decides the JSON type: "502" becomes the number 502, while
            // "timeout" stays a string.
            app["status"] = {{"up", false},
                             {"code", std::isdigit(static_cast<unsigned char>(code[0]))
                                          ? Json(std::stoi(code))
                                          : Json(code)},
                             {"ms", int(100 * unit(random))}};
        } // otherwise not checked yet: no status
        apps.push_back(std::move(app));
    }

    Json samples = Json::array();
    // Read once, so that the samples are exactly a minute apart: index 0 lies 1439 minutes back
    // and index 1439 is at now.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    double ram = 50;
    for (int i = 0; i < sampleCount; ++i) {
        // A random walk: each step moves by at most 2 either way, and the clamp keeps the value
        // from 20 to 95.
        ram = std::clamp(ram + 4 * (unit(random) - 0.5), 20.0, 95.0);
        // Gaps at indexes 13, 110, 207 and so on hold null and use no draw; other values are
        // rounded to one decimal, so 0.4567 gives 45.7.
        const Json cpu = i % 97 == 13 ? Json(nullptr) : Json(std::round(1000 * unit(random)) / 10);
        // Readers go by position: bench/refresh_memory.cpp overwrites index 1 of the last sample.
        // The last value is the percentage applied to the totalGb of 32 below, so 50 gives 16; the
        // factor 0.32 and that total belong together.
        samples.push_back({now - qint64(sampleCount - 1 - i) * 60'000, std::round(ram * 100) / 100,
                           cpu, std::round(ram * 0.32 * 100) / 100});
    }

    return {
        {"apps", std::move(apps)},
        {"server", {{"cores", 8}, {"totalGb", 32}, {"samples", std::move(samples)}}},
        {"redeployEnabled", true},
    };
}
