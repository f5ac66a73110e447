#pragma once
// The process-wide library of animation clips by name. Content adds its clips at start-up; tests
// add their own. Adding a name again replaces the earlier clip for later lookups (players that
// already hold the old clip keep it). Clips are shared and immutable.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"

namespace engine {

class ClipLibrary {
public:
    static std::shared_ptr<const AnimationClip> Add(AnimationClip clip);
    // nullptr when there is no clip of that name.
    static std::shared_ptr<const AnimationClip> Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
