/*
 * Builds the JSON "apps" array from a fixed table and repeats the table with numbered names when
 * more apps are asked for. The document and the lookup both take their apps from appAt, so a slug
 * shown for one count is found again with the same count. Apps are copied out of the shared table
 * before anything is changed. The document then replaces or adjusts each copy's health from its
 * redeploy phase and the noise for the minute.
 */
#include "demoapps.h"

#include "noise.h"

#include <cmath>

using nlohmann::ordered_json;

namespace {

ordered_json up(int ms) {
    return {{"up", true}, {"code", 200}, {"ms", ms}};
}
// The code is a JSON value because a failed check reports either a number, such as 502, or a word,
// such as "timeout".
ordered_json down(ordered_json code, int ms) {
    return {{"up", false}, {"code", code}, {"ms", ms}};
}
// A braced list in which each item is a pair starting with a string becomes a JSON object, here
// with "uuid" before "name".
ordered_json service(const char *uuid, const char *name) {
    return {{"uuid", uuid}, {"name", name}};
}

// A JSON array of the items; braces alone would turn a one-item list into the item itself.
template <typename... Items> ordered_json list(Items &&...items) {
    // Starting from an explicit array also makes list() give [] and not null, which the entries
    // with an empty "stack" or "coolify" rely on.
    ordered_json array = ordered_json::array();
    (array.push_back(ordered_json(std::forward<Items>(items))), ...);
    return array;
}

// Built on the first call and kept for the life of the process. Keys are optional here: Pebble has
// neither "status" nor "coolify", and Mossbank Wiki has no "stack", so code that reads an entry
// must check for a key first.
const std::vector<ordered_json> &baseApps() {
    static const std::vector<ordered_json> apps{
        {{"name", "Larkspur Notes"},
         {"slug", "larkspur-notes"},
         {"description", "Markdown notes that sync between devices."},
         {"web", "Browser app"},
         {"desktop", "Linux · Windows · macOS"},
         {"url", "https://notes.larkspur.example"},
         {"repo", "quelby/larkspur-notes"},
         {"stack", list("Qt 6", "C++20", "PostgreSQL", "Redis")},
         {"coolify", list(service("k3f9a1", "larkspur-web"))},
         {"status", up(84)}},
        {{"name", "Tidewater"},
         {"slug", "tidewater"},
         {"description", "Tide tables and surf forecasts for the coast."},
         {"web", "PWA"},
         {"mobile", "Android · iOS"},
         {"url", "https://tidewater.example"},
         {"download", "https://tidewater.example/get"},
         {"repo", "quelby/tidewater"},
         {"stack", list("Kotlin", "Swift", "Go", "PostgreSQL", "Redis")},
         {"coolify", list(service("t72bc0", "tidewater-api"))},
         {"status", up(212)}},
        {{"name", "Quillmark"},
         {"slug", "quillmark"},
         {"description", "Distraction-free writing with version history."},
         {"desktop", "macOS · Windows"},
         {"download", "https://quillmark.example/download"},
         {"stack", list("Rust", "Svelte", "Go", "PostgreSQL", "Redis", "C++20")},
         {"coolify", list(service("q19e44", "quillmark-sync"))},
         {"status", down(502, 31)}},
        {{"name", "Beacon Status"},
         {"slug", "beacon-status"},
         {"description", "Public status page for the hosted apps."},
         {"web", ""},
         {"url", "https://status.beacon.example"},
         {"stack", list("Go")},
         {"coolify", list(service("b55d20", "beacon"))},
         {"status", up(37)}},
        {{"name", "Ferngrove Shop"},
         {"slug", "ferngrove-shop"},
         {"description", "Plant nursery storefront with click and collect."},
         {"web", "Storefront"},
         {"mobile", "Android"},
         {"url", "https://shop.ferngrove.example"},
         {"stack", list("Django", "PostgreSQL", "Redis")},
         {"coolify",
          list(service("f0a7e3", "ferngrove-web"), service("f0a7e4", "ferngrove-worker"))},
         {"status", down("timeout", 10000)}},
        {{"name", "Pebble"},
         {"slug", "pebble-cli"},
         {"description", "Command-line backups to any S3 bucket."},
         {"other", "Command line"},
         {"repo", "quelby/pebble"},
         {"stack", list("Rust")}},
        {{"name", "Orchard Sync"},
         {"slug", "orchard-sync"},
         {"description", "Self-hosted file sync for a small office."},
         {"desktop", "Linux"},
         {"other", "Home server"},
         {"download", "https://orchard.example/releases"},
         {"repo", "quelby/orchard-sync"},
         {"stack", list("Go", "Svelte", "PostgreSQL")},
         {"coolify", list()},
         {"status", up(1450)}},
        {{"name", "Mossbank Wiki"},
         {"slug", "mossbank-wiki"},
         {"description", "Team wiki with offline editing."},
         {"web", "Wiki"},
         {"url", "https://wiki.mossbank.example"},
         {"coolify", list(service("m8c3f1", "mossbank"))},
         {"status", down(503, 118)}},
        {{"name", "Heron Maps"},
         {"slug", "heron-maps"},
         {"description", "Birdwatching maps with sightings from the community."},
         {"web", "Embed widget"},
         {"mobile", "iOS"},
         {"url", "https://heron.example"},
         {"download", "https://heron.example/app"},
         {"stack", list("Swift", "Kotlin", "Go", "PostgreSQL")},
         {"status", up(143)}},
        {{"name", "Kestrel Board"},
         {"slug", "kestrel-board"},
         {"description", "Kanban boards for small teams."},
         {"web", "Web app"},
         {"desktop", "Windows"},
         {"url", "https://kestrel.example"},
         {"repo", "quelby/kestrel-board"},
         {"stack", list("Svelte", "Django", "PostgreSQL", "Redis", "Go", "Rust")},
         {"coolify", list(service("k4e1b9", "kestrel-app"), service("k4e1c0", "kestrel-queue"))},
         {"status", up(65)}},
        {{"name", "Sorrel Reader"},
         {"slug", "sorrel-reader"},
         {"description", "A quiet feed reader."},
         {"web", "Reader"},
         {"url", "https://sorrel.example"},
         {"repo", "quelby/sorrel"},
         {"stack", list()},
         {"status", down("tls", 0)}},
        {{"name", "Wren Mail"},
         {"slug", "wren-mail"},
         {"description", "Mail bridge that turns newsletters into a feed."},
         {"mobile", "Android"},
         {"desktop", "Linux"},
         {"other", "IMAP bridge"},
         {"download", "https://wren.example/download"},
         {"repo", "quelby/wren-mail"},
         {"stack", list("Kotlin", "Go")},
         {"coolify", list(service("w2d6a8", "wren-bridge"))},
         {"status", up(298)}},
    };
    return apps;
}

// Response times wander by up to a fifth either way from one minute to the next.
int wanderingMs(int ms, qint64 minute, std::size_t index) {
    // The factor lies in [0.8, 1.2), so 120 ms becomes 96 to 144. The index is part of the input
    // so that apps don't all move together within a minute, while a second fetch in the same
    // minute gives the same figures.
    const double factor = 0.8 + 0.4 * unitNoise(quint64(minute) * 31 + index);
    return int(std::lround(ms * factor));
}

// App `index` of a list of `count`: the demo apps in turn, numbered from their second round on
// so that names and slugs stay unique.
ordered_json appAt(std::size_t index) {
    const auto &base = baseApps();
    // A copy, so the renaming below leaves the shared table as it is.
    ordered_json app = base[index % base.size()];
    // With 12 apps in the table, indexes 0 to 11 are round 0 and keep their names. Index 12 is
    // entry 0 in round 1 and becomes "Larkspur Notes 2" with the slug "larkspur-notes-2".
    if (const std::size_t round = index / base.size(); round > 0) {
        const std::string suffix = std::to_string(round + 1);
        app["name"] = app["name"].get<std::string>() + " " + suffix;
        app["slug"] = app["slug"].get<std::string>() + "-" + suffix;
    }
    return app;
}

// A negative count means the table once; 0 is a real count and gives no apps.
std::size_t appCount(int count) {
    return count < 0 ? baseApps().size() : std::size_t(count);
}

} // namespace

ordered_json demoAppsDocument(qint64 minute, const Redeploys &redeploys, int count) {
    ordered_json apps = ordered_json::array();
    for (std::size_t i = 0; i < appCount(count); ++i) {
        ordered_json app = appAt(i);
        const QString slug = QString::fromStdString(app["slug"].get<std::string>());
        // The phase is looked up by the numbered slug, so redeploying "tidewater-2" leaves
        // "tidewater" alone.
        switch (redeploys.phase(slug)) {
        case Redeploys::Phase::Deploying:
            // Replaces the whole status, so no "ms" from an earlier check stays beside
            // "deploying".
            app["status"] = {{"up", false}, {"code", "deploying"}};
            break;
        case Redeploys::Phase::Finished:
            // A finished redeploy makes the app healthy whatever the table says: Quillmark's 502
            // turns into 200 with about 120 ms.
            app["status"] = up(wanderingMs(120, minute, i));
            break;
        case Redeploys::Phase::Never:
            // The contains() test has to come first: on a missing key, operator[] would insert a
            // null and get<bool>() would then throw. Apps that are down keep their fixed time,
            // such as 10000 ms for the timeout.
            if (app.contains("status") && app["status"]["up"].get<bool>())
                app["status"]["ms"] = wanderingMs(app["status"]["ms"].get<int>(), minute, i);
            break;
        }
        apps.push_back(std::move(app));
    }
    return apps;
}

// Goes through the apps in document order and stops at the first match. The count must be the one
// used for the document, or numbered slugs come out as unknown.
std::optional<DemoAppFacts> findDemoApp(const QString &slug, int count) {
    const std::string wanted = slug.toStdString();
    for (std::size_t i = 0; i < appCount(count); ++i) {
        const ordered_json app = appAt(i);
        if (app["slug"] != wanted)
            continue;
        // No "coolify" key (Pebble) and an empty list (Orchard Sync) both mean the app can't be
        // redeployed. The key is checked first because operator[] on a const object must not be
        // given a missing one.
        const bool redeployable = app.contains("coolify") && !app["coolify"].empty();
        return DemoAppFacts{QString::fromStdString(app["name"].get<std::string>()), redeployable};
    }
    return std::nullopt;
}
