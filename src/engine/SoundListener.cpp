/*
 * Enters the listener in its world's SoundSystem unless already listed.
 */
#include "engine/SoundListener.h"

#include "engine/SoundSystem.h"

namespace engine {

void SoundListener::OnEnable() {
    if (!_listed) {
        GetWorld().GetSystem<SoundSystem>().Add(*this);
    }
}

}  // namespace engine
