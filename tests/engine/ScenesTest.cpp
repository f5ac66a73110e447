/*
 * Checks how a world is filled from registered templates and scenes, and that unknown names leave
 * it as it was. The fixture registers one template and two scenes before each test, and the second
 * scene itself instantiates the template. LoadSceneNow takes effect at the call, while LoadScene
 * waits for the following Step.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testsupport::WorldTest;

namespace {

struct Marker : Component {
    int value = 0;
    // Stays -1 if OnCreate never runs and becomes 0 if it runs before the template sets value, so
    // a result of 3 proves the order.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
};

void RegisterTestContent() {
    engine::RegisterTemplate("Test/Crate", [](Object& root) {
        root.SetTag("Crate");
        root.AddComponent<Marker>().value = 3;
        // Parented to the root, so the local offset follows the crate: a crate at (10, 0, 2) has
        // its lid at (10, 1, 2).
        Object& lid = root.GetWorld().CreateObject("Lid", &root.GetTransform());
        lid.GetTransform().SetLocalPosition({0, 1, 0});
    });
    engine::RegisterScene("TestA", [](engine::World& w) {
        w.CreateObject("a1");
        w.CreateObject("a2");
    });
    engine::RegisterScene("TestB", [](engine::World& w) {
        w.CreateObject("b1");
        w.Instantiate("Test/Crate", {5, 0, 0});
    });
}

class Scenes : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestContent();
    }
};

TEST_F(Scenes, TemplatesInstantiateAFreshTreeAtThePlace) {
    glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    Object* a = World().Instantiate("Test/Crate", {10, 0, 2}, turn);
    Object* b = World().Instantiate("Test/Crate", {-4, 0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Crate");
    EXPECT_EQ(a->Tag(), "Crate");
    EXPECT_EQ(a->GetComponent<Marker>()->seenAtCreate, 3) << "values set by the template are there";
    engine::Transform* lid = a->GetTransform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    glm::vec3 lidPos = lid->Position();
    // The lid lies on the axis the crate is turned about, so the turn leaves its x at 10.
    EXPECT_NEAR(lidPos.x, 10, 1e-5);
    EXPECT_NEAR(lidPos.y, 1, 1e-5);
    EXPECT_NEAR(a->GetTransform().Forward().x, 1, 1e-5)
        << "turned 90 degrees: +z now points along +x";
    EXPECT_EQ(World().FindAllWithTag("Crate").size(), 2u);
}

TEST_F(Scenes, UnknownTemplateYieldsNothingAndOneLogLine) {
    engine::LogCapture log;
    size_t before = World().ObjectCount();
    EXPECT_EQ(World().Instantiate("Test/NoSuchThing", {0, 0, 0}), nullptr);
    EXPECT_EQ(World().ObjectCount(), before);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Test/NoSuchThing"), std::string::npos);
}

TEST_F(Scenes, LoadingReplacesObjectsButKeepsSurvivors) {
    ASSERT_TRUE(World().LoadSceneNow("TestA"));
    Object* keeper = World().Find("a1");
    ASSERT_NE(keeper, nullptr);
    keeper->SetSurvivesSceneLoad(true);
    // Only the parent is marked as surviving; the child must be kept because it hangs below it.
    Object& child = World().CreateObject("kept-child", &keeper->GetTransform());
    // Refs turn false once their object is gone, so they can be tested after the load, when a raw
    // pointer could not.
    Ref<Object> a2(World().Find("a2")), kept(keeper), keptChild(child);

    World().LoadScene("TestB");
    EXPECT_EQ(World().SceneName(), "TestA") << "the load waits for the end of the frame";
    EXPECT_TRUE(a2);
    Step();
    EXPECT_EQ(World().SceneName(), "TestB");
    EXPECT_FALSE(a2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_NE(World().Find("b1"), nullptr);
    EXPECT_NE(World().FindWithTag("Crate"), nullptr);
}

TEST_F(Scenes, UnknownSceneChangesNothing) {
    ASSERT_TRUE(World().LoadSceneNow("TestA"));
    engine::LogCapture log;
    World().LoadScene("Nowhere");
    // A requested load is carried out during the Step, so without it the checks below would prove
    // nothing.
    Step();
    EXPECT_EQ(World().SceneName(), "TestA");
    EXPECT_NE(World().Find("a1"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
