#pragma once
// The animation clips units play, built from the unit data file's clip sets. A clip keeps its short
// name inside its set ("Attacking"), which is what a unit plays; the clip library also holds it as
// "<set>/<clip>" ("Giant/Attacking"), the name a figure's pose is drawn from.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
class AnimatorController;
class ClipPlayer;
}  // namespace engine

namespace game {

struct UnitDataSet;

// Builds every set's clips and adds them to the clip library (again on a second call).
void RegisterUnitClips(const UnitDataSet& data);
// The library name of a clip of a set.
std::string UnitClipLibraryName(std::string_view set, std::string_view clip);
// Gives the player every clip of the set; false when the set is unknown.
bool AddUnitClips(engine::ClipPlayer& player, std::string_view set);
// A controller with one state per clip of the set and the booleans "Attacking" and "Spawning"
// (what a wizard's animator needs); null when the set is unknown.
std::shared_ptr<const engine::AnimatorController> UnitAnimatorController(std::string_view set);

}  // namespace game
