#include "content/DemoScene.h"

#include "engine/Registry.h"
#include "engine/World.h"

namespace content {

void RegisterDemoScene() {
    engine::RegisterScene(kDemoScene, [](engine::World& world) { world.CreateObject("Demo"); });
}

}  // namespace content
