#pragma once
// Castle: one destructible piece of a home base (a wall, a tower, the gate). Its strength is
// `lives`; whatever damages the piece lowers it. In the first frame with `lives` at 0 or below it
// breaks: the `fracture` template (its broken pieces) takes its place, "Game/Explosion" goes off
// 3 above it, an opponent piece with `_victoryOnDestroy` wins the battle at once, and the piece is
// destroyed. Pieces carry the tag "Player Castle" or "Enemy Castle"; the battle's strength is the
// sum of their `lives`. As a BasePiece it is what units of the other side attack.

#include <string>

#include "units/BasePiece.h"

namespace game {

class Castle : public BasePiece {
public:
    static constexpr const char* kPlayerCastleTag = "Player Castle";
    static constexpr const char* kEnemyCastleTag = "Enemy Castle";
    static constexpr const char* kGateName = "Castle gate";
    static constexpr const char* kExplosionTemplate = "Game/Explosion";

    // ---- set in the template (and `lives`, the piece's strength) ----
    // Not read by code.
    float size = 0.f;
    // Template of the broken piece; empty for none.
    std::string fracture;
    bool _victoryOnDestroy = false;

    void OnUpdate() override;
};

}  // namespace game
