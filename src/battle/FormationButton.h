#pragma once
// FormationButton: one marker of the formation grid. A tap places the selected troop on it through
// the grid's CharacterManager, unless the pointer is over screen UI or a consent, notification or
// review window is showing (a window whose component is absent from the scene is not showing).

#include "engine/core/Component.h"

namespace game {

class FormationButton : public engine::Component {
public:
    int _xIndex = 0;
    int _yIndex = 0;

    void Init(int xIndex, int yIndex);
    void OnTap() override;
};

}  // namespace game
