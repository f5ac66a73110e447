#pragma once
// KeepOnSceneLoad: the object it sits on (its root, with every child) outlives scene loads. It
// marks the object as soon as it is created, and again on DontDestroy(), for an object that was
// given the component at run time and wants to say so explicitly.

#include "engine/core/Component.h"

namespace game {

class KeepOnSceneLoad : public engine::Component {
public:
    void OnCreate() override;
    void DontDestroy();
};

}  // namespace game
