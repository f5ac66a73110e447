/*
 * Turns one unit's data into the words a player reads about it. MakeUnitCard writes the figures
 * first, takes the strengths from GoodAgainst, and adds a weakness line only if some damage factor
 * is below 1. Both collect short phrases in a list and let Joined make one readable phrase of
 * them. No state is kept between calls.
 */
#include "content/UnitCards.h"

#include <cstdio>
#include <vector>

#include "content/UnitData.h"
#include "model/UnitTypes.h"

namespace content {

namespace {

// 2.4 → "2.4", 4 → "4": the data's own figures, without trailing zeros.
std::string Number(float v) {
    // Six significant digits at most: 100000 prints in full, but 1234567 would print as
    // 1.23457e+06.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// Three parts give "a, b and c", two give "a and b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return out;
}

}  // namespace

std::string GoodAgainst(const game::UnitData& u) {
    std::vector<std::string> strong;
    for (const auto& [kind, factor] : u.damageFactors) {
        // A factor of exactly 1 is neutral, so it shows up neither here nor among the weaknesses.
        if (factor > 1.f) {
            strong.emplace_back(game::UnitTypeName(kind));
        }
    }
    if (u.projectile == game::ProjectileKind::Rocket || u.grenades || u.selfDestruct) {
        strong.emplace_back("packed groups");
    }
    if (u.wizard) {
        strong.emplace_back("crowds (raises skeletons)");
    }
    if (u.ranged) {
        strong.emplace_back(u.attackRange >= 28.f ? "targets far away" : "targets at mid range");
    }
    if (u.lives >= 200.f) {
        strong.emplace_back("holding the front");
    }
    if (u.speed >= 6.f) {
        strong.emplace_back("reaching shooters fast");
    }
    if (!u.ranged && u.damage >= 14.f) {
        strong.emplace_back("big, tough units");
    }
    // A melee unit with none of the traits above still gets a phrase, so the card's line is not
    // left blank.
    if (strong.empty()) {
        strong.emplace_back(u.ranged ? "targets at mid range" : "fighting up close");
    }
    return Joined(strong);
}

UnitCardLines MakeUnitCard(const std::string& name, int shownPrice, const game::UnitData& u) {
    UnitCardLines card;
    card.title = name;
    card.text = "Price: " + std::to_string(shownPrice) + "\nLives: " + Number(u.lives) +
                "\nDamage: " + Number(u.damage) + " per second\nRange: " + Number(u.attackRange) +
                " m\nSpeed: " + Number(u.speed) + " m/s\nGood against: " + GoodAgainst(u);
    std::vector<std::string> weak;
    for (const auto& [kind, factor] : u.damageFactors) {
        if (factor < 1.f) {
            weak.emplace_back(game::UnitTypeName(kind));
        }
    }
    if (!weak.empty()) {
        card.text += "\nWeak against: " + Joined(weak);
    }
    return card;
}

}  // namespace content
