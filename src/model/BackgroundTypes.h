#pragma once
// The scenery kind of a battle field. GameModel::BackgroundType holds the current one (Forest at
// start); terrain, lighting and obstacle generators pick their looks from it. Stored as integers in
// templates, so the numbers stay fixed.

namespace game {

enum class BackgroundTypes : int {
    Forest = 0,
    Ice = 1,
    IceSpikes = 2,
    CityZombies = 3,
    Grass = 4,
    Alien = 5,
    Rocky = 6,
};

// The names of scenery and road kinds; no behaviour branches on them.
enum class BackgroundSceneryTypes : int {
    Buildings,
    Trees,
    Cliffs,
    Empty,
    SpaceBuildings,
    City,
    GrassHills,
    Port,
    Industrial,
    MythicalWheatField,
    MythicalCornField,
    MythicalTown,
    SciFi,
    SciFi2,
    SciFi3,
    PostApoc1,
    PostApoc2,
    SciFiA,
};

enum class RoadTypes : int {
    Empty,
    Normal,
    ManyCars,
    ManyCarsNBarricades,
    SpaceManyCars,
    Forest,
    Test,
    ManyCarsNDumpsters,
    Port,
    CityPark,
    Industrial,
    MythicalWheatFieldRoad,
    MythicalCornFieldRoad,
    MythicalTownRoad,
    ManyCarsNPostBoxes,
    ManyCarsNObelisks,
    SciFi,
    PostApoc,
    PostApoc2,
    PostApoc3,
    PostApocObelisks,
    SciFi2,
    SciFiCars,
    PostApocManyObelisks,
};

}  // namespace game
