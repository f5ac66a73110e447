// Clearing overlaps: which side of a touching pair each clearing component removes, by tag, by
// position along x or z and by distance; and the random removal with its companions.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "scenery/DestroyOnCollision.h"
#include "scenery/DestroyOverlapping.h"
#include "scenery/DestroyOverlappingFence.h"
#include "scenery/DestroyOverlappingForward.h"
#include "scenery/DestroyOverlappingForwardWExclusion.h"
#include "scenery/DestroyRandom.h"

using engine::Object;

namespace {

// Fixture that builds tagged trigger boxes and lets physics report their overlaps. Tests place the
// items, add a clearing component to one of them, call Touch, and then ask weak references which
// objects are left.
class Clearing : public testsupport::WorldTest {
protected:
    Object& Item(const char* name, const char* tag, const glm::vec3& at, float size = 2.f) {
        Object& o = World().CreateObject(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        // A trigger reports overlaps without pushing, so the items keep the exact positions on
        // which the clearing rules depend.
        box.SetTrigger(true);
        box.SetSize(glm::vec3(size));
        return o;
    }
    // A few physics steps.
    void Touch() { Step(6); }
};

enum class Kind { OnCollision, Overlapping, Fence, Forward, ForwardNoMinDist, ForwardExcluded };
// Which object of the pair must be gone after Touch; Neither means that both are still there.
enum class Gone { Neither, Self, Other };

// One touching pair and its outcome. wallFlags switches _destroysWalls for OnCollision and
// _destroyForwardRoadItems for Overlapping; the other kinds ignore it.
struct PairCase {
    const char* name;
    Kind kind;
    const char* otherTag;
    glm::vec3 otherAt;  // the component's object stands at the origin
    bool wallFlags = true;
    Gone gone;
};

class ClearingPairs : public Clearing, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ClearingPairs, RemovesTheRightSide) {
    const PairCase& c = GetParam();
    // Large boxes so that every pair below overlaps, however far apart their centres.
    Object& self = Item("self", "RoadItem", {0.f, 0.f, 0.f}, 8.f);
    Object& other = Item("other", c.otherTag, c.otherAt, 8.f);
    // Taken before anything can be removed. After Touch, self or other may refer to a destroyed
    // object, so only these references are asked.
    engine::Ref<Object> selfRef(self), otherRef(other);
    // The component is added once both boxes are in place and before any physics step, so it sees
    // the overlap from its beginning.
    switch (c.kind) {
        case Kind::OnCollision: {
            auto& d = self.AddComponent<game::DestroyOnCollision>();
            d._destroysWalls = c.wallFlags;
            break;
        }
        case Kind::Overlapping: {
            auto& d = self.AddComponent<game::DestroyOverlapping>();
            d._destroyForwardRoadItems = c.wallFlags;
            break;
        }
        case Kind::Fence:
            self.AddComponent<game::DestroyOverlappingFence>();
            break;
        case Kind::Forward:
            self.AddComponent<game::DestroyOverlappingForward>();
            break;
        case Kind::ForwardNoMinDist:
            // Turns off the distance limit, so that a neighbour 3 ahead in z, which the default
            // setting leaves alone, is removed too.
            self.AddComponent<game::DestroyOverlappingForward>()._useMinDist = false;
            break;
        case Kind::ForwardExcluded:
            self.AddComponent<game::DestroyOverlappingForwardWExclusion>()._exclusions = {
                engine::Ref<Object>(other)};
            break;
    }
    Touch();
    // Both sides are checked in every case, so removing the wrong object fails just as removing
    // none does.
    EXPECT_EQ(!selfRef.Get(), c.gone == Gone::Self);
    EXPECT_EQ(!otherRef.Get(), c.gone == Gone::Other);
}

// Walls are judged along x, so these differ only there; at 3 apart, boxes of size 8 still overlap
// by 5.
const glm::vec3 kAhead{3.f, 0.f, 0.f}, kBehind{-3.f, 0.f, 0.f};
// The forward components judge along z. The near offsets of 0.5 are within their distance limit of
// 1, and 3 is beyond it.
const glm::vec3 kForwardNear{0.f, 0.f, 0.5f}, kForwardFar{0.f, 0.f, 3.f},
    kBackNear{0.f, 0.f, -0.5f};

// Road items are placed behind in the OnCollision and Overlapping cases to show that position
// matters only for walls. The two components act in opposite directions: OnCollision removes its
// own object, Overlapping the one it touches. The names become test names, so each must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ByTagAndPlace, ClearingPairs,
    ::testing::Values(
        PairCase{"landedOnARoadItemGoesItself", Kind::OnCollision, "RoadItem", kBehind, true,
                 Gone::Self},
        PairCase{"wallAheadRemovesItself", Kind::OnCollision, "Wall", kAhead, true, Gone::Self},
        PairCase{"wallBehindIsLeft", Kind::OnCollision, "Wall", kBehind, true, Gone::Neither},
        PairCase{"wallAheadWithoutWallFlagIsLeft", Kind::OnCollision, "Wall", kAhead, false,
                 Gone::Neither},
        PairCase{"otherTagsAreLeft", Kind::OnCollision, "Untagged", kAhead, true, Gone::Neither},
        PairCase{"overlappingRemovesTheRoadItem", Kind::Overlapping, "RoadItem", kBehind, true,
                 Gone::Other},
        PairCase{"overlappingRemovesAWallAhead", Kind::Overlapping, "Wall", kAhead, true,
                 Gone::Other},
        PairCase{"overlappingLeavesAWallBehind", Kind::Overlapping, "Wall", kBehind, true,
                 Gone::Neither},
        PairCase{"overlappingNeedsBothWallFlags", Kind::Overlapping, "Wall", kAhead, false,
                 Gone::Neither},
        PairCase{"fenceIsRemoved", Kind::Fence, "Fence", kBehind, true, Gone::Other},
        PairCase{"fenceLeavesRoadItems", Kind::Fence, "RoadItem", kBehind, true, Gone::Neither},
        PairCase{"forwardNearIsRemoved", Kind::Forward, "RoadItem", kForwardNear, true,
                 Gone::Other},
        PairCase{"forwardBeyondMinDistIsLeft", Kind::Forward, "RoadItem", kForwardFar, true,
                 Gone::Neither},
        PairCase{"behindInZIsLeft", Kind::Forward, "RoadItem", kBackNear, true, Gone::Neither},
        PairCase{"forwardOfAnotherTagIsLeft", Kind::Forward, "Wall", kForwardNear, true,
                 Gone::Neither},
        PairCase{"withoutMinDistEveryForwardGoes", Kind::ForwardNoMinDist, "RoadItem", kForwardFar,
                 true, Gone::Other},
        PairCase{"excludedIsNeverRemoved", Kind::ForwardExcluded, "RoadItem", kForwardNear, true,
                 Gone::Neither}),
    [](const ::testing::TestParamInfo<PairCase>& c) { return std::string(c.param.name); });

TEST_F(Clearing, ExclusionsSpareOnlyTheListedObjects) {
    // All four boxes overlap at size 3, so only distance and the exclusion list can tell them
    // apart. From self, spared is about 0.54 away, cleared about 0.63 and far 1.2, so without the
    // list both of the first two would go.
    Object& self = Item("self", "RoadItem", {0.f, 0.f, 0.f}, 3.f);
    Object& spared = Item("spared", "RoadItem", {0.2f, 0.f, 0.5f}, 3.f);
    Object& cleared = Item("cleared", "RoadItem", {-0.2f, 0.f, 0.6f}, 3.f);
    Object& far = Item("far", "RoadItem", {0.f, 0.f, 1.2f}, 3.f);
    engine::Ref<Object> sparedRef(spared), clearedRef(cleared), farRef(far);
    // Only self carries a clearing component, so the other road items do not remove each other
    // although they touch.
    self.AddComponent<game::DestroyOverlappingForwardWExclusion>()._exclusions = {sparedRef};
    Touch();
    EXPECT_TRUE(sparedRef.Get());
    EXPECT_FALSE(clearedRef.Get());
    EXPECT_TRUE(farRef.Get()) << "only within 1 of it";
}

TEST_F(Clearing, AZoneClearsEveryRoadItemOnItHoweverManyLandThere) {
    // At size 20 the zone reaches from -10 to 10 on each axis. Items at z = 3 lie within it, while
    // those at z = 15 begin at 14.5 and never touch it.
    Object& zone = Item("zone", "Untagged", {0.f, 0.f, 0.f}, 20.f);
    zone.AddComponent<game::DestroyOverlapping>();
    std::vector<engine::Ref<Object>> inside, outside;
    for (int i = 0; i < 8; ++i) {
        // Runs from -8 to 6 in steps of 2. The items are 1 wide, so neighbours stay 1 apart and
        // the zone is the only thing each of them meets.
        const float x = -8.f + 2.f * static_cast<float>(i);
        inside.emplace_back(Item("in", "RoadItem", {x, 0.f, 3.f}, 1.f));
        outside.emplace_back(Item("out", "RoadItem", {x, 0.f, 15.f}, 1.f));
    }
    Touch();
    // All eight must go, so the zone may not stop after the first item it removes.
    for (const auto& r : inside) {
        EXPECT_FALSE(r.Get());
    }
    for (const auto& r : outside) {
        EXPECT_TRUE(r.Get());
    }
}

// Repeats the draw with fresh objects each time, checking in every trial that the group goes or
// stays together, and only at the end how often it went.
TEST_F(Clearing, RandomRemovalTakesItsCompanionsAboutHalfTheTime) {
    constexpr int kTrials = 400;
    int removed = 0;
    for (int i = 0; i < kTrials; ++i) {
        Object& self = World().CreateObject("item");
        Object& lamp = World().CreateObject("lamp");
        Object& sign = World().CreateObject("sign");
        engine::Ref<Object> selfRef(self), lampRef(lamp), signRef(sign);
        // The empty reference stands in the middle on purpose: the removal has to pass over it and
        // still reach the sign behind it.
        self.AddComponent<game::DestroyRandom>()._additional = {lampRef, engine::Ref<Object>(),
                                                                signRef};
        // One frame is enough for the component to draw and for the removed objects to be gone.
        Step();
        ASSERT_EQ(!selfRef.Get(), !lampRef.Get()) << "companions go with it, and only then";
        ASSERT_EQ(!selfRef.Get(), !signRef.Get());
        removed += selfRef.Get() ? 0 : 1;
        // Clears away the groups that stayed, so the world does not fill up over 400 trials.
        // References to objects already gone give null and are skipped.
        for (const auto& r : {selfRef, lampRef, signRef}) {
            if (Object* o = r.Get()) {
                World().Destroy(*o);
            }
        }
    }
    // Binomial(400, 0.5): sd 10; five of them either way.
    EXPECT_GT(removed, 150);
    EXPECT_LT(removed, 250);
}

}  // namespace
