#pragma once
// OpponentPreview: while the formation is set up, the opponent's lines stand on its side of the
// field as still figures, so the player can look at what they face before BATTLE ("OPPONENT ▶").
// `_build` fills the preview's object once the controller has started (the opponent's colour and
// unit group are chosen then); the preview goes as soon as the battle starts, when the real army
// takes its place.

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class OpponentPreview : public engine::Component {
public:
    std::function<void(engine::Object& root)> _build;

    void OnUpdate() override;

private:
    bool _built = false;
};

}  // namespace game
