#pragma once
// AnalyticsIntegration: the single funnel for named game events. An event is written to the log as
// "LOG EVENT: <name>" and kept, in order, for the life of the process so tests and tools can read
// what the game reported; nothing is sent anywhere. Init logs "Started App" once per process.

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The platform analytics service's switches. No analytics service is linked into this build: the
// switches are kept here, so consent and the tracking opt-out can be seen doing what they should.
struct AnalyticsSwitches {
    bool initializeOnStartup = false;
    bool collection = false;
    bool performanceReporting = false;
    bool limitUserTracking = true;
    bool deviceStatistics = false;
};

class AnalyticsIntegration {
public:
    inline static bool _inited = false;

    static void Init();
    static void LogEvent(std::string_view eventName);

    // Every event logged so far in this process, oldest first.
    static const std::vector<std::string>& LoggedEvents();
    static void ClearLoggedEvents();

    static AnalyticsSwitches& Switches();
};

}  // namespace game
