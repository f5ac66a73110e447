#pragma once
// BattleTally: the result figures shown on the victory and defeat panels: the player's units lost,
// the opponents killed (the level's army, the third army and every wave), and the gold the next
// battle starts with. It counts every unit seen on either list while the battle runs and writes
// the figures into its labels when a result is decided.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
class UiText;
}  // namespace engine

namespace game {

// The distinct units seen on one list over the frames it was shown, and how many of it are
// alive now. The lists change little from frame to frame, so an entry that names the same unit as
// at the last look was counted then and costs one comparison, not a search of every unit seen.
class SeenUnits {
public:
    void Look(const std::vector<engine::Ref<engine::Object>>& list);
    int Seen() const { return static_cast<int>(_seen.size()); }
    int Alive() const { return _alive; }

private:
    std::set<std::pair<uint32_t, uint32_t>> _seen;
    // What each place of the list held, alive, at the last look (an empty id where nothing was).
    std::vector<engine::HandleId> _last;
    int _alive = 0;
};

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
    SeenUnits _players;
    SeenUnits _opponents;
    bool _written = false;
};

}  // namespace game
