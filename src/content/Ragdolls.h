#pragma once
// Ragdoll templates: "Game/Ragdoll", the physical figure a dying unit leaves (Character's
// `_ragdollTemplate`). Seven bodies — pelvis, torso, head, two legs, two arms — pinned together by
// ball joints, about 1.9 tall and 35 kg, standing as the unit stood; it topples backwards on its
// own, and RagdollController pushes it (explosions), freezes it once it rests and clears it away.
// Registered by RegisterRagdollTemplates() (again: replaces).

#include <string_view>

namespace game {

inline constexpr std::string_view kRagdollTemplate = "Game/Ragdoll";

void RegisterRagdollTemplates();

}  // namespace game
