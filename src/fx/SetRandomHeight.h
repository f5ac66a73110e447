#pragma once
// SetRandomHeight: shortly after it starts (the call "SetHeight" after 0.01 s, once the object's
// other set-up has run) stretches its object's local y scale to a random value from 1 to 4.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"

namespace game {

class SetRandomHeight : public engine::Component {
public:
    static constexpr float kDelay = 0.01f;

    static void DescribeMethods(engine::MethodTable<SetRandomHeight> m);

    void OnStart() override;
    void SetHeight();
};

}  // namespace game
