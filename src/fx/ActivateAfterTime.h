#pragma once
// ActivateAfterTime: hides `_objectToActivate` when it starts and shows it again `_time` seconds
// later (the call "Activate"), if it still exists: an effect's parts that appear a moment late.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class ActivateAfterTime : public engine::Component {
public:
    float _time = 0.05f;
    engine::Ref<engine::Object> _objectToActivate;

    static void DescribeMethods(engine::MethodTable<ActivateAfterTime> m);

    void OnStart() override;
    void Activate();
};

}  // namespace game
