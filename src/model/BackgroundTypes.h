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

}  // namespace game
