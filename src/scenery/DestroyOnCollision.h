#pragma once
// DestroyOnCollision: an obstacle that removes itself where it landed on another: on touching an
// object tagged `_tagName`, or a "Wall" further along +x when both wall flags are set.

#include <string>

#include "engine/core/Component.h"

namespace game {

class DestroyOnCollision : public engine::Component {
public:
    std::string _tagName = "RoadItem";
    bool _destroyForwardRoadItems = true;
    bool _destroysWalls = true;

    void OnTriggerEnter(engine::Collider& other) override { Process(other); }
    void OnTriggerStay(engine::Collider& other) override { Process(other); }

private:
    void Process(engine::Collider& other);
};

}  // namespace game
