#pragma once
// Manager: runs the castle battle of the Game scene for the location in GameModel.LocationInfo
// (a default "0_1" record when none is set). One per scene; published in `Instance` when it
// starts.
//
// When it starts it loads the location's scenery and both bases at the origin, finds its panels
// by name, clears the outcome flags and the kill count, measures both bases, writes the mission
// line and starts the battle (the start panel then fades out at `fadespeed` alpha per second).
// Every frame it pays the gold trickle while the player has no miners, sums each side's base
// strength for the texts and bars, counts the battle time, and decides the outcome: the
// player's base at 0 is a defeat (back after 3 s); a destroyed opponent base (with
// `destroyCastle`), enough kills or enough battle time is a victory (the victory panel after
// 1.4 s, the location completed, back after 4 more). A kill mission counts "at least": two
// kills in one frame that jump past the target still win.
//
// Player units are the objects tagged "Knight", opponent units those tagged "Enemy"; their
// producers give them the tags. Back means the campaign map; after the last locations of the last
// zone, the outro.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Manager : public engine::Component {
public:
    static constexpr const char* kPlayerUnitTag = "Knight";
    static constexpr const char* kEnemyUnitTag = "Enemy";
    static constexpr const char* kBackgroundPrefix = "Backgrounds/Background";
    static constexpr const char* kPlayerCastlePrefix = "PlayerCastles/PlayerCastle";
    static constexpr const char* kEnemyCastlePrefix = "EnemyCastles/EnemyCastle";
    // The first battle's guide, when the scene has one.
    static constexpr const char* kTutorialName = "Tutorial";
    static constexpr float kFirstGoldSeconds = 30.f;
    static constexpr float kLoadMapAfterDefeat = 3.f;
    static constexpr float kShowVictoryAfter = 1.4f;
    static constexpr float kLeaveAfterVictory = 4.f;

    // ---- set in the scene ----
    bool destroyCastle = true;
    int killEnemies = 0;
    int timeSeconds = 0;
    float fadespeed = 1.f;
    // The small top-down view of the field.
    engine::Ref<engine::Object> Minimap;

    // ---- found by name when the battle starts ----
    engine::Ref<engine::Object> GameOverMenu;
    engine::Ref<engine::Object> VictoryMenu;
    engine::Ref<engine::Object> GamePanel;
    engine::Ref<engine::Object> characterButtons;
    bool fading = false;
    float alpha = 1.f;
    bool showMinimap = true;
    engine::Ref<engine::Object> showHideUnitsButton;
    engine::Ref<engine::Object> showHideMinimapButton;
    engine::Ref<engine::Object> unitsLabel;
    engine::Ref<engine::Object> playerCastleStrengthText;
    engine::Ref<engine::Object> enemyCastleStrengthText;
    engine::Ref<engine::Object> playerCastleStrengthBar;
    engine::Ref<engine::Object> enemyCastleStrengthBar;
    engine::Ref<engine::Object> missionPanel;

    float playerCastleStrengthStart = 0.f;
    float enemyCastleStrengthStart = 0.f;
    float playerCastleStrength = 0.f;
    float enemyCastleStrength = 0.f;
    inline static thread_local int& enemiesKilled = engine::PerWorld<Manager, int>();
    float time = 0.f;
    inline static thread_local bool& gameOver = engine::PerWorld<Manager, bool, 0>();
    inline static thread_local bool& victory = engine::PerWorld<Manager, bool, 1>();
    inline static thread_local engine::Ref<engine::Object>& StartMenu =
        engine::PerWorld<Manager, engine::Ref<engine::Object>>();
    float _addGoldTimer = kFirstGoldSeconds;
    inline static thread_local engine::Ref<Manager>& Instance =
        engine::PerWorld<Manager, engine::Ref<Manager>>();
    bool _showedVictory = false;
    bool _setGameUIAfterAlpha = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // ---- bound to the battle UI ----
    void startGame();
    void openMissionPanel();
    void endGame();
    void surrender();
    void showHideUnits();
    void showHideMinimap();

    void GetCastleStrength();
    // The mission line for the mission fields (also written into "Mission text").
    std::string MissionLine() const;

    // ---- delayed calls by name ----
    void LoadMap();
    void LoadOutro();
    void ShowVictory();

    static void DescribeMethods(engine::MethodTable<Manager> m);

private:
    bool MissionWon() const;
    void FindSceneObjects();
    void UpdateUnitCounts();
};

}  // namespace game
