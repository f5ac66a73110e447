/*
 * Fills the second mission panel from a location: it shows the objectives page, writes the mission
 * line, sets the picture and plays the appear state named by the first panel's class. Each
 * reference is tested separately, so an unset one skips only its own step.
 */
#include "campaign/LocationObjectivesUIOnMapNew.h"

#include <string>

#include "campaign/LocationObjectivesUIOnMap.h"
#include "engine/core/Log.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiGraphics.h"
#include "model/LocationInfo.h"

namespace game {

void LocationObjectivesUIOnMapNew::SetObjectives(const LocationInfo& locationInfo, int,
                                                 const engine::SpriteRef& image) {
    if (engine::Object* o = _objectivesUI.Get()) {
        o->SetActive(true);
    }
    if (engine::Object* o = _needMoreStarsUI.Get()) {
        o->SetActive(false);
    }
    const std::string& text = locationInfo.MissionText();
    if (engine::UiText* label = _objectivesText.Get()) {
        label->SetText(text);
        // size() counts bytes, not letters: 30 gives size 57 and 31 already gives 48. Text with
        // multi-byte characters reaches the limit with fewer visible letters.
        label->SetFontSize(text.size() < kShortTextLength ? kShortTextSize : kLongTextSize);
    }
    engine::Log(std::to_string(text.size()));
    if (engine::UiImage* icon = _objectiveIcon.Get()) {
        icon->SetSprite(image);
    }
    if (engine::UiAnimator* a = _UIAnimator.Get()) {
        a->GetObject().SetActive(true);
        a->Play(LocationObjectivesUIOnMap::kAppear);
    }
}

void LocationObjectivesUIOnMapNew::SetNeedMoreStars(const LocationInfo*, int) {}

void LocationObjectivesUIOnMapNew::CloseObjectives() {
    if (engine::UiAnimator* a = _UIAnimator.Get()) {
        a->Play(LocationObjectivesUIOnMap::kClose);
    }
}

}  // namespace game
