/*
 * Keeps the state of a battle in step as units join and die, passes the tactic orders on to
 * subscribers, and stores the player's progress. Units enter through the Add functions and leave
 * through the matching death functions; both update a target list and its index together, so the
 * two describe the same units. InitGame empties the unit registries and so has to run before the
 * units of a new battle are added. Progress goes straight to the preferences store, where one key,
 * "LEVEL", serves two modes in turn and the Enter functions swap its value.
 */
#include "model/GameModel.h"

#include <algorithm>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

namespace game {

namespace {

// The enumerator's value is the array index and is not checked, so the enumerators must stay
// numbered from 0 and a new one needs a larger kEventCount in GameModelState.
std::vector<GameEvent>& ListOf(std::array<std::vector<GameEvent>, GameModel::kEventCount>& events,
                               GameModel::Event event) {
    return events[static_cast<size_t>(event)];
}

// Erasing moves the later entries down, which keeps their order but invalidates iterators to them,
// so a loop walking a registry by iterator must not register a death in that same list.
void RemoveOne(GameModel::ObjectList& list, const engine::Ref<engine::Object>& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

// The default applies when the key is absent; a stored 0 or 2 reads as false whatever the default
// is.
bool ReadFlag(std::string_view key, int def) {
    return engine::Preferences::Current().GetInt(key, def) == 1;
}

void WriteFlag(std::string_view key, bool value) {
    engine::Preferences::Current().SetInt(key, value ? 1 : 0);
}

std::string TabKey(int index) {
    return "TAB_SHOWN" + std::to_string(index);
}

}  // namespace

// ---------------------------------------------------------------- events

void GameModel::Subscribe(Event event, const GameEvent& callback) {
    ListOf(_events, event).push_back(callback);
}

void GameModel::Unsubscribe(Event event, const GameEvent& callback) {
    auto& list = ListOf(_events, event);
    auto it = std::find(list.rbegin(), list.rend(), callback);
    if (it != list.rend()) {
        // A reverse iterator's base() points one element past the one it refers to, hence the step
        // before converting. With entries A, B, A, unsubscribing A finds index 2, and
        // std::next(it).base() is index 2 again, leaving A, B.
        list.erase(std::next(it).base());
    }
}

size_t GameModel::SubscriberCount(Event event) {
    return ListOf(_events, event).size();
}

void GameModel::Fire(Event event) {
    // A copy, so callbacks may subscribe and unsubscribe (even on this list) while we walk it.
    const std::vector<GameEvent> snapshot = ListOf(_events, event);
    for (const GameEvent& callback : snapshot) {
        callback.Invoke();
    }
}

void GameModel::OnPlayerSelectAttackInvoke() {
    // Set before either event fires, so callbacks that read PlayerTactic already see the new
    // order.
    PlayerTactic = TacticTypes::Attack;
    Fire(Event::OnPlayerTacticChange);
    Fire(Event::OnPlayerAttackStart);
}

void GameModel::OnPlayerSelectDefenseInvoke() {
    PlayerTactic = TacticTypes::Defend;
    Fire(Event::OnPlayerTacticChange);
    Fire(Event::OnPlayerDefenseStart);
}

void GameModel::OnPlayerSelectIdleInvoke() {
    // With no assignment before it, a callback that reads PlayerTactic here still finds the last
    // Attack or Defend.
    Fire(Event::OnPlayerTacticChange);
    Fire(Event::OnPlayerIdleStart);
}

void GameModel::OnOpponentSelectAttackInvoke() {
    OpponentTactic = TacticTypes::Attack;
    Fire(Event::OnOpponentTacticChange);
    Fire(Event::OnOpponentAttackStart);
}

void GameModel::OnOpponentSelectDefenseInvoke() {
    OpponentTactic = TacticTypes::Defend;
    Fire(Event::OnOpponentTacticChange);
    Fire(Event::OnOpponentDefenseStart);
}

void GameModel::OnOpponentSelectIdleInvoke() {
    Fire(Event::OnOpponentTacticChange);
    Fire(Event::OnOpponentIdleStart);
}

void GameModel::OnPressMissionInvoke() {
    Fire(Event::OnPressMission);
}

void GameModel::OnPlayerWinInvoke() {
    Fire(Event::OnPlayerWin);
}

void GameModel::OnStartInvoke() {
    Fire(Event::OnStart);
}

// ---------------------------------------------------------------- registries

void GameModel::AddPlayerTroop(const engine::Ref<engine::Object>& troop, bool isStrong,
                               bool isHuman) {
    PlayerTroops.push_back(troop);
    ZombieTargets.push_back(troop);
    ZombieTargetsIndex.Added(troop);
    ArmyTargets.push_back(troop);
    ArmyTargetsIndex.Added(troop);
    if (isStrong) {
        PlayerStrongTroops.push_back(troop);
    }
    if (isHuman) {
        PlayerHumanTroops.push_back(troop);
    } else {
        PlayerNonHumanTroops.push_back(troop);
    }
}

void GameModel::AddZombieTroop(const engine::Ref<engine::Object>& troop) {
    ArmyTargets.push_back(troop);
    ArmyTargetsIndex.Added(troop);
    PlayerTargets.push_back(troop);
    PlayerTargetsIndex.Added(troop);
}

void GameModel::AddArmyTroop(const engine::Ref<engine::Object>& troop) {
    PlayerTargets.push_back(troop);
    PlayerTargetsIndex.Added(troop);
    ZombieTargets.push_back(troop);
    ZombieTargetsIndex.Added(troop);
}

// The strong and human flags given at registration are not kept, so every list the unit could be
// in is tried; the ones without it stay as they are. A unit added twice needs two calls to
// disappear.
void GameModel::RegisterPlayerTroopDeath(const engine::Ref<engine::Object>& troop) {
    RemoveOne(PlayerTroops, troop);
    RemoveOne(ArmyTargets, troop);
    ArmyTargetsIndex.Removed(troop);
    RemoveOne(ZombieTargets, troop);
    ZombieTargetsIndex.Removed(troop);
    RemoveOne(PlayerStrongTroops, troop);
    RemoveOne(PlayerHumanTroops, troop);
    RemoveOne(PlayerNonHumanTroops, troop);
}

void GameModel::RegisterArmyTroopDeath(const engine::Ref<engine::Object>& troop) {
    RemoveOne(PlayerTargets, troop);
    PlayerTargetsIndex.Removed(troop);
    RemoveOne(ZombieTargets, troop);
    ZombieTargetsIndex.Removed(troop);
}

void GameModel::RegisterZombieTroopDeath(const engine::Ref<engine::Object>& troop) {
    RemoveOne(ArmyTargets, troop);
    ArmyTargetsIndex.Removed(troop);
    RemoveOne(PlayerTargets, troop);
    PlayerTargetsIndex.Removed(troop);
}

// ---------------------------------------------------------------- battle set-up

void GameModel::InitGame() {
    ResetGold();
    AdditionalEnemyUnits = false;
    PlayerTactic = TacticTypes::Defend;
    GoldResources = {};
    // "From 2 to 4" includes 4.
    MinTroopsCountA = Level() <= 7 ? 1 : engine::Random::Range(2, 5);
    MinTroopsCountB = 2;
    PlayerGoldCollectors = {};
    PlayerTroops = {};
    PlayerHumanTroops = {};
    PlayerNonHumanTroops = {};
    EnemyGoldCollectors = {};
    PlayerStrongTroops = {};
    ArmyTargets = {};
    // Each index is cleared with its list; otherwise it would go on offering units of the previous
    // battle as targets.
    ArmyTargetsIndex.Cleared();
    ZombieTargets = {};
    ZombieTargetsIndex.Cleared();
    PlayerTargets = {};
    PlayerTargetsIndex.Cleared();
    CrouchCoverList = {};
}

// Level 1 gives 6 + 282 = 288, and level 10 gives 100 + 60 + 282 = 442. At level 11 the large term
// starts: 300 + 132 + 100 + 66 + 282 = 880. With MaxLevelCappedGold at its start-up value of 55,
// level 31 gives 1240 and level 32 would give 1258, so the result stays at 1250 from there on.
int GameModel::StartGold(int level) {
    int t = level < 11 ? 0 : 300 + 12 * std::clamp(level, 1, 50);
    if (level >= 2) {
        t += 100;
    }
    const int gold = t + 6 * std::min(level, MaxLevelCappedGold) + 282;
    return gold >= 1251 ? 1250 : gold;
}

void GameModel::ResetGold() {
    // Uses whatever "LEVEL" holds at this moment, which is the zone while the campaign is entered.
    Gold = StartGold(Level());
}

// ---------------------------------------------------------------- persisted progress

int GameModel::Level() {
    return std::clamp(engine::Preferences::Current().GetInt("LEVEL", 1), 0, HighestLevel);
}

void GameModel::SetLevel(int level) {
    engine::Preferences::Current().SetInt("LEVEL", std::clamp(level, 0, HighestLevel));
}

// The writes go in an order that leaves the formation level recoverable if the program stops
// between two of them: the value put aside is stored before the flag that says it is.
void GameModel::EnterCampaign() {
    // A second call would otherwise store the zone as the formation level and lose the real one.
    if (LevelHoldsZone()) {
        return;
    }
    engine::Preferences& prefs = engine::Preferences::Current();
    prefs.SetInt("FORMATION_LEVEL", Level());
    WriteFlag("LEVEL_HOLDS_ZONE", true);
    if (prefs.HasKey("CAMPAIGN_ZONE")) {
        // With "LEVEL" at 12 and a stored zone of 2, "FORMATION_LEVEL" becomes 12 and "LEVEL"
        // becomes 2; EnterFormationBattle later turns that back.
        SetLevel(prefs.GetInt("CAMPAIGN_ZONE", 0));
    }
}

void GameModel::EnterFormationBattle() {
    if (!LevelHoldsZone()) {
        return;
    }
    engine::Preferences& prefs = engine::Preferences::Current();
    prefs.SetInt("CAMPAIGN_ZONE", Level());
    SetLevel(prefs.GetInt("FORMATION_LEVEL", 1));
    // Cleared last: until then FormationLevel() reads the value put aside. Clearing it before
    // "LEVEL" is restored would let the zone pass for the formation level.
    WriteFlag("LEVEL_HOLDS_ZONE", false);
}

bool GameModel::LevelHoldsZone() {
    return ReadFlag("LEVEL_HOLDS_ZONE", 0);
}

int GameModel::FormationLevel() {
    if (!LevelHoldsZone()) {
        return Level();
    }
    // This read bypasses Level(), so it needs its own clamp.
    return std::clamp(engine::Preferences::Current().GetInt("FORMATION_LEVEL", 1), 0, HighestLevel);
}

bool GameModel::TutorialFinished() {
    return ReadFlag("TUTORIAL_FINISHEDA", 0);
}

void GameModel::SetTutorialFinished(bool value) {
    WriteFlag("TUTORIAL_FINISHEDA", value);
}

int GameModel::PlayerColor() {
    return engine::Preferences::Current().GetInt("PLAYER_COLOR", 0);
}

void GameModel::SetPlayerColor(int color) {
    engine::Preferences::Current().SetInt("PLAYER_COLOR", color);
}

bool GameModel::PlayerColorSet() {
    return ReadFlag("PLAYER_COLOR_SET", 0);
}

void GameModel::SetPlayerColorSet(bool value) {
    WriteFlag("PLAYER_COLOR_SET", value);
}

bool GameModel::FirstLaunch() {
    // The default of 1 makes a store without this key count as a first launch, until false is
    // written.
    return ReadFlag("FIRST_LAUNCH", 1);
}

void GameModel::SetFirstLaunch(bool value) {
    WriteFlag("FIRST_LAUNCH", value);
}

bool GameModel::FirstMissionPressed() {
    return ReadFlag("FIRST_MISSION_PRESSED", 0);
}

void GameModel::SetFirstMissionPressed(bool value) {
    WriteFlag("FIRST_MISSION_PRESSED", value);
}

bool GameModel::PlaceTutorialFinished() {
    return ReadFlag("PLACE_TUTORIAL_FINISHED", 0);
}

void GameModel::SetPlaceTutorialFinished(bool value) {
    WriteFlag("PLACE_TUTORIAL_FINISHED", value);
}

bool GameModel::IsTabSquareShown(int index) {
    return ReadFlag(TabKey(index), 0);
}

void GameModel::SetTabSquareShown(int index) {
    engine::Preferences::Current().SetInt(TabKey(index), 1);
}

}  // namespace game
