#pragma once
// DestroyOverlapping: clears what lands on it: an object tagged `_tagName` it touches, or a "Wall"
// further along +x when both wall flags are set, is destroyed.

#include <string>

#include "engine/core/Component.h"

namespace game {

class DestroyOverlapping : public engine::Component {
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
