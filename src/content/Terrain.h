#pragma once
// The look of a battle field by background kind: the ground's colour and the fog's (one of five
// ground slots), the sky, the sun and the fog's distances, the road band, the far ground and the
// scenery beside and behind the strip, a water surface whose ripples pulse, and the enemy's house
// with its picture. Used by the formation battle's Game scene and by the castle battle's
// "Backgrounds/Background" + N templates.
//
// BuildTerrain puts it all under `root`: a TerrainVisuals holding the five ground slots (the
// kind's setter is triggered by name, as a scene would), an AmbientLightSettings with the kind's
// light and fog, and the scenery objects. The walkable ground itself (collider, nav surface) is
// the caller's, handed over in `field.ground` so it takes the kind's ground colour.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "model/BackgroundTypes.h"

namespace content {

// Where the field lies and what of it the caller built.
struct TerrainField {
    float minX = 0.f, maxX = 0.f;  // the walkable strip
    float minZ = 0.f, maxZ = 0.f;
    float roadMinZ = 0.f, roadMaxZ = 0.f;       // the band the armies line up in
    float houseX = 0.f;                         // the enemy's house, behind the strip
    std::vector<engine::MeshRenderer*> ground;  // renderers that take the ground colour
    uint32_t seed = 1;                          // the scenery's layout
};

// A variant of a kind's look for fields that want their own sky (the last zone's scorched land).
enum class TerrainVariant { Plain, Scorched };

struct TerrainLook {
    engine::Color skyTop, skyHorizon, skyBottom;
    engine::Color sun;
    float sunIntensity = 1.f;
    float ambientIntensity = 1.f;
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogStart = 100.f, fogEnd = 300.f, fogDensity = 0.01f;
    engine::Color road, farGround;
    engine::Color waterBed;
    bool waterGlows = false;  // lava or a glowing pool: the bed is emissive
};

inline constexpr int kGroundSlots = 5;
// The ground colour and fog colour of each slot.
engine::Color GroundColor(int slot);
engine::Color FogColor(int slot);

TerrainLook LookOf(game::BackgroundTypes kind, TerrainVariant variant = TerrainVariant::Plain);

// The background kind and variant of each castle battle background template.
game::BackgroundTypes BackgroundKindOf(int backgroundIndex);
TerrainVariant BackgroundVariantOf(int backgroundIndex);

void BuildTerrain(engine::Object& root, game::BackgroundTypes kind, const TerrainField& field,
                  TerrainVariant variant = TerrainVariant::Plain);

// The picture the enemy's house shows when no location chose one.
engine::SpriteRef DefaultEnemyHouseSprite();

}  // namespace content
