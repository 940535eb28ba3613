#pragma once

#include <string_view>

namespace fw::ads {
class MobileAds;
}
namespace fw::analytics {
class Analytics;
}

namespace fareway::scenario {

class ArgumentReader;
class ScenarioContext;
struct ParseContext;

// The ad network and the analytics service of the run, for the commands and
// checks that script and read them. A run without a data folder has neither.
fw::ads::MobileAds& adNetwork(ScenarioContext& ctx);
fw::analytics::Analytics& analyticsService(ScenarioContext& ctx);

// Refuses a line whose service the run does not have while the file is read,
// so that such a scenario stops before anything runs.
void requireAdNetwork(const ArgumentReader& args, const ParseContext& pc, std::string_view command);
void requireAnalytics(const ArgumentReader& args, const ParseContext& pc, std::string_view command);

}  // namespace fareway::scenario
