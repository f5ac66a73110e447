#pragma once
// CreateMusic: sits in every scene that wants music and makes sure exactly one music object exists.
// When it starts it looks for the object named "Music": with none, it instantiates the template
// "Music/Music" (which keeps itself across scene loads) and names it; with one, left over from the
// previous scene, it puts it back at the origin and marks it again to survive the next load. It
// logs "music == null = True" or "... False".

#include "engine/core/Component.h"

namespace game {

inline constexpr const char* kMusicTemplate = "Music/Music";
inline constexpr const char* kMusicObjectName = "Music";

class CreateMusic : public engine::Component {
public:
    void OnStart() override;
};

}  // namespace game
