/*
 * Collects event names in one process-wide list, while the switches are kept per world. Init
 * reports through LogEvent like other callers, and LogEvent writes the log line before it appends
 * the name.
 */
#include "services/AnalyticsIntegration.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/WorldState.h"

namespace game {

namespace {

// Process-wide, like the analytics account it stands for; worlds on other threads may log too.
std::mutex& EventsMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

}  // namespace

void AnalyticsIntegration::Init() {
    // ClearLoggedEvents leaves this flag set, so a later Init adds no second start event.
    if (_inited) {
        return;
    }
    _inited = true;
    LogEvent("Started App");
}

void AnalyticsIntegration::LogEvent(std::string_view eventName) {
    engine::Log("LOG EVENT: " + std::string(eventName));
    std::lock_guard lock(EventsMutex());
    Events().emplace_back(eventName);
}

const std::vector<std::string>& AnalyticsIntegration::LoggedEvents() {
    return Events();
}

void AnalyticsIntegration::ClearLoggedEvents() {
    Events().clear();
}

AnalyticsSwitches& AnalyticsIntegration::Switches() {
    return engine::PerWorld<AnalyticsIntegration, AnalyticsSwitches>();
}

}  // namespace game
