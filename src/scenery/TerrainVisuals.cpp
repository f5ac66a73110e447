/*
 * Sets up the battle's ground and obstacle field. OnStart reads the kind and level from GameModel,
 * reuses or rebuilds the generators, and calls Init on the one it holds. Apart from that, the
 * setters registered by name write the kind to GameModel and pass its slot to
 * SetTerrainRendererMaterials. OnStart compares with the kind GameModel holds at that moment, so a
 * setter that runs later leaves the chosen field as it is.
 */
#include "scenery/TerrainVisuals.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "scenery/ObstacleGeneratorRoot.h"

namespace game {

// SetterName returns these same strings, so a renamed entry must change in both places.
void TerrainVisuals::DescribeMethods(engine::MethodTable<TerrainVisuals> m) {
    m.Add("SetBackgroundForest", &TerrainVisuals::SetBackgroundForest);
    m.Add("SetBackgroundIce", &TerrainVisuals::SetBackgroundIce);
    m.Add("SetBackgroundIceSpikes", &TerrainVisuals::SetBackgroundIceSpikes);
    m.Add("SetBackgroundZombieCity", &TerrainVisuals::SetBackgroundZombieCity);
    m.Add("SetBackgroundGrass", &TerrainVisuals::SetBackgroundGrass);
    m.Add("SetBackgroundAlien", &TerrainVisuals::SetBackgroundAlien);
    m.Add("SetBackgroundRocky", &TerrainVisuals::SetBackgroundRocky);
}

// The result indexes both _groundMaterials and _fogColors, so the order of those lists must follow
// these numbers. Kinds may share a slot: IceSpikes gives 1, as Ice does.
int TerrainVisuals::GroundSlot(BackgroundTypes kind) {
    switch (kind) {
        case BackgroundTypes::Forest:
        case BackgroundTypes::Grass:
            return 0;
        case BackgroundTypes::Ice:
        case BackgroundTypes::IceSpikes:
            return 1;
        case BackgroundTypes::CityZombies:
            return 2;
        case BackgroundTypes::Alien:
            return 3;
        case BackgroundTypes::Rocky:
            return 4;
    }
    return 0;
}

const char* TerrainVisuals::SetterName(BackgroundTypes kind) {
    switch (kind) {
        case BackgroundTypes::Forest:
            return "SetBackgroundForest";
        case BackgroundTypes::Ice:
            return "SetBackgroundIce";
        case BackgroundTypes::IceSpikes:
            return "SetBackgroundIceSpikes";
        case BackgroundTypes::CityZombies:
            return "SetBackgroundZombieCity";
        case BackgroundTypes::Grass:
            return "SetBackgroundGrass";
        case BackgroundTypes::Alien:
            return "SetBackgroundAlien";
        case BackgroundTypes::Rocky:
            return "SetBackgroundRocky";
    }
    return "SetBackgroundForest";
}

uint64_t TerrainVisuals::FieldSeed(int level, BackgroundTypes kind) {
    return engine::MixSeed(
        {static_cast<uint64_t>(static_cast<int64_t>(level)), static_cast<uint64_t>(kind)});
}

void TerrainVisuals::NewValues() {
    _rotation = static_cast<float>(engine::Random::Range(0, 360));
}

void TerrainVisuals::SetBackground(BackgroundTypes kind) {
    GameModel::BackgroundType = kind;
    SetTerrainRendererMaterials(GroundSlot(kind));
}

void TerrainVisuals::SetTerrainRendererMaterials(int index) {
    if (index < 0) {
        return;
    }
    const auto slot = static_cast<size_t>(index);
    // Materials and fog are checked separately, so a slot missing from one list leaves that part
    // unchanged and still applies the other.
    if (slot < _groundMaterials.size()) {
        for (const auto& ref : _terrainRenderers) {
            if (engine::MeshRenderer* r = ref.Get()) {
                r->SetSharedMaterial(_groundMaterials[slot]);
            }
        }
    }
    if (slot < _fogColors.size()) {
        GetWorld().GetSystem<engine::RenderSystem>().Settings().fogColor = _fogColors[slot];
    }
}

void TerrainVisuals::OnStart() {
    // Runs before the field's random scope opens, so the rotation is not drawn from the field's
    // seed.
    NewValues();
    engine::World& world = GetWorld();
    engine::Object* g = world.Find(kGeneratorName);
    const ObstacleGeneratorRoot* root = g ? g->GetComponent<ObstacleGeneratorRoot>() : nullptr;
    // A field is kept for the next battle of its level and kind; another level gets a field of
    // its own, the same one a first battle there gets, so a battle never depends on the battles
    // fought before it.
    const bool needNew = !root || root->BackgroundType != GameModel::BackgroundType ||
                         root->_fieldLevel != GameModel::Level();
    if (needNew) {
        if (g) {
            world.Destroy(*g);
        }
        // Forgets the old field, so if no template is made below, no generator is started at the
        // end.
        g = nullptr;
        // Which generators the field gets is drawn for the level and kind alone, apart from the
        // battle's draws, as the rows themselves are.
        const engine::RandomScope fieldDraws(
            FieldSeed(GameModel::Level(), GameModel::BackgroundType));
        // The draw stands first in the condition, so a path uses it up whether or not its template
        // exists, and a missing template does not itself shift the next choice.
        for (const char* path : kGeneratorPaths) {
            // A template the content does not have is skipped quietly: fields may go without.
            if (engine::Random::Value() > 0.5f && engine::FindTemplate(path)) {
                if (engine::Object* made = GameFactory::CreateSceneObject(path, {0.f, 0.f, 0.f})) {
                    g = made;
                    if (auto* madeRoot = made->GetComponent<ObstacleGeneratorRoot>()) {
                        // Must be set before Init runs below, since Init destroys other active
                        // roots whose level differs from its own. The next battle also compares
                        // this value when it decides whether to keep the field.
                        madeRoot->_fieldLevel = GameModel::Level();
                    }
                }
            }
        }
    }
    if (g && !g->IsDestroying()) {
        if (auto* live = g->GetComponent<ObstacleGeneratorRoot>()) {
            live->Init();
        }
    }
}

}  // namespace game
