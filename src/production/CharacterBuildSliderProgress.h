#pragma once
// CharacterBuildSliderProgress: on each build slider; every frame the slider shows the build
// progress of the unit being produced. Does nothing without a live CharacterManager.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class UiSlider;
}

namespace game {

class CharacterBuildSliderProgress : public engine::Component {
public:
    engine::Ref<engine::UiSlider> _slider;

    void OnUpdate() override;
};

}  // namespace game
