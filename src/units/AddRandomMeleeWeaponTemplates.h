#pragma once
// AddRandomMeleeWeaponTemplates: gives a melee unit one weapon picked at random. When it starts,
// one of `_templates` (uniformly) is instantiated at the component's position, attached to its
// transform with zero local rotation and its local scale multiplied by `_scaleMultiplier`.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class AddRandomMeleeWeaponTemplates : public engine::Component {
public:
    float _scaleMultiplier = 1.f;
    std::vector<std::string> _templates;  // template paths

    void OnStart() override;
};

}  // namespace game
