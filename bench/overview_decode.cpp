// Decoding an overview of realistic size from bytes, against the JSON library's bare parse
// of the same bytes. Prints median times and their ratio.

#include "overview.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int appCount = 200;
constexpr int sampleCount = 1440; // 24 hours, one a minute
// An odd count leaves one true middle value: of 301 sorted times, index 150 has 150 on either
// side.
constexpr int rounds = 301;

std::string makeDocument() {
    // The fixed seed repeats the same draws on every run, so timings from two builds are taken
    // over the same document.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const char *stacks[] = {"Qt 6",  "C++20",  "Go",    "Rust",   "PostgreSQL",
                            "Redis", "Kotlin", "Swift", "Svelte", "Django"};

    Json apps = Json::array();
    for (int i = 0; i < appCount; ++i) {
        const std::string slug = "app-" + std::to_string(i);
        // Every ninth app is down and carries the string "timeout" where the others have the
        // number 200, so the decoder meets both types of code. The ms value stays within 20 to
        // 919: app 25 gets 20 + 925 % 900 = 45.
        Json app = {
            {"name", "Application number " + std::to_string(i)},
            {"slug", slug},
            {"description", "Keeps track of the things that app " + std::to_string(i) +
                                " is about, with sync and sharing"},
            {"stack", Json::array()},
            {"url", "https://" + slug + ".example.org"},
            {"repo", "verdan/" + slug},
            {"coolify", Json::array()},
            {"status",
             {{"up", i % 9 != 0},
              {"code", i % 9 != 0 ? Json(200) : Json("timeout")},
              {"ms", 20 + (i * 37) % 900}}},
        };
        // The optional keys are left out, not set to null. App 0 gets all five of them, app 1
        // none.
        if (i % 2 == 0)
            app["web"] = "Browser";
        if (i % 3 == 0)
            app["mobile"] = "iOS, Android";
        if (i % 4 == 0)
            app["desktop"] = "Windows, macOS, Linux";
        if (i % 10 == 0)
            app["other"] = "CLI";
        if (i % 5 == 0)
            app["download"] = "https://" + slug + ".example.org/download";
        // Three to six entries an app. The step of 5 over ten names alternates between two of
        // them: app 1 takes indexes 1, 6, 1, 6.
        for (int s = 0; s < 3 + i % 4; ++s)
            app["stack"].push_back(stacks[(i + s * 5) % std::size(stacks)]);
        // Every third app, from app 2 on, keeps an empty array here.
        if (i % 3 != 2)
            app["coolify"].push_back({{"uuid", "k" + std::to_string(i * 7919)}, {"env", "prod"}});
        apps.push_back(std::move(app));
    }

    Json samples = Json::array();
    const std::int64_t start = 1'700'000'000'000;
    for (int i = 0; i < sampleCount; ++i) {
        const double ram = 40 + 20 * unit(random);
        // A null cpu takes no draw from the generator, so changing which samples are null shifts
        // every random value after them.
        const Json cpu = i % 53 == 7 ? Json(nullptr) : Json(std::round(1000 * unit(random)) / 10);
        // One row is an array of time in milliseconds, ram, cpu and ram again scaled by 0.32, a
        // hundredth of totalGb: 50 gives 16.
        samples.push_back({start + std::int64_t(i) * 60'000, std::round(ram * 100) / 100, cpu,
                           std::round(ram * 0.32 * 100) / 100});
    }

    const Json document = {
        {"apps", std::move(apps)},
        {"server", {{"cores", 8}, {"totalGb", 32}, {"samples", std::move(samples)}}},
        {"redeployEnabled", true},
    };
    return document.dump();
}

template <typename Work> void timed(std::vector<double> &micros, Work work) {
    const auto started = Clock::now();
    work();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
}

// Takes a copy because nth_element reorders it. The list must not be empty.
double median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    const std::string bytes = makeDocument();
    std::vector<double> parseTimes;
    std::vector<double> decodeTimes;
    std::vector<double> fromJsonTimes;
    // Parsed once, outside the timing, so that the fromJson figure holds no parsing.
    const Json parsed = Json::parse(bytes);
    // Collects something from each result and decides the exit code, so the compiler can't drop
    // the timed work as unused.
    std::size_t sink = 0;

    // Alternate the two so that both see the same machine conditions.
    for (int round = 0; round < rounds; ++round) {
        timed(parseTimes, [&] { sink += Json::parse(bytes).size(); });
        // The parsed JSON and the overview are both destroyed inside the lambda, so freeing them
        // counts too, as it does for the bare parse.
        timed(decodeTimes, [&] {
            const Overview overview = Overview::fromJson(Json::parse(bytes));
            sink += overview.apps().size() + overview.samples().size();
        });
        timed(fromJsonTimes, [&] { sink += Overview::fromJson(parsed).apps().size(); });
    }

    const double parse = median(parseTimes);
    const double decode = median(decodeTimes);
    std::printf("document: %zu bytes, %d apps, %d samples, %d rounds\n", bytes.size(), appCount,
                sampleCount, rounds);
    std::printf("bare parse:                 %9.1f us (median)\n", parse);
    std::printf("Overview::fromJson alone:   %9.1f us (median)\n", median(fromJsonTimes));
    std::printf("parse + Overview::fromJson: %9.1f us (median)\n", decode);
    std::printf("ratio:                      %9.2f (goal <= 2)\n", decode / parse);
    // Zero, success, once anything was decoded; the ratio doesn't affect the exit code.
    return sink == 0;
}
