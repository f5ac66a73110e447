/*
 * Checks who receives a tap: a UI control, an object in the scene behind it, or nobody. The tests
 * share a camera, a canvas and a box at the world origin, which lies under the screen centre, so a
 * tap there reaches the box unless the UI catches it or something nearer is hit. Clicks are
 * recorded by button name in clicks and scene hits in scene->taps, and reading both shows where a
 * tap went. Elements are created before a Step and tapped after it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using engine::Object;
using engine::UiButton;
using engine::UiCanvasGroup;
using uitest::TapCounter;
using uitest::UiWorldTest;

namespace {

class UiTaps : public UiWorldTest {
protected:
    void SetUp() override {
        // The base must run first: it sets up the world, camera and canvas that the tests build
        // on.
        UiWorldTest::SetUp();
        scene = &SceneTarget({0.f, 0.f, 0.f});
    }
    TapCounter* scene = nullptr;
};

TEST_F(UiTaps, ATapOnAButtonOverASceneObjectReachesOnlyTheButton) {
    // Taking off half the size centres the button on the screen, right in front of the scene
    // target.
    Button(*canvas, ScreenCenter() - glm::vec2(50.f), {100.f, 100.f}, "Over");
    Step();
    h.Tap(ScreenCenter());
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
    EXPECT_EQ(scene->taps, 0);
}

TEST_F(UiTaps, ATapOnEmptyScreenReachesTheObjectUnderThePointer) {
    Button(*canvas, {0.f, 0.f}, {100.f, 100.f});
    Step();
    h.Tap(ScreenCenter());
    EXPECT_EQ(scene->taps, 1);
    ASSERT_TRUE(Ui().LastSceneTap().has_value());
    EXPECT_EQ(Ui().LastSceneTap()->object, target);

    h.Tap({ScreenCenter().x + 300.f, ScreenCenter().y});  // beside the target: nothing there
    EXPECT_EQ(scene->taps, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTaps, TheNearestObjectOnTheRayIsTappedAndLayerTwoIsSeenThrough) {
    // SceneTarget points target at the newest object, so the first one is remembered here for the
    // last check.
    Object* far = target;
    // z = -5 lies between the camera at -10 and the first target at 0.
    TapCounter& nearer = SceneTarget({0.f, 0.f, -5.f});
    Step();
    h.Tap(ScreenCenter());
    EXPECT_EQ(nearer.taps, 1);
    EXPECT_EQ(scene->taps, 0);

    // target now means the nearer object. On this layer the ray passes through it and reaches the
    // one behind.
    target->SetLayer(engine::Physics::kIgnoreRaycastLayer);
    h.Tap(ScreenCenter());
    EXPECT_EQ(nearer.taps, 1);
    EXPECT_EQ(scene->taps, 1);
    EXPECT_EQ(Ui().LastSceneTap()->object, far);
}

TEST_F(UiTaps, WhoGetsATapOnAButtonThatCannotBeUsed) {
    struct Case {
        const char* name;
        std::function<void(Object& group, UiButton&)> setup;
        // Both flags false means the tap was swallowed: the UI caught it, but nothing was clicked.
        bool buttonClicked;
        bool sceneTapped;
    };
    // Being not interactable stops the click yet still shields the scene. Not blocking raycasts,
    // or being inactive, lets the tap through to the scene. Alpha 0 affects neither, so an unseen
    // button still clicks.
    const std::vector<Case> cases{
        {"usable", [](Object&, UiButton&) {}, true, false},
        {"not interactable", [](Object&, UiButton& b) { b.SetInteractable(false); }, false, false},
        {"group not interactable",
         [](Object& g, UiButton&) { g.AddComponent<UiCanvasGroup>().SetInteractable(false); },
         false, false},
        {"group lets taps through",
         [](Object& g, UiButton&) { g.AddComponent<UiCanvasGroup>().SetBlocksRaycasts(false); },
         false, true},
        {"invisible group still catches",
         [](Object& g, UiButton&) { g.AddComponent<UiCanvasGroup>().SetAlpha(0.f); }, true, false},
        {"object inactive", [](Object&, UiButton& b) { b.GetObject().SetActive(false); }, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group covers the whole screen and is the button's parent, so settings placed on it
        // must reach the button.
        Object& group = Element(*canvas, {0.f, 0.f}, {1280.f, 720.f}, "Group");
        UiButton& b = Button(group, ScreenCenter() - glm::vec2(50.f), {100.f, 100.f});
        c.setup(group, b);
        // The cases share one world and one scene target, so earlier counts must not leak into
        // this one.
        clicks.clear();
        scene->taps = 0;
        Step();
        h.Tap(ScreenCenter());
        EXPECT_EQ(!clicks.empty(), c.buttonClicked);
        EXPECT_EQ(scene->taps > 0, c.sceneTapped);
        // The button goes with its group. Without this, buttons from earlier cases would pile up
        // at the same spot and take the next tap.
        World().Destroy(group);
        Step();
    }
}

TEST_F(UiTaps, TheTopMostOfTwoOverlappingButtonsWins) {
    // Both buttons of a case fill this same square, so the tap at its middle, (600, 400), touches
    // both and only the stacking decides.
    const glm::vec2 at{500.f, 300.f};
    const glm::vec2 size{200.f, 200.f};
    struct Case {
        const char* name;
        // Builds two overlapping buttons; returns the roots to clean up.
        std::function<std::vector<Object*>()> build;
        std::string winner;
    };
    const std::vector<Case> cases{
        {"later sibling on top",
         [&] {
             return std::vector<Object*>{&Button(*canvas, at, size, "First").GetObject(),
                                         &Button(*canvas, at, size, "Second").GetObject()};
         },
         "Second"},
        {"child above its parent",
         [&] {
             Object& parent = Button(*canvas, at, size, "Parent").GetObject();
             Button(parent, {0.f, 0.f}, size, "Child");
             // Only the parent is returned, because destroying it takes the child along.
             return std::vector<Object*>{&parent};
         },
         "Child"},
        {"higher canvas sort order beats creation order",
         [&] {
             // The higher order is created first, so creation order alone would let LowCanvas win.
             Object& high = Canvas(5);
             Object& low = Canvas(1);
             Button(high, at, size, "HighCanvas");
             Button(low, at, size, "LowCanvas");
             return std::vector<Object*>{&high, &low};
         },
         "HighCanvas"},
        {"equal sort orders keep creation order",
         [&] {
             Object& a = Canvas(2);
             Object& b = Canvas(2);
             // The buttons are made in the opposite order to their canvases. The later canvas wins
             // although its button is the older one, so it is the canvas order that counts.
             Button(b, at, size, "LaterCanvas");
             Button(a, at, size, "EarlierCanvas");
             return std::vector<Object*>{&a, &b};
         },
         "LaterCanvas"},
        {"nested canvas with its own sort order",
         [&] {
             Object& holder = Element(*canvas, {0.f, 0.f}, {1280.f, 720.f}, "Holder");
             auto& nested = holder.AddComponent<engine::UiCanvas>();
             // By sibling order Holder would lose to LaterSibling. With the override its own order
             // 3 is compared with the outer canvas's 0 and lifts it to the top.
             nested.SetOverrideSorting(true);
             nested.SetSortOrder(3);
             Button(holder, at, size, "Nested");
             Object& later = Button(*canvas, at, size, "LaterSibling").GetObject();
             return std::vector<Object*>{&holder, &later};
         },
         "Nested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object*> made = c.build();
        clicks.clear();
        Step();
        h.Tap(at + size * 0.5f);
        EXPECT_EQ(clicks, std::vector<std::string>{c.winner});
        for (Object* o : made) {
            World().Destroy(*o);
        }
        Step();
    }
}

TEST_F(UiTaps, APressThatMovesFarIsNoTap) {
    UiButton& b = Button(*canvas, {100.f, 100.f}, {200.f, 200.f});
    int pressed = 0, released = 0;
    b.onPressed.AddListener([&] { ++pressed; });
    b.onReleased.AddListener([&] { ++released; });
    Step();

    // On the button: it sees the press and the release, but no click.
    h.Press({120.f, 120.f});
    Step();
    // Still inside the button, but about 226 pixels from the press, which is too far for a tap.
    h.Drag({280.f, 280.f});
    Step();
    h.Release({120.f, 120.f});  // back where it began: the press still moved too far
    Step();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(clicks.empty());

    // On the scene: a swipe is not a tap.
    h.Press(ScreenCenter());
    Step();
    h.Drag(ScreenCenter() + glm::vec2(100.f, 0.f));
    Step();
    h.Release(ScreenCenter());
    Step();
    EXPECT_EQ(scene->taps, 0);

    // A small wobble is still a tap.
    h.Press(ScreenCenter());
    Step();
    // About 5.8 pixels from the press, which is within the default slop.
    h.Drag(ScreenCenter() + glm::vec2(5.f, 3.f));
    Step();
    h.Release(ScreenCenter() + glm::vec2(5.f, 3.f));
    Step();
    EXPECT_EQ(scene->taps, 1);
}

TEST_F(UiTaps, AReleaseOffTheButtonDoesNotClickIt) {
    Button(*canvas, {100.f, 100.f}, {50.f, 50.f});
    // The release is about 396 pixels from the press. With a slop of 1000 that distance is
    // allowed, so only the release position can prevent the click.
    Ui().SetTapSlop(1000.f);
    Step();
    h.Press({120.f, 120.f});
    Step();
    h.Release({400.f, 400.f});
    Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(scene->taps, 0) << "the press began on the UI";
}

TEST_F(UiTaps, RouteTapReportsTheReceiver) {
    UiButton& b = Button(*canvas, {0.f, 0.f}, {100.f, 100.f});
    Step();
    auto onButton = Ui().RouteTap({50.f, 50.f});
    EXPECT_EQ(onButton.target, engine::UiSystem::TapTarget::Ui);
    EXPECT_EQ(onButton.object, &b.GetObject());
    auto onScene = Ui().RouteTap(ScreenCenter());
    EXPECT_EQ(onScene.target, engine::UiSystem::TapTarget::Scene);
    EXPECT_EQ(onScene.object, target);
    // This point is clear of both the button in the corner and the box at the centre.
    auto onNothing = Ui().RouteTap({1200.f, 50.f});
    EXPECT_EQ(onNothing.target, engine::UiSystem::TapTarget::None);
}

TEST_F(UiTaps, WithoutAMainCameraTheSceneGetsNothing) {
    // The scene ray needs the camera that carries the main tag. Without the tag the tap has no ray
    // to follow, although the camera still exists.
    camera->GetObject().SetTag("Untagged");
    Step();
    h.Tap(ScreenCenter());
    EXPECT_EQ(scene->taps, 0);
}

TEST_F(UiTaps, PointerOverUi) {
    Button(*canvas, {0.f, 0.f}, {100.f, 100.f});
    Object& label = Element(*canvas, {200.f, 0.f}, {100.f, 100.f}, "Label");
    label.AddComponent<engine::UiText>().SetText("not a tap target");
    Object& passThrough = Element(*canvas, {400.f, 0.f}, {100.f, 100.f}, "Ghost");
    passThrough.AddComponent<engine::UiImage>();
    passThrough.AddComponent<UiCanvasGroup>().SetBlocksRaycasts(false);
    Step();

    struct Case {
        glm::vec2 pointer;
        bool over;
    };
    // In order: a button, a label with text only, an image whose group does not block raycasts,
    // and bare screen. Only the button counts as UI here.
    for (const Case& c : std::vector<Case>{{{50.f, 50.f}, true},
                                           {{250.f, 50.f}, false},
                                           {{450.f, 50.f}, false},
                                           {{800.f, 500.f}, false}}) {
        SCOPED_TRACE(c.pointer.x);
        World().GetInput().FeedPointerMove(c.pointer);
        Step();
        EXPECT_EQ(Ui().IsPointerOverUi(), c.over);
    }

    // A second finger on the button counts even with the pointer elsewhere.
    h.Press({800.f, 500.f}, 0);
    h.Press({50.f, 50.f}, 1);
    Step();
    EXPECT_TRUE(Ui().IsPointerOverUi());
}

TEST_F(UiTaps, PressingAControlSelectsItAndPressingNothingClears) {
    UiButton& b = Button(*canvas, {0.f, 0.f}, {100.f, 100.f});
    Step();
    h.Tap({50.f, 50.f});
    EXPECT_EQ(Ui().SelectedObject(), &b.GetObject());
    h.Tap({900.f, 600.f});
    EXPECT_EQ(Ui().SelectedObject(), nullptr);
}

struct Menu : engine::Component {
    static void DescribeMethods(engine::MethodTable<Menu> m) {
        // Binding by text looks up this registered name, which differs from the method's own name.
        m.Add("OnButtonStart", &Menu::Start);
    }
    void Start() { ++starts; }
    int starts = 0;
};
// Bindings reach operations a component inherits.
struct StartMenu : Menu {};

TEST_F(UiTaps, ClicksBindToComponentOperationsByPointerOrName) {
    Object& holder = World().CreateObject("Menu");
    StartMenu& menu = holder.AddComponent<StartMenu>();
    UiButton& byPointer = Button(*canvas, {0.f, 0.f}, {100.f, 100.f});
    UiButton& byName = Button(*canvas, {200.f, 0.f}, {100.f, 100.f});
    byPointer.BindClick(menu, &Menu::Start);
    byName.BindClick(menu, "OnButtonStart");
    Step();
    h.Tap({50.f, 50.f});
    h.Tap({250.f, 50.f});
    EXPECT_EQ(menu.starts, 2);

    // The capture must exist before the bind that fails, because the unknown name is reported
    // through the log.
    engine::LogCapture log;
    byName.BindClick(menu, "OnButtonMissing");
    EXPECT_TRUE(log.Contains("OnButtonMissing"));

    // Once the component is gone its bindings are skipped.
    World().Destroy(holder);
    Step();
    h.Tap({50.f, 50.f});
    // The listener added by the Button helper still runs, so this third tap adds a third click
    // even though the bound component is gone.
    EXPECT_EQ(clicks.size(), 3u);
}

}  // namespace
