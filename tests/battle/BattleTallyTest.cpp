// The result figures count every distinct unit a list ever showed alive, however the list was
// reordered, compacted or refilled between looks.

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "battle/BattleTally.h"

namespace {

using List = std::vector<engine::Ref<engine::Object>>;

class SeenUnitsTest : public testsupport::WorldTest {
protected:
    engine::Ref<engine::Object> Spawn() { return &World().CreateObject("Unit"); }

    // Counts the way a fresh walk over the whole list does, for comparison.
    void Expect(const List& list) {
        for (const auto& r : list) {
            if (r) {
                reference.insert({r.Id().index, r.Id().generation});
            }
        }
        const int alive =
            static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& r) { return !!r; }));
        seen.Look(list);
        ASSERT_EQ(seen.Seen(), static_cast<int>(reference.size()));
        ASSERT_EQ(seen.Alive(), alive);
    }

    game::SeenUnits seen;
    std::set<std::pair<uint32_t, uint32_t>> reference;
};

TEST_F(SeenUnitsTest, ADeadUnitsPlaceTakenByANewUnitCountsBoth) {
    List list{Spawn(), Spawn()};
    Expect(list);
    EXPECT_EQ(seen.Seen(), 2);
    World().Destroy(*list[0].Get());
    Step();
    Expect(list);
    EXPECT_EQ(seen.Alive(), 1);
    // The new unit may even reuse the dead one's slot in the handle table: a new generation.
    list[0] = Spawn();
    Expect(list);
    EXPECT_EQ(seen.Seen(), 3);
    EXPECT_EQ(seen.Alive(), 2);
    // The list shrinks to one entry that names a unit already counted at another place.
    list = {list[1]};
    Expect(list);
    EXPECT_EQ(seen.Seen(), 3);
    EXPECT_EQ(seen.Alive(), 1);
}

TEST_F(SeenUnitsTest, AgreesWithAFullCountThroughDeathsCompactionsAndReorders) {
    std::mt19937 rng(7);
    List list;
    for (int i = 0; i < 30; ++i) {
        list.push_back(Spawn());
    }
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        switch (pick(6)) {
            case 0:  // a unit joins at the end
                list.push_back(Spawn());
                break;
            case 1:  // a unit dies where it stands
                if (!list.empty()) {
                    if (engine::Object* o = list[pick(list.size())].Get()) {
                        World().Destroy(*o);
                    }
                }
                break;
            case 2:  // the dead are cleared out, the rest move up
                list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r; }),
                           list.end());
                break;
            case 3:  // two places swap
                if (list.size() > 1) {
                    std::swap(list[pick(list.size())], list[pick(list.size())]);
                }
                break;
            case 4:  // a live unit leaves the list and comes back at the front
                if (!list.empty()) {
                    const size_t i = pick(list.size());
                    const auto r = list[i];
                    list.erase(list.begin() + static_cast<long>(i));
                    list.insert(list.begin(), r);
                }
                break;
            default:  // a unit joins in a dead unit's place
                for (auto& r : list) {
                    if (!r) {
                        r = Spawn();
                        break;
                    }
                }
                break;
        }
        Step();  // destroys land at the end of the frame
        Expect(list);
    }
    EXPECT_GT(seen.Seen(), 30);
    EXPECT_LT(seen.Alive(), seen.Seen());
}

}  // namespace
