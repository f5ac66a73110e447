#pragma once
// GoldField: scatters eight deposits ("Game/Gold/Gold0") at random within `radius` of itself along
// x and z when it starts, each turned by a whole number of degrees about its vertical axis.

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class GoldField : public engine::Component {
public:
    static constexpr int kDeposits = 8;
    static constexpr std::string_view kGoldTemplate = "Game/Gold/Gold0";

    // No behaviour depends on it; kept for the scene.
    bool _isPlayerGold = true;
    float radius = 20.f;

    void OnStart() override;
};

}  // namespace game
