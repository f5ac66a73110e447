#pragma once
// "Looks": a parade of the unit kinds, family by family, each standing in a row and swinging or
// shooting at nothing, for a close look at what each kind wears and how it falls. The camera
// stops at each family in turn for kLooksStopSeconds (humans, zombies, giants, robots and riders,
// spiders, fliers, kinds with tails, a clean and a bloodied blade up close), then at a blast among
// a crowd and at the ragdolls the families leave. `battlestrip play --scene Looks --frames N
// --screenshot F` takes one stop's picture: stop k is in view from frame 60 × kLooksStopSeconds × k
// + 30.

namespace content {

inline constexpr const char* kLooksScene = "Looks";
inline constexpr float kLooksStopSeconds = 2.f;

void RegisterLooksScene();

}  // namespace content
