#pragma once
// DestroyRandom: when it starts, removes its own object, together with every object of
// `_additional`, in about half of the scenes (a random value above 0.5); otherwise nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class DestroyRandom : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> _additional;

    void OnStart() override;
};

}  // namespace game
