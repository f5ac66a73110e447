#pragma once
// One catalogue record: where a unit kind's template lives, what it costs, how long it takes to
// build, and whether it counts as strong and as human. Built once with all five values and never
// changed (the fields are const); the catalogue owns the records and callers keep references.

#include <string>
#include <utility>

namespace game {

struct UnitInfo {
    UnitInfo(std::string templatePath, int troopCosts, int buildTime, bool isStrong, bool isHuman)
        : TemplatePath(std::move(templatePath)),
          TroopCosts(troopCosts),
          BuildTime(buildTime),
          IsStrong(isStrong),
          IsHuman(isHuman) {}

    bool operator==(const UnitInfo&) const = default;

    const std::string TemplatePath;  // resource path of the unit's object template
    const int TroopCosts;            // internal gold units (shown × 3)
    const int BuildTime;             // seconds
    const bool IsStrong;
    const bool IsHuman;
};

}  // namespace game
