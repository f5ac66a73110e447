/*
 * Swaps the panel's objectives page and its need-more-stars page, so opening one hides the other,
 * and then plays the appear state. Closing only plays the close state and leaves both pages as
 * they were.
 */
#include "campaign/LocationObjectivesUIOnMap.h"

#include "engine/ui/UiAnimator.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) {
        obj->SetActive(on);
    }
}

void PlayState(const engine::Ref<engine::UiAnimator>& animator, const char* state) {
    if (engine::UiAnimator* a = animator.Get()) {
        // Activated before playing, since the animator's object may have been left inactive.
        a->GetObject().SetActive(true);
        a->Play(state);
    }
}

}  // namespace

void LocationObjectivesUIOnMap::SetNeedMoreStars(const LocationInfo*, int) {
    Show(_objectivesUI, false);
    Show(_needMoreStarsUI, true);
    PlayState(_UIAnimator, kAppear);
}

void LocationObjectivesUIOnMap::SetObjectives(const LocationInfo*) {
    Show(_objectivesUI, true);
    Show(_needMoreStarsUI, false);
    PlayState(_UIAnimator, kAppear);
}

void LocationObjectivesUIOnMap::CloseObjectives() {
    if (engine::UiAnimator* a = _UIAnimator.Get()) {
        a->Play(kClose);
    }
}

}  // namespace game
