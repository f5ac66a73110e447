#pragma once
// EnemyCastleVisuals: on the opponent's home-base template; publishes the base's reference points
// (none of them is read by code yet). Published in `Instance` when it starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace game {

class EnemyCastleVisuals : public engine::Component {
public:
    inline static thread_local engine::Ref<EnemyCastleVisuals>& Instance =
        engine::PerWorld<EnemyCastleVisuals, engine::Ref<EnemyCastleVisuals>>();

    engine::Ref<engine::Object> DefensePosOpponent;
    engine::Ref<engine::Object> GatePosEnemy;
    engine::Ref<engine::Object> CameraMaxX;

    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace game
