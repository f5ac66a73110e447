#pragma once
// BillboardA: as Billboard, with the world's up vector as the up hint.

#include "engine/core/Component.h"

namespace game {

class BillboardA : public engine::Component {
public:
    void OnUpdate() override;
};

}  // namespace game
