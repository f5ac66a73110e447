#pragma once
// SpikesRotateOnAttack: spinning blades on a unit. While the unit attacks they turn by
// `_direction` (degrees per second about their own axes) and their sound fades in at 2 volume
// units per second up to `_maxVolme`; at full volume they splat every 0.4–0.9 s (a splat sound and
// the victim's blood effect). Idle, they stand still and the sound fades out at the same rate.
// Without a sound source there is no splatting.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SoundSource;
}

namespace game {

class Character;

class SpikesRotateOnAttack : public engine::Component {
public:
    using StateAction = void (SpikesRotateOnAttack::*)();

    static constexpr float kFadeRate = 2.f;  // volume units per second

    glm::vec3 _direction{0.f, 360.f, 0.f};
    StateAction _action = nullptr;
    engine::Ref<Character> _character;
    engine::Ref<engine::SoundSource> _audioSource;
    float _maxVolme = 1.f;
    float _nextSplatSoundTime = 1.f;
    float _splatTimer = 0.f;

    void OnStart() override;
    void OnUpdate() override;

    void StartActionIdle();
    void ActionIdle();
    void StartActionRotate();
    void ActionRotate();

private:
    void Splat();
};

}  // namespace game
