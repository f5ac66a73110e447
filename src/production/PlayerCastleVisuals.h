#pragma once
// PlayerCastleVisuals: on the player's home-base template; publishes the base's reference points.
// Only `GatePosPlayer` is read by code: produced player units walk out of it in the castle battle.
// Published in `Instance` when it starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace game {

class PlayerCastleVisuals : public engine::Component {
public:
    inline static thread_local engine::Ref<PlayerCastleVisuals>& Instance =
        engine::PerWorld<PlayerCastleVisuals, engine::Ref<PlayerCastleVisuals>>();

    engine::Ref<engine::Object> DefensePosPlayer;
    engine::Ref<engine::Object> GatePosPlayer;
    engine::Ref<engine::Object> CameraMinX;

    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace game
