#pragma once
// VictoryStars: shows a random number of stars on the victory panel each time the panel starts —
// between one and all of them, each count equally likely, always the first ones.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class VictoryStars : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> _stars;

    void OnStart() override;
};

}  // namespace game
