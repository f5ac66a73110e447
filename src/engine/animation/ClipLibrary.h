#pragma once
// The process-wide library of animation clips by name (see NamedLibrary.h). Players that already
// hold a replaced clip keep it.

#include "engine/animation/AnimationClip.h"
#include "engine/core/NamedLibrary.h"

namespace engine {

class ClipLibrary : public NamedLibrary<AnimationClip> {};

}  // namespace engine
