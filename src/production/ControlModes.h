#pragma once
// The on-screen controls' modes that production shares with them: whether the camera buttons move
// the camera and whether deploy mode is on (the selection-mode switch of CharacterManager turns
// deploy mode off and holds the camera buttons while it is on). Mobile reads them under its own
// names; they live here because the controls build on production and not the other way.
// Per world, kept across scene loads until toggled.

#include "engine/core/WorldState.h"

namespace game {

struct ControlModes {
    bool camEnabled = true;
    bool deployMode = false;
    bool selectionModeMove = false;

    static ControlModes& Live() { return engine::WorldState<ControlModes>::Live(); }
};

}  // namespace game
