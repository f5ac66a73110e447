// Gold on the field: deposits that register, shrink and vanish as they are mined, the field that
// scatters them, the clearing around a building, and the miner's bucket.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "content/GoldTemplates.h"
#include "engine/core/Object.h"
#include "model/GameModel.h"
#include "production/GoldField.h"
#include "production/GoldResource.h"
#include "production/RemoveCloseGold.h"
#include "production/ResourceBucketVisuals.h"

namespace {

using game::GameModel;
using game::GoldResource;

// Fixture that registers the gold templates, resets the model before each test, and hands out
// deposits that have already had their first frame.
class Gold : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A function-local static is initialised once, so the templates are registered on the
        // first SetUp and not again for later tests.
        static const bool registered = [] {
            game::RegisterGoldTemplates();
            return true;
        }();
        (void)registered;
        // The tests check exact sizes of the static GoldResources list, which outlives any one
        // test, so the model is initialised anew each time.
        GameModel::InitGame();
    }
    // A started deposit of the real template at `at`.
    GoldResource& Deposit(const glm::vec3& at) {
        engine::Object* o = World().Instantiate(std::string(game::GoldField::kGoldTemplate), at);
        EXPECT_NE(o, nullptr);
        Step();
        return *o->GetComponent<GoldResource>();
    }
    // Reads the inner container, not the deposit's own transform, and lets x stand for the whole
    // scale.
    float BodyScale(const GoldResource& g) { return g._container->GetTransform().LocalScale().x; }
};

TEST_F(Gold, AFieldScattersEightTurnedDepositsWithinItsRadius) {
    engine::Object& fieldObject = World().CreateObject("GoldField");
    fieldObject.GetTransform().SetPosition({100.f, 0.f, 50.f});
    // Set before the first step, so the field already has its radius when it scatters.
    fieldObject.AddComponent<game::GoldField>().radius = 20.f;
    // Two frames leave time for the field to scatter its deposits and for those deposits to start
    // in turn.
    Step(2);
    ASSERT_EQ(GameModel::GoldResources.size(), 8u);
    for (const auto& r : GameModel::GoldResources) {
        const engine::Transform& t = r->GetTransform();
        // The bounds form a square, 100 ± 20 in x and 50 ± 20 in z, so a deposit at the corner
        // (120, 70), about 28 from the centre, would pass as well.
        EXPECT_GE(t.Position().x, 80.f);
        EXPECT_LE(t.Position().x, 120.f);
        EXPECT_FLOAT_EQ(t.Position().y, 0.f);
        EXPECT_GE(t.Position().z, 30.f);
        EXPECT_LE(t.Position().z, 70.f);
        const float yaw = t.EulerAngles().y;
        EXPECT_NEAR(yaw, std::round(yaw), 0.01f) << "turned by whole degrees";
        // Every deposit starts with 0.3 to 1.3 gold, shown by its size.
        EXPECT_GE(r->ResourceRemaining(), 0.3f);
        EXPECT_LE(r->ResourceRemaining(), 1.3f);
        // The size grows linearly and stops at 1 gold: 0.5 gold gives 0.65, while both 1.0 and 1.3
        // give 1.
        const float expected = 0.3f + 0.7f * std::min(r->ResourceRemaining(), 1.f);
        EXPECT_NEAR(BodyScale(*r), expected, 1e-4f);
    }
}

TEST_F(Gold, MiningShrinksADepositAndRemovesItWhenEmpty) {
    GoldResource& g = Deposit({0.f, 0.f, 0.f});
    // Overwrites the randomly drawn amount so that the results below are exact.
    g._resourceRemaining = 0.5f;
    g.CollectResource();  // one frame of 1/60 s takes a sixtieth of 0.01
    EXPECT_NEAR(g.ResourceRemaining(), 0.5f - 0.01f / 60.f, 1e-6f);
    EXPECT_NEAR(BodyScale(g), 0.3f + 0.7f * g.ResourceRemaining(), 1e-4f);

    // Less than the 0.01 that one second of mining takes, so a single call empties the deposit.
    g._resourceRemaining = 0.005f;
    Step(1, 1.f);  // a frame of 1 s
    g.CollectResource();
    // The deposit leaves the list within the call itself; its object is only gone after the next
    // step.
    EXPECT_TRUE(GameModel::GoldResources.empty());
    // Taken while g can still be used. After the step only this reference may be asked, since g
    // then refers to a destroyed object.
    engine::Ref<engine::Object> gone(&g.GetObject());
    Step();
    EXPECT_FALSE(gone.IsAlive());
}

TEST_F(Gold, ABuildingClearsTheDepositsCloserThanItsDistance) {
    GoldResource& at0 = Deposit({0.f, 0.f, 0.f});
    GoldResource& at49 = Deposit({4.9f, 0.f, 0.f});
    // The square root of 9 + 16 is 5, equal to the clearing distance, and the deposit stays, so
    // the comparison is strict. Height counts too: by x and z alone it would be 4 away and vanish.
    GoldResource& at5 = Deposit({0.f, 3.f, 4.f});  // exactly 5 away in three dimensions
    engine::Ref<GoldResource> kept(&at5);
    engine::Ref<engine::Object> first(&at0.GetObject()), second(&at49.GetObject());

    World().CreateObject("Tower").AddComponent<game::RemoveCloseGold>()._goldDist = 5.f;
    Step(2);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    ASSERT_EQ(GameModel::GoldResources.size(), 1u);
    EXPECT_EQ(GameModel::GoldResources.front().Get(), kept.Get());
}

TEST_F(Gold, ADepositRemovedWithItsSceneLeavesTheList) {
    GoldResource& g = Deposit({0.f, 0.f, 0.f});
    // Destroyed without being mined, so the list has to be tidied by the removal itself and not by
    // CollectResource.
    World().Destroy(g.GetObject());
    Step();
    EXPECT_TRUE(GameModel::GoldResources.empty());
}

TEST_F(Gold, TheBucketShowsItsFillClampedToEmptyAndFull) {
    engine::Object& bucketObject = World().CreateObject("Bucket");
    engine::Object& fill = World().CreateObject("Fill", &bucketObject.GetTransform());
    auto& bucket = bucketObject.AddComponent<game::ResourceBucketVisuals>();
    bucket._fill = &fill;
    bucket._scaleEmpty = {1.f, 0.f, 1.f};
    bucket._scaleFull = {1.f, 2.f, 3.f};
    bucket._posEmpty = {0.f, 0.f, 0.f};
    bucket._posFull = {0.f, 1.f, -2.f};
    // Matches neither pose, so the check after the step proves that the bucket applied the empty
    // one itself.
    fill.GetTransform().SetLocalScale({5.f, 5.f, 5.f});
    Step();
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(1.f, 0.f, 1.f)) << "starts empty";

    struct Case {
        float percent;
        glm::vec3 scale;
        glm::vec3 position;
    };
    // Scale and position are mixed linearly: 0.5 lies halfway between (1, 0, 1) and (1, 2, 3),
    // which is (1, 1, 2). A fill of 2 counts as 1, and -1 counts as 0.
    for (const Case& c : {Case{0.5f, {1.f, 1.f, 2.f}, {0.f, 0.5f, -1.f}},
                          Case{2.f, {1.f, 2.f, 3.f}, {0.f, 1.f, -2.f}},
                          Case{-1.f, {1.f, 0.f, 1.f}, {0.f, 0.f, 0.f}}}) {
        bucket.SetFillPercent(c.percent);
        EXPECT_LT(glm::distance(fill.GetTransform().LocalScale(), c.scale), 1e-5f) << c.percent;
        EXPECT_LT(glm::distance(fill.GetTransform().LocalPosition(), c.position), 1e-5f)
            << c.percent;
    }
}

}  // namespace
