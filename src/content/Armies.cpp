/*
 * Turns the JSON list of army templates into checked spawn blocks, and those into templates that
 * create spawn point objects. Text or a file goes through ReadArmyData, which reads each block
 * with ReadBlock and tests the finished army with CheckPlacement, so an ArmyDataSet returned from
 * here has passed both. RequiredArmyTemplates fixes which paths are allowed and demanded.
 * Registration comes last: its builders expand each block into a grid of points when a template is
 * built. GetArmyData keeps one data set for the whole process.
 */
#include "content/Armies.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "battle/GameController.h"
#include "content/DataFieldReader.h"
#include "content/FieldLayout.h"
#include "content/UnitData.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "production/ArmySpawnPoint.h"
#include "production/EnemySpawnPoint.h"

namespace content {

namespace {

using game::GameController;

constexpr int kEnemyArmyCount = game::GameModel::MaxLevel + 5;  // 0..28
constexpr int kAllyArmyCount = 4;
// How far a wave's points may lie from the point it is placed at.
constexpr float kWaveReachX = 60.f;
// Bounds one block to 40 × 40 = 1600 points; the limit below bounds the blocks of one template.
constexpr int kMaxBlockSide = 40;
constexpr size_t kMaxBlocksPerArmy = 200;

// A stream drops trailing zeros, so 12.5 reads as 12.5 in a message where std::to_string would
// give 12.500000.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool OnGround(float x, float z) {
    return x >= field::kGroundMinX && x <= field::kGroundMaxX && z >= field::kGroundMinZ &&
           z <= field::kGroundMaxZ;
}

SpawnBlock ReadBlock(DataDocument& doc, const DataValue& entry, const std::string& where) {
    DataFieldReader r(doc, entry, where);
    SpawnBlock b;
    const std::string points = r.String("points");
    if (points == "enemy") {
        b.points = SpawnPointSide::Enemy;
    } else if (points == "army") {
        b.points = SpawnPointSide::Army;
    } else {
        r.Fail("points", "must be \"enemy\" or \"army\"");
    }
    b.x = static_cast<float>(r.Number("x", std::nullopt, -2000.0, 2000.0));
    b.z = static_cast<float>(r.Number("z", std::nullopt, -2000.0, 2000.0));
    b.columns = r.Integer("columns", 1, 1, kMaxBlockSide);
    b.rows = r.Integer("rows", 1, 1, kMaxBlockSide);
    // Steps may be negative, so a block can grow from (x, z) towards either side; a step of zero
    // stacks its points. The fallbacks here repeat the defaults in SpawnBlock, so change both
    // together.
    b.dx = static_cast<float>(r.Number("dx", 4.0, -50.0, 50.0));
    b.dz = static_cast<float>(r.Number("dz", 4.0, -50.0, 50.0));
    // Without a kind the block keeps SpawnBlock's GoldMiner.
    if (r.Get("kind")) {
        const std::string kind = r.String("kind");
        const auto type = game::ParseUnitType(kind);
        if (!type) {
            // Fail must not return here, because the next statement reads the empty optional's
            // value.
            r.Fail("kind", "is not a unit kind");
        }
        b.kind = *type;
    }
    r.Finish();
    return b;
}

// Tests each point a block expands to, not just its corner, since the steps can carry a block off
// the ground. With x = 10, dx = 4 and three columns the tested x values are 10, 14 and 18.
// RegisterArmyTemplates places points by the same formula, so the two must stay alike.
void CheckPlacement(const std::string& path, const std::vector<SpawnBlock>& blocks,
                    const std::string& where) {
    const bool atOrigin = IsPlacedAtOrigin(path);
    bool smallKindsCanSpawn = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const SpawnBlock& b = blocks[i];
        const std::string at = where + ", block " + std::to_string(i);
        for (int c = 0; c < b.columns; ++c) {
            for (int row = 0; row < b.rows; ++row) {
                const float x = b.x + b.dx * static_cast<float>(c);
                const float z = b.z + b.dz * static_cast<float>(row);
                if (atOrigin && !OnGround(x, z)) {
                    throw DataFileError(at + ": a spawn point at (" + Number(x) + ", " + Number(z) +
                                        ") is off the ground strip");
                }
                // A wave's x is an offset from its root, so only its size counts: 60 and -60 pass,
                // 61 fails. Its z is still tested as a field position; passing kGroundMinX as x
                // leaves only the z half of OnGround to decide.
                if (!atOrigin && (std::abs(x) > kWaveReachX || !OnGround(field::kGroundMinX, z))) {
                    throw DataFileError(at + ": a wave's spawn point must lie within " +
                                        std::to_string(static_cast<int>(kWaveReachX)) +
                                        " in x of its root and on the strip in z");
                }
                // One such point is enough for the whole army, and a point exactly on the line
                // counts.
                if (b.points == SpawnPointSide::Enemy && x <= field::kEnemyFilterX) {
                    smallKindsCanSpawn = true;
                }
            }
        }
    }
    // Only level armies must meet this. A level army with an empty list fails here too, because no
    // block could set the flag, while an empty ally or wave list passes.
    if (path.starts_with(GameController::kEnemyArmyPrefix) && !smallKindsCanSpawn) {
        throw DataFileError(where + ": needs an enemy spawn point at or below x = " +
                            std::to_string(static_cast<int>(field::kEnemyFilterX)) +
                            ", or the smallest kinds never spawn");
    }
}

}  // namespace

// An unknown path gives 0, the same answer as a template without points of that side. The map's
// std::less<> lets find take the string_view without building a string.
int ArmyDataSet::PointCount(std::string_view path, SpawnPointSide side) const {
    auto it = armies.find(path);
    if (it == armies.end()) {
        return 0;
    }
    int n = 0;
    for (const SpawnBlock& b : it->second) {
        n += b.points == side ? b.columns * b.rows : 0;
    }
    return n;
}

// The order is level armies, waves, then allies, and it decides which of several missing templates
// ReadArmyData reports.
std::vector<std::string> RequiredArmyTemplates() {
    std::vector<std::string> paths;
    for (int n = 0; n < kEnemyArmyCount; ++n) {
        paths.push_back(GameController::kEnemyArmyPrefix + std::to_string(n));
    }
    for (const char* wave :
         {GameController::kAddedEnemiesArmy, GameController::kAddedEnemiesNormal,
          GameController::kAddedEnemiesNormalA, GameController::kAddedEnemiesNormalB,
          GameController::kAddedEnemiesNormalC, GameController::kAddedEnemiesNormalD,
          GameController::kAddedEnemiesNormal2, GameController::kAddedEnemiesNormal3}) {
        paths.emplace_back(wave);
    }
    for (int k = 0; k < kAllyArmyCount; ++k) {
        paths.push_back(GameController::kAllyArmyPrefix + std::to_string(k));
    }
    return paths;
}

bool IsPlacedAtOrigin(std::string_view path) {
    return path.starts_with(GameController::kEnemyArmyPrefix) ||
           path.starts_with(GameController::kAllyArmyPrefix);
}

namespace {

// Two passes make the keys of the result match the required list exactly: the first rejects a path
// the list lacks, the second a listed path the file lacks.
ArmyDataSet ReadArmyData(DataDocument& doc) {
    ArmyDataSet set;
    set.file = doc.File();
    const DataValue& root = doc.Root();
    if (!root.IsObject() || !root.Find("armies") || !root.Find("armies")->IsObject()) {
        throw DataFileError(set.file + ": must hold an object 'armies' of templates by path");
    }
    DataFieldReader top(doc, root, set.file);
    top.Get("armies");
    // An optional note is accepted and its text dropped.
    top.String("note", "");
    top.Finish();
    const std::vector<std::string> required = RequiredArmyTemplates();
    for (const auto& [path, blocks] : root.Find("armies")->Members()) {
        const std::string where = set.file + ", army '" + path + "'";
        if (std::find(required.begin(), required.end(), path) == required.end()) {
            throw DataFileError(where + ": is not a template the battle uses");
        }
        if (!blocks.IsList()) {
            throw DataFileError(where + ": must be a list of spawn blocks");
        }
        if (blocks.Size() > kMaxBlocksPerArmy) {
            throw DataFileError(where + ": holds more than the limit of " +
                                std::to_string(kMaxBlocksPerArmy) + " blocks");
        }
        std::vector<SpawnBlock> read;
        for (size_t i = 0; i < blocks.Size(); ++i) {
            read.push_back(
                ReadBlock(doc, blocks.Items()[i], where + ", block " + std::to_string(i)));
        }
        // Runs on the whole army, because the small-kind test may be met by any one of its blocks.
        CheckPlacement(path, read, where);
        set.armies.emplace(path, std::move(read));
    }
    for (const std::string& path : required) {
        if (!set.armies.contains(path)) {
            throw DataFileError(set.file + ", army '" + path + "': is missing");
        }
    }
    return set;
}

}  // namespace

ArmyDataSet ParseArmyData(std::string_view text, std::string_view file) {
    DataDocument doc = ParseDataText(text, std::string(file), KeyPolicy::Error);
    return ReadArmyData(doc);
}

ArmyDataSet LoadArmyDataFile(const std::string& path) {
    DataDocument doc = LoadDataFile(path, KeyPolicy::Error);
    return ReadArmyData(doc);
}

// The static is filled by the first call and then kept, so later changes to the file are not seen
// until the program restarts.
const ArmyDataSet& GetArmyData() {
    static const ArmyDataSet data = [] {
        try {
            return LoadArmyDataFile(game::AssetsDir() + "/armies.json");
        } catch (const DataFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::exit(1);
        }
    }();
    return data;
}

void RegisterArmyTemplates() {
    RegisterArmyTemplates(GetArmyData());
}

void RegisterArmyTemplates(const ArmyDataSet& data) {
    for (const auto& [path, blocks] : data.armies) {
        // The blocks are copied into the builder, so the data set may be gone by the time a
        // template is built.
        engine::RegisterTemplate(path, [blocks = blocks](engine::Object& root) {
            engine::World& world = root.GetWorld();
            // Runs on across blocks and sides, so names stay unique within a template: an enemy
            // block of two and then an army block give EnemySpawnPoint0, EnemySpawnPoint1 and
            // ArmySpawnPoint2.
            int index = 0;
            for (const SpawnBlock& b : blocks) {
                for (int c = 0; c < b.columns; ++c) {
                    for (int row = 0; row < b.rows; ++row) {
                        const bool enemy = b.points == SpawnPointSide::Enemy;
                        engine::Object& point =
                            world.CreateObject((enemy ? "EnemySpawnPoint" : "ArmySpawnPoint") +
                                                   std::to_string(index++),
                                               &root.GetTransform());
                        point.GetTransform().SetLocalPosition(
                            {b.x + b.dx * static_cast<float>(c), 0.f,
                             b.z + b.dz * static_cast<float>(row)});
                        point.GetTransform().SetLocalEulerAngles({0.f, -90.f, 0.f});
                        if (enemy) {
                            point.AddComponent<game::EnemySpawnPoint>()._unitType = b.kind;
                        } else {
                            point.AddComponent<game::ArmySpawnPoint>()._unitType = b.kind;
                        }
                    }
                }
            }
        });
    }
}

}  // namespace content
