#pragma once
// DestroyOverlappingForwardWExclusion: destroys an object tagged `_tagName` it touches that lies
// further along +z within 1 of it, unless that object is one of `_exclusions`.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class DestroyOverlappingForwardWExclusion : public engine::Component {
public:
    std::string _tagName = "RoadItem";
    std::vector<engine::Ref<engine::Object>> _exclusions;  // never destroyed by it

    void OnTriggerEnter(engine::Collider& other) override { Process(other); }
    void OnTriggerStay(engine::Collider& other) override { Process(other); }

private:
    void Process(engine::Collider& other);
};

}  // namespace game
