// Each background kind dresses its battle field: the ground and fog colours of its slot, its sky,
// sun and fog distances, water that pulses and the enemy's house, in the formation battle and in
// the castle battle's background templates.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/Bases.h"
#include "content/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "model/GameModel.h"
#include "scenery/SetEnemyHouseGameImage.h"
#include "scenery/TerrainVisuals.h"
#include "scenery/WaterFade.h"

namespace {

using engine::Color;
using game::BackgroundTypes;

// Alpha is left out, so two colours that differ only in opacity count as the same. The tolerance
// is far below one 8-bit step (1/255, about 0.0039), so a colour that is off by a single step
// still fails.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
           std::abs(a.b - b.b) < 1e-4f;
}

// Rounds each channel to the nearest of 0 to 255, which gives a std::set an exact, ordered key:
// 0.5 becomes 127.5 + 0.5 = 128. Colours closer than a step can fall together and then count as
// duplicates. Alpha is ignored here too.
std::tuple<int, int, int> Key(const Color& c) {
    return {static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f),
            static_cast<int>(c.b * 255.f + 0.5f)};
}

// Serves both as the list to loop over and, through std::size, as the expected count in the
// uniqueness and campaign tests. A kind missing here is not tried in the formation battle and
// throws those counts off.
const BackgroundTypes kKinds[] = {BackgroundTypes::Forest,    BackgroundTypes::Ice,
                                  BackgroundTypes::IceSpikes, BackgroundTypes::CityZombies,
                                  BackgroundTypes::Grass,     BackgroundTypes::Alien,
                                  BackgroundTypes::Rocky};

class Terrain : public testsupport::GameSceneTest {
protected:
    const engine::RenderSettings& SceneLook() {
        return World().GetSystem<engine::RenderSystem>().Settings();
    }
    // What the running scene shows, against the kind's look.
    void ExpectDressedAs(BackgroundTypes kind, content::TerrainVariant variant) {
        // Ground and fog colours are looked up by slot, while the sky, sun and fog distances come
        // from the look of the kind and variant.
        const int slot = game::TerrainVisuals::GroundSlot(kind);
        const content::TerrainLook look = content::LookOf(kind, variant);
        EXPECT_EQ(game::GameModel::BackgroundType, kind);
        engine::Object* ground = World().FindWithTag("Battle ground");
        // A failed ASSERT leaves only this helper, before the null pointer is used. A caller's
        // loop still goes on to its next kind or location.
        ASSERT_NE(ground, nullptr);
        EXPECT_TRUE(Same(ground->GetComponent<engine::MeshRenderer>()->SharedMaterial()->color,
                         content::GroundColor(slot)));
        const engine::RenderSettings& s = SceneLook();
        EXPECT_TRUE(s.fog);
        EXPECT_TRUE(Same(s.fogColor, content::FogColor(slot)));
        EXPECT_EQ(s.fogMode, look.fogMode);
        EXPECT_FLOAT_EQ(s.fogStart, look.fogStart);
        EXPECT_FLOAT_EQ(s.fogEnd, look.fogEnd);
        EXPECT_FLOAT_EQ(s.ambientIntensity, look.ambientIntensity);
        EXPECT_TRUE(Same(s.skybox.top, look.skyTop));
        EXPECT_TRUE(Same(s.skybox.horizon, look.skyHorizon));
        engine::Object* sun = World().Find("Directional Light");
        ASSERT_NE(sun, nullptr);
        EXPECT_TRUE(Same(sun->GetComponent<engine::Light>()->GetColor(), look.sun));
        EXPECT_FLOAT_EQ(sun->GetComponent<engine::Light>()->Intensity(), look.sunIntensity);
        EXPECT_EQ(engine::Camera::Main(World())->ClearMode(), engine::CameraClear::Skybox);
        // The water pulses and the house shows its own picture (no location chose one).
        const auto waters = World().FindObjectsOfType<game::WaterFade>();
        ASSERT_FALSE(waters.empty());
        ASSERT_TRUE(waters[0]->_material);
        // Strictly below 1, so water standing at full opacity fails. Only the first water found is
        // checked.
        EXPECT_LT(waters[0]->_material->color.a, 1.f);
        const auto houses = World().FindObjectsOfType<game::SetEnemyHouseGameImage>();
        ASSERT_EQ(houses.size(), 1u);
        EXPECT_EQ(houses[0]->_spriteRenderer->GetSprite(), content::DefaultEnemyHouseSprite());
    }
};

TEST_F(Terrain, TheFormationBattleKeepsTheForestUnlessAnotherKindWasChosen) {
    Load(1);
    ExpectDressedAs(BackgroundTypes::Forest, content::TerrainVariant::Plain);
}

TEST_F(Terrain, TheFormationBattleIsDressedForEachKind) {
    for (BackgroundTypes kind : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Has to come before Load, because the formation battle takes its kind from this static
        // value.
        game::GameModel::BackgroundType = kind;
        Load(1);
        // Lets frames run, so the look must still hold during play and not just at load.
        StepSeconds(0.2);
        ExpectDressedAs(kind, content::TerrainVariant::Plain);
    }
}

TEST_F(Terrain, EveryKindHasASkyOfItsOwnAndEverySlotAGroundAndFogOfItsOwn) {
    std::set<std::tuple<int, int, int>> skies, grounds, fogs;
    for (BackgroundTypes kind : kKinds) {
        skies.insert(Key(content::LookOf(kind).skyTop));
    }
    for (int slot = 0; slot < content::kGroundSlots; ++slot) {
        grounds.insert(Key(content::GroundColor(slot)));
        fogs.insert(Key(content::FogColor(slot)));
    }
    // A set drops repeats, so its size reaches the full count only when no two keys match: two
    // kinds sharing a sky top would give 6 instead of 7.
    EXPECT_EQ(skies.size(), std::size(kKinds));
    EXPECT_EQ(grounds.size(), static_cast<size_t>(content::kGroundSlots));
    EXPECT_EQ(fogs.size(), static_cast<size_t>(content::kGroundSlots));
}

TEST_F(Terrain, TheCampaignsBackgroundsCoverEveryKind) {
    std::set<BackgroundTypes> kinds;
    for (int index : content::BackgroundIndexes()) {
        kinds.insert(content::BackgroundKindOf(index));
    }
    // Compares counts, not members: several indexes may share a kind, but each of the seven has to
    // turn up.
    EXPECT_EQ(kinds.size(), std::size(kKinds));
}

TEST_F(Terrain, ACastleBattleIsDressedForItsBackgroundsKind) {
    // One location per kind, and one of the scorched last zone.
    for (const char* stem : {"0_0", "0_1", "0_4", "0_5", "1_0", "1_3", "2_0", "3_0"}) {
        SCOPED_TRACE(stem);
        LoadCastle(stem);
        // Read after the load, so that the index belongs to this stem's location. Kind and variant
        // both follow from it, and BackgroundType is not set by the test, so the load itself has
        // to set it.
        const int background = game::GameModel::LocationInfo->BackgroundIndex();
        ExpectDressedAs(content::BackgroundKindOf(background),
                        content::BackgroundVariantOf(background));
    }
}

}  // namespace
