#pragma once
// TargetIndex: one target list's units sorted along the strip (x), so that a unit's choice of
// opponent looks at the few entries near it instead of the whole list.
//
// Choose(at, keep) gives what walking the list in order settles on for a unit at `at` that keeps
// no opponent: walking keeps each new strictly nearest entry until the one kept is within `keep`,
// so the answer is the earliest entry in list order within `keep` (`glm::distance` ≤ keep), else
// the nearest entry, the earliest of several at the same distance. Entries whose object is gone
// are skipped; nullptr when none is left.
//
// The index is exact, not approximate: it is brought up to date whenever it could differ from the
// list. The game model tells it of every entry added and removed (GameModel's registry
// operations), and it watches its entries' transforms (Transform::Watch), so any move of a unit
// since the last build — by the crowd, physics or game code — makes the next Choose refresh it
// first: positions read again and the nearly sorted entries put back in order, the entries added
// meanwhile taken in, the removed ones dropped (no new order numbers, no new watches). A list
// changed behind the model's back, another world or a second copy of one unit makes it rebuild
// from the list instead. Entries that sit under a parent object (whose moves it would not see)
// and entries added since the last refresh are walked one by one.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace game {

class TargetIndex {
public:
    using ObjectList = std::vector<engine::Ref<engine::Object>>;

    TargetIndex() = default;
    ~TargetIndex();
    TargetIndex(const TargetIndex&) = delete;
    TargetIndex& operator=(const TargetIndex&) = delete;
    TargetIndex(TargetIndex&& other) noexcept;
    TargetIndex& operator=(TargetIndex&& other) noexcept;

    // The registry operations call these right after changing the list.
    void Added(const engine::Ref<engine::Object>& troop);
    void Removed(const engine::Ref<engine::Object>& troop);
    void Cleared();

    engine::Object* Choose(const ObjectList& list, const glm::vec3& at, float keep);

    uint64_t Rebuilds() const { return _rebuilds; }
    uint64_t Refreshes() const { return _refreshes; }

private:
    struct Entry {
        float x;
        glm::vec3 position;
        uint64_t order;  // list order: earlier entries have smaller numbers
        engine::Ref<engine::Object> object;
    };
    struct Loose {
        uint64_t order;
        engine::Ref<engine::Object> object;
    };

    bool Stale(const ObjectList& list) const;
    // Only watched moves since the build: the refresh gives what a rebuild would.
    bool OnlyMoved(const ObjectList& list) const;
    void Rebuild(const ObjectList& list);
    void Refresh();
    bool Listed(const engine::Ref<engine::Object>& ref, uint64_t order) const;
    void UnwatchAll();

    std::vector<Entry> _sorted;  // by x, then order
    std::vector<Loose> _loose;   // walked one by one: added since the build, or parented
    std::unordered_map<uint64_t, uint64_t> _orderOf;  // handle → order, for every entry
    engine::World* _world = nullptr;
    uint64_t _builtAtChange = 0;
    uint64_t _nextOrder = 0;
    size_t _expectedSize = 0;
    bool _valid = false;
    bool _hasDuplicates = false;
    uint64_t _rebuilds = 0;
    uint64_t _refreshes = 0;
};

}  // namespace game
