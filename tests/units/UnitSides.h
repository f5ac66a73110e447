#pragma once
// Puts a hand-built unit on a side as the battle's spawners do, for the unit fixtures: the side's
// tag and flag on the unit ("Enemy" is the opponent, "Army" the third side), then the game
// model's list of that side.

#include "content/UnitArena.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "model/GameModel.h"
#include "units/Character.h"

namespace unittest {

inline void MarkSide(game::Character& c, game::ArenaSide side) {
    switch (side) {
        case game::ArenaSide::Player:
            break;
        case game::ArenaSide::Enemy:
            c.SetIsEnemy();
            c.GetObject().SetTag("Enemy");
            break;
        case game::ArenaSide::Army:
            c.SetIsArmy();
            c.GetObject().SetTag("Army");
            break;
    }
}

// A player's unit counts as human and not strong.
inline void RegisterOnSide(game::Character& c, game::ArenaSide side) {
    engine::Ref<engine::Object> troop(c.GetObject());
    switch (side) {
        case game::ArenaSide::Player:
            game::GameModel::AddPlayerTroop(troop, false, true);
            break;
        case game::ArenaSide::Enemy:
            game::GameModel::AddZombieTroop(troop);
            break;
        case game::ArenaSide::Army:
            game::GameModel::AddArmyTroop(troop);
            break;
    }
}

}  // namespace unittest
