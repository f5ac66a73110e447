#pragma once
// BattleSpeed: the 1× / 2× / 4× control beside pause. The chosen speed is the battle's time scale
// while the battle runs; pause, the settings menu and notifications still freeze it (scale 0) and
// on resume the chosen speed comes back. Once the battle is won or lost the game runs at 1× again,
// so the result panels stay up as long as ever.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class UiText;
}

namespace game {

class BattleSpeed : public engine::Component {
public:
    static constexpr std::array<float, 3> kSpeeds = {1.f, 2.f, 4.f};

    // The button's caption (optional).
    engine::Ref<engine::UiText> caption;

    void OnStart() override;
    void OnUpdate() override;

    // The speed button: 1× → 2× → 4× → 1×.
    void Cycle();
    float Speed() const { return kSpeeds[static_cast<size_t>(_index)]; }
    static std::string Caption(float speed);

private:
    void ShowCaption();
    int _index = 0;
};

}  // namespace game
