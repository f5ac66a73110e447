/*
 * Assembles the battle's sound objects and connects them to GameSounds. BuildBattleSoundBoard
 * registers the clips and the music template first, because the helpers then look clips up by
 * family name. Each field of the board receives either a single source or a group, which is a list
 * of clips plus several sources to play them on, all built as objects under the board. Wind, a
 * listener and the music creator are added last, and only where none is found.
 */
#include "content/SoundBoard.h"

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AmbientSounds.h"
#include "audio/CreateMusic.h"
#include "audio/GameMusic.h"
#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "content/SoundClips.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundSource.h"
#include "fx/KeepOnSceneLoad.h"

namespace game {

namespace {

// Placed sounds are heard fully within about the camera's distance to the field, and fade out
// over a few screens of panning.
constexpr float kNearDistance = 35.f;
constexpr float kFarDistance = 400.f;

// Recipe for one group. The clips of all `families` go into one list, `sources` is how many sound
// sources the group gets, and `volume` and `spatial` apply to each of those sources.
struct GroupSpec {
    std::string name;
    std::vector<std::string_view> families;
    int sources;
    float volume;
    bool spatial = false;
};

// The distances are set on every source, including those that are not spatial.
engine::SoundSource& AddSource(engine::Object& parent, const std::string& name, float volume,
                               bool spatial) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    auto& source = o.AddComponent<engine::SoundSource>();
    source.SetVolume(volume);
    source.SetSpatial(spatial);
    source.SetDistances(kNearDistance, kFarDistance);
    return source;
}

// Builds the group's object under the board and its sources under that object. The Sword spec,
// with 6 sources, gives "Sounds/Sword" holding "Sword0" to "Sword5", each at volume 0.55 and
// spatial.
engine::Ref<SoundsGroup> AddGroup(engine::Object& board, const GroupSpec& def) {
    engine::Object& o = board.GetWorld().CreateObject("Sounds/" + def.name, &board.GetTransform());
    auto& group = o.AddComponent<SoundsGroup>();
    for (std::string_view family : def.families) {
        for (const std::string& name : SoundClipFamily(family)) {
            // A name the library does not have is skipped, so a group can end up with fewer clips
            // than its families list.
            if (auto clip = engine::SoundLibrary::Find(name)) {
                group._soundClips.push_back(std::move(clip));
            }
        }
    }
    // An empty group is only logged: it still gets its sources and is returned, so the board's
    // field is set either way.
    if (group._soundClips.empty()) {
        engine::LogWarning("SoundBoard: no clips for group " + def.name);
    }
    for (int i = 0; i < def.sources; ++i) {
        group._audioSource.emplace_back(
            &AddSource(o, def.name + std::to_string(i), def.volume, def.spatial));
    }
    return engine::Ref<SoundsGroup>(&group);
}

// A single source with the first clip of a family set on it.
engine::Ref<engine::SoundSource> AddSingle(engine::Object& board, const std::string& name,
                                           std::string_view family, float volume) {
    engine::SoundSource& source = AddSource(board, "Sounds/" + name, volume, false);
    const std::vector<std::string> names = SoundClipFamily(family);
    // An unknown or empty family leaves the source without a clip, and unlike AddGroup this logs
    // nothing.
    if (!names.empty()) {
        source.SetClip(names.front());
    }
    return engine::Ref<engine::SoundSource>(&source);
}

// Template builder for the music object: the source, GameMusic and KeepOnSceneLoad all sit on the
// root itself, so the looping track and its controller stay together across scene loads.
void BuildMusic(engine::Object& root) {
    auto& source = root.AddComponent<engine::SoundSource>();
    source.SetClip(clips::kMusic);
    source.SetLoop(true);
    source.SetSpatial(false);
    source.SetVolume(GameMusic::kBattleVolume);
    source.SetPlayOnAwake(true);
    root.AddComponent<GameMusic>()._audio = &source;
    root.AddComponent<KeepOnSceneLoad>();
}

// The wind over the field, quiet under everything else, each battle starting somewhere else in it.
void AddAmbience(engine::Object& board) {
    engine::Object& o = board.GetWorld().CreateObject("Sounds/Ambience", &board.GetTransform());
    auto& source = o.AddComponent<engine::SoundSource>();
    source.SetLoop(true);
    source.SetSpatial(false);
    source.SetVolume(0.12f);
    source.SetPlayOnAwake(true);
    // The source gets no clip here. It is handed to this component together with the whole wind
    // family to choose from.
    auto& random = o.AddComponent<SetRandomAudioAndOffset>();
    random._audioSource = &source;
    for (const std::string& name : SoundClipFamily(clips::kWind)) {
        if (auto clip = engine::SoundLibrary::Find(name)) {
            random._audioClips.push_back(std::move(clip));
        }
    }
}

// Adds a listener only when the world has none, so one already placed elsewhere is kept. With no
// object tagged as the main camera, none is added.
void EnsureListener(engine::World& world) {
    if (world.FindObjectOfType<engine::SoundListener>()) {
        return;
    }
    if (engine::Object* camera = world.FindWithTag(engine::Camera::kMainCameraTag)) {
        camera->AddComponent<engine::SoundListener>();
    }
}

}  // namespace

// Every board build calls this, but call_once lets the registration run a single time, even when
// calls come from several threads.
void RegisterMusicTemplate() {
    static std::once_flag once;
    std::call_once(once, [] { engine::RegisterTemplate(kMusicTemplate, BuildMusic); });
}

// Fills the board on `soundsObject`, using the GameSounds already there or adding one, and returns
// it.
GameSounds& BuildBattleSoundBoard(engine::Object& soundsObject) {
    // Has to come before any AddSingle or AddGroup, which search the library for the clips
    // registered here.
    RegisterSoundClips();
    RegisterMusicTemplate();
    engine::World& world = soundsObject.GetWorld();
    engine::World::BuildScope build(world);

    GameSounds* found = soundsObject.GetComponent<GameSounds>();
    GameSounds& board = found ? *found : soundsObject.AddComponent<GameSounds>();
    engine::Object& o = soundsObject;

    board._buttonSound = AddSingle(o, "Button", "UI/Button", 0.8f);
    board._robotReadySound = AddSingle(o, "RobotReady", "Ready/Robot", 0.6f);
    board._goblinReadySound = AddSingle(o, "GoblinReady", "Ready/Goblin", 0.6f);
    board._wizardReadySound = AddSingle(o, "WizardReady", "Ready/Wizard", 0.6f);
    board._soldierReadySound = AddGroup(o, {"SoldierReady", {"Ready/Soldier"}, 2, 0.6f});
    board._cyberReadySound = AddGroup(o, {"CyberReady", {"Ready/Cyber"}, 2, 0.6f});
    board._winSounds = AddGroup(o, {"Win", {"Battle/Victory"}, 1, 0.9f});
    board._battleStartSound = AddGroup(o, {"BattleStart", {"Battle/Horn"}, 1, 0.9f});

    // Melee hits and splats come from where they happen.
    board._swordSounds = AddGroup(o, {"Sword", {"Sword/Clash"}, 6, 0.55f, true});
    board._splatSounds = AddGroup(o, {"Splat", {"Splat"}, 6, 0.6f, true});

    // By GameSounds::kAttackGroupNames.
    const std::vector<GroupSpec> attacks = {
        {"AttackSword", {"Sword/Swing"}, 5, 0.45f}, {"AttackPunch", {"Melee/Punch"}, 5, 0.5f},
        {"AttackPick", {"Melee/Pick"}, 4, 0.5f},    {"AttackSmash", {"Melee/Smash"}, 4, 0.6f},
        {"AttackBite", {"Melee/Bite"}, 4, 0.5f},    {"AttackGrowl", {"Melee/Growl"}, 3, 0.5f},
        {"AttackBuzz", {"Melee/Buzz"}, 3, 0.4f},    {"AttackBlades", {"Melee/Blades"}, 4, 0.45f},
        {"AttackBow", {"Bow/Twang"}, 5, 0.45f},     {"AttackGun", {"Gun/AK47", "Gun/M4"}, 5, 0.45f},
        {"AttackLaser", {"Gun/Laser"}, 4, 0.45f},   {"AttackFlame", {"Melee/Flame"}, 3, 0.5f},
        {"AttackMagic", {"Melee/Magic"}, 3, 0.5f},  {"AttackRocket", {"Rocket/Launch"}, 3, 0.6f},
    };
    // Checks the length of the name table, not of the list above, which is matched to it by
    // position: AttackSword is index 0 and AttackRocket index 13. A new attack needs an entry at
    // the same place in both.
    static_assert(GameSounds::kAttackGroupNames.size() == 14);
    // The loop appends, so on a reused GameSounds the old groups would otherwise keep indices 0 to
    // 13 and the new ones would land behind them.
    board._attackSounds.clear();
    for (const GroupSpec& def : attacks) {
        board._attackSounds.push_back(AddGroup(o, def));
    }

    // By WeaponTypes value; many guns fire at once, so these are quieter than single events.
    const std::array<GroupSpec, 11> weapons = {{
        {"PistolA", {"Gun/PistolA"}, 4, 0.4f},
        {"PistolB", {"Gun/PistolB"}, 4, 0.4f},
        {"AK47", {"Gun/AK47"}, 5, 0.4f},
        {"AKSU", {"Gun/AKSU"}, 5, 0.4f},
        {"M249", {"Gun/M249"}, 6, 0.38f},
        {"MAC10", {"Gun/MAC10"}, 5, 0.38f},
        {"MP5K", {"Gun/MP5K"}, 5, 0.38f},
        {"ShotgunA", {"Gun/ShotgunA"}, 4, 0.45f},
        {"ShotgunB", {"Gun/ShotgunB"}, 4, 0.45f},
        {"SVD", {"Gun/SVD"}, 3, 0.5f},
        {"M4", {"Gun/M4"}, 5, 0.4f},
    }};
    // The position in the array is the weapon's value: AK47, third in the list, fills slot 2.
    // Reordering the entries would give weapons each other's sounds.
    for (size_t i = 0; i < weapons.size(); ++i) {
        board._weaponSounds[i] = AddGroup(o, weapons[i]);
    }
    // Two families in one group: AK47 and M4 clips share a list and four sources, apart from the
    // groups those weapons have of their own.
    board._rifleSounds = AddGroup(o, {"Rifle", {"Gun/AK47", "Gun/M4"}, 4, 0.4f});
    board._lazerRifleounds = AddGroup(o, {"LaserRifle", {"Gun/Laser"}, 4, 0.45f});

    board._grenadeSounds = AddGroup(o, {"GrenadeBounce", {"Grenade/Bounce"}, 3, 0.5f});
    // This group and the next draw on the same clip family but have their own sources, three here
    // and four there, so playing one does not use up the other's.
    board._explosionSounds = AddGroup(o, {"ExplosionSounds", {"Explosion"}, 3, 0.8f});
    board._explosion = AddGroup(o, {"Explosion", {"Explosion"}, 4, 0.8f});
    board._rocketLaunch = AddGroup(o, {"RocketLaunch", {"Rocket/Launch"}, 2, 0.7f});
    board._dryFire = AddGroup(o, {"DryFire", {"Weapon/DryFire"}, 2, 0.7f});
    board._reload = AddGroup(o, {"Reload", {"Weapon/Reload"}, 2, 0.7f});
    board._sniperRifle = AddGroup(o, {"SniperRifle", {"Gun/Sniper"}, 2, 0.8f});

    // Looks through the board's children first, so a board that already has its wind does not get
    // a second loop on top.
    if (!o.GetComponentInChildren<SetRandomAudioAndOffset>()) {
        AddAmbience(o);
    }
    EnsureListener(world);
    // The same guard for the music creator, which gets a child object of its own.
    if (!o.GetComponentInChildren<CreateMusic>()) {
        world.CreateObject("CreateMusic", &o.GetTransform()).AddComponent<CreateMusic>();
    }
    return board;
}

}  // namespace game
