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

void TerrainVisuals::DescribeMethods(engine::MethodTable<TerrainVisuals> m) {
    m.Add("SetBackgroundForest", &TerrainVisuals::SetBackgroundForest);
    m.Add("SetBackgroundIce", &TerrainVisuals::SetBackgroundIce);
    m.Add("SetBackgroundIceSpikes", &TerrainVisuals::SetBackgroundIceSpikes);
    m.Add("SetBackgroundZombieCity", &TerrainVisuals::SetBackgroundZombieCity);
    m.Add("SetBackgroundGrass", &TerrainVisuals::SetBackgroundGrass);
    m.Add("SetBackgroundAlien", &TerrainVisuals::SetBackgroundAlien);
    m.Add("SetBackgroundRocky", &TerrainVisuals::SetBackgroundRocky);
}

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
    NewValues();
    engine::World& world = GetWorld();
    engine::Object* g = world.Find(kGeneratorName);
    const ObstacleGeneratorRoot* root = g ? g->GetComponent<ObstacleGeneratorRoot>() : nullptr;
    const bool needNew = !root || root->BackgroundType != GameModel::BackgroundType;
    if (needNew) {
        if (g) {
            world.Destroy(*g);
        }
        g = nullptr;
        for (const char* path : kGeneratorPaths) {
            // A template the content does not have is skipped quietly: fields may go without.
            if (engine::Random::Value() > 0.5f && engine::FindTemplate(path)) {
                if (engine::Object* made = GameFactory::CreateSceneObject(path, {0.f, 0.f, 0.f})) {
                    g = made;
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
