#pragma once
// "Demo": a small scene that shows what the renderer draws — the ground strip under a sky, stick
// figures of both sides walking at each other, a panel with a title and a button — for the window
// and screenshot tests until the battle scenes exist, and as an example for the next person.

namespace content {

inline constexpr const char* kDemoScene = "Demo";

// Registers the scene under kDemoScene (again is harmless).
void RegisterDemoScene();

}  // namespace content
