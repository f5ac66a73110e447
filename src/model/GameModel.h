#pragma once
// GameModel: the state of a battle and of the player's progress, reached through static members;
// it owns no scene object and has no frame update. The battle state belongs to the running world
// (GameModelState below): two worlds, on one thread or two, each see their own.
//
// - Gold, each side's tactic, per-battle settings: static fields, read and written directly.
// - Eleven events through which the battle flow commands every unit at once. Subscribe appends a
//   GameEvent; Unsubscribe removes the most recently added equal entry (same receiver and method)
//   and does nothing when there is none. Firing walks a copy of the list taken when the firing
//   begins: a callback added while a list fires is first called the next time that list fires (or
//   by a later list of the same invoke operation), and one removed while it fires is still called
//   in that firing. Entries whose receiver was destroyed are skipped.
// - Registries of units by side. A unit is passed by its scene object (a transform lives and dies
//   with its object), so every unit list holds Ref<Object>. Lists may hold an entry twice; a
//   removal takes out the first equal entry and does nothing when there is none. Entries of
//   destroyed units stay until their death is registered: readers test IsAlive() before use.
// - Persisted progress: accessors over engine::Preferences::Current(), read and written at the
//   moment of the call, nothing cached. A flag reads true only when the stored int is 1.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "model/BackgroundTypes.h"
#include "model/GameEvent.h"
#include "model/LocationInfo.h"
#include "model/TacticTypes.h"
#include "model/TargetIndex.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

class BasePiece;
class GoldResource;
class CrouchCover;

// The state of one world's battle and flow, one block per world (engine/core/WorldState.h).
// GameModel's static fields are references into the block of the world that runs on this thread;
// the values here are the start-up values. A new field goes here and gets its reference below.
struct GameModelState {
    using ObjectList = std::vector<engine::Ref<engine::Object>>;
    static constexpr int kEventCount = 11;

    int Gold = 0;
    TacticTypes PlayerTactic = TacticTypes::Defend;
    TacticTypes OpponentTactic = TacticTypes::Defend;
    std::vector<engine::Ref<GoldResource>> GoldResources;
    std::vector<engine::Ref<CrouchCover>> CrouchCoverList;
    ObjectList PlayerGoldCollectors;
    ObjectList PlayerTroops;
    ObjectList PlayerStrongTroops;
    ObjectList PlayerHumanTroops;
    ObjectList PlayerNonHumanTroops;
    ObjectList EnemyGoldCollectors;
    ObjectList PlayerTargets;
    ObjectList ZombieTargets;
    ObjectList ArmyTargets;
    // The three target lists sorted along the strip, kept by the registry operations.
    TargetIndex PlayerTargetsIndex;
    TargetIndex ZombieTargetsIndex;
    TargetIndex ArmyTargetsIndex;
    std::vector<engine::Ref<BasePiece>> PlayerBasePieces;
    std::vector<engine::Ref<BasePiece>> EnemyBasePieces;
    std::optional<game::LocationInfo> LocationInfo;
    std::shared_ptr<const engine::Sprite> EnemyHouseSprite;
    bool LoggedAppLaunch = false;
    int CurrentLocationIndex = 0;
    int EnemyUnitColor = 0;
    BackgroundTypes BackgroundType = BackgroundTypes::Forest;
    bool AdditionalEnemyUnits = false;
    int MinTroopsCountA = 8;
    int MinTroopsCountB = 4;
    int MaxLevelCappedGold = 55;
    std::array<std::vector<GameEvent>, kEventCount> _events;
};

class GameModel {
    static GameModelState& State() { return engine::WorldState<GameModelState>::Live(); }

public:
    using ObjectList = GameModelState::ObjectList;

    // ---- constants ----
    // From this level on the formation battle loads one of the last army templates.
    static constexpr int MaxLevel = 24;
    // The stored level is kept within 0..HighestLevel, so a damaged or edited store cannot drive
    // level arithmetic (wave counts, unlocks, gold) past what an int holds.
    static constexpr int HighestLevel = 9999;
    // Limit on live hostile units for enemy spawn points.
    static constexpr int MaxEnemyUnits = 190;
    // Gold and prices are shown to the player as the internal value times this.
    static constexpr int GoldFakeMultiplier = 3;
    static constexpr bool IsAmazon = false;
    static constexpr bool Blood = true;

    // ---- battle state ----
    inline static thread_local int& Gold = State().Gold;
    inline static thread_local TacticTypes& PlayerTactic = State().PlayerTactic;
    inline static thread_local TacticTypes& OpponentTactic = State().OpponentTactic;

    // ---- events ----
    enum class Event : int {
        OnPlayerTacticChange,
        OnPlayerAttackStart,
        OnPlayerDefenseStart,
        OnPlayerIdleStart,
        OnOpponentTacticChange,
        OnOpponentAttackStart,
        OnOpponentDefenseStart,
        OnOpponentIdleStart,
        OnPressMission,
        OnPlayerWin,
        OnStart,
    };
    static constexpr int kEventCount = GameModelState::kEventCount;

    static void Subscribe(Event event, const GameEvent& callback);
    static void Unsubscribe(Event event, const GameEvent& callback);
    // Entries in the list, including those whose receiver has died.
    static size_t SubscriberCount(Event event);

    static void SubscribeOnPlayerTacticChange(const GameEvent& e) {
        Subscribe(Event::OnPlayerTacticChange, e);
    }
    static void UnsubscribeOnPlayerTacticChange(const GameEvent& e) {
        Unsubscribe(Event::OnPlayerTacticChange, e);
    }
    static void SubscribeOnPlayerAttackStart(const GameEvent& e) {
        Subscribe(Event::OnPlayerAttackStart, e);
    }
    static void UnsubscribeOnPlayerAttackStart(const GameEvent& e) {
        Unsubscribe(Event::OnPlayerAttackStart, e);
    }
    static void SubscribeOnPlayerDefenseStart(const GameEvent& e) {
        Subscribe(Event::OnPlayerDefenseStart, e);
    }
    static void UnsubscribeOnPlayerDefenseStart(const GameEvent& e) {
        Unsubscribe(Event::OnPlayerDefenseStart, e);
    }
    static void SubscribeOnPlayerIdleStart(const GameEvent& e) {
        Subscribe(Event::OnPlayerIdleStart, e);
    }
    static void UnsubscribeOnPlayerIdleStart(const GameEvent& e) {
        Unsubscribe(Event::OnPlayerIdleStart, e);
    }
    static void SubscribeOnOpponentTacticChange(const GameEvent& e) {
        Subscribe(Event::OnOpponentTacticChange, e);
    }
    static void UnsubscribeOnOpponentTacticChange(const GameEvent& e) {
        Unsubscribe(Event::OnOpponentTacticChange, e);
    }
    static void SubscribeOnOpponentAttackStart(const GameEvent& e) {
        Subscribe(Event::OnOpponentAttackStart, e);
    }
    static void UnsubscribeOnOpponentAttackStart(const GameEvent& e) {
        Unsubscribe(Event::OnOpponentAttackStart, e);
    }
    static void SubscribeOnOpponentDefenseStart(const GameEvent& e) {
        Subscribe(Event::OnOpponentDefenseStart, e);
    }
    static void UnsubscribeOnOpponentDefenseStart(const GameEvent& e) {
        Unsubscribe(Event::OnOpponentDefenseStart, e);
    }
    static void SubscribeOnOpponentIdleStart(const GameEvent& e) {
        Subscribe(Event::OnOpponentIdleStart, e);
    }
    static void UnsubscribeOnOpponentIdleStart(const GameEvent& e) {
        Unsubscribe(Event::OnOpponentIdleStart, e);
    }
    static void SubscribeOnPressMission(const GameEvent& e) { Subscribe(Event::OnPressMission, e); }
    static void UnsubscribeOnPressMission(const GameEvent& e) {
        Unsubscribe(Event::OnPressMission, e);
    }
    static void SubscribeOnPlayerWin(const GameEvent& e) { Subscribe(Event::OnPlayerWin, e); }
    static void UnsubscribeOnPlayerWin(const GameEvent& e) { Unsubscribe(Event::OnPlayerWin, e); }
    static void SubscribeOnStart(const GameEvent& e) { Subscribe(Event::OnStart, e); }
    static void UnsubscribeOnStart(const GameEvent& e) { Unsubscribe(Event::OnStart, e); }

    // Player side: set the tactic (idle leaves it), fire the tactic change, then the order.
    static void OnPlayerSelectAttackInvoke();
    static void OnPlayerSelectDefenseInvoke();
    static void OnPlayerSelectIdleInvoke();
    // Opponent side: the same.
    static void OnOpponentSelectAttackInvoke();
    static void OnOpponentSelectDefenseInvoke();
    static void OnOpponentSelectIdleInvoke();
    static void OnPressMissionInvoke();
    static void OnPlayerWinInvoke();
    static void OnStartInvoke();

    // ---- registries (replaced by InitGame; empty before the first one) ----
    inline static thread_local std::vector<engine::Ref<GoldResource>>& GoldResources =
        State().GoldResources;
    inline static thread_local std::vector<engine::Ref<CrouchCover>>& CrouchCoverList =
        State().CrouchCoverList;
    // No model operation fills the two collector lists; the battle code only reads their sizes.
    inline static thread_local ObjectList& PlayerGoldCollectors = State().PlayerGoldCollectors;
    inline static thread_local ObjectList& PlayerTroops = State().PlayerTroops;
    inline static thread_local ObjectList& PlayerStrongTroops = State().PlayerStrongTroops;
    inline static thread_local ObjectList& PlayerHumanTroops = State().PlayerHumanTroops;
    inline static thread_local ObjectList& PlayerNonHumanTroops = State().PlayerNonHumanTroops;
    inline static thread_local ObjectList& EnemyGoldCollectors = State().EnemyGoldCollectors;
    // What the player's units may attack: opponent and third-side units.
    inline static thread_local ObjectList& PlayerTargets = State().PlayerTargets;
    // What the opponent's units may attack: player and third-side units.
    inline static thread_local ObjectList& ZombieTargets = State().ZombieTargets;
    // What third-side units may attack: player and opponent units.
    inline static thread_local ObjectList& ArmyTargets = State().ArmyTargets;
    // Each target list's index (TargetIndex.h), for choosing the nearest opponent.
    inline static thread_local TargetIndex& PlayerTargetsIndex = State().PlayerTargetsIndex;
    inline static thread_local TargetIndex& ZombieTargetsIndex = State().ZombieTargetsIndex;
    inline static thread_local TargetIndex& ArmyTargetsIndex = State().ArmyTargetsIndex;
    // The standing pieces of each side's home base (castle battle); each piece lists itself.
    inline static thread_local std::vector<engine::Ref<BasePiece>>& PlayerBasePieces =
        State().PlayerBasePieces;
    inline static thread_local std::vector<engine::Ref<BasePiece>>& EnemyBasePieces =
        State().EnemyBasePieces;

    // ---- per-battle settings ----
    // The campaign location of the current battle, set by the map screen (a copy of the
    // catalogue's record). Set means the Game scene is a castle battle; a formation battle
    // clears it when it starts.
    inline static thread_local std::optional<game::LocationInfo>& LocationInfo =
        State().LocationInfo;
    inline static thread_local std::shared_ptr<const engine::Sprite>& EnemyHouseSprite =
        State().EnemyHouseSprite;
    inline static thread_local bool& LoggedAppLaunch = State().LoggedAppLaunch;
    inline static thread_local int& CurrentLocationIndex = State().CurrentLocationIndex;
    inline static thread_local int& EnemyUnitColor = State().EnemyUnitColor;
    inline static thread_local BackgroundTypes& BackgroundType = State().BackgroundType;
    // Reinforcements joined: units created from now on go straight for an opponent.
    inline static thread_local bool& AdditionalEnemyUnits = State().AdditionalEnemyUnits;
    // Thresholds on the size of PlayerTroops for damage scaling.
    inline static thread_local int& MinTroopsCountA = State().MinTroopsCountA;
    inline static thread_local int& MinTroopsCountB = State().MinTroopsCountB;
    // Cap on the level term of the gold rule.
    inline static thread_local int& MaxLevelCappedGold = State().MaxLevelCappedGold;

    static void AddPlayerTroop(const engine::Ref<engine::Object>& troop, bool isStrong,
                               bool isHuman);
    static void AddZombieTroop(const engine::Ref<engine::Object>& troop);
    static void AddArmyTroop(const engine::Ref<engine::Object>& troop);
    static void RegisterPlayerTroopDeath(const engine::Ref<engine::Object>& troop);
    static void RegisterArmyTroopDeath(const engine::Ref<engine::Object>& troop);
    static void RegisterZombieTroopDeath(const engine::Ref<engine::Object>& troop);

    // ---- battle set-up ----
    // Gold from the level; fresh registries; player tactic Defend. Fires no event and draws one
    // random integer only above level 7.
    static void InitGame();
    static void ResetGold();
    // The gold a formation battle at this level starts with (internal units).
    static int StartGold(int level);

    // ---- persisted progress ----
    static int Level();  // "LEVEL", default 1, within 0..HighestLevel
    static void SetLevel(int level);
    // "LEVEL" is the formation battle's level in that battle and the zone on the campaign map.
    // Entering the campaign (the map opens) puts the formation level aside under
    // "FORMATION_LEVEL" and brings back the zone the campaign last stored ("CAMPAIGN_ZONE"; the
    // first time, the stored value stays as it is); entering the formation battle does the
    // reverse. Either call does nothing when "LEVEL" already holds its mode's value
    // ("LEVEL_HOLDS_ZONE"). So a campaign mission never costs formation progress.
    static void EnterCampaign();
    static void EnterFormationBattle();
    static bool LevelHoldsZone();
    // The formation battle's level whichever mode "LEVEL" serves now.
    static int FormationLevel();
    static bool TutorialFinished();  // "TUTORIAL_FINISHEDA"
    static void SetTutorialFinished(bool value);
    static int PlayerColor();  // "PLAYER_COLOR", default 0
    static void SetPlayerColor(int color);
    static bool PlayerColorSet();  // "PLAYER_COLOR_SET"
    static void SetPlayerColorSet(bool value);
    static bool FirstLaunch();  // "FIRST_LAUNCH", default true
    static void SetFirstLaunch(bool value);
    static bool FirstMissionPressed();  // "FIRST_MISSION_PRESSED"
    static void SetFirstMissionPressed(bool value);
    static bool PlaceTutorialFinished();  // "PLACE_TUTORIAL_FINISHED"
    static void SetPlaceTutorialFinished(bool value);
    // "TAB_SHOWN" + index in decimal; the setter always writes 1.
    static bool IsTabSquareShown(int index);
    static void SetTabSquareShown(int index);

private:
    static void Fire(Event event);

    inline static thread_local std::array<std::vector<GameEvent>, kEventCount>& _events =
        State()._events;
};

}  // namespace game
