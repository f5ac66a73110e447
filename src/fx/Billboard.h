#pragma once
// Billboard: every frame turns its object to look at the main camera, with the world's down vector
// as the up hint (so a sprite drawn on the object's plane reads upright from the battle camera).

#include "engine/core/Component.h"

namespace game {

class Billboard : public engine::Component {
public:
    void OnUpdate() override;
};

}  // namespace game
