#pragma once
// GoldResource: one gold deposit on the field. It registers itself in GameModel::GoldResources
// when it starts, with between 0.3 and 1.3 gold; its visible body (`_container`) shrinks from
// `_maxScale` to `_minScale` as the gold runs out. CollectResource() is one frame of mining (0.01
// gold per second); the deposit unregisters and destroys itself once it is below 0. It has no
// frame update of its own.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class GoldResource : public engine::Component {
public:
    // Gold taken per second of mining.
    static constexpr float kMiningRate = 0.01f;

    float _maxScale = 1.f;
    float _minScale = 0.3f;
    engine::Ref<engine::Object> _container;
    float _resourceRemaining = 1.f;

    void OnStart() override;
    void OnDestroy() override;

    void CollectResource();
    void DestroyGold();
    float ResourceRemaining() const { return _resourceRemaining; }

private:
    void UpdateScale();
};

}  // namespace game
