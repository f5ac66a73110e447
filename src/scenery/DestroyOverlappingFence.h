#pragma once
// DestroyOverlappingFence: destroys every object tagged "Fence" it touches (a fence segment that a
// car or a tree landed on).

#include "engine/core/Component.h"

namespace game {

class DestroyOverlappingFence : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Process(other); }
    void OnTriggerStay(engine::Collider& other) override { Process(other); }

private:
    void Process(engine::Collider& other);
};

}  // namespace game
