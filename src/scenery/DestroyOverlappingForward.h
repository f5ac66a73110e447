#pragma once
// DestroyOverlappingForward: of two overlapping obstacles keeps the nearer one (lower z): destroys
// an object tagged `_tagName` it touches that lies further along +z, only within
// `_minDistToDestroy` of it when `_useMinDist` is set.

#include <string>

#include "engine/core/Component.h"

namespace game {

class DestroyOverlappingForward : public engine::Component {
public:
    std::string _tagName = "RoadItem";
    float _minDistToDestroy = 1.f;
    bool _useMinDist = true;

    void OnTriggerEnter(engine::Collider& other) override { Process(other); }
    void OnTriggerStay(engine::Collider& other) override { Process(other); }

private:
    void Process(engine::Collider& other);
};

}  // namespace game
