/*
 * Applies the unit buttons' greying to a tab below its level; reaching the level exactly keeps it
 * live.
 */
#include "campaign/EnableTabOnLevel.h"

#include "campaign/ButtonSelectCharacter.h"
#include "engine/core/Object.h"
#include "model/GameModel.h"

namespace game {

void EnableTabOnLevel::OnStart() {
    if (GameModel::Level() < _neededLevel) {
        ButtonSelectCharacter::GreyOut(GetObject());
    }
}

}  // namespace game
