/*
 * Guides the player through the first battle with a state machine held in _tutorialAction, which
 * OnUpdate calls. A Start method installs a state and shows its hints; the matching Action method
 * polls for the goal, then calls StartNoAction and schedules the next Start by name. The attack
 * step is different: it ends through a GameModel event instead of polling.
 */
#include "tutorial/TutorialController.h"

#include "battle/Inertia.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

// An unset reference counts as not shown.
bool Shows(const engine::Ref<engine::Object>& o) {
    return o && o->ActiveSelf();
}

}  // namespace

bool TutorialController::IsTutorialBattle() {
    return GameModel::CurrentLocationIndex == 0 && GameModel::Level() == 0;
}

void TutorialController::OnEnable() {
    // The flag also prevents a second subscription if enabling runs twice without a disable
    // between.
    if (IsTutorialBattle() && !_subscribed) {
        GameModel::SubscribeOnPlayerAttackStart(
            GameEvent::Bind(*this, &TutorialController::RecieveCommandAttack));
        _subscribed = true;
    }
}

void TutorialController::OnDisable() {
    if (_subscribed) {
        GameModel::UnsubscribeOnPlayerAttackStart(
            GameEvent::Bind(*this, &TutorialController::RecieveCommandAttack));
        _subscribed = false;
    }
}

void TutorialController::OnStart() {
    // The counts are shared beyond this component, so they are cleared before the battle check,
    // whichever battle this is.
    TrainedGoldMiners = 0;
    TrainedSoldiers = 0;
    StartNoAction();
    if (!IsTutorialBattle()) {
        return;
    }
    // The battle shows its game panel once the start panel has faded; the guide keeps it hidden
    // until the player has looked around.
    Invoke("TurnOffGameUI", 0.1f);
    // Hidden a second time, 0.1 s after the swipe step begins, in case the panel was switched on
    // after the first call.
    Invoke("TurnOffGameUI", 1.6f);
    Invoke("StartActionTutorialSwipeLR", 1.5f);
    Show(_unitActions, false);
}

void TutorialController::OnUpdate() {
    if (_tutorialAction) {
        (this->*_tutorialAction)();
    }
}

// Covers the arrows, icons and text only. The game panel and the unit actions are left alone, so
// once a step has revealed them they stay visible through the pauses between steps.
void TutorialController::DisableAllTutorials() {
    Show(_tutorialTextPanel, false);
    Show(_castleIcons, false);
    Show(_arrowSoldier, false);
    Show(_arrowGoldMiner, false);
    Show(_arrowSwipeR, false);
    Show(_arrowSwipeL, false);
    Show(_arrowAttack, false);
}

void TutorialController::SetTutorialText(const char* text) {
    if (engine::UiText* label = _tutorialText.Get()) {
        label->SetText(text);
    }
    Show(_tutorialTextPanel, true);
}

void TutorialController::TurnOffGameUI() {
    Show(_gameUI, false);
}

void TutorialController::EnableUnitActions() {
    Show(_unitActions, true);
}

// ---------------------------------------------------------------- states

void TutorialController::StartNoAction() {
    // Between steps the state is an empty method, so no goal is checked until the scheduled Start
    // method runs.
    _tutorialAction = &TutorialController::ActionNoAction;
    DisableAllTutorials();
}

void TutorialController::StartActionTutorialSwipeLR() {
    _tutorialAction = &TutorialController::ActionTutorialSwipeLR;
    _needToSwipeBack = false;
    Show(_arrowSwipeR, true);
    Show(_arrowSwipeL, false);
    SetTutorialText(kSwipeText);
    Show(_castleIcons, true);
}

// Works in two phases told apart by _needToSwipeBack: first the camera must come near the enemy
// castle, then return near the player's. Without an Inertia instance the step simply waits.
void TutorialController::ActionTutorialSwipeLR() {
    const Inertia* inertia = Inertia::Instance.Get();
    if (!inertia) {
        return;
    }
    if (!_needToSwipeBack) {
        if (inertia->CameraNearEnemyCastle()) {
            _needToSwipeBack = true;
            // The arrows are swapped only if the left one is not already showing.
            if (!Shows(_arrowSwipeL)) {
                Show(_arrowSwipeR, false);
                Show(_arrowSwipeL, true);
                SetTutorialText(kSwipeText);
            }
        }
    } else if (inertia->CameraNearPlayerCastle()) {
        // The state is left before the next step is scheduled, so this branch cannot run again on
        // later updates and queue the step twice.
        StartNoAction();
        Invoke("StartActionBuildGoldMiner", kStepPause);
    }
}

void TutorialController::StartActionBuildGoldMiner() {
    _tutorialAction = &TutorialController::ActionBuildGoldMiner;
    Show(_arrowGoldMiner, true);
    Show(_gameUI, true);
    SetTutorialText(kGoldMinersText);
}

void TutorialController::ActionBuildGoldMiner() {
    // The count runs from the start of the guide, not of this step, and may pass the target
    // between two updates, hence the comparison with at least.
    if (TrainedGoldMiners >= kGoldMinersToTrain) {
        StartNoAction();
        Invoke("StartActionBuildSoldiers", kStepPause);
    }
}

void TutorialController::StartActionBuildSoldiers() {
    _tutorialAction = &TutorialController::ActionBuildSoldiers;
    Show(_arrowSoldier, true);
    Show(_gameUI, true);
    SetTutorialText(kSoldiersText);
}

void TutorialController::ActionBuildSoldiers() {
    // Soldiers requested during the earlier steps count as well: with three already requested,
    // this step ends on its first update.
    if (TrainedSoldiers >= kSoldiersToTrain) {
        StartNoAction();
        Invoke("EnableUnitActions", kUnitActionsAfter);
        // Both delays run from this moment, so the arrow at 27 s follows the unit actions at 26 s
        // by one second.
        Invoke("StartActionAttack", kAttackArrowAfter);
    }
}

void TutorialController::StartActionAttack() {
    _tutorialAction = &TutorialController::ActionAttack;
    Show(_arrowAttack, true);
}

void TutorialController::RecieveCommandAttack() {
    // An attack command given in any other state changes nothing here, so it neither skips a step
    // nor cancels a scheduled one.
    if (_tutorialAction == &TutorialController::ActionAttack) {
        StartNoAction();
    }
}

// Invoke refers to methods by string, so each name passed to it in this component is registered
// here; a renamed method needs both places changed.
void TutorialController::DescribeMethods(engine::MethodTable<TutorialController> m) {
    m.Add("TurnOffGameUI", &TutorialController::TurnOffGameUI);
    m.Add("StartActionTutorialSwipeLR", &TutorialController::StartActionTutorialSwipeLR);
    m.Add("StartActionBuildGoldMiner", &TutorialController::StartActionBuildGoldMiner);
    m.Add("StartActionBuildSoldiers", &TutorialController::StartActionBuildSoldiers);
    m.Add("EnableUnitActions", &TutorialController::EnableUnitActions);
    m.Add("StartActionAttack", &TutorialController::StartActionAttack);
}

}  // namespace game
