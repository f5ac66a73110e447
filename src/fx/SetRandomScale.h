#pragma once
// SetRandomScale: when it starts, scales its object evenly by a random factor from `_minScale` to
// `_maxScale` (1 and 1 by default: unchanged).

#include "engine/core/Component.h"

namespace game {

class SetRandomScale : public engine::Component {
public:
    float _minScale = 1.f;
    float _maxScale = 1.f;

    void OnStart() override;
};

}  // namespace game
