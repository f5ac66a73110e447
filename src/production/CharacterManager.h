#pragma once
// CharacterManager: the one way the player gets units. It holds the scene's troop list, the
// selected troop, and two ways of turning gold into a unit:
//   - placement: SpawnCharacter(spawnPos) pays and puts the selected troop on a grid marker at
//     once, using up the marker;
//   - production: AddCharacterToBuildQueue pays and queues; the head of the queue is built over
//     its build time by ActionBuildCharacter (one call per frame with the frame time) and walks
//     out of the player's gate through SpawnCharacter().
// Short gold never takes gold: it shows "gold warning" for 2 s (not restarted while showing).
// Selection changes are announced through `UnitSelectAction`, which the unit buttons subscribe to.
// One per scene; published in `Instance` when it starts. With no campaign location the build
// buttons have no count, so their operations do nothing (the formation battle has none). With one,
// the first frame that finds "Character buttons" makes one button per offered unit (the
// location's unit count, at most the troop list): a tap pays and queues it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "engine/render/RenderColor.h"
#include "model/GameEvent.h"
#include "production/ControlModes.h"
#include "production/Troop.h"

namespace engine {
class Transform;
class UiSlider;
}  // namespace engine

namespace game {

class buttonStats;

// A parameterless callback bound to a receiver, as the events of the game model are.
using SelectAction = GameEvent;

// Subscribers of the selection: Add appends, Remove takes out the most recent equal entry, Invoke
// calls a copy taken when it begins (dead receivers are skipped).
class SelectActionList {
public:
    void Add(const SelectAction& action) { _actions.push_back(action); }
    void Remove(const SelectAction& action);
    void Clear() { _actions.clear(); }
    bool HasSubscribers() const { return !_actions.empty(); }
    size_t Count() const { return _actions.size(); }
    void Invoke() const;

private:
    std::vector<SelectAction> _actions;
};

class CharacterManager : public engine::Component {
public:
    using BuildAction = void (CharacterManager::*)();

    inline static thread_local engine::Ref<CharacterManager>& Instance =
        engine::PerWorld<CharacterManager, engine::Ref<CharacterManager>>();
    // The castle battle's game-over flag, as its controller reports it while it runs (it sets
    // this when it starts and clears it when it goes); null means no battle that can be over.
    // Once it reads true, neither placement nor release creates a unit.
    inline static thread_local bool (*&BattleIsOver)() =
        engine::PerWorld<CharacterManager, bool (*)()>();
    // Told about each unit placed on a grid marker (the formation's undo history listens, so that
    // production needs nothing of the battle screen); null when nobody listens.
    using PlacedOnMarker = void (*)(engine::Object& unit, engine::Transform& marker, int troop,
                                    int price);
    inline static thread_local PlacedOnMarker& OnPlacedOnMarker =
        engine::PerWorld<CharacterManager, PlacedOnMarker>();

    // Selection mode of the castle battle's "Character selection button" (selectCharacters): true
    // while it is on. Turning it on turns deploy mode off and holds the camera buttons.
    inline static thread_local bool& selectionMode = engine::PerWorld<CharacterManager, bool, 1>();
    // A target marker hidden when selection mode goes off; nothing sets it today.
    inline static thread_local engine::Ref<engine::Object>& target =
        engine::PerWorld<CharacterManager, engine::Ref<engine::Object>, 1>();
    static constexpr std::string_view kSelectButtonName = "Character selection button";
    // The on-screen controls' object, whose presence ties selection mode to the camera buttons.
    static constexpr std::string_view kOnScreenControlsName = "Mobile";

    // Build-button scaling of produced units (index 9 is smaller).
    static constexpr float kProducedScale = 2.0f;
    static constexpr float kProducedScaleSmall = 1.7f;
    static constexpr int kSmallProducedIndex = 9;
    // The castle list's first two entries, which the first battle's guide asks for.
    static constexpr int kGoldMinerIndex = 0;
    static constexpr int kSoldierIndex = 1;
    static constexpr float kGoldWarningSeconds = 2.f;
    static constexpr float kAddedGoldSeconds = 0.7f;
    // Produced units are tagged for the castle battle's unit count.
    static constexpr std::string_view kProducedTag = "Knight";
    // Defenders gather within this of the base's defence point.
    static constexpr float kGatherSpreadX = 4.f;
    static constexpr float kGatherSpreadZ = 8.f;

    // ---- set on the component in the scene ----
    // Effect template played at the gate when a produced unit comes out.
    std::string newUnitEffect;
    bool highlightSelectedButton = false;
    engine::Color buttonHighlight = engine::colors::kWhite;
    // Template of one build button.
    std::string button;
    std::vector<Troop> troops;
    // Units whose selection the selection switch clears when it goes off.
    std::vector<engine::Ref<engine::Object>> knights;

    // ---- found when the component is created ----
    engine::Ref<engine::Object> selectButton;

    // ---- run time ----
    std::vector<int> buildQueue;
    std::vector<engine::Ref<engine::UiSlider>> characterBuildSliders;
    std::vector<engine::Ref<buttonStats>> characterButtonStatsList;
    BuildAction _characterBuildAction = nullptr;
    SelectActionList UnitSelectAction;
    float _currentCharacterBuildTimeRemaining = 0.f;
    float _currentCharacterBuildTimeMax = 0.f;
    int _currentCharacterBuildIndex = 0;
    int amountAdded = 0;

    void OnCreate() override;
    void OnStart() override;
    // Drives production (the castle battle's queue); idle in the formation battle.
    void OnUpdate() override;
    void OnDestroy() override;

    // ---- selection ----
    void OnSelectUnit(int index);
    void OnUnitSelectInvoke();
    int SelectedUnit() const { return selectedUnit; }
    // 0 for an index outside the troop list.
    int GetUnitPrice(int index) const;
    void selectUnit(int unit);

    // ---- placement and production ----
    void SpawnCharacter(engine::Transform& spawnPos);
    void AddCharacterToBuildQueue(int characterIndex);
    void SpawnCharacter();
    float CurrentBuildProgress() const;
    void AddGold(int amount, bool showNotification);

    void NextCharacterBuildStart();
    void ActionBuildCharacter();
    void ActionNoBuild() {}
    void UpdateBuildQueueVisuals();
    void UpdateCharacterButtonsGrey();
    void addCharacterButtons();

    // Bound to the "Character selection button": switches selection mode (see `selectionMode`).
    void selectCharacters();

    // The "Characters" parent of produced units and the scene objects found by name.
    const engine::Ref<engine::Object>& CharactersRoot() const { return _characters; }
    const engine::Ref<engine::Object>& GoldWarningObject() const { return _goldWarning; }
    const engine::Ref<engine::Object>& AddedGoldTextObject() const { return _addedGoldText; }

private:
    static bool GameIsOver();
    const Troop* SelectedTroop() const;
    // Build buttons exist only with a campaign location.
    int AvailableButtonCount() const;
    engine::Routine GoldWarning();
    engine::Routine AddedGoldText();

    int selectedUnit = 0;
    engine::Ref<engine::Object> _characters;
    engine::Ref<engine::Object> _characterButtons;
    engine::Ref<engine::Object> _addedGoldText;
    engine::Ref<engine::Object> _goldWarning;
    bool _buttonsMade = false;
};

}  // namespace game
