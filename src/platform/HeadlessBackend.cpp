/*
 * Gives a world the same object for three roles, plus its screen size.
 */
#include "platform/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::Attach(engine::World& world) {
    world.SetInputSource(this);
    world.SetRenderBackend(this);
    world.SetPlatformServices(this);
    world.SetScreenSize(_screen);
}

}  // namespace platform
