// The small components that sit on unit templates: health bar segments, pickers, weapon variety,
// the tail and the level health bar.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "audio/GameSounds.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/sound/SoundSource.h"
#include "units/AddRandomMeleeWeaponTemplates.h"
#include "units/AttackSoundAnimationEvent.h"
#include "units/BloodyMesh.h"
#include "units/Character.h"
#include "units/EnemyTail.h"
#include "units/EnemyTailMain.h"
#include "units/HealthBarsVisuals.h"
#include "units/HealthLookAt.h"
#include "units/RandomSprite.h"
#include "units/SetAgentRadiusOnAttack.h"
#include "units/SetRandomMaterial.h"
#include "units/SetRandomSkinnedMesh.h"
#include "units/SpikesRotateOnAttack.h"

namespace {

using engine::Object;

// Exercises the small unit components one at a time: a test builds bare objects in a headless
// world, wires component fields by hand, steps the world so that start-up code runs, then reads
// renderers, transforms, sounds or object counts. Fields are filled in before the first Step,
// because the components make their start choices and links there. The base fixture gives each
// test its own world and a fixed random seed, so random picks repeat from run to run. Timed checks
// rest on the fixture's 60 Hz frame, and their tolerances allow for about one frame.
class AccessoriesTest : public testsupport::WorldTest {
protected:
    // Segments go into the list in creation order, so index i is the i-th from the start of the
    // bar. The returned pointer is good only as long as the "bars" object lives in the world.
    game::HealthBarsVisuals* MakeBars(int segments) {
        Object& root = World().CreateObject("bars");
        auto& bars = root.AddComponent<game::HealthBarsVisuals>();
        for (int i = 0; i < segments; ++i) {
            Object& seg = World().CreateObject("segment", &root.GetTransform());
            bars._healthBars.push_back(seg);
        }
        return &bars;
    }
    // A unit whose Character is switched off: the test drives its fields.
    game::Character& Unit(const glm::vec3& at = glm::vec3(0.f)) {
        // The scope stays open until the return, so the position and the switched-off state are
        // both set before it closes.
        engine::World::BuildScope scope(World());
        Object& o = World().CreateObject("Unit");
        o.GetTransform().SetPosition(at);
        auto& c = o.AddComponent<game::Character>();
        c.SetEnabled(false);
        return c;
    }
    static int ActiveSegments(const game::HealthBarsVisuals& bars) {
        int n = 0;
        // Each reference is followed without a check, so this suits bars whose segments all exist;
        // the test that destroys one reads the segments directly.
        for (const auto& s : bars._healthBars) {
            n += s->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(AccessoriesTest, HealthBarShowsOneSegmentPerTenLives) {
    struct Case {
        float health;
        int shown;
    };
    // Health is divided by ten, rounded down and held between 0 and the segment count: 25 gives 2,
    // 9.9 gives 0, -5 gives 0 and 250 stops at 10. The values go up and down on the same bar, so
    // segments must come back on as well as go off.
    const Case cases[] = {{100.f, 10}, {25.f, 2}, {9.9f, 0}, {10.f, 1},
                          {30.f, 3},   {0.f, 0},  {-5.f, 0}, {250.f, 10}};
    auto* bars = MakeBars(10);
    for (const Case& c : cases) {
        bars->SetHealth(c.health);
        EXPECT_EQ(ActiveSegments(*bars), c.shown) << "health " << c.health;
    }
    // Segments are the first ones: with 25 lives, segments 0 and 1 show, 2 does not.
    bars->SetHealth(25.f);
    EXPECT_TRUE(bars->_healthBars[1]->ActiveSelf());
    EXPECT_FALSE(bars->_healthBars[2]->ActiveSelf());
}

TEST_F(AccessoriesTest, HealthBarSkipsSegmentsThatAreGone) {
    auto* bars = MakeBars(3);
    // The Step lets the destruction finish, after which the reference in slot 0 is empty. The slot
    // itself stays, so 30 lives still mean slots 0 to 2 and the last segment must show.
    World().Destroy(*bars->_healthBars[0]);
    Step();
    bars->SetHealth(30.f);
    EXPECT_FALSE(bars->_healthBars[0]);
    EXPECT_TRUE(bars->_healthBars[2]->ActiveSelf());
}

TEST_F(AccessoriesTest, SetRandomMaterialKeepsRenderersUntilAskedWhenNotRandomOnStart) {
    auto own = engine::MakeMaterial({0.1f, 0.2f, 0.3f, 1.f}, "own");
    auto red = engine::MakeMaterial(engine::colors::kRed, "red");
    auto blue = engine::MakeMaterial(engine::colors::kBlue, "blue");
    Object& o = World().CreateObject("body");
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetSharedMaterial(own);
    auto& figure = o.AddComponent<engine::StickFigureRenderer>();
    auto& picker = o.AddComponent<game::SetRandomMaterial>();
    picker._meshRenderers = {mesh};
    picker._figureRenderers = {figure};
    // The null entry makes index 2 in range but empty, while index 7 lies past the end; the two
    // calls at the bottom cover one case each.
    picker._materialsToSet = {red, blue, nullptr};
    picker._setRandomOnStart = false;
    // Several frames pass, so a pick made at start or in a later update would show up here as a
    // changed material or colour.
    Step(3);
    EXPECT_EQ(mesh.SharedMaterial(), own);
    EXPECT_EQ(figure.BodyColor(), engine::colors::kWhite);

    // One call serves both lists: the mesh takes the material itself, the figure takes its colour
    // as body colour.
    picker.SetMaterial(1);
    EXPECT_EQ(picker.Index, 1);
    EXPECT_EQ(mesh.SharedMaterial(), blue);
    EXPECT_EQ(figure.BodyColor(), engine::colors::kBlue);

    // A missing material leaves what is shown; an index out of range too.
    picker.SetMaterial(2);
    EXPECT_EQ(mesh.SharedMaterial(), blue);
    picker.SetMaterial(7);
    EXPECT_EQ(mesh.SharedMaterial(), blue);
}

TEST_F(AccessoriesTest, RandomPickersChooseUniformlyAndApplyOnStart) {
    // Over many objects every choice of three shows up, and what is shown matches Index.
    std::vector<engine::MaterialRef> materials = {engine::MakeMaterial(engine::colors::kRed),
                                                  engine::MakeMaterial(engine::colors::kGreen),
                                                  engine::MakeMaterial(engine::colors::kBlue)};
    std::vector<game::SetRandomMaterial*> pickers;
    std::vector<game::SetRandomSkinnedMesh*> bodies;
    for (int i = 0; i < 60; ++i) {
        Object& o = World().CreateObject("unit");
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        auto& figure = o.AddComponent<engine::StickFigureRenderer>();
        auto& p = o.AddComponent<game::SetRandomMaterial>();
        p._meshRenderers = {mesh};
        p._materialsToSet = materials;
        pickers.push_back(&p);
        auto& b = o.AddComponent<game::SetRandomSkinnedMesh>();
        b._meshFilter = figure;
        b._meshes = {{"StickFigure", 1.f}, {"Zombie", 1.1f}, {"Giant", 2.f}};
        bodies.push_back(&b);
    }
    Step();
    int seen[3] = {0, 0, 0};
    int looks[3] = {0, 0, 0};
    for (size_t i = 0; i < pickers.size(); ++i) {
        // These two stop the test rather than just report, because Index is used as a subscript
        // right below and a value outside 0 to 2 would write past the counters.
        ASSERT_GE(pickers[i]->Index, 0);
        ASSERT_LT(pickers[i]->Index, 3);
        ++seen[pickers[i]->Index];
        auto& mesh = *pickers[i]->_meshRenderers[0];
        EXPECT_EQ(mesh.SharedMaterial(), materials[static_cast<size_t>(pickers[i]->Index)]);
        ++looks[bodies[i]->Index];
        const auto& chosen = bodies[i]->_meshes[static_cast<size_t>(bodies[i]->Index)];
        EXPECT_EQ(bodies[i]->_meshFilter->Shape(), chosen.shape);
        EXPECT_FLOAT_EQ(bodies[i]->_meshFilter->Scale(), chosen.scale);
    }
    for (int k = 0; k < 3; ++k) {
        // Sixty even picks among three give about 20 each, so asking for more than 5 leaves wide
        // room for chance yet still catches a picker that hardly reaches one entry.
        EXPECT_GT(seen[k], 5) << k;
        EXPECT_GT(looks[k], 5) << k;
    }
}

TEST_F(AccessoriesTest, SetSkinnedMeshCopiesAChoiceAndSkipsAMissingRenderer) {
    Object& o = World().CreateObject("ragdoll");
    auto& figure = o.AddComponent<engine::StickFigureRenderer>();
    auto& b = o.AddComponent<game::SetRandomSkinnedMesh>();
    b._setRandomOnStart = false;
    b._meshFilter = figure;
    b._meshes = {{"StickFigure", 1.f}, {"Spider", 0.7f}};
    Step();
    EXPECT_EQ(figure.Shape(), "StickFigure");
    b.SetSkinnedMesh(1);
    EXPECT_EQ(figure.Shape(), "Spider");
    EXPECT_FLOAT_EQ(figure.Scale(), 0.7f);

    // Without a renderer the choice is still recorded, so Index moves to 0, but the figure keeps
    // the look it got from the earlier call.
    b._meshFilter.Reset();
    b.SetSkinnedMesh(0);  // nothing to show it on
    EXPECT_EQ(b.Index, 0);
    EXPECT_EQ(figure.Shape(), "Spider");
}

TEST_F(AccessoriesTest, ARagdollsPartsTakeTheGirthOfTheCopiedBody) {
    Object& o = World().CreateObject("ragdoll");
    auto& limb =
        World().CreateObject("limb", &o.GetTransform()).AddComponent<engine::MeshRenderer>();
    limb.SetSize({0.2f, 1.f, 0.1f});
    auto& b = o.AddComponent<game::SetRandomSkinnedMesh>();
    b._setRandomOnStart = false;
    b._bodyParts = {limb};
    // The third number is the girth, which scales a part's width and depth but not its length: 1.5
    // turns 0.2 by 1 by 0.1 into 0.3 by 1 by 0.15.
    b._meshes = {{"StickFigure", 1.f, 1.f}, {"StickFigure Stocky", 1.f, 1.5f}};
    Step();
    b.SetSkinnedMesh(1);
    EXPECT_EQ(limb.Size(), glm::vec3(0.3f, 1.f, 0.15f)) << "thicker, not longer";
    // Copying again never compounds: the girth is against the part's own size.
    b.SetSkinnedMesh(1);
    // Girth 1 has to bring back exactly 0.2 and 0.1. Were the current size scaled each time, the
    // two calls at 1.5 would leave 0.45 and 0.225 here.
    b.SetSkinnedMesh(0);
    EXPECT_EQ(limb.Size(), glm::vec3(0.2f, 1.f, 0.1f));
}

TEST_F(AccessoriesTest, WeaponPicturesAndMeshesTurnBloody) {
    auto sprite = [](const char* name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return engine::SpriteRef(s);
    };
    std::vector<engine::SpriteRef> clean = {sprite("axe"), sprite("club"), sprite("sword")};
    // The lists run in parallel: entry i must be the same weapon in both, as SetBloody swaps the
    // picture by the index picked at start.
    std::vector<engine::SpriteRef> bloody = {sprite("axe*"), sprite("club*"), sprite("sword*")};

    Object& o = World().CreateObject("weapon");
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    auto& pic = o.AddComponent<game::RandomSprite>();
    pic._spriteRenderer = sr;
    pic._sprites = clean;
    pic._spritesBloody = bloody;

    auto blade = engine::MakeMaterial(engine::colors::kGrey, "blade");
    auto blood = engine::MakeMaterial(engine::colors::kRed, "blood");
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    auto& mesh = o.AddComponent<game::BloodyMesh>();
    mesh._meshFilter = mr;
    mesh._mesh = {engine::MeshKind::Box, blade};
    mesh._meshBloody = {engine::MeshKind::Box, blood};
    Step();

    // A negative index becomes a huge number in this cast, so the single check below catches both
    // ends before the lists are read.
    const auto i = static_cast<size_t>(pic._index);
    ASSERT_LT(i, clean.size());
    EXPECT_EQ(sr.GetSprite(), clean[i]);
    EXPECT_EQ(mr.SharedMaterial(), blade);

    pic.SetBloody();
    mesh.SetBloody();
    EXPECT_EQ(sr.GetSprite(), bloody[i]);
    EXPECT_EQ(mr.SharedMaterial(), blood);
}

TEST_F(AccessoriesTest, AHeldWeaponShowsOnItsFigureAndJoinsItsUnitsBloodyWeapons) {
    game::Character& unit = Unit();
    Object& figureObject = World().CreateObject("Figure", &unit.GetTransform());
    auto& figure = figureObject.AddComponent<engine::StickFigureRenderer>();
    Object& weapon = World().CreateObject("Weapon", &figureObject.GetTransform());
    auto& mesh = weapon.AddComponent<game::BloodyMesh>();
    // No renderer is wired here. A weapon with only a prop name shows through the figure above it
    // and adds itself to the list of the Character further up, so the parent links must be in
    // place before the first Step.
    mesh._mesh.prop = "Cleaver";
    mesh._meshBloody.prop = "Cleaver Bloody";
    Step();
    EXPECT_EQ(figure.Prop(), "Cleaver");
    EXPECT_EQ(figure.PropMode(), engine::FigurePropMode::Always);
    ASSERT_EQ(unit._bloodyMeleeMeshes.size(), 1u);
    EXPECT_EQ(unit._bloodyMeleeMeshes[0].Get(), &mesh);
    // Going through the unit's list instead of `mesh` checks that the registered reference works,
    // and that the figure changes without another Step.
    unit._bloodyMeleeMeshes[0]->SetBloody();
    EXPECT_EQ(figure.Prop(), "Cleaver Bloody");
}

TEST_F(AccessoriesTest, RandomMeleeWeaponIsAttachedScaledAndUnrotated) {
    // The two builders below count into this array by reference, so these templates must not be
    // built once this test has returned.
    int built[2] = {0, 0};
    engine::RegisterTemplate("Test/WeaponA", [&](Object& root) {
        ++built[0];
        root.GetTransform().SetLocalScale({1.f, 2.f, 3.f});
    });
    engine::RegisterTemplate("Test/WeaponB", [&](Object& root) {
        ++built[1];
        root.GetTransform().SetLocalScale({1.f, 2.f, 3.f});
    });
    std::vector<Object*> hands;
    for (int i = 0; i < 30; ++i) {
        Object& hand = World().CreateObject("hand");
        // Each hand is away from the origin and turned, so a weapon left at the origin or not
        // lined up with its hand fails the checks below.
        hand.GetTransform().SetPosition({float(i), 1.f, 2.f});
        hand.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
        auto& w = hand.AddComponent<game::AddRandomMeleeWeaponTemplates>();
        w._templates = {"Test/WeaponA", "Test/WeaponB"};
        w._scaleMultiplier = 0.5f;
        hands.push_back(&hand);
    }
    Step();
    EXPECT_EQ(built[0] + built[1], 30);
    EXPECT_GT(built[0], 5);
    EXPECT_GT(built[1], 5);
    for (Object* hand : hands) {
        ASSERT_EQ(hand->GetTransform().ChildCount(), 1u);
        engine::Transform& weapon = *hand->GetTransform().GetChild(0);
        EXPECT_NEAR(glm::distance(weapon.Position(), hand->GetTransform().Position()), 0.f, 1e-4f);
        // The multiplier applies to the scale the template set for itself: 0.5 times (1, 2, 3) is
        // (0.5, 1, 1.5).
        EXPECT_NEAR(glm::distance(weapon.LocalScale(), glm::vec3(0.5f, 1.f, 1.5f)), 0.f, 1e-5f);
        // The w of a rotation is the cosine of half its angle, so 1 means no turn against the
        // hand. The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_NEAR(std::abs(weapon.LocalRotation().w), 1.f, 1e-5f);
    }
}

TEST_F(AccessoriesTest, TailSegmentsCatchUpOneAtATime) {
    Object& head = World().CreateObject("head");
    auto& main = head.AddComponent<game::EnemyTailMain>();
    std::vector<Object*> segments;
    for (int i = 0; i < 3; ++i) {
        Object& seg = World().CreateObject("segment", &head.GetTransform());
        auto& tail = seg.AddComponent<game::EnemyTail>();
        tail._head = head;
        // All segments share the clock of this one component, which is why a jump by one of them
        // makes the others wait.
        tail._tailMain = main;
        segments.push_back(&seg);
    }
    // The segments have to leave the head before it moves; as its children they would be carried
    // along and there would be nothing to catch up.
    Step();
    for (Object* seg : segments) {
        EXPECT_EQ(seg->GetTransform().Parent(), nullptr) << "segments leave the head";
    }
    // The head jumps far away: the segments follow, one jump per 0.13 s of the shared clock.
    head.GetTransform().SetPosition({10.f, 0.f, 0.f});
    auto caughtUp = [&] {
        int n = 0;
        for (Object* seg : segments) {
            n += glm::distance(seg->GetTransform().Position(), glm::vec3(10.f, 0.f, 0.f)) < 1e-4f;
        }
        return n;
    };
    // 60 Hz: the clock passes 0.13 s after 8 frames; the first jump may come at once (the clock
    // has been running), and never two jumps within 8 frames.
    int last = caughtUp();
    EXPECT_LE(last, 1);
    int frames = 0;
    // The frame limit ends the loop when a segment never arrives, so the check after it fails
    // instead of the test hanging.
    while (caughtUp() < 3 && frames < 60) {
        Step();
        ++frames;
        EXPECT_LE(caughtUp() - last, 1);
        last = caughtUp();
    }
    EXPECT_EQ(caughtUp(), 3);
    // At 60 Hz 0.13 s is 7.8 frames, so 8 per jump and 16 for two; the bound sits slightly lower.
    EXPECT_GE(frames, 14);  // two more jumps, at least 8 frames apart each

    // Close enough segments stay where they are.
    head.GetTransform().SetPosition({12.f, 0.f, 0.f});
    // Half a second is more than three periods of the clock, so every segment had its turn to
    // jump; a gap of 2 units is not enough to make one move.
    Step(30);
    EXPECT_NEAR(segments[0]->GetTransform().Position().x, 10.f, 1e-4f);

    // No head, no tail.
    World().Destroy(head);
    // The segments are no longer children of the head, so its destruction does not take them along
    // through the hierarchy; the two frames give their own removal time to finish.
    Step(2);
    for (auto& o : World().Objects()) {
        EXPECT_NE(o->Name(), "segment");
    }
}

TEST_F(AccessoriesTest, HealthBarStaysLevelWhateverTheUnitDoes) {
    Object& cam = World().CreateObject("camera");
    // The bar is given no target by hand, so the tagged camera must exist before the first Step
    // for `_target` to be found.
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0.f, 20.f, -30.f});

    Object& unit = World().CreateObject("unit");
    Object& bar = World().CreateObject("bar", &unit.GetTransform());
    auto& look = bar.AddComponent<game::HealthLookAt>();
    unit.GetTransform().SetEulerAngles({10.f, 135.f, 5.f});
    Step();
    EXPECT_EQ(look._target.Get(), &cam);
    for (int i = 0; i < 5; ++i) {
        unit.GetTransform().RotateAroundUp(33.f);
        Step();
        const glm::quat q = bar.GetTransform().Rotation();
        // The camera is never turned, so a level bar has no world rotation at all, however the
        // unit is tilted and spun.
        EXPECT_NEAR(std::abs(q.w), 1.f, 1e-4f);
    }
}

// The wide radius follows the attack start after the delay while the attack lasts; an attack over
// sooner cancels it, so the unit runs on with its normal radius (a widening landing then would
// keep a running unit wide until its next attack). Back to idle, the normal radius returns at once.
TEST_F(AccessoriesTest, AttackRadiusArrivesAfterTheDelayOnlyWhileTheAttackLasts) {
    game::Character& c = Unit();
    auto& agent = c.GetObject().AddComponent<engine::NavMeshAgent>();
    auto& widen = c.GetObject().AddComponent<game::SetAgentRadiusOnAttack>();
    widen._agent = agent;
    widen._character = c;
    // A start value other than 1 shows that the 1 read after the Step was written by the component
    // and not left over.
    agent.SetRadius(0.7f);
    Step();
    EXPECT_FLOAT_EQ(agent.Radius(), 1.f) << "idle at start";

    // An attack shorter than the delay: no widening, then or later.
    c.IsAttacking = true;
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(agent.Radius(), 1.f);
    c.IsAttacking = false;
    Step();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(agent.Radius(), 1.f) << "the widening due at 0.5 s was called off";

    // A longer one: wide from 0.5 s after it began until it ends.
    c.IsAttacking = true;
    // 27 frames and then 6 more bracket the 0.5 s mark, so the widening can be neither early nor
    // more than a few frames late.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(agent.Radius(), 1.f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(agent.Radius(), 2.f) << "0.5 s after the attack began";
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(agent.Radius(), 2.f);
    c.IsAttacking = false;
    Step();
    EXPECT_FLOAT_EQ(agent.Radius(), 1.f) << "back to idle: normal at once";
}

TEST_F(AccessoriesTest, SpinningBladesTurnFadeTheirSoundAndSplat) {
    // The builder adds nothing that could remove the object again, so splats pile up and can be
    // counted. They are found under "Blood", the last part of the template name.
    engine::RegisterTemplate("Test/Blood", [](Object&) {});
    game::Character& c = Unit();
    game::Character& victim = Unit({1.f, 0.f, 0.f});
    // The blood comes from the target's template, not the attacker's, so the victim is the one
    // that needs it.
    victim._bloodTemplate = "Test/Blood";
    c.currentTarget = victim;
    Object& blades = World().CreateObject("Blades", &c.GetTransform());
    auto& sound = blades.AddComponent<engine::SoundSource>();
    sound.SetVolume(0.f);
    auto& spikes = blades.AddComponent<game::SpikesRotateOnAttack>();
    spikes._character = c;
    spikes._audioSource = sound;
    spikes._direction = {0.f, 90.f, 0.f};
    Step();

    c.IsAttacking = true;
    Step();  // the blades pick the attack up
    // 0.25 s at 2 per second is 0.5. One frame changes the volume by 0.033, which the tolerance of
    // 0.04 covers.
    StepSeconds(0.25);
    EXPECT_NEAR(sound.Volume(), 0.5f, 0.04f) << "fades in at 2 per second";
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(sound.Volume(), 1.f);
    EXPECT_NEAR(blades.GetTransform().LocalEulerAngles().y, 90.f, 2.f);
    EXPECT_EQ(CountNamed("Blood"), 0) << "the first splat waits 1 s at full volume";

    // From full volume on, splats come 0.4 to 0.9 s apart: 10 s hold 11 to 25 of them.
    StepSeconds(10.5);
    const int splats = CountNamed("Blood");
    EXPECT_GE(splats, 11);
    EXPECT_LE(splats, 25);

    c.IsAttacking = false;
    Step();
    StepSeconds(0.25);
    EXPECT_NEAR(sound.Volume(), 0.5f, 0.04f) << "fades out at the same rate";
    // Taken while the sound is still fading: the blades stop with the attack and do not run down
    // with the volume, so the rotation must stay exactly equal.
    const glm::quat still = blades.GetTransform().LocalRotation();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(sound.Volume(), 0.f);
    EXPECT_EQ(blades.GetTransform().LocalRotation(), still);
    EXPECT_EQ(CountNamed("Blood"), splats);
}

TEST_F(AccessoriesTest, SilentBladesNeverSplat) {
    engine::RegisterTemplate("Test/Blood", [](Object&) {});
    game::Character& c = Unit();
    game::Character& victim = Unit({1.f, 0.f, 0.f});
    victim._bloodTemplate = "Test/Blood";
    c.currentTarget = victim;
    // No sound source is wired here. Splats wait for full volume, so the timer stays at 0 through
    // the whole attack although target and blood template are both set.
    auto& spikes = c.GetObject().AddComponent<game::SpikesRotateOnAttack>();
    spikes._character = c;
    c.IsAttacking = true;
    StepSeconds(5.0);
    EXPECT_EQ(CountNamed("Blood"), 0);
    EXPECT_FLOAT_EQ(spikes._splatTimer, 0.f);
}

TEST_F(AccessoriesTest, ShotEventsSoundTheUnitsAttack) {
    Object& board = World().CreateObject("Sounds");
    auto& sounds = board.AddComponent<game::GameSounds>();
    // One default entry is enough to make group index 0 valid for the unit below.
    sounds._attackSounds.resize(1);
    game::Character& c = Unit();
    c._attackSoundsGroupA = 0;
    auto& relay = c.GetObject().AddComponent<game::AttackSoundAnimationEvent>();
    relay._character = c;
    // Time has to pass first, so that the moment recorded for the shot, about 0.5 s, can be told
    // from the initial 0.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(sounds._lastAttackSoundTime, 0.f);
    EXPECT_TRUE(c.GetObject().SendMessage("OnShoot"));
    EXPECT_GT(sounds._lastAttackSoundTime, 0.4f);
}

}  // namespace
