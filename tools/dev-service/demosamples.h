#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

// The server's last 24 hours at one sample a minute, ending at the given minute: RAM drifting
// between 30 and 70 %, spiky CPU with a few missing readings, and one gap of about an hour.
// Each minute's values depend only on that minute, so fetches a minute apart mostly agree.
class DemoSamples {
public:
    static constexpr int cores = 8;
    static constexpr int totalGb = 16;

    // The "samples" array for the window ending at minute (since the epoch); built once a minute.
    const nlohmann::ordered_json &endingAt(qint64 minute);

private:
    qint64 minute_ = -1;
    nlohmann::ordered_json samples_;
};
