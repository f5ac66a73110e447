/*
 * Sets up a flat battle field and fills it with units for both sides. Building the arena resets
 * the game model and registers templates, so it must come before spawning. Each unit is created
 * from its template, marked for its side and entered in the static GameModel lists, which the live
 * counts read back later. Armies are blocks of ten rows that grow backwards from a front line, and
 * the layout function sizes the ground and fronts to hold them. After spawning, the attack order
 * is raised for both sides.
 */
#include "content/UnitArena.h"
#include "model/PhysicsLayers.h"

#include <algorithm>
#include <string>

#include "audio/GameSounds.h"
#include "content/EffectTemplates.h"
#include "content/Ragdolls.h"
#include "content/UnitTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "model/UnitsRegistry.h"
#include "units/Character.h"
#include "units/HUDFPS.h"
#include "units/UnitColors.h"

namespace game {

namespace {

// The depth band that armies line up in: the pavement, 1.8 < z < 23.3.
constexpr float kFirstRowZ = 3.f;
constexpr float kRowSpacing = 2.f;
// Ten rows run from z = 3 to 3 + 9 × 2 = 21, which keeps a full column inside the band. More rows
// or wider spacing would need checking against 23.3.
constexpr int kRows = 10;
constexpr float kColumnSpacing = 3.f;

int LiveIn(const GameModel::ObjectList& list) {
    int n = 0;
    for (const auto& e : list) {
        if (e.IsAlive()) {
            ++n;
        }
    }
    return n;
}

}  // namespace

// The model, the unit registry and the templates are readied before any object is created. The
// game model is static, so building a second arena starts its state afresh too.
void BuildUnitArena(engine::World& world, const ArenaSettings& s) {
    game::PhysicsLayers::Register();
    GameModel::InitGame();
    UnitsRegistry::Init();
    RegisterEffectTemplates();
    RegisterRagdollTemplates();
    RegisterUnitTemplates();

    engine::World::BuildScope build(world);
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Battle ground");
    ground.SetLayer(game::PhysicsLayers::kGroundLayer);
    // The box is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height units are
    // spawned at. With the default settings it is centred at x = 160, z = 12 and measures 320 by
    // 48.
    const glm::vec3 center{0.5f * s.length, -0.5f, 0.5f * (s.zMin + s.zMax)};
    const glm::vec3 size{s.length, 1.f, s.zMax - s.zMin};
    ground.GetTransform().SetPosition(center);
    ground.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& walk = ground.AddComponent<engine::NavSurface>();
    walk.SetCenter({0.f, 0.f, 0.f});
    walk.SetSize(size);
    // An open strip with nothing to walk around: its long edges stay whole, so the mesh is a few
    // wide polygons and the crowd's corridors across it are short.
    auto& nav = world.GetSystem<engine::Navigation>();
    // This is a copy of the settings, so the change takes effect only once it is handed back.
    engine::NavBuildSettings mesh = nav.BuildSettings();
    mesh.edgeMaxLength = 0.f;
    nav.SetBuildSettings(mesh);

    world.CreateObject("GameSounds").AddComponent<GameSounds>();
    world.CreateObject("HUDFPS").AddComponent<HUDFPS>();
    engine::Object& cam = world.CreateObject("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.GetTransform().SetPosition({0.5f * s.length, 25.f, -30.f});
    cam.GetTransform().LookAt({0.5f * s.length, 0.f, 12.f});
    cam.AddComponent<engine::Camera>();
}

// Marking happens before the unit is registered. A template without a Character is still named,
// tagged and registered; only the Character's side flag is skipped.
engine::Object* SpawnArenaUnit(UnitTypes kind, ArenaSide side, const glm::vec3& pos) {
    const std::string name(UnitTypeName(kind));
    // A turn of +90 degrees about y takes +z to +x, so the player's units look along +x, and enemy
    // and army units look back at them.
    const glm::quat facing =
        glm::angleAxis(glm::radians(side == ArenaSide::Player ? 90.f : -90.f), glm::vec3(0, 1, 0));
    engine::Object* unit = GameFactory::CreateSceneObject("Units/" + name, pos, facing);
    if (!unit) {
        return nullptr;
    }
    Character* c = unit->GetComponent<Character>();
    engine::Ref<engine::Object> troop(unit);
    switch (side) {
        case ArenaSide::Player:
            // The number is the list's size before this unit is added, so the first knight becomes
            // "PlayerKnight0".
            unit->SetName("Player" + name + std::to_string(GameModel::PlayerTroops.size()));
            GameModel::AddPlayerTroop(troop, UnitsRegistry::IsStrong(kind),
                                      UnitsRegistry::IsHuman(kind));
            break;
        case ArenaSide::Enemy:
            // PlayerTargets also holds army units, so this number runs across both sides and is
            // not a count of enemies. The tag set next is what tells them apart in ArenaLiveCount.
            unit->SetName("Enemy" + name + std::to_string(GameModel::PlayerTargets.size()));
            unit->SetTag("Enemy");
            if (c) {
                c->SetIsEnemy();
            }
            game::SetEnemyColours(*unit);
            GameModel::AddZombieTroop(troop);
            break;
        case ArenaSide::Army:
            unit->SetName("Army" + name + std::to_string(GameModel::ArmyTargets.size()));
            unit->SetTag("Army");
            if (c) {
                c->_isArmy = true;
            }
            game::KeepThirdArmyColours(*unit);
            GameModel::AddArmyTroop(troop);
            break;
    }
    return unit;
}

// Fills the block column by column. A unit whose template is missing leaves its place empty, so
// the result can be shorter than `count`; without kinds it is empty, which also avoids a modulo by
// zero.
std::vector<engine::Object*> SpawnArenaArmy(const std::vector<UnitTypes>& kinds, int count,
                                            ArenaSide side, float frontX) {
    std::vector<engine::Object*> out;
    if (kinds.empty()) {
        return out;
    }
    const float back = side == ArenaSide::Player ? -1.f : 1.f;
    for (int i = 0; i < count; ++i) {
        // With a player front of 110, unit 23 falls in column 2, row 3, and stands at x = 104, z =
        // 9.
        int column = i / kRows;
        int row = i % kRows;
        glm::vec3 pos{frontX + back * kColumnSpacing * static_cast<float>(column), 0.f,
                      kFirstRowZ + kRowSpacing * static_cast<float>(row)};
        if (engine::Object* u =
                SpawnArenaUnit(kinds[static_cast<size_t>(i) % kinds.size()], side, pos)) {
            out.push_back(u);
        }
    }
    return out;
}

// The order matters: armies cycle through it from the start, so a side of five gets only the first
// five kinds. With 14 kinds and 10 rows, neighbouring columns differ.
const std::vector<UnitTypes>& ArenaPlayerMix() {
    static const std::vector<UnitTypes> mix = {
        UnitTypes::Knight, UnitTypes::Archer,       UnitTypes::Rifleman, UnitTypes::ShieldKnight,
        UnitTypes::Giant,  UnitTypes::CSSniper,     UnitTypes::PistolA,  UnitTypes::CSShotgunA,
        UnitTypes::Wizard, UnitTypes::CSRPG,        UnitTypes::Goblin,   UnitTypes::Cavalry,
        UnitTypes::CyberB, UnitTypes::ScifiRifleman};
    return mix;
}

const std::vector<UnitTypes>& ArenaEnemyMix() {
    static const std::vector<UnitTypes> mix = {
        UnitTypes::Spider1,     UnitTypes::ZombieA2,    UnitTypes::ZombieShield,
        UnitTypes::GiantZombie, UnitTypes::Wasp1,       UnitTypes::ZombieMutant,
        UnitTypes::Spider2L,    UnitTypes::TerrorAK47,  UnitTypes::MuscleZombieArmored,
        UnitTypes::Fly2,        UnitTypes::CircleEnemy, UnitTypes::ZombieDog};
    return mix;
}

// Uses fixed fronts, so it suits sides that fit the default arena; ArenaLayoutFor works out fronts
// for larger ones.
void SpawnArenaBattle(int perSide) {
    SpawnArenaArmy(ArenaPlayerMix(), perSide, ArenaSide::Player, 110.f);
    SpawnArenaArmy(ArenaEnemyMix(), perSide, ArenaSide::Enemy, 170.f);
}

ArenaLayout ArenaLayoutFor(int perSide) {
    constexpr float kMargin = 10.f;
    constexpr float kGap = 60.f;
    // Rounds up to whole columns, and at least one, so the depth is never negative. For 600 a side
    // there are 60 columns, 177 deep: the fronts become 187 and 247 and the length 247 + 177 + 10
    // = 434. For 200 the depth is 57 and the defaults stand.
    const int columns = (std::max(perSide, 1) + kRows - 1) / kRows;
    const float depth = kColumnSpacing * static_cast<float>(columns - 1);
    ArenaLayout l;
    l.playerFront = std::max(110.f, kMargin + depth);
    l.enemyFront = l.playerFront + kGap;
    l.arena.length = std::max(l.arena.length, l.enemyFront + depth + kMargin);
    return l;
}

// Needs a current world, built with the layout's arena settings. The crowd is enlarged before the
// first unit is spawned, and a capacity that is already larger is kept.
void SpawnArenaBattle(int perSide, const ArenaLayout& layout) {
    engine::World& world = *engine::World::Current();
    auto& nav = world.GetSystem<engine::Navigation>();
    engine::NavCrowdSettings crowd = nav.CrowdSettings();
    // Every unit a crowd agent, with room for the ones that wizards summon (they bring the live
    // count up to about 3.5 a side's worth): a crowd that grows mid-battle places everyone again.
    const int wanted = perSide * 18 / 5 + 64;
    if (crowd.capacity < wanted) {
        crowd.capacity = wanted;
        nav.SetCrowdSettings(crowd);
    }
    SpawnArenaArmy(ArenaPlayerMix(), perSide, ArenaSide::Player, layout.playerFront);
    SpawnArenaArmy(ArenaEnemyMix(), perSide, ArenaSide::Enemy, layout.enemyFront);
}

void OrderArenaAttack() {
    GameModel::OnPlayerSelectAttackInvoke();
    GameModel::OnOpponentSelectAttackInvoke();
}

// Counts references whose object still exists and does not look at health. Enemy and army units
// share one list, so those two are separated by tag, and retagging a unit would drop it from its
// side's count.
int ArenaLiveCount(ArenaSide side) {
    switch (side) {
        case ArenaSide::Player:
            return LiveIn(GameModel::PlayerTroops);
        case ArenaSide::Enemy: {
            // Enemy units are the zombie troops: they are in PlayerTargets, but so is the army.
            int n = 0;
            for (const auto& e : GameModel::PlayerTargets) {
                if (engine::Object* o = e.Get(); o && o->CompareTag("Enemy")) {
                    ++n;
                }
            }
            return n;
        }
        case ArenaSide::Army: {
            int n = 0;
            for (const auto& e : GameModel::PlayerTargets) {
                if (engine::Object* o = e.Get(); o && o->CompareTag("Army")) {
                    ++n;
                }
            }
            return n;
        }
    }
    return 0;
}

}  // namespace game
