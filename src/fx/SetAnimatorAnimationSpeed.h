#pragma once
// SetAnimatorAnimationSpeed: when it starts, plays the state `_animationName` from its beginning
// on the animator's base layer at `_speed` (props that loop one clip at their own pace).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
}

namespace game {

class SetAnimatorAnimationSpeed : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    std::string _animationName;
    float _speed = 1.f;

    void OnStart() override;
};

}  // namespace game
