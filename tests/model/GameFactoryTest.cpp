/*
 * Checks that GameFactory turns a registered template path into a new root object with the given
 * position and rotation, and that an unknown path or a missing current world yields null and a log
 * entry naming the path.
 */
#include <string>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "model/GameFactory.h"

using engine::Object;
using game::GameFactory;

namespace {

// Records that OnCreate ran, so the test can tell that components are already created when the
// factory returns.
struct Probe : engine::Component {
    bool created = false;
    void OnCreate() override { created = true; }
};

class Factory : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::RegisterTemplate("Tests/FactoryProbe", [](Object& root) {
            root.AddComponent<Probe>();
            root.GetWorld().CreateObject("Child", &root.GetTransform());
        });
    }
};

TEST_F(Factory, CreatesTheTemplateAtThePositionWithNoRotation) {
    Object* o = GameFactory::CreateSceneObject("Tests/FactoryProbe", {4.f, 1.f, -2.f});
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(o->GetComponent<Probe>()->created);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(4.f, 1.f, -2.f));
    EXPECT_EQ(o->GetTransform().Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(o->GetTransform().Parent(), nullptr);
    EXPECT_EQ(o->GetTransform().ChildCount(), 1u);
}

TEST_F(Factory, AppliesTheGivenRotation) {
    const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    Object* o = GameFactory::CreateSceneObject("Tests/FactoryProbe", {0.f, 0.f, 0.f}, turn);
    ASSERT_NE(o, nullptr);
    // A quarter turn about Y carries +Z onto +X, so an x of 1 means the object's forward axis is
    // +Z before rotation.
    EXPECT_NEAR(o->GetTransform().Forward().x, 1.f, 1e-5f);
    Object* again = GameFactory::CreateSceneObject("Tests/FactoryProbe", {0.f, 0.f, 0.f}, turn);
    EXPECT_NE(again, o) << "a fresh object each time";
}

TEST_F(Factory, AnUnknownPathCreatesNothing) {
    const size_t before = World().ObjectCount();
    engine::LogCapture logs;
    EXPECT_EQ(GameFactory::CreateSceneObject("Tests/NoSuchThing", {0.f, 0.f, 0.f}), nullptr);
    EXPECT_EQ(World().ObjectCount(), before);
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_TRUE(logs.Contains("Tests/NoSuchThing"));
}

// Uses plain TEST without the world fixture, so no world should be current; the assertion stops
// the test if an earlier one left its world behind.
TEST(FactoryWithoutWorld, CreatesNothing) {
    ASSERT_EQ(engine::World::Current(), nullptr);
    engine::LogCapture logs;
    EXPECT_EQ(GameFactory::CreateSceneObject("Tests/FactoryProbe", {0.f, 0.f, 0.f}), nullptr);
    EXPECT_TRUE(logs.Contains("Tests/FactoryProbe"));
}

}  // namespace
