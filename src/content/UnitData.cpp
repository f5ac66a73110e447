/*
 * Reads the unit data into a UnitDataSet and checks it on the way, stopping at the first bad
 * value. ParseUnitData and LoadUnitDataFile differ only in where the text comes from; both end in
 * ReadUnitData, which reads the clip sets first and then the units, because a unit names its clip
 * set. ParseClipSet and ParseUnit do the detailed checks and report errors by throwing.
 * GetUnitData sits on top and keeps one loaded copy for the whole process, where a data error ends
 * the program instead.
 */
#include "content/UnitData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "audio/GameSounds.h"
#include "content/DataFieldReader.h"
#include "content/DataFolder.h"
#include "content/FigureShapes.h"
#include "engine/animation/AnimationClip.h"
#include "model/UnitTypes.h"

namespace game {

namespace {

using content::DataDocument;
using content::DataValue;
using EntryReader = content::DataFieldReader;

// More than any set needs, so a runaway list is refused rather than loaded.
constexpr size_t kMaxClipsPerSet = 64;
constexpr size_t kMaxEventsPerClip = 32;
// The limits are inclusive: 1000 units load and 1001 are refused.
constexpr size_t kMaxUnits = 1000;
constexpr size_t kMaxClipSets = 200;
constexpr double kMaxDamageFactor = 100.0;

// Turns a name into an enum value by its place in the array, so the array must list the names in
// the enum's order: "Wasp" at index 2 becomes UnitLook::Wasp. The fallback covers only an absent
// field; a misspelt name is an error even when there is a fallback. No value is returned after the
// last line, so this relies on Fail not returning.
template <class E, size_t N>
E Choice(EntryReader& r, const char* field, const std::array<std::string_view, N>& names,
         std::optional<E> fallback) {
    if (!r.Has(field) && fallback) {
        r.Get(field);
        return *fallback;
    }
    std::string s = r.String(field);
    for (size_t i = 0; i < N; ++i) {
        // The match is exact, including case: "giant" does not find "Giant".
        if (names[i] == s) {
            return static_cast<E>(i);
        }
    }
    std::string why = "must be one of";
    for (size_t i = 0; i < N; ++i) {
        why += (i ? ", " : " ") + std::string(names[i]);
    }
    r.Fail(field, why + " (is '" + s + "')");
}

// Same order as UnitLook, as Choice requires. A new look must be added at the same place in both.
constexpr std::array<std::string_view, 8> kLookNames = {"StickFigure", "Spider", "Wasp",  "Fly",
                                                        "Giant",       "Zombie", "Robot", "Rider"};
// Same order as UnitRagdoll, which is not that of the looks: Giant is 1 here and 4 there. That is
// why RagdollOf maps one to the other instead of casting.
constexpr std::array<std::string_view, 6> kRagdollNames = {"Human",  "Giant", "Robot",
                                                           "Spider", "Rider", "Insect"};
constexpr size_t kMaxTailSegments = 12;

// The ragdoll of a body when the entry names none.
UnitRagdoll RagdollOf(UnitLook look) {
    // There is no default case, so a compiler that warns about unhandled enum values will point
    // here when a look is added. Stick figures and zombies leave the switch and get the human
    // body.
    switch (look) {
        case UnitLook::Spider:
            return UnitRagdoll::Spider;
        case UnitLook::Wasp:
        case UnitLook::Fly:
            return UnitRagdoll::Insect;
        case UnitLook::Giant:
            return UnitRagdoll::Giant;
        case UnitLook::Robot:
            return UnitRagdoll::Robot;
        case UnitLook::Rider:
            return UnitRagdoll::Rider;
        case UnitLook::StickFigure:
        case UnitLook::Zombie:
            break;
    }
    return UnitRagdoll::Human;
}
constexpr std::array<std::string_view, 6> kProjectileNames = {"None",   "Arrow", "Bullet",
                                                              "Rocket", "Beam",  "Flame"};
// In DeathKind's order; unlike the other choices, these are written in lower case in the data.
constexpr std::array<std::string_view, 3> kDeathNames = {"ragdoll", "clip", "vanish"};

// Returns the clips in the order of the list. A set must hold at least one clip, and no two may
// share a name, because units refer to clips by name alone.
std::vector<ClipData> ParseClipSet(DataDocument& doc, const DataValue& list,
                                   const std::string& set) {
    std::string where = doc.File() + ": clip set '" + set + "'";
    if (!list.IsList() || list.Size() == 0) {
        throw UnitDataError(where + ": must be a non-empty list of clips");
    }
    if (list.Size() > kMaxClipsPerSet) {
        throw UnitDataError(where + ": holds more than the limit of " +
                            std::to_string(kMaxClipsPerSet) + " clips");
    }
    const auto& poses = UnitPoseNames();
    std::vector<ClipData> clips;
    for (const DataValue& c : list.Items()) {
        if (!c.IsObject()) {
            throw UnitDataError(where + ": every clip must be an object");
        }
        const DataValue* nameValue = c.Find("name");
        // The reader's error label needs the clip's name before the reader exists, so it is picked
        // out by hand here. "?" stands in when it is missing or not a string, and the proper read
        // below deals with that case.
        std::string name =
            nameValue && nameValue->IsString() ? nameValue->AsString() : std::string("?");
        EntryReader r(doc, c, where + ", clip '" + name + "'");
        ClipData clip;
        clip.name = r.String("name");
        clip.length = r.Number("length", std::nullopt, 0.f, 60.f, true);
        clip.loop = r.Bool("loop", false);
        clip.pose = r.String("pose");
        // A wrong pose has to be caught here, because PoseFromName in UnitClips.cpp quietly turns
        // an unknown name into Idle.
        if (std::find(poses.begin(), poses.end(), clip.pose) == poses.end()) {
            r.Fail("pose", "is not a known pose ('" + clip.pose + "')");
        }
        if (const DataValue* events = r.List("events", false, kMaxEventsPerClip)) {
            for (const DataValue& e : events->Items()) {
                EntryReader er(doc, e, where + ", clip '" + clip.name + "', event");
                ClipEventData ev;
                // The clip's length is the upper bound, so it must be read before the events: in a
                // clip of length 0.8, an event at 0.9 is out of range.
                ev.time = er.Number("time", std::nullopt, 0.f, clip.length);
                ev.method = er.String("call");
                if (ev.method.empty()) {
                    er.Fail("call", "must name a method");
                }
                er.Finish();
                clip.events.push_back(std::move(ev));
            }
        }
        r.Finish();
        // Only earlier clips are in the list at this point, so a clip is not compared with itself.
        // The check must stay ahead of the push_back, which moves the clip away.
        if (std::any_of(clips.begin(), clips.end(),
                        [&](const ClipData& o) { return o.name == clip.name; })) {
            r.Fail("name", "appears twice in the set");
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

// Builds one unit from its entry and its role's defaults. The set must already hold every clip
// set, and the order of reads matters: the figure decides the default ragdoll, the clip set
// decides which clip names and which default death are valid, and the ranged and wizard flags
// decide which further fields are allowed.
UnitData ParseUnit(DataDocument& doc, const DataValue& entry, const DataValue& role,
                   const UnitDataSet& set, const std::string& where) {
    EntryReader r(doc, entry, where, &role);
    UnitData u;
    u.kind = r.String("kind");
    auto type = ParseUnitType(u.kind);
    if (!type) {
        r.Fail("kind", "is not a unit kind ('" + u.kind + "')");
    }
    u.type = *type;
    u.role = r.String("role");
    u.note = r.String("note", "");

    u.figure = Choice<UnitLook>(r, "figure", kLookNames, std::nullopt);
    u.scale = r.Number("scale", 1.f, 0.f, 10.f, true);
    // Without a colour the unit keeps the struct's mid grey of 0.5. The count of three is tested
    // before the values are read by index.
    if (const DataValue* c = r.Get("colour")) {
        const auto& rgb = c->Items();
        if (!c->IsList() || rgb.size() != 3 ||
            !std::all_of(rgb.begin(), rgb.end(), [](const DataValue& x) {
                return x.IsNumber() && x.AsNumber() >= 0.0 && x.AsNumber() <= 1.0;
            })) {
            r.Fail("colour", "must be three numbers from 0 to 1");
        }
        u.colour = {static_cast<float>(rgb[0].AsNumber()), static_cast<float>(rgb[1].AsNumber()),
                    static_cast<float>(rgb[2].AsNumber())};
    }
    u.figureHeight = r.Number("figureHeight", 0.f, 0.f, 10.f);

    // Passing std::nullopt means there is no built-in default, so the entry or its role has to
    // supply the value. The struct's own initial values do not stand in for it.
    u.lives = r.Number("lives", std::nullopt, 1.f, 100000.f);
    u.damage = r.Number("damage", std::nullopt, 0.f, 10000.f);
    u.attackRange = r.Number("attackRange", std::nullopt, 0.f, 200.f, true);
    u.speed = r.Number("speed", std::nullopt, 0.f, 50.f, true);
    // The crowd is sized for this radius; a wider agent would be refused.
    u.radius = r.Number("radius", std::nullopt, 0.f, 2.5f, true);
    u.attackRadius = r.Number("attackRadius", 0.f, 0.f, 2.5f);

    u.clips = r.String("clips");
    // Points into the set, which stays unchanged while this unit is parsed.
    const std::vector<ClipData>* clips = set.Clips(u.clips);
    if (!clips) {
        r.Fail("clips", "names no clip set ('" + u.clips + "')");
    }
    auto hasClip = [&](const std::string& name) {
        return std::any_of(clips->begin(), clips->end(),
                           [&](const ClipData& c) { return c.name == name; });
    };
    // Each unit's set needs these two whatever it attacks with. "Idle" is also the default state
    // of the controller that RegisterUnitClips builds.
    for (const char* needed : {"Idle", "Running"}) {
        if (!hasClip(needed)) {
            r.Fail("clips", "set '" + u.clips + "' has no clip '" + needed + "'");
        }
    }
    u.attackClips = r.Strings("attackClips", true);
    // AddCharacter takes the first attack clip without checking, so an empty list must not get
    // past this point. An empty runClips list is accepted.
    if (u.attackClips.empty()) {
        r.Fail("attackClips", "must name at least one clip");
    }
    u.runClips = r.Strings("runClips", false);
    // One check serves both lists; the field name picks the list, so the message names the field
    // that is wrong.
    for (const char* field : {"attackClips", "runClips"}) {
        for (const std::string& c :
             std::string(field) == "attackClips" ? u.attackClips : u.runClips) {
            if (!hasClip(c)) {
                r.Fail(field, "clip '" + c + "' is not in set '" + u.clips + "'");
            }
        }
    }
    // With no "death" field, a set that has a "Death" clip plays it and other units vanish. A
    // ragdoll is left only when the data asks for one.
    u.death = Choice<DeathKind>(r, "death", kDeathNames,
                                hasClip("Death") ? DeathKind::Clip : DeathKind::Vanish);
    // Only an explicit "clip" can fail here, since the default picks Clip just when the clip
    // exists. The name is fixed because AddCharacter plays "Death" literally.
    if (u.death == DeathKind::Clip && !hasClip("Death")) {
        r.Fail("death", "is 'clip' but set '" + u.clips + "' has no clip 'Death'");
    }

    // The figure has been read by now, so a Wasp that names no ragdoll gets Insect.
    u.ragdoll = Choice<UnitRagdoll>(r, "ragdoll", kRagdollNames, RagdollOf(u.figure));
    u.weapons = r.Strings("weapons", false);
    const auto& melee = content::MeleePropNames();
    for (const std::string& w : u.weapons) {
        if (std::find(melee.begin(), melee.end(), w) == melee.end()) {
            r.Fail("weapons", "'" + w + "' is not a melee weapon");
        }
    }
    u.tail = r.Integer("tail", 0, 0, static_cast<int>(kMaxTailSegments));
    u.shield = r.Bool("shield", false);

    std::string sound = r.String("attackSound", "None");
    u.attackSound = GameSounds::AttackGroupIndex(sound);
    // -2 means an unknown name, as opposed to -1 for no sound. A misspelt group thus stops the
    // load instead of leaving the unit silent.
    if (u.attackSound == -2) {
        r.Fail("attackSound", "is not an attack sound group ('" + sound + "')");
    }
    u.attackPitch = r.Number("attackPitch", 1.f, 0.f, 4.f, true);
    u.particlesDelay = r.Number("particlesDelay", 0.f, 0.f, 10.f);
    u.blood = r.Bool("blood", true);

    u.ranged = r.Bool("ranged", false);
    // Holds every field the ranged branch reads. A field added there belongs in this list too, or
    // a melee unit that sets it will not get the message below.
    const char* rangedFields[] = {"projectile", "magazine",    "cooldown",    "reloads", "crouches",
                                  "grenades",   "alwaysStops", "weaponSound", "gun"};
    if (u.ranged) {
        u.projectile = Choice<ProjectileKind>(r, "projectile", kProjectileNames, std::nullopt);
        u.magazine = r.Integer("magazine", std::nullopt, 1, 1000);
        u.cooldown = r.Number("cooldown", std::nullopt, 0.f, 60.f);
        u.reloads = r.Bool("reloads", true);
        u.crouches = r.Bool("crouches", false);
        u.grenades = r.Bool("grenades", false);
        u.alwaysStops = r.Bool("alwaysStops", false);
        u.gun = r.String("gun", "");
        const auto& guns = content::GunPropNames();
        if (!u.gun.empty() && std::find(guns.begin(), guns.end(), u.gun) == guns.end()) {
            r.Fail("gun", "is not a gun ('" + u.gun + "')");
        }
        // Optional: left out, weaponSound stays -1 and AddShotSound gives the flash no rifle
        // sound.
        if (r.Has("weaponSound")) {
            u.weaponSound = static_cast<int>(
                Choice<WeaponTypes>(r, "weaponSound", GameSounds::kWeaponTypeNames, std::nullopt));
        }
    } else {
        for (const char* f : rangedFields) {
            if (r.Has(f)) {
                r.Fail(f, "is only for ranged units");
            }
        }
    }

    u.wizard = r.Bool("wizard", false);
    // A wizard must state both values. For other units either one is an error, so a setting that
    // would have no effect does not go unnoticed.
    if (u.wizard) {
        u.skeletonAmount = r.Integer("skeletonAmount", std::nullopt, 1, 20);
        u.skeletonWait = r.Number("skeletonWait", std::nullopt, 0.f, 600.f, true);
    } else {
        for (const char* f : {"skeletonAmount", "skeletonWait"}) {
            if (r.Has(f)) {
                r.Fail(f, "is only for wizards");
            }
        }
    }
    u.energyBalls = r.Bool("energyBalls", false);
    u.selfDestruct = r.Bool("selfDestruct", false);
    u.spikes = r.Bool("spikes", false);

    // Left out, the map stays empty. Only the kinds listed get an entry, and both ends of the
    // range count: 0 and 100 pass, 100.5 does not.
    if (const DataValue* f = r.Get("damageFactors")) {
        if (!f->IsObject()) {
            r.Fail("damageFactors", "must map unit kinds to factors");
        }
        // Keys are unit kinds, each at most once, so the map is as long as the kind list at most.
        for (const auto& [kind, factor] : f->Members()) {
            auto victim = ParseUnitType(kind);
            if (!victim) {
                r.Fail("damageFactors", "'" + kind + "' is not a unit kind");
            }
            if (!factor.IsNumber() || factor.AsNumber() < 0.0 ||
                factor.AsNumber() > kMaxDamageFactor) {
                r.Fail("damageFactors", "factor for '" + kind + "' must be a number from 0 to " +
                                            std::to_string(static_cast<int>(kMaxDamageFactor)));
            }
            u.damageFactors[*victim] = static_cast<float>(factor.AsNumber());
        }
    }
    r.Finish();
    return u;
}

}  // namespace

// Built once, on first call, from the enum up to Crawl. PoseFromName in UnitClips.cpp stops at the
// same pose, so if the last pose changes, both loops must change together.
const std::vector<std::string>& UnitPoseNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int k = 0; k <= static_cast<int>(engine::PoseKind::Crawl); ++k) {
            out.emplace_back(engine::PoseKindName(static_cast<engine::PoseKind>(k)));
        }
        return out;
    }();
    return names;
}

// Returns a pointer into units, or null when the kind is absent. It is good only while the set
// lives and its list is not altered.
const UnitData* UnitDataSet::Find(UnitTypes type) const {
    for (const UnitData& u : units) {
        if (u.type == type) {
            return &u;
        }
    }
    return nullptr;
}

const UnitData* UnitDataSet::Find(std::string_view kind) const {
    for (const UnitData& u : units) {
        if (u.kind == kind) {
            return &u;
        }
    }
    return nullptr;
}

// The pointer refers to the map's own entry, so adding further sets does not disturb it. An
// unknown name gives null.
const std::vector<ClipData>* UnitDataSet::Clips(std::string_view set) const {
    auto it = clipSets.find(set);
    return it == clipSets.end() ? nullptr : &it->second;
}

namespace {

// Checks the overall shape, then fills the set in order: clip sets, then units. Any failure
// throws, so a half-filled set is not handed out.
UnitDataSet ReadUnitData(DataDocument& doc) {
    const std::string& file = doc.File();
    const DataValue& root = doc.Root();
    if (!root.IsObject()) {
        throw UnitDataError(file + ": must hold an object with clipSets, roles and units");
    }
    // A misspelt section such as "unit" is reported rather than ignored. "note" is allowed but its
    // content is not read.
    for (const auto& [key, value] : root.Members()) {
        if (key != "note" && key != "clipSets" && key != "roles" && key != "units") {
            throw UnitDataError(file + ": unknown section '" + key + "'");
        }
    }
    for (const char* section : {"clipSets", "roles", "units"}) {
        if (!root.Find(section)) {
            throw UnitDataError(file + ": section '" + section + "' is missing");
        }
    }

    UnitDataSet set;
    set.file = file;
    // The loop above has shown that the section exists, so the result of Find can be dereferenced;
    // the same goes for roles and units below.
    const DataValue& clipSets = *root.Find("clipSets");
    if (!clipSets.IsObject()) {
        throw UnitDataError(file + ": 'clipSets' must map set names to clip lists");
    }
    if (clipSets.Size() > kMaxClipSets) {
        throw UnitDataError(file + ": 'clipSets' holds more than the limit of " +
                            std::to_string(kMaxClipSets) + " sets");
    }
    for (const auto& [name, clips] : clipSets.Members()) {
        set.clipSets[name] = ParseClipSet(doc, clips, name);
    }

    const DataValue& roles = *root.Find("roles");
    if (!roles.IsObject()) {
        throw UnitDataError(file + ": 'roles' must map role names to default values");
    }
    const DataValue& units = *root.Find("units");
    if (!units.IsList()) {
        throw UnitDataError(file + ": 'units' must be a list of entries");
    }
    // Tested before the first entry is parsed, so an oversized list is turned away without that
    // work.
    if (units.Size() > kMaxUnits) {
        throw UnitDataError(file + ": 'units' holds more than the limit of " +
                            std::to_string(kMaxUnits) + " entries");
    }
    std::set<std::string> seen;
    size_t index = 0;
    for (const DataValue& entry : units.Items()) {
        // Counting starts at 1, so the first unit is "entry 1" in messages until its kind is
        // known; from then on the kind is the clearer label.
        ++index;
        std::string label = "entry " + std::to_string(index);
        if (!entry.IsObject()) {
            throw UnitDataError(file + ": unit " + label + ": must be an object");
        }
        if (const DataValue* kind = entry.Find("kind"); kind && kind->IsString()) {
            label = "'" + kind->AsString() + "'";
        }
        std::string where = file + ": unit " + label;
        // The role is taken from the raw entry because the reader needs the role's values to start
        // with. So each entry must name its role itself.
        const DataValue* roleName = entry.Find("role");
        if (!roleName || !roleName->IsString()) {
            throw UnitDataError(where + ", field 'role': is missing");
        }
        // Roles are not checked on their own: a bad default comes to light only through a unit
        // that uses the role.
        const DataValue* role = roles.Find(roleName->AsString());
        if (!role || !role->IsObject()) {
            throw UnitDataError(where + ", field 'role': names no role ('" + roleName->AsString() +
                                "')");
        }
        UnitData u = ParseUnit(doc, entry, *role, set, where);
        // insert reports false for a kind already seen. Both Find methods return the first match,
        // so a second entry of the same kind could not be reached. This must come before the move
        // below, which empties the unit.
        if (!seen.insert(u.kind).second) {
            throw UnitDataError(where + ", field 'kind': appears twice");
        }
        set.units.push_back(std::move(u));
    }
    return set;
}

}  // namespace

UnitDataSet ParseUnitData(std::string_view text, std::string_view fileName) {
    DataDocument doc =
        content::ParseDataText(text, std::string(fileName), content::KeyPolicy::Error);
    return ReadUnitData(doc);
}

UnitDataSet LoadUnitDataFile(const std::string& path) {
    DataDocument doc = content::LoadDataFile(path, content::KeyPolicy::Error);
    return ReadUnitData(doc);
}

std::string AssetsDir() {
    // Looked up once: every data file comes from the same folder.
    static const std::string dir = [] {
        // The result is either the folder or a message about the failure. The message case exits,
        // so the std::get further down finds a path.
        auto found = content::FindDataFolder(content::ThisProgramsSearch());
        if (auto* error = std::get_if<std::string>(&found)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            std::exit(1);
        }
        return std::get<std::filesystem::path>(found).string();
    }();
    return dir;
}

UnitDataSet LoadUnitDataOrExit(const std::string& path) {
    try {
        // Only data errors become a printed line and exit code 1; an exception of another type
        // passes through to the caller.
        return LoadUnitDataFile(path);
    } catch (const UnitDataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
}

const UnitDataSet& GetUnitData() {
    // Loaded by the first call and kept until the program ends, so references to it stay valid and
    // later edits to the file show only after a restart. C++ makes this first load happen once
    // even if several threads call together.
    static const UnitDataSet data = LoadUnitDataOrExit(AssetsDir() + "/units.json");
    return data;
}

}  // namespace game
