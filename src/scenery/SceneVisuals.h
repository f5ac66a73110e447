#pragma once
// SceneVisuals: marks the scene's visuals object and publishes itself in `Instance` when it
// starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace game {

class SceneVisuals : public engine::Component {
public:
    inline static thread_local engine::Ref<SceneVisuals>& Instance =
        engine::PerWorld<SceneVisuals, engine::Ref<SceneVisuals>>();

    void OnStart() override { Instance = this; }
};

}  // namespace game
