#pragma once
// The army templates of the formation battle, from assets/armies.json: "EnemyArmies/EnemyArmyLevel"
// + 0..28, the reinforcement groups ("EnemyArmies/AddedEnemiesArmy" and the seven
// "AddedEnemiesNormal…") and "AllyArmies/AllyArmy" + 0..3. Each template is a root holding spawn
// points (EnemySpawnPoint or ArmySpawnPoint) laid out in blocks of columns and rows; the points
// face the player (−x). Level and ally armies are placed at the origin, so their points' positions
// are world positions on the field; wave groups are placed around the camera, so theirs are
// offsets.
//
// Loading validates: every required template present, every block's fields, level and ally
// points on the ground strip, wave points within reach of their root, and every level army with
// at least one enemy point at or below the kind filter line (so the smallest kinds can spawn). A
// bad file is a DataFileError naming the file, the template, the block and the field.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/UnitTypes.h"

namespace content {

enum class SpawnPointSide { Enemy, Army };

struct SpawnBlock {
    SpawnPointSide points = SpawnPointSide::Enemy;
    float x = 0.f;
    float z = 0.f;
    int columns = 1;
    int rows = 1;
    float dx = 4.f;
    float dz = 4.f;
    // The spawn points' _unitType: Random makes a point skip itself in three battles of ten.
    game::UnitTypes kind = game::UnitTypes::GoldMiner;
};

struct ArmyDataSet {
    std::string file;
    std::map<std::string, std::vector<SpawnBlock>, std::less<>> armies;

    // Spawn points of one side in a template.
    int PointCount(std::string_view path, SpawnPointSide side) const;
};

// Every template path the formation battle can ask for.
std::vector<std::string> RequiredArmyTemplates();
// The level armies and the ally armies stand at the origin; the rest are waves.
bool IsPlacedAtOrigin(std::string_view path);

// Parses and validates; `file` is only used in messages. Throws DataFileError.
ArmyDataSet ParseArmyData(std::string_view text, std::string_view file);
ArmyDataSet LoadArmyDataFile(const std::string& path);
// The process-wide army data from AssetsDir()/armies.json; a bad file prints its message and stops
// the program.
const ArmyDataSet& GetArmyData();

// Registers one template per army (the process-wide data when none is given).
void RegisterArmyTemplates();
void RegisterArmyTemplates(const ArmyDataSet& data);

}  // namespace content
