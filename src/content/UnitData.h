#pragma once
// The unit data file (assets/units.json): every unit kind's stats, weapon, abilities, look and
// clips, as a designer tunes them. The file has three sections:
//   clipSets — named sets of animation clips (name, length, loop, pose, events by method name);
//   roles    — default values shared by kinds of one role (melee, rifle, spider, …);
//   units    — one entry per kind: its role and the values it overrides.
// An entry is its role's values overlaid with its own. Loading validates every merged entry; a bad
// one is a UnitDataError whose message names the file, the kind and the field. At start-up the
// program stops on it (LoadUnitDataOrExit).

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/DataFileError.h"

namespace game {

enum class UnitTypes : int;

enum class UnitLook { StickFigure, Spider, Wasp, Fly, Giant, Zombie, Robot, Rider };
// The shape of the body a dying unit leaves (RagdollBody in Ragdolls.h, in the same order).
enum class UnitRagdoll { Human, Giant, Robot, Spider, Rider, Insect };
enum class ProjectileKind { None, Arrow, Bullet, Rocket, Beam, Flame };
// What is left when the unit dies: a ragdoll, the figure playing its death clip, or nothing.
enum class DeathKind { Ragdoll, Clip, Vanish };

struct ClipEventData {
    float time = 0.f;
    std::string method;
};

struct ClipData {
    std::string name;
    float length = 1.f;
    bool loop = false;
    std::string pose;
    std::vector<ClipEventData> events;
};

struct UnitData {
    std::string kind;
    UnitTypes type{};
    std::string role;
    std::string note;

    UnitLook figure = UnitLook::StickFigure;
    float scale = 1.f;
    glm::vec3 colour{0.5f};
    float figureHeight = 0.f;  // local height of the figure above the unit's root

    float lives = 100.f;
    float damage = 10.f;
    float attackRange = 2.f;
    float speed = 3.5f;
    float radius = 0.5f;
    float attackRadius = 0.f;  // agent radius while attacking; 0 keeps the normal one

    std::string clips;  // clip set
    std::vector<std::string> attackClips;
    std::vector<std::string> runClips;
    DeathKind death = DeathKind::Ragdoll;
    UnitRagdoll ragdoll = UnitRagdoll::Human;  // by default the body its figure has

    int attackSound = -1;  // GameSounds attack group, -1 none
    float attackPitch = 1.f;
    float particlesDelay = 0.f;
    bool blood = true;

    bool ranged = false;
    ProjectileKind projectile = ProjectileKind::None;
    int magazine = 1;
    float cooldown = 1.f;
    bool reloads = true;
    bool crouches = false;
    bool grenades = false;
    bool alwaysStops = false;
    int weaponSound = -1;  // WeaponTypes value, -1 none

    bool wizard = false;
    int skeletonAmount = 0;
    float skeletonWait = 0.f;
    bool energyBalls = false;
    bool selfDestruct = false;
    bool spikes = false;

    // What the unit carries besides its body: one of these melee weapons picked at random (empty:
    // the figure's own choice by clip), the gun shown while it shoots (ranged units; empty: the
    // figure's choice), the segments of its tail (0: none), a shield with a random emblem.
    std::vector<std::string> weapons;
    std::string gun;
    int tail = 0;
    bool shield = false;

    std::map<UnitTypes, float> damageFactors;
};

struct UnitDataSet {
    std::string file;
    std::map<std::string, std::vector<ClipData>, std::less<>> clipSets;
    std::vector<UnitData> units;

    const UnitData* Find(UnitTypes type) const;
    const UnitData* Find(std::string_view kind) const;
    const std::vector<ClipData>* Clips(std::string_view set) const;
};

// The same error as every balance data file's: the message names the file, the kind and the field.
using UnitDataError = content::DataFileError;

// Pose names a clip may use (the stick-figure poses the renderer knows).
const std::vector<std::string>& UnitPoseNames();

// Parses and validates; `file` is only used in messages. Throws UnitDataError.
UnitDataSet ParseUnitData(std::string_view text, std::string_view file);
UnitDataSet LoadUnitDataFile(const std::string& path);

// Where the data files live (FindDataFolder, looked up once). When there is none the program says
// where it looked, in one line, and stops.
std::string AssetsDir();

// Loads the file, or prints its message and stops the program.
UnitDataSet LoadUnitDataOrExit(const std::string& path);

// The process-wide unit data, loaded on first use from AssetsDir()/units.json. A bad file prints
// its message and stops the program.
const UnitDataSet& GetUnitData();

}  // namespace game
