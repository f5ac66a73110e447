/*
 * Runs a miner as a state machine: OnUpdate() calls the method held in `_state`, and a state moves
 * on by storing the next one, which runs a frame later. The miner's Character supplies the agent
 * and the clips, while this component steers them and keeps the Character from acting on its own.
 * Deposits are shared through GameModel::GoldResources, so several miners can drain the same one.
 * Registration happens on leaving the waiting state and is undone when the Character is gone or
 * the component is disabled.
 */
#include "production/GoldMinerWork.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameModel.h"
#include "production/CharacterManager.h"
#include "production/EnemyCastleVisuals.h"
#include "production/EnemySpawner.h"
#include "production/GoldResource.h"
#include "production/PlayerCastleVisuals.h"
#include "production/ResourceBucketVisuals.h"
#include "units/Character.h"

namespace game {

namespace {

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Erases at most one entry and does nothing when the object is not listed.
void RemoveFirst(GameModel::ObjectList& list, const engine::Object* o) {
    auto it = std::find_if(list.begin(), list.end(),
                           [o](const engine::Ref<engine::Object>& r) { return r == o; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

void GoldMinerWork::OnStart() {
    _state = &GoldMinerWork::ActionWaitForHome;
    if (ResourceBucketVisuals* bucket = _bucket.Get()) {
        bucket->SetFillPercent(0.f);
    }
}

void GoldMinerWork::OnUpdate() {
    Character* c = _character.Get();
    if (!c) {
        // The unit died (its Character goes first when a death clip plays).
        Unregister();
        return;
    }
    // Null before OnStart() and after Unregister() has taken the miner off its list; no state runs
    // then.
    if (_state) {
        (this->*_state)();
    }
}

void GoldMinerWork::OnDisable() {
    Unregister();
}

bool GoldMinerWork::IsEnemy() const {
    const Character* c = _character.Get();
    return c && c->IsZombie();
}

engine::Object* GoldMinerWork::Home() const {
    // The spawner's release point comes first; the castle's gate serves only when there is no
    // spawner or its point is unset.
    if (IsEnemy()) {
        if (EnemySpawner* spawner = EnemySpawner::Instance.Get()) {
            if (engine::Object* at = spawner->_spawnPos.Get()) {
                return at;
            }
        }
        EnemyCastleVisuals* castle = EnemyCastleVisuals::Instance.Get();
        return castle ? castle->GatePosEnemy.Get() : nullptr;
    }
    PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance.Get();
    return castle ? castle->GatePosPlayer.Get() : nullptr;
}

void GoldMinerWork::Register() {
    if (_registered) {
        return;
    }
    // The side is remembered because Unregister() can run when the Character is already gone.
    // IsEnemy() would then answer false, and an enemy miner would be looked for in the player's
    // list.
    _registeredAsEnemy = IsEnemy();
    (_registeredAsEnemy ? GameModel::EnemyGoldCollectors : GameModel::PlayerGoldCollectors)
        .emplace_back(&GetObject());
    _registered = true;
}

void GoldMinerWork::Unregister() {
    if (!_registered) {
        return;
    }
    RemoveFirst(
        _registeredAsEnemy ? GameModel::EnemyGoldCollectors : GameModel::PlayerGoldCollectors,
        &GetObject());
    _registered = false;
    _state = nullptr;
}

void GoldMinerWork::HoldCharacter() {
    // Orders to the whole side reach miners too; a working miner stays out of the fight.
    Character* c = _character.Get();
    // Target and attack flag are cleared only when something has changed the action, not on every
    // frame.
    if (c && c->_action != &Character::ActionNoAction) {
        c->_action = &Character::ActionNoAction;
        c->currentTarget = nullptr;
        c->IsAttacking = false;
    }
}

void GoldMinerWork::WalkTo(const glm::vec3& target) {
    Character* c = _character.Get();
    engine::NavMeshAgent* agent = c ? c->agent.Get() : nullptr;
    if (!agent) {
        return;
    }
    agent->SetStopped(false);
    // Called every frame while walking, so a new destination is set only when there is none or the
    // target lies more than 0.5 from the current one on the ground.
    if (!agent->HasDestination() || FlatDistance(agent->Destination(), target) > 0.5f) {
        agent->SetDestination(target);
    }
    engine::ClipPlayer* clips = c->_animation.Get();
    if (clips && !clips->IsPlaying(c->RUNNING)) {
        c->PlayAnimation(c->RUNNING);
    }
}

GoldResource* GoldMinerWork::NearestDeposit() const {
    const glm::vec3 me = GetTransform().Position();
    GoldResource* best = nullptr;
    float bestDistance = engine::kInfinity;
    for (const auto& r : GameModel::GoldResources) {
        GoldResource* gold = r.Get();
        // A deposit can be marked for destruction while it is still listed; choosing it would send
        // the miner to something about to vanish.
        if (!gold || gold->IsDestroying() || gold->GetObject().IsDestroying()) {
            continue;
        }
        const float d = FlatDistance(gold->GetTransform().Position(), me);
        if (d < bestDistance) {
            bestDistance = d;
            best = gold;
        }
    }
    return best;
}

void GoldMinerWork::ActionWaitForHome() {
    // Asked again every frame, so a home that appears later still starts the work. Until then
    // HoldCharacter() is not called and the Character follows its own orders.
    if (!Home()) {
        return;
    }
    // A miner digging in one place is not stuck: no start-position watchdog.
    if (Character* c = _character.Get()) {
        c->CancelInvoke("SetStartPos");
        c->CancelInvoke("CheckStartPos");
    }
    Register();
    StartToGold();
}

void GoldMinerWork::StartToGold() {
    _deposit = NearestDeposit();
    if (!_deposit) {
        // Nothing left to dig: bring home what there is, then wait for a deposit.
        if (_load > 0.f) {
            StartToHome();
            return;
        }
        // ActionToGold() searches again each frame while it has no deposit, so entering it
        // empty-handed is how the miner waits.
        _state = &GoldMinerWork::ActionToGold;
        return;
    }
    _state = &GoldMinerWork::ActionToGold;
}

void GoldMinerWork::ActionToGold() {
    HoldCharacter();
    GoldResource* gold = _deposit.Get();
    if (!gold || gold->GetObject().IsDestroying()) {
        _deposit = NearestDeposit();
        gold = _deposit.Get();
        if (!gold) {
            if (_load > 0.f) {
                StartToHome();
            }
            return;
        }
    }
    const glm::vec3 at = gold->GetTransform().Position();
    if (FlatDistance(at, GetTransform().Position()) <= kMiningReach) {
        // OnUpdate() returns early when the Character is gone, so a state method can rely on
        // having one.
        Character* c = _character.Get();
        if (engine::NavMeshAgent* agent = c->agent.Get()) {
            agent->SetStopped(true);
            agent->ResetPath();
        }
        // The miner's own height replaces the deposit's so that it turns without tilting. Almost
        // on top of the deposit there is no usable direction, and the turn is skipped.
        glm::vec3 look = at;
        look.y = GetTransform().Position().y;
        if (FlatDistance(look, GetTransform().Position()) > 0.01f) {
            GetTransform().LookAt(look);
        }
        _state = &GoldMinerWork::ActionMining;
        return;
    }
    WalkTo(at);
}

void GoldMinerWork::ActionMining() {
    HoldCharacter();
    GoldResource* gold = _deposit.Get();
    // Another miner may have used up the deposit since the last frame.
    if (!gold || gold->GetObject().IsDestroying()) {
        StartToGold();
        return;
    }
    Character* c = _character.Get();
    if (engine::ClipPlayer* clips = c->_animation.Get(); clips && !clips->IsPlaying()) {
        clips->Play(std::string(kMiningClip));
    }
    // This call can destroy the deposit, so `gold` is not touched after it; the next mining frame
    // checks the handle again.
    gold->CollectResource();
    // With 5 seconds to fill and a frame of 0.02 s the load grows by 0.004, so about 250 frames
    // fill the bucket. The floor of 0.01 prevents a division by zero.
    _load = std::min(1.f, _load + GetWorld().DeltaTime() / std::max(_secondsToFill, 0.01f));
    if (ResourceBucketVisuals* bucket = _bucket.Get()) {
        bucket->SetFillPercent(_load);
    }
    if (_load >= 1.f) {
        StartToHome();
    }
}

void GoldMinerWork::StartToHome() {
    _state = &GoldMinerWork::ActionToHome;
}

void GoldMinerWork::ActionToHome() {
    HoldCharacter();
    engine::Object* home = Home();
    // With its home gone the miner keeps its load and asks again next frame.
    if (!home) {
        return;
    }
    const glm::vec3 at = home->GetTransform().Position();
    if (FlatDistance(at, GetTransform().Position()) <= kHomeReach) {
        Pay();
        StartToGold();
        return;
    }
    WalkTo(at);
}

// Adding 0.5 before the cast rounds to the nearest unit: 12 at half load pays 6, while a load of
// 0.04 gives 0.48 and pays 0. In that case the bucket is still emptied, but no trip is counted.
// The amount has to be worked out before `_load` is cleared.
void GoldMinerWork::Pay() {
    // A part-filled bucket (the field ran dry) pays its share.
    const int amount = static_cast<int>(static_cast<float>(_goldPerTrip) * _load + 0.5f);
    _load = 0.f;
    if (ResourceBucketVisuals* bucket = _bucket.Get()) {
        bucket->SetFillPercent(0.f);
    }
    if (amount <= 0) {
        return;
    }
    ++_tripsPaid;
    if (IsEnemy()) {
        EnemySpawner::Gold += static_cast<float>(amount);
    } else if (CharacterManager* manager = CharacterManager::Instance.Get()) {
        manager->AddGold(amount, true);
    } else {
        GameModel::Gold += amount;
    }
}

}  // namespace game
