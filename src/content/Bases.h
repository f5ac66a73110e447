#pragma once
// The castle battle's scenery and bases, registered by RegisterBaseTemplates():
//   "Backgrounds/Background" + N     the field of a location: the walkable ground with its nav
//                                    surface, the road, the look (light, fog) and props behind and
//                                    beside the strip, themed by zone (meadow 0-6, desert 12-22 and
//                                    28-29, alien world 24-25 and 30-33, hell 35-41)
//   "PlayerCastles/PlayerCastle" + N the player's base (N 0-4) at the low-x end
//   "EnemyCastles/EnemyCastle" + N   the opponent's base (N 0-6, 9-15, 17-20, 22-30) at the high-x
//                                    end
//   "Game/CastleFracture/<style>/<piece>"  broken pieces of a base piece, thrown by physics
//
// A base is built of pieces, each a Castle with its `lives`, a box collider on the castle layer and
// a nav obstacle (units walk around a piece while it stands): a wall line with the "Castle gate" in
// its middle, a tower at each end, a keep behind, and on larger bases two more towers. On some
// opponent bases the keep wins the battle the moment it falls. The player's base carries
// PlayerCastleVisuals (gate, defence point, camera bound); the opponent's EnemyCastleVisuals and
// the "Enemy spawn position" marker, both at its gate. Every base lists its pieces in
// CastleVisuals, gate first.
//
// The figures are placed by content/CastleField.h.

#include <vector>

namespace content {

inline constexpr const char* kEnemySpawnPositionTag = "Enemy spawn position";

// The template numbers the campaign uses.
const std::vector<int>& BackgroundIndexes();
const std::vector<int>& PlayerCastleIndexes();
const std::vector<int>& EnemyCastleIndexes();

// True when the opponent's base N falls with its keep.
bool EnemyKeepWinsAtOnce(int index);

void RegisterBaseTemplates();

}  // namespace content
