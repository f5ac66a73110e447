/*
 * Runs the placing hint as a small state machine whose current state is the member pointer
 * _action, called on each update. Init arms a delayed StartActionTutorial, which shows the hint
 * and switches to ActionTutorial; that state waits for enough troops, then hides the hint and
 * stores the finished flag.
 */
#include "tutorial/PlaceTutorial.h"

#include "model/GameModel.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

}  // namespace

void PlaceTutorial::OnStart() {
    Show(_visualsPlaceTutorial, false);
    _action = &PlaceTutorial::ActionNoAction;
    Instance = this;
}

void PlaceTutorial::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void PlaceTutorial::OnDestroy() {
    // Clears the shared reference only if it still points here, so a replacement that has already
    // started keeps its registration.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PlaceTutorial::Init() {
    if (!GameModel::PlaceTutorialFinished()) {
        Invoke("StartActionTutorial", kShowAfter);
    }
}

void PlaceTutorial::StartActionTutorial() {
    _action = &PlaceTutorial::ActionTutorial;
    Show(_visualsPlaceTutorial, true);
}

void PlaceTutorial::ActionTutorial() {
    // The troop count is polled: two units leave the hint up, a third ends it.
    if (GameModel::PlayerTroops.size() >= kUnitsToPlace) {
        Show(_visualsPlaceTutorial, false);
        _action = &PlaceTutorial::ActionNoAction;
        GameModel::SetPlaceTutorialFinished(true);
    }
}

void PlaceTutorial::DescribeMethods(engine::MethodTable<PlaceTutorial> m) {
    m.Add("StartActionTutorial", &PlaceTutorial::StartActionTutorial);
}

}  // namespace game
