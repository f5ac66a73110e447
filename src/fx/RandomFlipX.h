#pragma once
// RandomFlipX: when it starts, mirrors its object along its local x in about half of the cases.

#include "engine/core/Component.h"

namespace game {

class RandomFlipX : public engine::Component {
public:
    void OnStart() override;
};

}  // namespace game
