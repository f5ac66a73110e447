#pragma once
// Ragdolls: the physical body a dying unit leaves (Character's `_ragdollTemplate`), built like the
// unit's body: parts pinned together by ball joints, standing as the unit stood; it topples
// backwards on its own, and RagdollController pushes it (explosions), freezes it once it rests and
// clears it away. Bodies:
//   Human   pelvis, torso, head, two legs, two arms (about 1.9 tall and 35 kg at scale 1)
//   Giant   the same, limbs nearly twice as thick and heavier
//   Robot   the same in plated boxes
//   Spider  a round body, a head and eight legs leaning out from its sides
//   Rider   a four-legged mount with neck and head, and its rider on its back
//   Insect  thorax, abdomen, head and two stiff wings
// "Game/Ragdoll" is the Human at scale 1 (RegisterRagdollTemplates(), again: replaces); unit
// templates register their own at their kind's size with BuildRagdoll.

#include <string_view>

namespace engine {
class Object;
}

namespace game {

inline constexpr std::string_view kRagdollTemplate = "Game/Ragdoll";

enum class RagdollBody { Human, Giant, Robot, Spider, Rider, Insect };

// Builds a ragdoll of `body` on `root`, every length times `scale`.
void BuildRagdoll(engine::Object& root, RagdollBody body, float scale);

void RegisterRagdollTemplates();

}  // namespace game
