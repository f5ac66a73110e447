/*
 * Registers the listener with the SoundSystem on enable, unless already listed.
 */
#include "engine/sound/SoundListener.h"

#include "engine/sound/SoundSystem.h"

namespace engine {

void SoundListener::OnEnable() {
    if (!_listed) {
        GetWorld().GetSystem<SoundSystem>().Add(*this);
    }
}

}  // namespace engine
