#pragma once
// The process-wide library of sound clips by name (see NamedLibrary.h). Content synthesizes its
// clips at start-up and adds them here; sources that hold a replaced clip keep it.

#include "engine/core/NamedLibrary.h"
#include "engine/sound/SoundClip.h"

namespace engine {

class SoundLibrary : public NamedLibrary<SoundClip> {};

}  // namespace engine
