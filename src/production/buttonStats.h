#pragma once
// buttonStats: on each build button; shows how many of its unit wait in the build queue. Its child
// "Stats" is hidden when the button starts. The pointer handlers do nothing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiText;
}

namespace game {

class buttonStats : public engine::Component {
public:
    engine::Ref<engine::Object> stats;
    engine::Ref<engine::Object> BuildQueueVisuals;
    engine::Ref<engine::UiText> BuildQueueText;

    void OnStart() override;
    void OnPointerEnter() {}
    void OnPointerExit() {}
    void OnPointerDown() {}
};

}  // namespace game
