/*
 * Copies the build progress of the shared CharacterManager into the slider each frame, provided
 * both still exist.
 */
#include "production/CharacterBuildSliderProgress.h"

#include "engine/ui/UiControls.h"
#include "production/CharacterManager.h"

namespace game {

void CharacterBuildSliderProgress::OnUpdate() {
    CharacterManager* manager = CharacterManager::Instance.Get();
    engine::UiSlider* slider = _slider.Get();
    if (manager && slider) {
        slider->SetValue(manager->CurrentBuildProgress());
    }
}

}  // namespace game
