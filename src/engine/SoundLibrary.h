#pragma once
// The process-wide library of sound clips by name. Content synthesizes its clips at start-up and
// adds them here; tests add their own. Adding a name again replaces the earlier clip for later
// lookups (sources that hold the old clip keep it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SoundClip.h"

namespace engine {

class SoundLibrary {
public:
    static std::shared_ptr<const SoundClip> Add(SoundClip clip);
    // nullptr when there is no clip of that name.
    static std::shared_ptr<const SoundClip> Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
