#pragma once
// Registers every piece of content the program has: the effect, ragdoll, unit and army templates
// and the scenes. Called once at start-up (and by tests that load real scenes); calling it again
// re-registers the same content. Data files are loaded (and validated) here, so a bad one stops
// the program at start-up.

namespace content {

void RegisterAllContent();

}  // namespace content
