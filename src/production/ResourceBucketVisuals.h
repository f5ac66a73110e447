#pragma once
// ResourceBucketVisuals: the gold bucket a miner carries. SetFillPercent(p) places and sizes the
// gold inside (`_fill`) between its empty and full pose, p clamped to [0, 1]; it starts empty.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class ResourceBucketVisuals : public engine::Component {
public:
    engine::Ref<engine::Object> _fill;
    glm::vec3 _scaleEmpty{1.f, 0.f, 1.f};
    glm::vec3 _scaleFull{1.f, 1.f, 1.f};
    glm::vec3 _posEmpty{0.f};
    glm::vec3 _posFull{0.f};

    void OnStart() override;
    void SetFillPercent(float percent);
    float FillPercent() const { return _percent; }

private:
    float _percent = 0.f;
};

}  // namespace game
