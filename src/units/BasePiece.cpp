/*
 * Keeps base pieces listed by side and answers the distance and damage questions units ask about
 * them. Pieces enter a shared GameModel list at start and leave it on destruction; the static
 * searches walk those lists and skip pieces that are not standing. Distances go through
 * ClosestPoint, so a long wall is measured from its nearest part rather than its middle.
 */
#include "units/BasePiece.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "model/GameModel.h"

namespace game {

namespace {

using PieceList = std::vector<engine::Ref<BasePiece>>;

PieceList& ListOf(bool player) {
    return player ? GameModel::PlayerBasePieces : GameModel::EnemyBasePieces;
}

}  // namespace

bool BasePiece::IsPlayerPiece() const {
    return GetObject().CompareTag(kPlayerPieceTag);
}

void BasePiece::OnStart() {
    // The side is remembered so that OnDestroy searches the list the piece was added to, whatever
    // its tag is by then.
    _listedAsPlayer = IsPlayerPiece();
    // A piece with neither tag stays unlisted, so the searches below never find it.
    if (!_listedAsPlayer && !GetObject().CompareTag(kEnemyPieceTag)) {
        return;
    }
    ListOf(_listedAsPlayer).emplace_back(this);
    _listed = true;
}

void BasePiece::OnDestroy() {
    if (!_listed) {
        return;
    }
    PieceList& list = ListOf(_listedAsPlayer);
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const engine::Ref<BasePiece>& r) { return r == this; });
    if (it != list.end()) {
        list.erase(it);
    }
    _listed = false;
}

glm::vec3 BasePiece::ClosestPoint(const glm::vec3& from) const {
    const engine::Transform& t = GetTransform();
    const auto* box = GetObject().GetComponent<engine::BoxCollider>();
    if (!box) {
        return t.Position();
    }
    // Clamping in local space lets the box follow the piece's rotation and scale. With centre 0
    // and size 4, the local point (5, 1, 0) clamps to (2, 1, 0); a point inside the box is
    // returned unchanged.
    const glm::vec3 local = t.InverseTransformPoint(from);
    const glm::vec3 half = 0.5f * box->Size();
    const glm::vec3 nearest = glm::clamp(local, box->Center() - half, box->Center() + half);
    return t.TransformPoint(nearest);
}

float BasePiece::DistanceFrom(const glm::vec3& from) const {
    const glm::vec3 p = ClosestPoint(from);
    // Height is dropped, so an attacker above or below the box is at distance 0.
    return glm::distance(glm::vec2(p.x, p.z), glm::vec2(from.x, from.z));
}

BasePiece* BasePiece::NearestOpponentPiece(bool attackerIsEnemy, const glm::vec3& from,
                                           float* distance) {
    BasePiece* best = nullptr;
    float bestDistance = engine::kInfinity;
    // The attacker's side picks the opposite list: enemy attackers (true) search the player's
    // pieces.
    for (const auto& r : ListOf(attackerIsEnemy)) {
        BasePiece* piece = r.Get();
        if (!piece || !piece->Standing()) {
            continue;
        }
        const float d = piece->DistanceFrom(from);
        // On equal distances the piece listed first wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = piece;
        }
    }
    // Written even when no piece qualifies; the caller then receives infinity.
    if (distance) {
        *distance = bestDistance;
    }
    return best;
}

void BasePiece::Blast(const glm::vec3& center, float radius, float amount, bool playerPieces,
                      bool enemyPieces) {
    for (bool player : {true, false}) {
        if ((player && !playerPieces) || (!player && !enemyPieces)) {
            continue;
        }
        // Snapshot: nothing here removes pieces, but stay safe against callbacks.
        const PieceList pieces = ListOf(player);
        for (const auto& r : pieces) {
            BasePiece* piece = r.Get();
            // Unlike DistanceFrom this measures in three dimensions, so height counts. A centre
            // inside the box gives distance 0 and hits for any positive radius.
            if (piece && piece->Standing() &&
                glm::distance(piece->ClosestPoint(center), center) < radius) {
                // Lives may drop below zero: 15 less 20 leaves -5, and Standing is false from then
                // on.
                piece->lives -= amount;
            }
        }
    }
}

}  // namespace game
