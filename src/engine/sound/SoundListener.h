#pragma once
// SoundListener: marks the object whose ears hear the game (the main camera, usually). The
// SoundSystem hands the backend the position and rotation of the first enabled one on an active
// object; with none the listener sits at the world origin.

#include "engine/core/Component.h"

namespace engine {

class SoundListener : public Component {
public:
    void OnEnable() override;

private:
    friend class SoundSystem;
    bool _listed = false;
};

}  // namespace engine
