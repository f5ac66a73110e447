#pragma once
// GoldMinerWork: what makes a gold miner mine in the castle battle. On a miner's template, beside
// its Character. Once the unit's side has a home (the player's gate, or the opponent's release
// point), the miner registers in its side's collector list (GameModel::PlayerGoldCollectors or
// EnemyGoldCollectors) and loops:
//   walk to the nearest deposit → mine it (CollectResource once per frame) while the bucket fills
//   over `_secondsToFill` → carry the full bucket home → pay `_goldPerTrip` to its side (the
//   player's gold through CharacterManager::AddGold, the opponent's EnemySpawner::Gold) → again.
// A deposit that runs out mid-fill sends the miner to the next one with what it has; with no
// deposit left it brings home what it carries and waits there.
// Miners are workers: while they work they ignore their side's attack and idle orders (the
// Character stays in its no-action state). Without a home (the formation battle) this component
// does nothing and the miner fights like any unit. It leaves the collector list when the miner
// dies or the component goes away.

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class Character;
class GoldResource;
class ResourceBucketVisuals;

class GoldMinerWork : public engine::Component {
public:
    using State = void (GoldMinerWork::*)();

    // Internal gold units paid per full bucket (the player sees × 3).
    static constexpr int kGoldPerTrip = 12;
    // Within this of a deposit's centre the miner digs; within this of home it pays.
    static constexpr float kMiningReach = 2.2f;
    static constexpr float kHomeReach = 3.f;
    static constexpr std::string_view kMiningClip = "Mine";

    // ---- set on the template ----
    engine::Ref<Character> _character;
    engine::Ref<ResourceBucketVisuals> _bucket;
    int _goldPerTrip = kGoldPerTrip;
    float _secondsToFill = 5.f;

    // ---- run time ----
    State _state = nullptr;
    engine::Ref<GoldResource> _deposit;
    // 0 empty .. 1 full.
    float _load = 0.f;
    int _tripsPaid = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void ActionWaitForHome();
    void ActionToGold();
    void ActionMining();
    void ActionToHome();

    bool Working() const { return _registered; }
    // Where this miner pays; nullptr when its side has none in this battle.
    engine::Object* Home() const;

private:
    void Register();
    void Unregister();
    void StartToGold();
    void StartToHome();
    void Pay();
    void WalkTo(const glm::vec3& target);
    void HoldCharacter();
    GoldResource* NearestDeposit() const;
    bool IsEnemy() const;

    bool _registered = false;
    bool _registeredAsEnemy = false;
};

}  // namespace game
