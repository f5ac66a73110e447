// The battle field's dressing components: the generator kept or replaced by the background kind,
// the ground slots of the background setters, the light and fog a field applies, the water's
// pulsing opacity and the picture on the enemy's house.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "scenery/AmbientLightSettings.h"
#include "scenery/ObstacleGeneratorRoot.h"
#include "scenery/SetEnemyHouseGameImage.h"
#include "scenery/TerrainVisuals.h"
#include "scenery/WaterFade.h"

namespace {

using engine::Color;
using engine::Object;
using game::BackgroundTypes;
using game::TerrainVisuals;

// Compares all four channels, alpha included, with a small tolerance, so that float rounding does
// not count as a change of colour.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f &&
           std::abs(a.b - b.b) < 1e-5f && std::abs(a.a - b.a) < 1e-5f;
}

// ---- TerrainVisuals and the generators

// Generator templates of the test's own: each root is named as the lookup expects and carries
// the kind `kinds[i]`. The real templates are put back afterwards.
class TerrainGenerators : public testsupport::WorldTest {
protected:
    static constexpr const char* kPaths[3] = {
        "Game/ObstaclesGeneratorA", "Game/ObstaclesGeneratorB", "Game/ObstaclesGeneratorC"};
    void SetUp() override {
        WorldTest::SetUp();
        // The kind is static and keeps what the previous test left in it, so it is set anew here.
        kind = BackgroundTypes::Forest;
        for (int i = 0; i < 3; ++i) {
            // A path without a registered template leaves its slot in _saved empty, and TearDown
            // then has nothing to put back for it.
            if (const engine::TemplateBuilder* real = engine::FindTemplate(kPaths[i])) {
                _saved[i] = *real;
            }
            const std::string letter(1, "ABC"[i]);
            // The letter is copied into the builder, but the kind is read each time the builder
            // runs. A test can therefore change the kind between two instantiations, and it has to
            // set it before the one it is meant for.
            engine::RegisterTemplate(kPaths[i], [letter](Object& root) {
                root.SetName(TerrainVisuals::kGeneratorName);
                root.AddComponent<game::ObstacleGeneratorRoot>().BackgroundType = kind;
                // The roots all carry the same name, so this child is what shows which of the
                // three templates was used.
                Object& tag =
                    root.GetWorld().CreateObject("Generator " + letter, &root.GetTransform());
                (void)tag;
            });
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (_saved[i]) {
                engine::RegisterTemplate(kPaths[i], *_saved[i]);
            }
        }
    }

    // The one step runs the component's start, in which a field is made or kept. Model values such
    // as the level must be set before the call.
    TerrainVisuals& StartTerrain() {
        auto& t = World().CreateObject("Terrain").AddComponent<TerrainVisuals>();
        Step(1);
        return t;
    }
    // Which of C, B, A a new field at this level and kind gets: drawn from the field's own seed.
    static std::string ExpectedPicks(int level, BackgroundTypes fieldKind) {
        // Repeats the component's own draws. A value is drawn for each letter whether or not it is
        // picked, so the order C, B, A matters: draws of 0.7, 0.2 and 0.9 give "CA".
        const engine::RandomScope field(TerrainVisuals::FieldSeed(level, fieldKind));
        std::string made;
        for (char letter : {'C', 'B', 'A'}) {
            if (engine::Random::Value() > 0.5f) {
                made += letter;
            }
        }
        return made;
    }
    // A level whose field gets at least one generator.
    static int LevelWithAField(BackgroundTypes fieldKind) {
        // Levels are tried upwards from 1. An empty field would leave the tests that use this with
        // no generator to keep or replace.
        int level = 1;
        while (ExpectedPicks(level, fieldKind).empty()) {
            ++level;
        }
        return level;
    }
    // Lists the letters in the same order as ExpectedPicks, so the two strings compare directly.
    // It looks in the fixture's world only; tests that run in a world of their own search that one
    // themselves.
    std::string Made() {
        std::string made;
        for (char letter : {'C', 'B', 'A'}) {
            if (CountNamed(std::string("Generator ") + letter) > 0) {
                made += letter;
            }
        }
        return made;
    }

    // The kind the test's templates carry (the templates may outlive the fixture).
    inline static BackgroundTypes kind = BackgroundTypes::Forest;

private:
    // Holds a value only for the paths that had a template before the test registered its own.
    std::optional<engine::TemplateBuilder> _saved[3];
};

TEST_F(TerrainGenerators, FirstBattleMakesEachGeneratorOnItsOwnDrawInTheOrderCBA) {
    // Over many levels every outcome comes up, including (yes, no, yes) and none at all.
    bool sawCA = false, sawNone = false;
    for (int level = 1; level <= 24; ++level) {
        SCOPED_TRACE(level);
        // A new world for each level keeps the generators of one level from being found and kept
        // at the next.
        testsupport::WorldHarness fresh;
        fresh.world.MakeCurrent();
        game::GameModel::SetLevel(level);
        const std::string expected = ExpectedPicks(level, BackgroundTypes::Forest);
        fresh.world.CreateObject("Terrain").AddComponent<TerrainVisuals>();
        fresh.Step(1);
        std::string made;
        for (char letter : {'C', 'B', 'A'}) {
            if (fresh.world.Find(std::string("Generator ") + letter)) {
                made += letter;
            }
        }
        EXPECT_EQ(made, expected);
        // A field of C and A without B shows that a failed draw does not end the picking.
        sawCA = sawCA || expected == "CA";
        sawNone = sawNone || expected.empty();
    }
    // The harness made its own world the current one, so the fixture's world has to be made
    // current again once the loop is done.
    World().MakeCurrent();
    EXPECT_TRUE(sawCA);
    EXPECT_TRUE(sawNone);
}

// Making a field takes nothing from the battle's draws: after the start the generator goes on
// as if only the ground's turn had been drawn, whether a field was made or kept.
TEST_F(TerrainGenerators, AFieldMadeOrKeptLeavesTheBattlesDrawsAsTheyWere) {
    const int level = LevelWithAField(BackgroundTypes::Forest);
    game::GameModel::SetLevel(level);
    // The second pass finds the field that the first one left behind, and so takes the path that
    // keeps it.
    for (const char* when : {"made", "kept"}) {
        SCOPED_TRACE(when);
        engine::Random::Seed(42);
        (void)engine::Random::Range(0, 360);
        // This is the draw that follows the ground's turn. Seeding again with 42 and starting the
        // terrain must lead to the same one.
        const uint32_t next = engine::Random::NextBits();
        engine::Random::Seed(42);
        StartTerrain();
        EXPECT_EQ(engine::Random::NextBits(), next);
        EXPECT_EQ(Made(), ExpectedPicks(level, BackgroundTypes::Forest));
        // Only the terrain is destroyed. The generators stay in the world for the next pass.
        World().Destroy(World().FindObjectOfType<TerrainVisuals>()->GetObject());
        Step(1);
    }
}

TEST_F(TerrainGenerators, ASurvivingGeneratorOfTheBattlesKindAndLevelStaysAndNoOtherIsMade) {
    // The builder reads this while instantiating, so it must match the battle's kind before the
    // generator below is made.
    kind = BackgroundTypes::Ice;
    game::GameModel::BackgroundType = BackgroundTypes::Ice;
    game::GameModel::SetLevel(6);
    Object* kept = World().Instantiate(kPaths[1], {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f});
    ASSERT_NE(kept, nullptr);
    // The root is marked as made for level 6 by hand, so that both the kind and the level match
    // the battle.
    kept->GetComponent<game::ObstacleGeneratorRoot>()->_fieldLevel = 6;
    Step(1);
    StartTerrain();
    Step(1);
    EXPECT_EQ(World().Find(TerrainVisuals::kGeneratorName), kept);
    // Only the B made above is there, whatever the draws for level 6 would have picked.
    EXPECT_EQ(Made(), "B");
}

// A surviving generator made for another kind, for another level, or an object of that name
// without a root, is destroyed with its obstacles; the new field is the one its level and kind
// always get.
TEST_F(TerrainGenerators, AFieldOfAnotherKindOrLevelIsDestroyedWithItsObstaclesAndReplaced) {
    // Describes the object left over from an earlier battle. A level of 0 or more is an offset
    // that counts only for a Forest root; a root of another kind gets the battle's own level.
    struct Case {
        const char* what;
        BackgroundTypes oldKind;
        int oldLevel;  // -1: a stray object without a root
    };
    const Case cases[] = {
        {"another kind", BackgroundTypes::Rocky, 0},
        {"another level", BackgroundTypes::Forest, 1},
        {"no root", BackgroundTypes::Forest, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WorldHarness fresh;
        fresh.world.MakeCurrent();
        game::GameModel::BackgroundType = BackgroundTypes::Forest;
        const int level = LevelWithAField(BackgroundTypes::Forest);
        game::GameModel::SetLevel(level);
        Object* old = nullptr;
        if (c.oldLevel < 0) {
            // This object has only the name the lookup goes by, without the root component that
            // would give it a kind and a level.
            old = &fresh.world.CreateObject(TerrainVisuals::kGeneratorName);
        } else {
            kind = c.oldKind;
            old = fresh.world.Instantiate(kPaths[0], {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f});
            ASSERT_NE(old, nullptr);
            // Only one thing differs in each case. With a battle level of 3 the Forest root is
            // marked 4, while the Rocky root is marked 3 and differs by its kind alone.
            old->GetComponent<game::ObstacleGeneratorRoot>()->_fieldLevel =
                c.oldKind == BackgroundTypes::Forest ? level + c.oldLevel : level;
            // The new generators are built from the same templates and have to carry the battle's
            // kind, so the old one must not stay set.
            kind = BackgroundTypes::Forest;
        }
        // As a child of the old generator it must go when the generator goes, which is how the
        // test sees that the obstacles are cleared too.
        fresh.world.CreateObject("Old obstacle", &old->GetTransform());
        fresh.Step(1);
        fresh.world.CreateObject("Terrain").AddComponent<TerrainVisuals>();
        fresh.Step(2);
        EXPECT_EQ(fresh.world.Find("Old obstacle"), nullptr);
        std::string made;
        for (char letter : {'C', 'B', 'A'}) {
            if (fresh.world.Find(std::string("Generator ") + letter)) {
                made += letter;
            }
        }
        // The old root came from template A, but the letters found must be those drawn for this
        // level and kind, with nothing carried over.
        EXPECT_EQ(made, ExpectedPicks(level, BackgroundTypes::Forest));
    }
    World().MakeCurrent();
}

// ---- background setters and ground slots

class GroundSlots : public testsupport::WorldTest {
protected:
    // Sets up five slots and two ground pieces without taking a step, so the setters can be called
    // on a terrain whose lists are already filled.
    void SetUp() override {
        WorldTest::SetUp();
        Object& o = World().CreateObject("Terrain");
        visuals = &o.AddComponent<TerrainVisuals>();
        // Each slot differs in the red of its material and in the green of its fog, so a wrong
        // slot shows up in either check.
        for (int slot = 0; slot < 5; ++slot) {
            visuals->_groundMaterials.push_back(
                engine::MakeMaterial({0.1f * static_cast<float>(slot), 0.5f, 0.5f, 1.f}));
            visuals->_fogColors.push_back({0.5f, 0.1f * static_cast<float>(slot), 0.5f, 1.f});
        }
        // Two pieces are needed to see that a slot reaches all of them and not just the first.
        for (int i = 0; i < 2; ++i) {
            Object& piece = World().CreateObject("Ground piece");
            ground.push_back(&piece.AddComponent<engine::MeshRenderer>());
            visuals->_terrainRenderers.emplace_back(ground.back());
        }
    }
    // Returns a reference to the live settings. A test that wants the earlier colour has to copy
    // it before making a change.
    const Color& Fog() { return World().GetSystem<engine::RenderSystem>().Settings().fogColor; }

    TerrainVisuals* visuals = nullptr;
    std::vector<engine::MeshRenderer*> ground;
};

TEST_F(GroundSlots, EachSetterSetsItsKindAndPutsItsSlotOnEveryTerrainPieceAndTheFog) {
    // Seven kinds share five slots: Forest and Grass both use 0, and Ice and IceSpikes both use 1.
    struct Case {
        const char* setter;
        BackgroundTypes kind;
        int slot;
    };
    const Case cases[] = {
        {"SetBackgroundForest", BackgroundTypes::Forest, 0},
        {"SetBackgroundIce", BackgroundTypes::Ice, 1},
        {"SetBackgroundIceSpikes", BackgroundTypes::IceSpikes, 1},
        {"SetBackgroundZombieCity", BackgroundTypes::CityZombies, 2},
        {"SetBackgroundGrass", BackgroundTypes::Grass, 0},
        {"SetBackgroundAlien", BackgroundTypes::Alien, 3},
        {"SetBackgroundRocky", BackgroundTypes::Rocky, 4},
    };
    // Rocky first, so that every case changes something.
    ASSERT_TRUE(visuals->CallMethod("SetBackgroundRocky"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        // The setter is called by its name in text, so a misspelt or unregistered name fails here
        // instead of passing unnoticed.
        ASSERT_TRUE(visuals->CallMethod(c.setter));
        EXPECT_EQ(game::GameModel::BackgroundType, c.kind);
        // The lookup the other way, from kind to setter name, must agree with the table. The
        // string makes this a comparison of text and not of pointers.
        EXPECT_EQ(TerrainVisuals::SetterName(c.kind), std::string(c.setter));
        for (const engine::MeshRenderer* r : ground) {
            EXPECT_EQ(r->SharedMaterial(), visuals->_groundMaterials[static_cast<size_t>(c.slot)]);
        }
        EXPECT_TRUE(Same(Fog(), visuals->_fogColors[static_cast<size_t>(c.slot)]));
    }
}

TEST_F(GroundSlots, ASlotBeyondTheListsChangesNothingAndAShortFogListKeepsTheFog) {
    // Starts from a known slot, so that a call that does nothing can be told from one that falls
    // back to slot 0.
    visuals->SetTerrainRendererMaterials(2);
    const engine::MaterialRef before = ground[0]->SharedMaterial();
    // This is a copy. A reference would follow the settings and the checks below would compare the
    // colour with itself.
    const Color fog = Fog();
    // The lists hold slots 0 to 4, so 7 lies above them and -1 below.
    visuals->SetTerrainRendererMaterials(7);
    visuals->SetTerrainRendererMaterials(-1);
    EXPECT_EQ(ground[0]->SharedMaterial(), before);
    EXPECT_TRUE(Same(Fog(), fog));
    // Slot 4 now has a material but no fog colour. The ground must still change, while the fog
    // stays at the colour of slot 2.
    visuals->_fogColors.resize(2);
    visuals->SetTerrainRendererMaterials(4);
    EXPECT_EQ(ground[1]->SharedMaterial(), visuals->_groundMaterials[4]);
    EXPECT_TRUE(Same(Fog(), fog));
}

TEST_F(GroundSlots, ADestroyedTerrainPieceIsSkipped) {
    World().Destroy(ground[0]->GetObject());
    Step(1);
    // The terrain's list still has an entry for the destroyed piece, and the call has to pass over
    // it to reach the second one. After the destroy ground[0] must not be read any more.
    visuals->SetTerrainRendererMaterials(3);
    EXPECT_EQ(ground[1]->SharedMaterial(), visuals->_groundMaterials[3]);
}

TEST_F(GroundSlots, NewValuesDrawsAWholeNumberOfDegreesBelow360) {
    bool varied = false;
    // A negative value stands for "nothing drawn yet", which cannot clash with a real turn because
    // those start at 0.
    float first = -1.f;
    for (int i = 0; i < 50; ++i) {
        visuals->NewValues();
        const float r = TerrainVisuals::_rotation;
        EXPECT_EQ(r, std::floor(r));
        EXPECT_GE(r, 0.f);
        EXPECT_LE(r, 359.f);
        // The draws are compared with the first one, so a single different value among the 50 is
        // enough.
        varied = varied || (first >= 0.f && r != first);
        first = first < 0.f ? r : first;
    }
    EXPECT_TRUE(varied);
}

// ---- light and fog

class LightSettings : public testsupport::WorldTest {
protected:
    // Builds a tagged main camera, a directional light and the settings component, but takes no
    // step. The settings are applied on the first step, so a test fills in the fields before it.
    void SetUp() override {
        WorldTest::SetUp();
        Object& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        camera = &cam.AddComponent<engine::Camera>();
        sun = &World().CreateObject("Directional Light").AddComponent<engine::Light>();
        settings =
            &World().CreateObject("Light settings").AddComponent<game::AmbientLightSettings>();
    }
    engine::RenderSettings& Scene() { return World().GetSystem<engine::RenderSystem>().Settings(); }

    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    game::AmbientLightSettings* settings = nullptr;
};

TEST_F(LightSettings, AppliesCameraAmbientSunAndFogButNeitherFogColourNorAmbientColour) {
    auto& s = *settings;
    s.ambientIntensity = 1.3f;
    s.backgroundColor = {0.2f, 0.3f, 0.4f, 1.f};
    s.lightDirectionalColor = {1.f, 0.8f, 0.6f, 1.f};
    s.lightDirectionalIntensity = 0.7f;
    // This colour and the fog colour below are set on purpose although they must not reach the
    // scene. Strong red and green would stand out if they did.
    s.ambientLight = {0.9f, 0.f, 0.f, 1.f};
    s.fogColor = {0.f, 1.f, 0.f, 1.f};
    s.useFog = true;
    s.fogStart = 40.f;
    s.fogEnd = 250.f;
    s._fogMode = engine::FogMode::Exponential;
    s._fogDensity = 0.02f;
    s._backgroundType = engine::CameraClear::Skybox;
    engine::Skybox sky;
    sky.top = {0.1f, 0.f, 0.3f, 1.f};
    s._skyboxMaterial = sky;
    // Both colours are copied before the step, since the settings they come from are the ones that
    // may change.
    const Color ambientBefore = Scene().ambientLight;
    const Color fogBefore = Scene().fogColor;
    // The fog mode is logged while the settings are applied, so the capture has to start before
    // the step.
    engine::LogCapture log;
    Step(1);

    EXPECT_TRUE(Same(camera->BackgroundColor(), s.backgroundColor));
    EXPECT_EQ(camera->ClearMode(), engine::CameraClear::Skybox);
    EXPECT_FLOAT_EQ(Scene().ambientIntensity, 1.3f);
    EXPECT_TRUE(Same(sun->GetColor(), s.lightDirectionalColor));
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.7f);
    EXPECT_TRUE(Scene().fog);
    EXPECT_EQ(Scene().fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(Scene().fogStart, 40.f);
    EXPECT_FLOAT_EQ(Scene().fogEnd, 250.f);
    EXPECT_FLOAT_EQ(Scene().fogDensity, 0.02f);
    EXPECT_TRUE(Same(Scene().skybox.top, sky.top));
    EXPECT_TRUE(Same(Scene().ambientLight, ambientBefore));
    EXPECT_TRUE(Same(Scene().fogColor, fogBefore));
    EXPECT_TRUE(log.Contains("Fog mode: Exponential"));
}

TEST_F(LightSettings, TheSkyIsKeptUnlessTheCameraClearsToASky) {
    struct Case {
        // The three cases show that both conditions are needed: a sky that is set but not cleared
        // to, and a clear to a sky that is not set, each leave the scene's sky alone.
        engine::CameraClear clear;
        bool withSky;
        bool skyChanges;
    };
    for (const Case& c : {Case{engine::CameraClear::SolidColor, true, false},
                          Case{engine::CameraClear::Skybox, false, false},
                          Case{engine::CameraClear::Skybox, true, true}}) {
        // Packs the case into one number for the failure message: the clear mode in the tens, and
        // 1 at the end if a sky was set.
        SCOPED_TRACE(static_cast<int>(c.clear) * 10 + (c.withSky ? 1 : 0));
        testsupport::WorldHarness fresh;
        fresh.world.MakeCurrent();
        auto& cam = fresh.world.CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        auto& camComponent = cam.AddComponent<engine::Camera>();
        auto& s = fresh.world.CreateObject("Light").AddComponent<game::AmbientLightSettings>();
        s._backgroundType = c.clear;
        engine::Skybox sky;
        sky.horizon = {1.f, 0.f, 1.f, 1.f};
        if (c.withSky) {
            s._skyboxMaterial = sky;
        }
        // Read before the step, so that the cases without a change compare with what the scene had
        // by itself.
        const Color before =
            fresh.world.GetSystem<engine::RenderSystem>().Settings().skybox.horizon;
        fresh.Step(1);
        const Color after = fresh.world.GetSystem<engine::RenderSystem>().Settings().skybox.horizon;
        EXPECT_EQ(camComponent.ClearMode(), c.clear);
        // The magenta horizon does not occur in the scene by default, so finding it means that
        // this sky was taken over.
        EXPECT_EQ(Same(after, sky.horizon), c.skyChanges);
        if (!c.skyChanges) {
            EXPECT_TRUE(Same(after, before));
        }
    }
    World().MakeCurrent();
}

TEST_F(LightSettings, WithoutADirectionalLightTheRestIsStillApplied) {
    // The light goes before the first step. The fog values then stand for the settings that do not
    // depend on it.
    World().Destroy(sun->GetObject());
    settings->useFog = true;
    settings->fogEnd = 123.f;
    Step(2);
    EXPECT_TRUE(Scene().fog);
    EXPECT_FLOAT_EQ(Scene().fogEnd, 123.f);
}

// ---- water

class Water : public testsupport::WorldTest {
protected:
    // The fixture and the component hold the same material, so a test reads the fade straight from
    // it. It starts blue at an opacity of 0.6, which shows that the start sets both colour and
    // opacity anew.
    game::WaterFade& MakeWater(float speed) {
        material = engine::MakeMaterial({0.2f, 0.4f, 0.9f, 0.6f}, "Water");
        auto& fade = World().CreateObject("Water").AddComponent<game::WaterFade>();
        fade._material = material;
        fade._speed = speed;
        return fade;
    }
    engine::MaterialRef material;
};

TEST_F(Water, OpacityRisesFromClearToOpaqueAndFallsBackInAboutOneSecondEachAtSpeedOne) {
    auto& fade = MakeWater(1.f);
    Step(1);  // starts clear, and the first frame adds its share
    EXPECT_TRUE(fade.Increasing());
    // A step is one frame of 1/60 second, so at speed 1 the first frame adds 1/60 to an opacity of
    // 0.
    EXPECT_NEAR(material->color.a, 1.f / 60.f, 1e-4f);
    // Frame by frame: rising, then at 1 and falling, then at 0 and rising again, for three cycles.
    std::vector<int> turns;
    bool rising = true;
    // Six half cycles of 60 frames and 10 frames to spare, so that the sixth turn still falls
    // inside the loop.
    for (int frame = 1; frame <= 60 * 6 + 10; ++frame) {
        Step(1);
        const Color& c = material->color;
        // The material was made blue, so white here comes from the component, which must keep it
        // in every frame.
        ASSERT_FLOAT_EQ(c.r, 1.f);
        ASSERT_FLOAT_EQ(c.g, 1.f);
        ASSERT_FLOAT_EQ(c.b, 1.f);
        ASSERT_GE(c.a, 0.f);
        ASSERT_LE(c.a, 1.f);
        if (fade.Increasing() != rising) {
            rising = fade.Increasing();
            turns.push_back(frame);
            // In the frame of a turn the opacity sits exactly on the limit it has reached: 1 when
            // it begins to fall, 0 when it begins to rise.
            EXPECT_FLOAT_EQ(c.a, rising ? 0.f : 1.f);
        }
    }
    ASSERT_GE(turns.size(), 6u);
    // About a second from one turn to the next, indefinitely.
    for (size_t i = 1; i < turns.size(); ++i) {
        // The two frames of tolerance cover rounding, as sixty additions of 1/60 may pass the
        // limit a frame early or late.
        EXPECT_NEAR(turns[i] - turns[i - 1], 60, 2) << "turn " << i;
    }
}

TEST_F(Water, SpeedSetsTheLengthOfAHalfCycle) {
    for (float speed : {0.5f, 2.f, 4.f}) {
        SCOPED_TRACE(speed);
        testsupport::WorldHarness fresh;
        fresh.world.MakeCurrent();
        auto m = engine::MakeMaterial({1.f, 1.f, 1.f, 0.f});
        auto& fade = fresh.world.CreateObject("Water").AddComponent<game::WaterFade>();
        fade._material = m;
        fade._speed = speed;
        fresh.Step(1);
        // The first step has already added its share to the opacity, so it counts as a frame.
        int frames = 1;
        // The limit keeps a fade that never turns from hanging the test. The slowest speed, 0.5,
        // needs only about 120 frames.
        while (fade.Increasing() && frames < 1000) {
            fresh.Step(1);
            ++frames;
        }
        // Speed 4 should take 0.25 seconds, or 15 frames, and may be off by two.
        EXPECT_NEAR(frames / 60.f, 1.f / speed, 2.f / 60.f);
    }
    World().MakeCurrent();
}

TEST_F(Water, WithoutAMaterialItRunsAndTouchesNothing) {
    auto& fade = World().CreateObject("Dry").AddComponent<game::WaterFade>();
    // Two seconds of frames, so that the missing material is met in the start as well as in many
    // updates.
    Step(120);
    EXPECT_TRUE(fade.Increasing());
}

// ---- the enemy's house

TEST_F(Water, TheHouseShowsTheChosenLocationsPictureOrKeepsItsOwn) {
    // The two sprites have the same size and differ in name, and the check compares the
    // references, so it tells which of them is shown.
    const engine::SpriteRef own = engine::MakeSprite("own", {8.f, 8.f}, {});
    const engine::SpriteRef chosen = engine::MakeSprite("chosen", {8.f, 8.f}, {});
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        // Null means that no location's picture was chosen. The value has to be set before the
        // step in which the component reads it.
        game::GameModel::EnemyHouseSprite = choose ? chosen : nullptr;
        Object& house = World().CreateObject("Enemy house");
        auto& sprite = house.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(own);
        house.AddComponent<game::SetEnemyHouseGameImage>()._spriteRenderer = &sprite;
        Step(1);
        EXPECT_EQ(sprite.GetSprite(), choose ? chosen : own);
    }
    // The sprite is held in static model state that outlives this test, so it is cleared for the
    // tests that follow.
    game::GameModel::EnemyHouseSprite = nullptr;
}

}  // namespace
