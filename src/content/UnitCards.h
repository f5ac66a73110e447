#pragma once
// The unit card of a troop on the formation screen: its name, its price as the button shows it,
// and from its unit data the lives, damage per second, range, speed and what it is good against.

#include <string>

namespace game {
struct UnitData;
}

namespace content {

struct UnitCardLines {
    std::string title;
    std::string text;  // one "Name: value" line each
};

UnitCardLines MakeUnitCard(const std::string& name, int shownPrice, const game::UnitData& unit);

// What the kind's data says it does best (its damage factors first, then its weapon and build).
std::string GoodAgainst(const game::UnitData& unit);

}  // namespace content
