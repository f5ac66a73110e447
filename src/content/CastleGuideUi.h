#pragma once
// Two parts of the castle battle's scene, built inside its build:
//
// BuildOnScreenControls — the on-screen controls (Mobile on "On-screen controls"): the group
//   "Buttons" on the right of the screen with four held camera buttons (right, left, up, down),
//   the "Deploy units button", the "Switch selection mode button" and the "Character selection
//   button" (bound to the production's selectCharacters). The object is not named "Mobile": that
//   name would switch the free camera to touch input, whose one-finger turn fights the swipe pan.
//
// BuildCastleGuide — the first battle's guide ("Tutorial", TutorialController) with its pieces:
//   the instruction panel under the strength bars, the two swipe arrows, a marker floating over
//   each keep, the arrows that point at the first two build buttons (they attach to the buttons
//   once the production has made them) and the arrow at the attack button. Built in every castle
//   battle; the guide itself stays quiet outside the first location of the first zone.

namespace engine {
class Object;
}

namespace game {
class CharacterManager;
}

namespace content {

struct CastleSceneRefs;

void BuildOnScreenControls(engine::Object& canvas, game::CharacterManager& production,
                           CastleSceneRefs& out);
// `gamePanel` holds the build buttons' row ("Character buttons") and the tactic buttons.
void BuildCastleGuide(engine::Object& canvas, engine::Object& gamePanel, CastleSceneRefs& out);

}  // namespace content
