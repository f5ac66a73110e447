/*
 * Answers which listed unit another one should pick by searching entries sorted along x near a
 * position instead of scanning the whole list. Choose first checks whether the cached state still
 * matches the list and world, then refreshes positions in place or rebuilds from the list if not.
 * Between those updates Added and Removed change the key-to-order map and leave the sorted entries
 * untouched, so a leftover entry is recognised by its order no longer matching the map. Sorted
 * entries are judged by cached position, loose ones by their live position.
 */
#include "model/TargetIndex.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.h"

namespace game {

namespace {

// Past the last added entry the index is rebuilt rather than walked.
constexpr size_t kMostLooseAdds = 64;

// Puts the index above the low 32 bits and the generation below, so the same index under another
// generation gives another key. Index 2 with generation 5 becomes 0x200000005.
uint64_t KeyOf(const engine::Ref<engine::Object>& ref) {
    const engine::HandleId id = ref.Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// A distance is never below the gap along x but for rounding; this keeps the cut-off safe.
float Reach(float d) {
    // For a distance of 10 this gives about 10.00011, so an entry whose gap along x rounds
    // slightly above its distance is still looked at.
    return d * (1.f + 1e-5f) + 1e-5f;
}

}  // namespace

TargetIndex::~TargetIndex() = default;
TargetIndex::TargetIndex(TargetIndex&& other) noexcept = default;
TargetIndex& TargetIndex::operator=(TargetIndex&& other) noexcept = default;

// Releases the watches that sorted entries still hold before the containers are emptied;
// afterwards _orderOf could no longer tell which entries had been removed.
void TargetIndex::UnwatchAll() {
    for (const Entry& e : _sorted) {
        auto it = _orderOf.find(KeyOf(e.object));
        if (it == _orderOf.end() || it->second != e.order) {
            continue;  // removed since, and unwatched then
        }
        if (engine::Object* o = e.object.Get()) {
            o->GetTransform().Unwatch();
        }
    }
    _sorted.clear();
    _loose.clear();
    _orderOf.clear();
    _valid = false;
}

void TargetIndex::Cleared() {
    UnwatchAll();
    _expectedSize = 0;
}

void TargetIndex::Added(const engine::Ref<engine::Object>& troop) {
    if (!_valid) {
        return;
    }
    const uint64_t key = KeyOf(troop);
    if (_orderOf.count(key) || _loose.size() >= kMostLooseAdds) {
        _valid = false;  // a second entry of one unit, or many new ones: rebuild from the list
        return;
    }
    const uint64_t order = _nextOrder++;
    _orderOf[key] = order;
    _loose.push_back({order, troop});
    ++_expectedSize;
}

void TargetIndex::Removed(const engine::Ref<engine::Object>& troop) {
    if (!_valid) {
        return;
    }
    auto it = _orderOf.find(KeyOf(troop));
    // A missing key means the index never took this unit in, for instance because its object was
    // already gone at the build. With duplicates, the map holds only the first copy's order and
    // cannot tell which copy left.
    if (it == _orderOf.end() || _hasDuplicates) {
        _valid = false;
        return;
    }
    // The entry itself stays in _sorted or _loose; erasing its key is what makes Listed refuse it
    // until Refresh drops it.
    const uint64_t order = it->second;
    _orderOf.erase(it);
    --_expectedSize;
    // Only sorted entries are watched.
    const bool loose = std::any_of(_loose.begin(), _loose.end(),
                                   [order](const Loose& l) { return l.order == order; });
    if (!loose) {
        if (engine::Object* o = troop.Get()) {
            o->GetTransform().Unwatch();
        }
    }
}

bool TargetIndex::Stale(const ObjectList& list) const {
    const engine::World* world = engine::World::Current();
    return !_valid || world != _world || list.size() != _expectedSize ||
           (world && world->WatchedChanges() != _builtAtChange);
}

// Choose asks this only after Stale said yes, so when all of these hold, the change counter is
// what differed and the stored orders still stand.
bool TargetIndex::OnlyMoved(const ObjectList& list) const {
    return _valid && !_hasDuplicates && engine::World::Current() == _world &&
           list.size() == _expectedSize;
}

// Comparing the order as well as the key tells a re-added unit from its old entry. If a unit with
// order 3 is removed and added again as 12, its entry 3 fails here and entry 12 passes.
bool TargetIndex::Listed(const engine::Ref<engine::Object>& ref, uint64_t order) const {
    auto it = _orderOf.find(KeyOf(ref));
    return it != _orderOf.end() && it->second == order;
}

void TargetIndex::Refresh() {
    ++_refreshes;
    // Sorted entries: removed ones were unwatched when removed, destroyed ones are gone; one now
    // under a parent is walked from here on, unwatched as a rebuild would leave it.
    std::vector<Loose> loose;
    size_t kept = 0;
    for (Entry& e : _sorted) {
        if (!Listed(e.object, e.order)) {
            continue;
        }
        engine::Object* o = e.object.Get();
        if (!o) {
            continue;
        }
        engine::Transform& t = o->GetTransform();
        if (t.Parent()) {
            t.Unwatch();
            loose.push_back({e.order, e.object});
            continue;
        }
        e.position = t.Position();
        e.x = e.position.x;
        _sorted[kept++] = std::move(e);
    }
    _sorted.resize(kept);
    // Entries added since: the ones standing on their own join the sorted ones.
    for (Loose& l : _loose) {
        if (!Listed(l.object, l.order)) {
            continue;
        }
        engine::Object* o = l.object.Get();
        if (!o) {
            continue;
        }
        engine::Transform& t = o->GetTransform();
        if (t.Parent()) {
            loose.push_back(std::move(l));
            continue;
        }
        t.Watch();
        const glm::vec3 p = t.Position();
        _sorted.push_back({p.x, p, l.order, std::move(l.object)});
    }
    _loose = std::move(loose);
    // Between two choices units move a little: an insertion sort puts them back in order in about
    // one pass. The order numbers are unique, so any sort gives the same sequence.
    const auto before = [](const Entry& a, const Entry& b) {
        return a.x != b.x ? a.x < b.x : a.order < b.order;
    };
    size_t shifts = 0;
    // Bounds the insertion sort, which is quadratic on badly mixed input: with 100 entries it
    // gives up above 864 shifts. The insertion under way is finished first, so std::sort receives
    // a complete set of entries.
    const size_t mostShifts = 8 * _sorted.size() + 64;
    for (size_t i = 1; i < _sorted.size() && shifts <= mostShifts; ++i) {
        if (!before(_sorted[i], _sorted[i - 1])) {
            continue;
        }
        Entry moving = std::move(_sorted[i]);
        size_t j = i;
        for (; j > 0 && before(moving, _sorted[j - 1]); --j) {
            _sorted[j] = std::move(_sorted[j - 1]);
            ++shifts;
        }
        _sorted[j] = std::move(moving);
    }
    if (shifts > mostShifts) {
        std::sort(_sorted.begin(), _sorted.end(), before);
    }
    // Taken after the positions are read, so the next Stale compares against the state just
    // stored.
    _builtAtChange = _world ? _world->WatchedChanges() : 0;
}

void TargetIndex::Rebuild(const ObjectList& list) {
    UnwatchAll();
    ++_rebuilds;
    _world = engine::World::Current();
    _nextOrder = 0;
    _hasDuplicates = false;
    for (const auto& entry : list) {
        // The number is taken before any entry is skipped, so it equals the position in the list:
        // with a dead ref at 1, the entries at 0 and 2 keep orders 0 and 2.
        const uint64_t order = _nextOrder++;
        engine::Object* o = entry.Get();
        if (!o) {
            continue;  // gone for good: a dead ref never comes back
        }
        if (!_orderOf.emplace(KeyOf(entry), order).second) {
            _hasDuplicates = true;  // a later copy can never be chosen before the first
            continue;
        }
        engine::Transform& t = o->GetTransform();
        if (t.Parent()) {
            _loose.push_back({order, entry});
            continue;
        }
        t.Watch();
        const glm::vec3 p = t.Position();
        _sorted.push_back({p.x, p, order, entry});
    }
    std::sort(_sorted.begin(), _sorted.end(), [](const Entry& a, const Entry& b) {
        return a.x != b.x ? a.x < b.x : a.order < b.order;
    });
    _expectedSize = list.size();
    _builtAtChange = _world ? _world->WatchedChanges() : 0;
    _valid = true;
}

engine::Object* TargetIndex::Choose(const ObjectList& list, const glm::vec3& at, float keep) {
    if (Stale(list)) {
        if (OnlyMoved(list)) {
            Refresh();
        } else {
            Rebuild(list);
        }
    }
    const auto listed = [this](const engine::Ref<engine::Object>& ref, uint64_t order) {
        return Listed(ref, order);
    };

    // The earliest entry within `keep`.
    engine::Object* first = nullptr;
    uint64_t firstOrder = 0;
    const auto fromX = [this](float x) {
        return std::lower_bound(_sorted.begin(), _sorted.end(), x,
                                [](const Entry& e, float v) { return e.x < v; });
    };
    const float window = Reach(keep);
    // The strip is scanned in x order, not list order, so the scan cannot stop at the first hit.
    // With orders 7 and then 2 both within keep, 2 replaces 7, and entries numbered above 2 are
    // skipped before their distance is computed.
    for (auto it = fromX(at.x - window); it != _sorted.end() && it->x <= at.x + window; ++it) {
        if (first && it->order >= firstOrder) {
            continue;
        }
        engine::Object* o = it->object.Get();
        if (o && glm::distance(it->position, at) <= keep && listed(it->object, it->order)) {
            first = o;
            firstOrder = it->order;
        }
    }
    for (const Loose& l : _loose) {
        if (first && l.order >= firstOrder) {
            continue;
        }
        engine::Object* o = l.object.Get();
        if (o && listed(l.object, l.order) &&
            glm::distance(o->GetTransform().Position(), at) <= keep) {
            first = o;
            firstOrder = l.order;
        }
    }
    if (first) {
        return first;
    }

    // Else the nearest, the earliest of equals: outwards from the unit's x along the strip.
    engine::Object* nearest = nullptr;
    uint64_t nearestOrder = 0;
    float best = 0.f;
    const auto consider = [&](engine::Object* o, float d, uint64_t order) {
        // An equal distance goes to the lower order, which makes the result independent of the
        // sequence in which candidates arrive.
        if (!nearest || d < best || (d == best && order < nearestOrder)) {
            nearest = o;
            best = d;
            nearestOrder = order;
        }
    };
    // Loose entries go first, so their best distance already limits the walk along the sorted
    // ones.
    for (const Loose& l : _loose) {
        engine::Object* o = l.object.Get();
        if (o && listed(l.object, l.order)) {
            consider(o, glm::distance(o->GetTransform().Position(), at), l.order);
        }
    }
    // right points at the next entry to look at, left one past it, hence std::prev. Both sides
    // advance by turns, and a side ends once its x gap alone exceeds the best distance: with a
    // best of 3, an entry 3.5 away along x closes that side, as those behind it are no closer in
    // x.
    const auto start = fromX(at.x);
    auto right = start;
    auto left = start;
    bool goRight = right != _sorted.end();
    bool goLeft = left != _sorted.begin();
    while (goRight || goLeft) {
        if (goRight) {
            if (nearest && right->x - at.x > Reach(best)) {
                goRight = false;
            } else {
                engine::Object* o = right->object.Get();
                if (o && listed(right->object, right->order)) {
                    consider(o, glm::distance(right->position, at), right->order);
                }
                goRight = ++right != _sorted.end();
            }
        }
        if (goLeft) {
            const Entry& e = *std::prev(left);
            if (nearest && at.x - e.x > Reach(best)) {
                goLeft = false;
            } else {
                engine::Object* o = e.object.Get();
                if (o && listed(e.object, e.order)) {
                    consider(o, glm::distance(e.position, at), e.order);
                }
                goLeft = --left != _sorted.begin();
            }
        }
    }
    return nearest;
}

}  // namespace game
