/*
 * Lets a unit attack pieces of the opposing base when no opposing unit is in reach.
 * TickTowardsPiece decides between unit and piece and either runs at the piece or hands over to
 * StartAttackingPiece, which sets ActionAttackingPiece as the unit's action. That action drains
 * the piece every tick and goes back to running when the piece is lost or a unit comes near.
 * `_pieceTarget` carries the choice between these methods.
 */
#include "units/CharacterSiege.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameModel.h"
#include "units/BasePiece.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"

namespace game {

namespace {

constexpr float kAimHeight = 2.f;

}  // namespace

glm::vec3 CharacterSiege::AimPoint(const BasePiece& piece) const {
    const glm::vec3 from = Self().GetTransform().Position();
    glm::vec3 p = piece.ClosestPoint(from);
    // Only x and z come from the closest point; the height is the piece's own plus kAimHeight, so
    // a piece at height 1 is aimed at 3.
    p.y = piece.GetTransform().Position().y + kAimHeight;
    return p;
}

bool CharacterSiege::TickTowardsPiece(Character* target, float targetDistance) {
    Character& me = Self();
    if (me._isArmy ||
        (me._isEnemy ? GameModel::PlayerBasePieces : GameModel::EnemyBasePieces).empty()) {
        _pieceTarget = nullptr;
        return false;
    }
    const glm::vec3 at = me.GetTransform().Position();
    float pieceDistance = 0.f;
    BasePiece* piece = BasePiece::NearestOpponentPiece(me._isEnemy, at, &pieceDistance);
    const float reach = me.minAttackDistance;
    const bool unitInReach = target && targetDistance < reach;
    // With a reach of 10, a unit at 25 and a piece at 8, the piece is chosen. With the piece at 12
    // the unit keeps priority, and with no unit at all the piece at 12 is run at.
    if (!piece || unitInReach || (target && pieceDistance >= reach)) {
        _pieceTarget = nullptr;
        return false;
    }
    _pieceTarget = piece;
    if (pieceDistance < reach) {
        // Melee units strike at once, while ranged units wait for their cooldown. The result is
        // true even while waiting, so the caller leaves the unit to the piece.
        if (!me.IsRanged() || me._attackCooldownTimer > me._attackCooldownMax) {
            StartAttackingPiece();
            me._attackCooldownTimer = 0.f;
        }
        return true;
    }
    // Started only on the change into running, so that the state is not begun again on each
    // decision tick.
    if (me._animationAction != &Character::RunningAnimationAction) {
        me.StartRunningAnimationAction();
    }
    if (engine::NavMeshAgent* agent = me.agent.Get()) {
        agent->SetDestination(piece->ClosestPoint(at));
    }
    return true;
}

void CharacterSiege::StartAttackingPiece() {
    Character& me = Self();
    BasePiece* piece = _pieceTarget.Get();
    if (!piece) {
        return;
    }
    helpers::SoundStop(me._walkAudioSource);
    // Shots aim at the piece, not at a far unit.
    me.currentTarget = nullptr;
    me.castleAttackPosition = AimPoint(*piece);
    me.LookAtFlat(me.castleAttackPosition);
    // Serves melee units too: without an archer it plays one of their attack clips.
    me.StartShootAttackAnimationAction();
    me._action = &Character::ActionAttackingPiece;
    me.StopAgent();
    me._aiTimer = 0.f;
}

void CharacterSiege::ActionAttackingPiece() {
    Character& me = Self();
    const float dt = me.GetWorld().DeltaTime();
    me._aiTimer += dt;
    BasePiece* piece = _pieceTarget.Get();
    if (!piece || !piece->Standing()) {
        _pieceTarget = nullptr;
        me.StartRunToOpponent();
        return;
    }
    // The choice of target is looked at again only between clips and after the refresh time, so a
    // swing or shot is not cut short by it.
    if (!helpers::ClipIsPlaying(me._animation) && me._aiTimer > Character::_aiRefresh) {
        me._aiTimer = 0.f;
        me.findCurrentOpponent();
        Character* target = me.currentTarget.Get();
        if (target && glm::distance(target->GetTransform().Position(),
                                    me.GetTransform().Position()) < me.minAttackDistance) {
            // An opponent unit came into reach: it comes first.
            _pieceTarget = nullptr;
            me.StartRunToOpponent();
            return;
        }
        // The search above may have set a far unit as target; it is cleared again so that shots
        // stay on the piece.
        me.currentTarget = nullptr;
        if (piece->DistanceFrom(me.GetTransform().Position()) >= me.minAttackDistance) {
            me.StartRunToOpponent();
            return;
        }
    }
    me.castleAttackPosition = AimPoint(*piece);
    me.LookAtFlat(me.castleAttackPosition);
    // Scaling by frame time makes the drain a rate: damage 10 with multiplier 1 takes 0.2 lives in
    // a 0.02 s frame, or 10 per second.
    piece->lives -= me.DamageMultiplierAgainstPiece() * dt * me.damage;
    if (me._animationAction != &Character::AttackAnimationAction) {
        me.StartAttackAnimationAction();
    }
}

}  // namespace game
