/*
 * Builds a scene that shows the units in rows along the x axis and moves the camera from row to
 * row. Build places the families, then a crowd to be blasted, then a row that falls, and records
 * one camera stop for each. It hands the units and stops to LooksParade, a component on the main
 * camera's own object. From then on one clock there decides the camera's place, the blasts and the
 * falls, so the stops must be pushed in the order in which they are to be seen.
 */
#include "content/LooksScene.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "model/PhysicsLayers.h"
#include "units/BloodyMesh.h"
#include "units/Character.h"
#include "units/RandomSprite.h"
#include "units/UnitColors.h"

namespace content {

namespace {

struct Family {
    std::vector<const char*> kinds;
    float spacing = 4.5f;
    float lookHeight = 2.2f;  // what the camera looks at, above the ground
    float turn = 20.f;        // how far from facing the camera, degrees
};

// Values after the kinds fill Family's fields in order and the rest keep their defaults: {kinds,
// 10, 5} sets spacing 10 and lookHeight 5 and leaves turn at 20. The order of the rows is the
// order of the camera stops. A kind may repeat, since a unit's side and blood follow from its
// place in the row.
const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {{"Knight", "ShieldKnight", "MeleeA", "Archer", "Rifleman", "PistolA", "Wizard"}},
        {{"Zombie3", "Zombie1Weapon", "ZombieBarbarian", "MuscleZombieArmoredWeapon",
          "SpikyZombie"}},
        {{"Giant", "GiantSpikyZombie", "Golem"}, 10.f, 5.f},
        {{"Bot", "CyberA", "Cavalry", "GoblinCavalry"}, 6.f, 2.8f},
        {{"Spider2L", "Spider1LSpikes", "Spider4L"}, 6.f, 1.2f},
        {{"Wasp1", "Fly1", "Mosquito2"}, 4.5f, 3.f},
        // Side on, so the tails show.
        {{"LandShark", "ZombieDog", "GiantDemon"}, 8.f, 2.5f, 80.f},
        // Close: a clean blade beside a bloodied one.
        {{"Knight", "Knight"}, 2.5f, 2.6f},
    };
    return f;
}
const std::vector<const char*> kCrowd = {"Knight",   "Zombie3",  "MeleeA", "Zombie4",
                                         "Rifleman", "ZombieA2", "Goblin", "Zombie9"};
const std::vector<const char*> kFallers = {"Spider2L", "Knight", "Giant",
                                           "Cavalry",  "Bot",    "Wasp1"};

// Distance between the centres of neighbouring stops. It has to stay well above the widest row, or
// neighbours would come into view; the first family is 4.5 × 6 = 27 wide.
constexpr float kStopSpacing = 60.f;
constexpr float kRowZ = 10.f;

// Distance from the first unit's centre to the last one's, so one unit gives 0. The list must not
// be empty: the count is unsigned and would wrap.
float RowWidth(const Family& f) {
    return f.spacing * static_cast<float>(f.kinds.size() - 1);
}

// Keeps every unit of the parade at its attack clip, its blades turning, every other one with
// bloodied weapons; moves the camera from stop to stop; sets off the blasts and fells the
// last row.
class LooksParade : public engine::Component {
public:
    struct Stop {
        glm::vec3 center;
        float width;
        float lookHeight;
    };
    std::vector<engine::Ref<game::Character>> units;
    std::vector<engine::Ref<game::Character>> bloodied;
    std::vector<engine::Ref<game::Character>> fallers;
    std::vector<Stop> stops;
    glm::vec3 blastAt{0.f};
    // Index of the fallers' stop, one past the crowd's. With eight families the crowd is stop 8
    // and this is 9, which is why the tests below use blastStop - 1.
    int blastStop = 0;

    void OnUpdate() override {
        _time += GetWorld().DeltaTime();
        for (auto& ref : units) {
            game::Character* c = ref.Get();
            // References may be empty, and a unit that has not started is left alone until a later
            // frame.
            if (!c || !c->Started()) {
                continue;
            }
            if (!_settled) {
                // They stand for the camera: no watchdog, no decisions of their own.
                c->CancelInvoke("CheckStartPos");
                c->SetEnabled(false);
            }
            c->IsAttacking = true;
            engine::ClipPlayer* clips = c->_animation.Get();
            // Starts the attack again whenever the clip has run out or the unit has dropped back
            // to idle.
            if (clips && (!clips->IsPlaying() || clips->CurrentClipName() == c->IDLE)) {
                clips->Play(c->ATTACKING);
            }
        }
        // Set after the loop, so that the frame in which the units start still runs the setup
        // above for them. The first unit stands for the whole list, which relies on them starting
        // together.
        if (!_settled && !units.empty() && units.front() && units.front()->Started()) {
            _settled = true;
        }
        // Once their weapons are in hand (they are picked when the units start).
        if (!_bloodied && _time > 0.5f) {
            _bloodied = true;
            for (auto& ref : bloodied) {
                if (game::Character* c = ref.Get()) {
                    // A unit's blades can be in either place, the list of meshes or the randomly
                    // picked weapon, so both are tried and empty ones skipped.
                    for (auto& m : c->_bloodyMeleeMeshes) {
                        if (m) {
                            m->SetBloody();
                        }
                    }
                    if (game::RandomSprite* s = c->_randomMeleeWeapon.Get()) {
                        s->SetBloody();
                    }
                }
            }
        }
        const int stop = static_cast<int>(_time / kLooksStopSeconds);
        // The first blast goes off as soon as the crowd's stop begins, because _nextBlast starts
        // at 0. Others follow at least 1.2 seconds apart and go on through the fallers' stop and
        // after it.
        if (stop >= blastStop - 1 && _time > _nextBlast) {
            _nextBlast = _time + 1.2f;
            GetWorld().Instantiate("Game/Explosion", blastAt);
        }
        // Unlike the parade units, the fallers stay enabled and only lose the watchdog. The flag
        // is updated after this loop for the same reason as _settled.
        for (auto& ref : fallers) {
            if (game::Character* c = ref.Get(); c && c->Started() && !_watchdogsOff) {
                c->CancelInvoke("CheckStartPos");
            }
        }
        _watchdogsOff =
            _watchdogsOff || (!fallers.empty() && fallers.front() && fallers.front()->Started());
        // They fall a stop early, so that they lie still when the camera comes.
        if (stop >= blastStop - 1 && !_felled) {
            _felled = true;
            for (auto& ref : fallers) {
                if (game::Character* c = ref.Get()) {
                    // Only the lives are emptied here; the fall itself is left to the character.
                    c->lives = 0.f;
                }
            }
        }
        // Past the last stop nothing moves the camera, so it stays on the fallers.
        if (stop < static_cast<int>(stops.size())) {
            const Stop& s = stops[static_cast<size_t>(stop)];
            // The camera backs off further for wide or tall rows. The first family, 27 wide with
            // lookHeight 2.2, gives 16.2 + 6 + 3.3 = 25.5, so the camera stands at z = 10 - 25.5 =
            // -15.5 and at height 2.2 + 6.375, about 8.6.
            const float d = 0.6f * s.width + 6.f + 1.5f * s.lookHeight;
            engine::Transform& cam = GetTransform();
            cam.SetPosition(s.center + glm::vec3(0.f, s.lookHeight + 0.25f * d, -d));
            cam.LookAt(s.center + glm::vec3(0.f, s.lookHeight, 0.f));
        }
    }

private:
    float _time = 0.f;
    float _nextBlast = 0.f;
    bool _settled = false;
    bool _bloodied = false;
    bool _felled = false;
    bool _watchdogsOff = false;
};

// Returns null when nothing was instantiated, and the callers then skip that unit. Positions come
// from the index, so its place in the row stays free.
engine::Object* Place(engine::World& world, const char* kind, const glm::vec3& at, float yaw,
                      bool enemy) {
    engine::Object* o = world.Instantiate(std::string("Units/") + kind, at,
                                          glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    if (o && enemy) {
        if (auto* c = o->GetComponent<game::Character>()) {
            c->SetIsEnemy();
        }
        game::SetEnemyColours(*o);
    }
    return o;
}

void Build(engine::World& world) {
    game::GameModel::InitGame();
    // The opponent in a colour of its own: one away from the player's.
    game::GameModel::EnemyUnitColor = game::GameModel::PlayerColor() == 1 ? 2 : 1;
    auto& render = world.GetSystem<engine::RenderSystem>();
    engine::RenderSettings& settings = render.Settings();
    settings.ambientLight = {0.5f, 0.52f, 0.55f, 1.f};
    engine::Object& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.9f);
    light.SetColor({1.f, 0.96f, 0.88f, 1.f});

    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Battle ground");
    ground.SetLayer(game::PhysicsLayers::kGroundLayer);
    // The top face lies at -0.5 + 0.5 = 0, where the units are placed. In x the ground runs from
    // -100 to 600, which covers the last faller at 540 + 15 = 555; more stops would need a longer
    // ground.
    ground.GetTransform().SetPosition({250.f, -0.5f, 12.f});
    auto& floor = ground.AddComponent<engine::MeshRenderer>();
    floor.SetKind(engine::MeshKind::Box);
    floor.SetSize({700.f, 1.f, 80.f});
    floor.SetSharedMaterial(engine::MakeMaterial({0.42f, 0.66f, 0.31f, 1.f}, "Looks/Grass"));
    ground.AddComponent<engine::BoxCollider>().SetSize({700.f, 1.f, 80.f});

    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClipPlanes(0.3f, 400.f);
    camera.SetFieldOfView(40.f);
    auto& parade = cameraObject.AddComponent<LooksParade>();

    const auto& families = Families();
    for (size_t f = 0; f < families.size(); ++f) {
        const Family& fam = families[f];
        // Centres the row on its stop: the first family starts at -13.5 and ends at 13.5.
        const float left = kStopSpacing * static_cast<float>(f) - 0.5f * RowWidth(fam);
        for (size_t i = 0; i < fam.kinds.size(); ++i) {
            const glm::vec3 at{left + fam.spacing * static_cast<float>(i), 0.f, kRowZ};
            // Turned three quarters toward the camera, the sides taking turns.
            const bool enemy = i % 2 == 1;
            // A yaw of 180 faces the camera, which looks along +z. With a turn of 20 the player's
            // units stand at 160 and the enemies at 200.
            const float yaw = 180.f + (enemy ? fam.turn : -fam.turn);
            if (engine::Object* o = Place(world, fam.kinds[i], at, yaw, enemy)) {
                engine::Ref<game::Character> c(o->GetComponent<game::Character>());
                parade.units.push_back(c);
                if (i % 2 == 1) {
                    parade.bloodied.push_back(c);
                }
            }
        }
        parade.stops.push_back(
            {{kStopSpacing * static_cast<float>(f), 0.f, kRowZ}, RowWidth(fam), fam.lookHeight});
    }
    // A blast in the middle of a crowd, then the ragdolls a row of families leaves.
    const float crowdX = kStopSpacing * static_cast<float>(families.size());
    for (size_t i = 0; i < kCrowd.size(); ++i) {
        // Eight units, 2 apart, span -7 to 7 around the centre, which is the width of 14 given to
        // the stop. They alternate between z 8 and 12, leaving the blast at z 10 between the two
        // lines.
        const glm::vec3 at{crowdX - 7.f + 2.f * static_cast<float>(i), 0.f,
                           kRowZ + (i % 2 == 0 ? -2.f : 2.f)};
        if (engine::Object* o = Place(world, kCrowd[i], at, i % 2 ? 200.f : 160.f, i % 2 == 1)) {
            parade.units.emplace_back(o->GetComponent<game::Character>());
        }
    }
    parade.blastAt = {crowdX, 0.5f, kRowZ};
    parade.blastStop = static_cast<int>(families.size()) + 1;
    parade.stops.push_back({{crowdX, 0.f, kRowZ}, 14.f, 2.f});
    const float fallX = kStopSpacing * static_cast<float>(families.size() + 1);
    for (size_t i = 0; i < kFallers.size(); ++i) {
        const glm::vec3 at{fallX - 15.f + 6.f * static_cast<float>(i), 0.f, kRowZ};
        if (engine::Object* o = Place(world, kFallers[i], at, 180.f, i % 2 == 1)) {
            parade.fallers.emplace_back(o->GetComponent<game::Character>());
        }
    }
    parade.stops.push_back({{fallX, 0.f, kRowZ}, 26.f, 1.f});
}

}  // namespace

void RegisterLooksScene() {
    engine::RegisterScene(kLooksScene, Build);
}

}  // namespace content
