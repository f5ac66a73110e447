/*
 * Marks its object at creation to survive scene loads, through DontDestroy.
 */
#include "fx/KeepOnSceneLoad.h"

#include "engine/core/Object.h"

namespace game {

void KeepOnSceneLoad::OnCreate() {
    DontDestroy();
}

void KeepOnSceneLoad::DontDestroy() {
    GetObject().SetSurvivesSceneLoad(true);
}

}  // namespace game
