#pragma once
// TerrainVisuals: dresses the battle field when the battle scene starts.
//
// It draws a new ground rotation (NewValues), then keeps the obstacle generator that survived the
// last battle (the object named "ObstaclesGenerator") when its kind matches
// GameModel::BackgroundType and it was made for this level, or destroys it and makes new ones:
// "Game/ObstaclesGeneratorC", then B, then A, each with an even chance (none at all one time in
// eight) drawn from FieldSeed(level, kind), not from the battle's draws; the last one made is the
// one it starts with Init(), the others start themselves.
//
// The background setters (SetBackgroundForest ... SetBackgroundRocky) are not called by code: the
// scene triggers the one of its kind by name. Each sets GameModel::BackgroundType and puts the
// kind's ground slot on the terrain: every renderer of `_terrainRenderers` gets
// `_groundMaterials[slot]`, and the scene's fog takes `_fogColors[slot]`.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Renderers.h"
#include "model/BackgroundTypes.h"

namespace engine {
class Object;
}

namespace game {

class TerrainVisuals : public engine::Component {
public:
    static constexpr const char* kGeneratorName = "ObstaclesGenerator";
    static constexpr const char* kGeneratorPaths[3] = {
        "Game/ObstaclesGeneratorC", "Game/ObstaclesGeneratorB", "Game/ObstaclesGeneratorA"};

    std::vector<engine::MaterialRef> _groundMaterials;
    std::vector<engine::Color> _fogColors;  // one per ground slot
    std::vector<engine::Ref<engine::MeshRenderer>> _terrainRenderers;

    // Declared with the component; nothing reads them.
    engine::MaterialRef _material;
    std::vector<int> _colorLevelIndexes;
    std::vector<engine::Color> _colors;
    std::vector<engine::Ref<engine::Object>> _additionalTerrains;
    inline static thread_local engine::Color& _color =
        engine::PerWorld<TerrainVisuals, engine::Color>();
    inline static thread_local bool& _initialSet = engine::PerWorld<TerrainVisuals, bool>();
    inline static thread_local int& _lastLevel = engine::PerWorld<TerrainVisuals, int>();
    inline static thread_local BackgroundTypes& _lastBackground =
        engine::PerWorld<TerrainVisuals, BackgroundTypes>();

    // The ground's turn for this battle, whole degrees from 0 to 359.
    inline static thread_local float& _rotation = engine::PerWorld<TerrainVisuals, float>();

    static void DescribeMethods(engine::MethodTable<TerrainVisuals> m);
    // The ground slot a background kind uses.
    static int GroundSlot(BackgroundTypes kind);
    // The name of the setter a scene triggers for a kind.
    static const char* SetterName(BackgroundTypes kind);
    // What the choice of generators draws from: the level and the kind alone.
    static uint64_t FieldSeed(int level, BackgroundTypes kind);

    void OnStart() override;
    void NewValues();
    void SetTerrainRendererMaterials(int index);

private:
    void SetBackground(BackgroundTypes kind);
    void SetBackgroundForest() { SetBackground(BackgroundTypes::Forest); }
    void SetBackgroundIce() { SetBackground(BackgroundTypes::Ice); }
    void SetBackgroundIceSpikes() { SetBackground(BackgroundTypes::IceSpikes); }
    void SetBackgroundZombieCity() { SetBackground(BackgroundTypes::CityZombies); }
    void SetBackgroundGrass() { SetBackground(BackgroundTypes::Grass); }
    void SetBackgroundAlien() { SetBackground(BackgroundTypes::Alien); }
    void SetBackgroundRocky() { SetBackground(BackgroundTypes::Rocky); }
};

}  // namespace game
