/*
 * Runs all registrations in one fixed sequence: physics layers, shapes and texts, then the
 * templates, then the data sets and finally the scenes.
 */
#include "content/Content.h"
#include "content/FigureShapes.h"
#include "content/LooksScene.h"

#include "content/Armies.h"
#include "content/Bases.h"
#include "content/BuildButtons.h"
#include "content/CastleData.h"
#include "content/DemoScene.h"
#include "content/EffectTemplates.h"
#include "content/GameScene.h"
#include "content/GoldTemplates.h"
#include "content/LocalizedTexts.h"
#include "content/MapScenes.h"
#include "content/MenuScenes.h"
#include "content/ModeTemplates.h"
#include "content/Obstacles.h"
#include "content/Ragdolls.h"
#include "content/TroopData.h"
#include "content/UnitTemplates.h"
#include "model/PhysicsLayers.h"

namespace content {

void RegisterAllContent() {
    game::PhysicsLayers::Register();
    RegisterFigureShapes();
    RegisterLocalizedTexts();
    game::RegisterEffectTemplates();
    RegisterModeTemplates();
    game::RegisterRagdollTemplates();
    game::RegisterUnitTemplates();
    game::RegisterGoldTemplates();
    game::RegisterBuildButtonTemplates();
    RegisterArmyTemplates();
    RegisterBaseTemplates();
    RegisterObstacleTemplates();
    // The results are dropped: both calls are here for loading alone, so that the work and its
    // errors do not wait until a scene, such as the castle battle, first asks for the data.
    GetTroopData();
    GetCastleData();
    RegisterGameScene();
    RegisterDemoScene();
    RegisterLooksScene();
    RegisterMenuScenes();
    RegisterMapScenes();
}

}  // namespace content
