/*
 * Sets up a castle battle and drives it frame by frame to a defeat or a victory. OnStart builds
 * the field from the location record before it measures the bases, as the start strengths are the
 * full mark of the bars. OnUpdate then refreshes strengths and time first and judges the outcome
 * from them; the flags gameOver and victory lead to a panel and a delayed scene change called by
 * name. The surrender button and the kill callback feed the same flags and count, so neither has
 * to show an outcome itself.
 */
#include "battle/Manager.h"

#include <algorithm>
#include <cmath>

#include "audio/GameSounds.h"
#include "audio/SoundsGroup.h"
#include "battle/Castle.h"
#include "battle/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/LocationInfo.h"
#include "model/UnitsRegistry.h"
#include "production/CharacterManager.h"
#include "units/Character.h"

namespace game {

namespace {

// The first object of the scene with this name, shown or hidden: panels are looked up once and
// some start hidden.
engine::Object* Named(engine::World& world, std::string_view name) {
    // With duplicate names the earliest in the list wins, but an object on its way out is passed
    // over so it cannot stand in for a live one.
    for (const auto& o : world.Objects()) {
        if (o->Name() == name && !o->IsDestroying()) {
            return o.get();
        }
    }
    return nullptr;
}

// The text of a label object, on it or on its first child that has one.
engine::UiText* TextOf(engine::Object* o) {
    if (!o) {
        return nullptr;
    }
    if (auto* text = o->GetComponent<engine::UiText>()) {
        return text;
    }
    return o->GetComponentInChildren<engine::UiText>(true);
}

void SetText(engine::Object* o, const std::string& text) {
    if (engine::UiText* label = TextOf(o)) {
        label->SetText(text);
    }
}

void SetActive(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

bool IsActive(const engine::Ref<engine::Object>& o) {
    return o && o->ActiveSelf();
}

// Adds up each Castle on the tagged objects, as one object may carry several. Pieces at or below 0
// are left out so that overkill does not eat into the rest: lives of 100 and -20 give 100, not 80.
// A result of 0 means no piece is left standing.
float SumOfLives(const engine::World& world, const char* tag) {
    float sum = 0.f;
    for (engine::Object* o : world.FindAllWithTag(tag)) {
        for (Castle* c : o->GetComponents<Castle>()) {
            if (c->lives > 0.f) {
                sum += c->lives;
            }
        }
    }
    return sum;
}

}  // namespace

// The order matters: the record must exist before it is read, the bases before they are measured,
// and startGame comes last because it sets the time scale, held at 0 during the set-up, to 1.
void Manager::OnStart() {
    Instance = this;
    UnitsRegistry::Init();
    if (!GameModel::LocationInfo) {
        GameModel::LocationInfo.emplace("0_1", 0, 0, 0, 0, "Default", 6, 600, false);
    }
    // A reference into GameModel that is used until the bases are created, so nothing in between
    // may replace the record.
    const LocationInfo& location = *GameModel::LocationInfo;
    // Fresh registries (a previous battle's units and miners must not count here) and the
    // location's start gold.
    GameModel::InitGame();
    GameModel::Gold = location.PlayerStartGold();
    engine::Log("GameModel.LocationInfo.BackgroundIndex = " +
                std::to_string(location.BackgroundIndex()));

    GameFactory::CreateSceneObject(kBackgroundPrefix + std::to_string(location.BackgroundIndex()),
                                   glm::vec3(0.f));
    GameFactory::CreateSceneObject(
        kEnemyCastlePrefix + std::to_string(location.OpponentCastleIndex()), glm::vec3(0.f));
    GameFactory::CreateSceneObject(
        kPlayerCastlePrefix + std::to_string(location.PlayerCastleIndex()), glm::vec3(0.f));

    FindSceneObjects();
    GetWorld().SetTimeScale(0.f);

    StartMenu = Named(GetWorld(), "Start panel");
    GameOverMenu = Named(GetWorld(), "Game over panel");
    VictoryMenu = Named(GetWorld(), "Victory panel");
    GamePanel = Named(GetWorld(), "Game panel");
    SetActive(StartMenu, true);
    SetActive(GameOverMenu, false);
    SetActive(VictoryMenu, false);
    SetActive(GamePanel, false);

    // These three are kept per world and not in this object, so values of an earlier battle could
    // carry over if they were not cleared.
    gameOver = false;
    victory = false;
    enemiesKilled = 0;
    if (engine::Object* start = StartMenu.Get()) {
        if (auto* image = start->GetComponent<engine::UiImage>()) {
            alpha = image->GetColor().a;
        }
    }
    // Opponent deaths count towards a kill mission while this battle runs.
    Character::EnemyKilled = [] { ++enemiesKilled; };
    // Production stops once this battle is over.
    CharacterManager::BattleIsOver = [] { return gameOver; };

    // The bases were instantiated this frame; their pieces count at once.
    GetCastleStrength();
    playerCastleStrengthStart = playerCastleStrength;
    enemyCastleStrengthStart = enemyCastleStrength;

    // The line is written once, here; openMissionPanel only shows it, so later changes to the
    // mission fields do not reach the panel.
    if (engine::Object* mission = missionPanel.Get()) {
        engine::Transform* textObject = mission->GetTransform().Find("Mission text");
        SetText(textObject ? &textObject->GetObject() : nullptr, MissionLine());
    }
    SetActive(missionPanel, false);

    time = 0.f;
    startGame();
}

void Manager::OnDestroy() {
    // Another Manager may have published itself by now; without this test its Instance and
    // callbacks would be cleared.
    if (Instance.Get() == this) {
        Instance.Reset();
        Character::EnemyKilled = nullptr;
        CharacterManager::BattleIsOver = nullptr;
    }
}

void Manager::FindSceneObjects() {
    engine::World& world = GetWorld();
    characterButtons = Named(world, "Character panel");
    showHideUnitsButton = Named(world, "Show/hide units");
    showHideMinimapButton = Named(world, "Show/hide minimap");
    unitsLabel = Named(world, "Amount of units label");
    playerCastleStrengthText = Named(world, "Player castle strength text");
    enemyCastleStrengthText = Named(world, "Enemy castle strength text");
    playerCastleStrengthBar = Named(world, "Player castle strength bar");
    enemyCastleStrengthBar = Named(world, "Enemy castle strength bar");
    missionPanel = Named(world, "Mission");
}

// The castle goal takes the whole line. Otherwise a goal below 1 counts as none: 20 kills and 0
// seconds give "Kill 20 enemies.", while 20 kills and 90 seconds give both lines.
std::string Manager::MissionLine() const {
    if (destroyCastle) {
        return "Destroy castle of the opponent";
    }
    if (killEnemies < 1 && timeSeconds < 1) {
        return "No mission";
    }
    if (killEnemies < 1) {
        return "Battle at least " + std::to_string(timeSeconds) + " seconds.";
    }
    if (timeSeconds < 1) {
        return "Kill " + std::to_string(killEnemies) + " enemies.";
    }
    return "- Kill " + std::to_string(killEnemies) + " enemies. \n- Battle at least " +
           std::to_string(timeSeconds) + " seconds.";
}

// Hides the children of the start panel but not the panel, whose own image must stay visible for
// OnUpdate to fade it.
void Manager::startGame() {
    if (engine::Object* start = StartMenu.Get()) {
        for (engine::Transform* child : start->GetTransform().Children()) {
            child->GetObject().SetActive(false);
        }
    }
    GetWorld().SetTimeScale(1.f);
    fading = true;
}

void Manager::openMissionPanel() {
    SetActive(missionPanel, true);
}

void Manager::endGame() {
    GetWorld().Quit();
}

// Stops time and raises the flag; the defeat panel comes from the branch of OnUpdate that also
// answers a fallen base.
void Manager::surrender() {
    GetWorld().SetTimeScale(0.f);
    gameOver = true;
}

void Manager::showHideUnits() {
    engine::Object* buttons = characterButtons.Get();
    if (!buttons) {
        return;
    }
    buttons->SetActive(!buttons->ActiveSelf());
    SetText(showHideUnitsButton.Get(), buttons->ActiveSelf() ? "-" : "+");
}

// Changes only the wish; OnUpdate applies it, since open menus hide the minimap too.
void Manager::showHideMinimap() {
    showMinimap = !showMinimap;
    SetText(showHideMinimapButton.Get(), showMinimap ? "-" : "+");
}

void Manager::GetCastleStrength() {
    enemyCastleStrength = SumOfLives(GetWorld(), Castle::kEnemyCastleTag);
    playerCastleStrength = SumOfLives(GetWorld(), Castle::kPlayerCastleTag);
}

// OnUpdate must refresh strengths and time before this is called. With kill and time goals both
// set, both must be met: for 20 kills and 60 seconds, 25 kills at 59 seconds is not yet a win.
// With neither set, only the castle can win.
bool Manager::MissionWon() const {
    if (destroyCastle && enemyCastleStrength <= 0.f) {
        return true;
    }
    const float seconds = static_cast<float>(timeSeconds);
    if (killEnemies > 0 && timeSeconds > 0) {
        return enemiesKilled >= killEnemies && time > seconds;
    }
    if (killEnemies <= 0 && timeSeconds > 0) {
        return time > seconds;
    }
    if (killEnemies > 0) {
        // At least the target: two opponents dying in one frame may jump past it.
        return enemiesKilled >= killEnemies;
    }
    return false;
}

void Manager::OnUpdate() {
    engine::World& world = GetWorld();
    const float dt = world.DeltaTime();

    // Gold trickle, only while the player has no miners; the timer stays run out meanwhile, so
    // it pays again as soon as the last miner is gone.
    _addGoldTimer -= dt;
    if (_addGoldTimer < 0.f && GameModel::PlayerGoldCollectors.empty()) {
        if (CharacterManager* production = CharacterManager::Instance.Get()) {
            production->AddGold(engine::Random::Range(5, 10), false);
        }
        // Redrawn even when there was no CharacterManager to pay, so a missing one is not tried
        // again every frame.
        _addGoldTimer = static_cast<float>(engine::Random::Range(5, 11));
    }

    GetCastleStrength();
    // The texts drop the fraction while the outcome tests the full value: at 0.6 the text reads 0
    // but the base still stands.
    SetText(playerCastleStrengthText.Get(), std::to_string(static_cast<int>(playerCastleStrength)));
    SetText(enemyCastleStrengthText.Get(), std::to_string(static_cast<int>(enemyCastleStrength)));
    const auto fill = [](const engine::Ref<engine::Object>& bar, float now, float start) {
        if (engine::Object* o = bar.Get()) {
            if (auto* image = o->GetComponent<engine::UiImage>()) {
                // A side that started with nothing gets an empty bar instead of a division by 0;
                // 150 left of 200 fills 0.75.
                image->SetFillAmount(start > 0.f ? now / start : 0.f);
            }
        }
    };
    fill(playerCastleStrengthBar, playerCastleStrength, playerCastleStrengthStart);
    fill(enemyCastleStrengthBar, enemyCastleStrength, enemyCastleStrengthStart);

    time += dt;
    if (playerCastleStrength <= 0.f) {
        gameOver = true;
    }
    if (MissionWon()) {
        victory = true;
    }

    // The panel's visibility is the guard: while it is shown, later frames skip this block and do
    // not schedule LoadMap again.
    if (gameOver && GameOverMenu && !GameOverMenu->ActiveSelf()) {
        SetActive(GamePanel, false);
        SetActive(GameOverMenu, true);
        Invoke("LoadMap", kLoadMapAfterDefeat);
    }
    // Victory needs a flag of its own, as its panel stays hidden for another 1.4 s; without it
    // each frame of that wait, about 84 at 60 frames per second, would schedule ShowVictory again.
    if (victory && VictoryMenu && !VictoryMenu->ActiveSelf() && !_showedVictory) {
        _showedVictory = true;
        if (GameModel::CurrentLocationIndex == 0 && GameModel::Level() == 0) {
            GameModel::SetTutorialFinished(true);
        }
        Invoke("ShowVictory", kShowVictoryAfter);
    }

    const bool tutorial = GameModel::CurrentLocationIndex == 0 && GameModel::Level() == 0;
    // From alpha 1 at fadespeed 1, frames of 0.25 s give 0.75, 0.5, 0.25 and 0, and the frame
    // after that takes the other branch. The count runs without a start panel too, so that branch
    // is still reached.
    if (fading && alpha > 0.f) {
        alpha -= dt * fadespeed;
        if (engine::Object* start = StartMenu.Get()) {
            if (auto* image = start->GetComponent<engine::UiImage>()) {
                engine::Color c = image->GetColor();
                c.a = alpha;
                image->SetColor(c);
            }
        }
    } else if (alpha <= 0.f && !_setGameUIAfterAlpha) {
        fading = false;
        SetActive(StartMenu, false);
        // The first battle's guide keeps the game panel hidden and shows the buttons itself; a
        // scene without the guide shows the panel, or the battle could not be played.
        if (!tutorial || !Named(world, kTutorialName)) {
            SetActive(GamePanel, true);
        }
        // Keeps later frames from turning the game panel back on once an outcome has hidden it.
        _setGameUIAfterAlpha = true;
    }

    // Decided afresh each frame, so a SetActive on the minimap from elsewhere lasts only until the
    // next update.
    if (engine::Object* minimap = Minimap.Get()) {
        const bool blocked = IsActive(StartMenu) || IsActive(Settings::settingsMenuStatic) ||
                             IsActive(GameOverMenu) || IsActive(VictoryMenu);
        minimap->SetActive(showMinimap && !blocked);
    }

    UpdateUnitCounts();
}

// Counts by tag each time, so no total has to follow births and deaths. A tagged unit without a
// Character is in the total but never among the selected.
void Manager::UpdateUnitCounts() {
    engine::World& world = GetWorld();
    const std::vector<engine::Object*> knights = world.FindAllWithTag(kPlayerUnitTag);
    const size_t enemies = world.FindAllWithTag(kEnemyUnitTag).size();
    size_t selected = 0;
    for (engine::Object* k : knights) {
        if (auto* c = k->GetComponent<Character>(); c && c->selected) {
            ++selected;
        }
    }
    engine::Object* label = unitsLabel.Get();
    if (!label) {
        return;
    }
    SetText(label, "Player Units: " + std::to_string(knights.size()) +
                       "  |  Enemy Units: " + std::to_string(enemies) +
                       "  |  Selected Units: " + std::to_string(selected));
}

void Manager::ShowVictory() {
    SetActive(GamePanel, false);
    SetActive(VictoryMenu, true);
    if (GameModel::LocationInfo) {
        GameModel::LocationInfo->SetIsCompleted(true);
        GameModel::LocationInfo->OnLogLevelComplete();
    }
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        if (SoundsGroup* win = sounds->_winSounds.Get()) {
            win->PlayRandomSound();
        }
    }
    // Both conditions are needed: index 5 at level 3 goes to the outro, but index 4 at level 3 or
    // index 5 at level 2 goes to the map.
    if (GameModel::CurrentLocationIndex >= 5 && GameModel::Level() == 3) {
        Invoke("LoadOutro", kLeaveAfterVictory);
    } else {
        Invoke("LoadMap", kLeaveAfterVictory);
    }
}

void Manager::LoadMap() {
    GetWorld().LoadScene("Map");
}

void Manager::LoadOutro() {
    GetWorld().LoadScene("Outro0");
}

// Invoke is given these strings, so a name used there has to be listed here with the same
// spelling.
void Manager::DescribeMethods(engine::MethodTable<Manager> m) {
    m.Add("LoadMap", &Manager::LoadMap);
    m.Add("LoadOutro", &Manager::LoadOutro);
    m.Add("ShowVictory", &Manager::ShowVictory);
}

}  // namespace game
