/*
 * Runs one castle battle to its end by stepping a world in fixed frames and letting a scripted
 * player act between frames. The location, the level and the random seed go into GameModel and the
 * random generator before the world is made and the Game scene loaded. After each step the loop
 * looks for an outcome, and twice a simulated second it lets the player queue a unit and choose a
 * tactic. The player and the final report both read the unit lists that GameModel keeps as static
 * state, so one battle at a time can use them.
 */
#include "app/CastleSim.h"

#include <algorithm>
#include <cmath>

#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/CastleData.h"
#include "content/CastleField.h"
#include "content/UnitData.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "production/CharacterManager.h"
#include "services/InterstitialIntegration.h"
#include "units/Character.h"
#include "units/CharacterFigure.h"

namespace app {

namespace {

using game::GameModel;

// Living miners plus those still in the build queue.
constexpr int kWantedMiners = 4;
constexpr size_t kMaxQueue = 2;
// Simulated seconds, so about 15 frames at the default frame time.
constexpr double kThinkEvery = 0.5;
// Opponent units nearer than this to the player's side of the middle count as coming at it.
constexpr float kMiddleBand = 40.f;
constexpr int kSmallestAttack = 4;

// Counts entries whose object is still alive, since a list may still hold dead ones that size()
// would include.
int LiveCount(const GameModel::ObjectList& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& e) { return e.IsAlive(); }));
}

bool IsMiner(game::UnitTypes t) {
    return t == game::UnitTypes::GoldMiner || t == game::UnitTypes::GoldMinerAlien;
}

// What a unit is worth in a fight, from its data: staying power times hitting power, ranged
// units counted up for fighting from behind.
double Strength(game::UnitTypes type) {
    // A type with no data scores 0, which still lets Build pick it when nothing else is
    // affordable.
    const game::UnitData* u = game::GetUnitData().Find(type);
    if (!u) {
        return 0;
    }
    // The square root keeps the score on the scale of its inputs: 100 lives and 25 damage give 50,
    // or 65 for a ranged unit.
    const double worth = std::sqrt(static_cast<double>(u->lives) * static_cast<double>(u->damage));
    return u->ranged ? worth * 1.3 : worth;
}

class AutoPlayer {
public:
    explicit AutoPlayer(int buttons) : _buttons(buttons) {}

    int built = 0;

    void Think(game::CharacterManager& production) {
        Build(production);
        Order();
    }

private:
    // Queues at most one unit per call, with miners taking precedence over soldiers.
    void Build(game::CharacterManager& production) {
        if (production.buildQueue.size() >= kMaxQueue) {
            return;
        }
        // The smaller of the two counts keeps each index below within production.troops.
        const int count = std::min(_buttons, static_cast<int>(production.troops.size()));
        const auto queue = [&](int i) {
            production.OnSelectUnit(i);
            production.AddCharacterToBuildQueue(i);
            ++built;
        };
        // The queue holds indexes into troops, and index 0 is the miner's. Counting queued miners
        // avoids ordering too many: three living and one queued already make four.
        const int queuedMiners = static_cast<int>(
            std::count(production.buildQueue.begin(), production.buildQueue.end(), 0));
        const int miners = LiveCount(GameModel::PlayerGoldCollectors) + queuedMiners;
        if (count > 0 && miners < kWantedMiners) {
            if (GameModel::Gold >= production.GetUnitPrice(0)) {
                queue(0);
            }
            // Returns even when the miner is too dear, so the gold is kept for it and not spent on
            // a soldier.
            return;
        }
        int best = -1;
        double bestStrength = 0;
        for (int i = 1; i < count; ++i) {
            const game::Troop& t = production.troops[static_cast<size_t>(i)];
            if (IsMiner(t.UnitType) || GameModel::Gold < t.troopCosts) {
                continue;
            }
            const double s = Strength(t.UnitType);
            // A strict comparison leaves a tie with the lower button.
            if (best < 0 || s > bestStrength) {
                best = i;
                bestStrength = s;
            }
        }
        // Save up for something better than the cheapest soldier while the front is quiet.
        if (best >= 0) {
            queue(best);
        }
    }

    void Order() {
        int army = 0;
        for (const auto& e : GameModel::PlayerTroops) {
            const engine::Object* o = e.Get();
            if (!o) {
                continue;
            }
            // A miner can be in PlayerTroops too, so it is recognised by finding the same object
            // among the gold collectors.
            bool miner = false;
            for (const auto& m : GameModel::PlayerGoldCollectors) {
                miner = miner || m.Get() == o;
            }
            army += miner ? 0 : 1;
        }
        int coming = 0;
        for (const auto& e : GameModel::PlayerTargets) {
            if (const engine::Object* o = e.Get()) {
                const auto* c = o->GetComponent<game::Character>();
                // Opponents are told apart by unit type; one without a Character component counts
                // as a fighter.
                const bool miner = c && IsMiner(c->UnitType);
                if (!miner &&
                    o->GetTransform().Position().x < content::castlefield::kMiddleX + kMiddleBand) {
                    ++coming;
                }
            }
        }
        // Four against three attacks; five against five defends.
        const bool attack = army >= kSmallestAttack && army > coming;
        // The order is given just when the tactic differs, so it is not repeated at each think.
        if (attack && GameModel::PlayerTactic != game::TacticTypes::Attack) {
            GameModel::OnPlayerSelectAttackInvoke();
        } else if (!attack && GameModel::PlayerTactic != game::TacticTypes::Defend) {
            GameModel::OnPlayerSelectDefenseInvoke();
        }
    }

    int _buttons;
};

}  // namespace

CastleSimResult SimulateCastleBattle(const CastleSimSettings& s) {
    CastleSimResult result;
    result.location = s.location;
    result.seed = s.seed;
    int zone = 0;
    int index = 0;
    // Also fills zone and index, which the lines below store as the level and the current
    // location.
    const game::LocationInfo* location =
        game::LocationMissionRegistry::FindLocation(s.location, &zone, &index);
    if (!location) {
        return result;
    }
    result.known = true;

    // As the map starts a mission.
    GameModel::LocationInfo = *location;
    GameModel::CurrentLocationIndex = index;
    GameModel::SetLevel(zone);
    game::InterstitialIntegration::ResetProcessState();
    // Seeded before the scene loads, so random draws made while loading also follow from the seed.
    engine::Random::Seed(s.seed);
    engine::World world;
    platform::HeadlessBackend backend;
    backend.Attach(world);
    world.MakeCurrent();
    // Nothing draws the particles: they keep only their lifetimes.
    world.GetSystem<engine::ParticleSimulation>().SetDrawn(false);
    // Nor the figures: their poses are handed over only when asked for.
    game::CharacterFigure::PosesOnDemand = true;
    if (!world.LoadSceneNow("Game")) {
        return result;
    }

    AutoPlayer player(location->PlayerAvailableUnitTypes());
    double seconds = 0;
    double nextThink = 0;
    while (seconds < s.timeLimit) {
        world.Step(s.frameTime);
        seconds += s.frameTime;
        // Fetched again after each step, because the step may have removed the manager.
        game::Manager* manager = game::Manager::Instance.Get();
        if (!manager) {
            break;
        }
        if (game::Manager::victory) {
            result.outcome = CastleOutcome::Victory;
            break;
        }
        if (game::Manager::gameOver) {
            result.outcome = CastleOutcome::Defeat;
            break;
        }
        if (seconds >= nextThink) {
            // Advancing by the interval, not from the current time, keeps the average rate steady
            // when frames do not divide it evenly.
            nextThink += kThinkEvery;
            if (game::CharacterManager* production = game::CharacterManager::Instance.Get()) {
                player.Think(*production);
            }
        }
    }
    if (const game::Manager* manager = game::Manager::Instance.Get()) {
        result.seconds = manager->time;
        result.playerCastle = static_cast<int>(manager->playerCastleStrength);
        result.enemyCastle = static_cast<int>(manager->enemyCastleStrength);
    }
    // Miners are included here, unlike in the army count of Order.
    result.playerUnits = LiveCount(GameModel::PlayerTroops);
    result.enemyUnits = LiveCount(GameModel::PlayerTargets);
    result.built = player.built;
    // The next formation battle of this process must not inherit the location.
    GameModel::LocationInfo.reset();
    return result;
}

}  // namespace app
