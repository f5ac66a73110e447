#pragma once
// BattleTally: the result figures shown on the victory and defeat panels: the player's units lost,
// the opponents killed (the level's army, the third army and every wave), and the gold the next
// battle starts with. It counts every unit seen on either list while the battle runs and writes
// the figures into its labels when a result is decided.

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class UiText;
}

namespace game {

class BattleTally : public engine::Component {
public:
    // ---- set in the scene: the labels on the victory and defeat panels ----
    engine::Ref<engine::UiText> victoryText;
    engine::Ref<engine::UiText> defeatText;

    void OnUpdate() override;

    int Lost() const;
    int Killed() const;
    // The figures as the panels show them, for the gold the next battle starts with.
    std::string Summary(int nextGold) const;

private:
    void Count();
    std::set<std::pair<uint32_t, uint32_t>> _players;
    std::set<std::pair<uint32_t, uint32_t>> _opponents;
    int _playersAlive = 0;
    int _opponentsAlive = 0;
    bool _written = false;
};

}  // namespace game
