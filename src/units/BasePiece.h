#pragma once
// BasePiece: a piece of a home base as units see it. Its strength is `lives`; units of the other
// side attack it when no unit of theirs is in reach, and their melee, ranged drain, projectiles
// and blasts lower it by the same rules as they lower a unit's lives. Its side is its tag:
// "Player Castle" pieces are attacked by the opponent, "Enemy Castle" pieces by the player (and
// third-side blasts hit both). A piece is listed in GameModel::PlayerBasePieces or
// EnemyBasePieces from its start until it is destroyed; one with no lives left is not a target.
// The castle battle's destructible piece (Castle) is one.

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class BasePiece : public engine::Component {
public:
    static constexpr std::string_view kPlayerPieceTag = "Player Castle";
    static constexpr std::string_view kEnemyPieceTag = "Enemy Castle";

    float lives = 0.f;

    void OnStart() override;
    void OnDestroy() override;

    bool Standing() const { return lives > 0.f && !IsDestroying(); }
    bool IsPlayerPiece() const;
    // The point of the piece's box (its box collider, else its position) nearest `from`.
    glm::vec3 ClosestPoint(const glm::vec3& from) const;
    // Flat (x, z) distance from `from` to the piece's box.
    float DistanceFrom(const glm::vec3& from) const;

    // The standing piece nearest `from` that units of this side attack; nullptr when none.
    // `distance` receives its DistanceFrom.
    static BasePiece* NearestOpponentPiece(bool attackerIsEnemy, const glm::vec3& from,
                                           float* distance = nullptr);
    // A blast at `center`: every standing piece of the chosen sides whose box lies closer than
    // `radius` loses `amount`.
    static void Blast(const glm::vec3& center, float radius, float amount, bool playerPieces,
                      bool enemyPieces);

private:
    bool _listedAsPlayer = false;
    bool _listed = false;
};

}  // namespace game
