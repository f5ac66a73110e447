#pragma once
// TutorialController: the guide of the first castle battle (the first location of the first zone:
// GameModel::CurrentLocationIndex 0 with the zone, GameModel::Level(), 0). Its steps, each shown
// with an arrow and an instruction:
//   swipe to the opponent's base and back ("Swipe!") → train two gold miners → train three
//   soldiers → (the tactic buttons appear 26 s later, the attack arrow a second after) attack.
// Every step returns to NoAction first, so each arrow and text is hidden as soon as its goal is
// met and the next one shows 1 s later. Choosing Attack while the attack arrow shows ends the
// guidance; the battle then runs on, and its victory marks the tutorial finished (Manager).
//
// The game panel (build buttons and gold) stays hidden until the gold-miner step. The counts are
// raised by the build queue on every request, paid or not, and reset when the guide starts.
// Outside the tutorial battle every arrow and the text stay hidden. The scene sets every object.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "production/TutorialCounts.h"

namespace engine {
class UiText;
}

namespace game {

class TutorialController : public engine::Component {
public:
    using TutorialAction = void (TutorialController::*)();

    static constexpr const char* kSwipeText = "Swipe!";
    static constexpr const char* kGoldMinersText = "Train 2 Gold Miners";
    static constexpr const char* kSoldiersText = "Train 3 Soldiers";
    static constexpr int kGoldMinersToTrain = 2;
    static constexpr int kSoldiersToTrain = 3;
    static constexpr float kStepPause = 1.f;
    static constexpr float kUnitActionsAfter = 26.f;
    static constexpr float kAttackArrowAfter = 27.f;

    // ---- set in the scene ----
    engine::Ref<engine::UiText> _tutorialText;
    engine::Ref<engine::Object> _castleIcons;
    engine::Ref<engine::Object> _tutorialTextPanel;
    engine::Ref<engine::Object> _arrowGoldMiner;
    engine::Ref<engine::Object> _arrowSoldier;
    TutorialAction _tutorialAction = nullptr;
    engine::Ref<engine::Object> _gameUI;
    bool _needToSwipeBack = false;
    engine::Ref<engine::Object> _arrowSwipeR;
    engine::Ref<engine::Object> _arrowSwipeL;
    inline static thread_local int& TrainedGoldMiners = TutorialCounts::Live().TrainedGoldMiners;
    inline static thread_local int& TrainedSoldiers = TutorialCounts::Live().TrainedSoldiers;
    engine::Ref<engine::Object> _unitActions;
    engine::Ref<engine::Object> _arrowAttack;

    // The battle the guide runs in.
    static bool IsTutorialBattle();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    void DisableAllTutorials();
    void SetTutorialText(const char* text);

    // ---- states ----
    void StartNoAction();
    void ActionNoAction() {}
    void StartActionTutorialSwipeLR();
    void ActionTutorialSwipeLR();
    void StartActionBuildGoldMiner();
    void ActionBuildGoldMiner();
    void StartActionBuildSoldiers();
    void ActionBuildSoldiers();
    void StartActionAttack();
    void ActionAttack() {}

    // ---- delayed calls ----
    void TurnOffGameUI();
    void EnableUnitActions();

    // The player chose Attack.
    void RecieveCommandAttack();

    static void DescribeMethods(engine::MethodTable<TutorialController> m);

private:
    // Whether RecieveCommandAttack is subscribed, so that disabling takes off exactly what
    // enabling put on even if the battle's location changed in between.
    bool _subscribed = false;
};

}  // namespace game
