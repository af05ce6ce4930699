#pragma once

#include <nlohmann/json.hpp>

// An overview document as the service would send it, for the benchmarks: `appCount` apps of
// every kind (platforms, stacks, links, health) and a day of samples, one a minute, ending
// now. The same count gives the same apps.
nlohmann::json syntheticOverview(int appCount);
