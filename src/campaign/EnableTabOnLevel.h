#pragma once
// EnableTabOnLevel: greys out the tab button on its object until the player reaches
// `_neededLevel` — the button stops being interactable and its child images and labels are
// tinted, as for a greyed unit button. Decided once, at start.

#include "engine/core/Component.h"

namespace game {

class EnableTabOnLevel : public engine::Component {
public:
    int _neededLevel = 0;

    void OnStart() override;
};

}  // namespace game
