/*
 * Checks when components get their life-cycle calls and when destroyed things really go away.
 * Recorder components append to one shared list of calls, which the tests compare with the
 * expected order after stepping frames. Creating, enabling and disabling take effect inside the
 * call that causes them, while start, update and late update wait for a Step and destruction waits
 * for the end of one. The later tests change the world from inside an update pass, where the order
 * of creation decides who is called first.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testsupport::WorldTest;

namespace {

// Shared by all the tests here and filled by Recorder and Meddler. It outlives a test, so SetUp
// empties it.
std::vector<std::string> g_calls;

// Records every life-cycle call with its object's name.
struct Recorder : Component {
    // An entry reads "name:call", for instance "a:create", so the object's name tells apart
    // recorders in one list.
    void Note(const char* what) { g_calls.push_back(GetObject().Name() + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

struct Quiet : Component {};

class LifeCycle : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifeCycle, RunsInOrderAcrossFrames) {
    Object& o = World().CreateObject("a");
    o.AddComponent<Recorder>();
    // Both calls happen inside AddComponent; start is left for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:create", "a:enable"}));

    Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late"}));

    g_calls.clear();
    World().Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destroy is deferred";
    Step();
    // A destroyed object still gets its update and late update in that frame; disable and destroy
    // follow at its end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifeCycle, InactiveObjectsAndDisabledComponentsGetNoCalls) {
    Object& parent = World().CreateObject("p");
    Object& child = World().CreateObject("c", &parent.GetTransform());
    // The parent is switched off before the recorder exists, so create still runs but enable has
    // to wait until the parent is active again.
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:create"}));
    Step(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:create"}));

    parent.SetActive(true);
    Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"c:create", "c:enable", "c:start", "c:update", "c:late"}));

    g_calls.clear();
    auto* rec = child.GetComponent<Recorder>();
    rec->SetEnabled(false);
    Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:disable"}));
    rec->SetEnabled(true);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:disable", "c:enable", "c:update", "c:late"}))
        << "start runs only once";
}

TEST_F(LifeCycle, BuildScopeDelaysCreateUntilTheBuildIsDone) {
    struct Reader : Component {
        // The two defaults differ so that a skipped OnCreate (-1) can be told from one that ran
        // before the value was set (0).
        int seen = -1;
        int value = 0;
        void OnCreate() override { seen = value; }
    };
    Reader* r;
    {
        // Without the scope OnCreate would run inside AddComponent and read 0. The scope holds it
        // back to the closing brace, when value is already 7.
        engine::World::BuildScope scope(World());
        Object& o = World().CreateObject("o");
        r = &o.AddComponent<Reader>();
        r->value = 7;
        EXPECT_EQ(r->seen, -1);
    }
    EXPECT_EQ(r->seen, 7);
}

TEST_F(LifeCycle, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    Object& o = World().CreateObject("o");
    Object& child = World().CreateObject("child", &o.GetTransform());
    auto& comp = child.AddComponent<Quiet>();
    Ref<Object> ro(o), rc(child);
    Ref<Quiet> rq(comp);
    // A handle converted to the base type must follow the same component and read empty together
    // with the handle it came from.
    Ref<Component> base = rq;

    World().Destroy(o);
    // Destroy only marks the object, so handles stay valid for the rest of the frame, while
    // IsDestroying and Find already report the change.
    EXPECT_TRUE(ro && rc && rq) << "still there until the end of the frame";
    EXPECT_TRUE(o.IsDestroying());
    EXPECT_EQ(World().Find("o"), nullptr) << "lookups skip what is being destroyed";
    Step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc) << "children die with their parent";
    EXPECT_FALSE(rq);
    EXPECT_FALSE(base);
    EXPECT_EQ(World().ObjectCount(), 0u);

    // A new object reusing the freed slot is not reachable through the old ref.
    Object& again = World().CreateObject("again");
    EXPECT_FALSE(ro);
    EXPECT_NE(Ref<Object>(again), ro);
}

TEST_F(LifeCycle, DestroyingAComponentLeavesTheObject) {
    Object& o = World().CreateObject("o");
    o.AddComponent<Recorder>();
    Step();
    g_calls.clear();
    // Unlike a destroyed object, a destroyed component drops out at once: GetComponent no longer
    // finds it and it gets no further update. Its disable and destroy calls still wait for the end
    // of the frame.
    World().Destroy(*o.GetComponent<Recorder>());
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o:disable", "o:destroy"}));
    EXPECT_EQ(o.Components().size(), 0u);
}

// Spawns a new object and destroys a victim during its update.
struct Spawner : Component {
    Ref<Object> victim;
    int spawned = 0;
    void OnUpdate() override {
        // The counter limits this to the first update; otherwise a new "born" would appear each
        // frame and spoil the expected list.
        if (spawned++ == 0) {
            GetWorld().CreateObject("born").AddComponent<Recorder>();
            if (victim) {
                GetWorld().Destroy(*victim);
            }
        }
    }
};

TEST_F(LifeCycle, ObjectsCreatedOrDestroyedDuringAPassAreSafe) {
    // The spawner is created before the victim, so its update comes first and the victim is marked
    // while the pass is still running.
    auto& spawner = World().CreateObject("s").AddComponent<Spawner>();
    Object& victim = World().CreateObject("v");
    victim.AddComponent<Recorder>();
    spawner.victim = Ref<Object>(victim);
    Step();  // starts both; spawner creates "born" and kills "v" during the update pass
    Step();
    std::vector<std::string> born;
    for (auto& c : g_calls) {
        if (c.rfind("born:", 0) == 0) {
            born.push_back(c);
        }
    }
    // Born during frame 1's updates: no update in that frame, started in frame 2.
    EXPECT_EQ(born, (std::vector<std::string>{"born:create", "born:enable", "born:start",
                                              "born:update", "born:late"}));
    EXPECT_EQ(World().Find("v"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "v:destroy"), g_calls.end());
}

TEST_F(LifeCycle, DelayedObjectDestroy) {
    Object& o = World().CreateObject("o");
    Ref<Object> r(o);
    // The delay is counted in world time: after 0.4 s the object is still there, after 0.6 s in
    // all it is gone.
    World().Destroy(o, 0.5f);
    StepSeconds(0.4);
    EXPECT_TRUE(r);
    StepSeconds(0.2);
    EXPECT_FALSE(r);
}

TEST_F(LifeCycle, ReparentingUnderAnInactiveParentDisables) {
    Object& inactive = World().CreateObject("off");
    inactive.SetActive(false);
    Object& o = World().CreateObject("o");
    o.AddComponent<Recorder>();
    g_calls.clear();
    // The new parent is inactive, so the recorder is disabled inside SetParent, without a frame in
    // between.
    o.GetTransform().SetParent(&inactive.GetTransform());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o:disable"}));
    EXPECT_FALSE(o.ActiveInHierarchy());
}

// During a pass, a change to a component further down the list decides whether it is called when
// its turn comes; what is changed for a component already called waits for the next frame.
struct Meddler : Component {
    std::function<void()> act;
    void OnUpdate() override {
        g_calls.push_back(GetObject().Name() + ":update");
        if (act) {
            act();
            // Dropped after one use, so the second frame shows the lasting effect of the change
            // and not a repeat of it.
            act = nullptr;
        }
    }
};

// The meddler's object is created before the target, so its update runs first and the change lands
// before the target's turn. Each case checks the frame of the change and the one after it.
TEST_F(LifeCycle, ChangesDuringAPassCountWhenTheComponentsTurnComes) {
    struct Case {
        const char* name;
        bool startsOff;  // the target is switched off before the frame (and has started)
        std::function<void(Object& target, Object& targetParent)> change;
        bool calledThisFrame;
        bool calledNextFrame;
    };
    // Destroying the component silences it in the same frame, but destroying its object does not:
    // that target still updates once, hence true and then false.
    const std::vector<Case> cases = {
        {"disable", false,
         [](Object& t, Object&) { t.GetComponent<Recorder>()->SetEnabled(false); }, false, false},
        {"deactivate", false, [](Object& t, Object&) { t.SetActive(false); }, false, false},
        {"deactivate parent", false, [](Object&, Object& p) { p.SetActive(false); }, false, false},
        {"destroy component", false,
         [](Object& t, Object&) { t.GetWorld().Destroy(*t.GetComponent<Recorder>()); }, false,
         false},
        {"destroy object", false, [](Object& t, Object&) { t.GetWorld().Destroy(t); }, true, false},
        {"enable", true, [](Object& t, Object&) { t.GetComponent<Recorder>()->SetEnabled(true); },
         true, true},
        {"activate parent", true, [](Object&, Object& p) { p.SetActive(true); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        Object& first = World().CreateObject("first");
        auto& meddler = first.AddComponent<Meddler>();
        Object& parent = World().CreateObject("parent");
        Object& target = World().CreateObject("target", &parent.GetTransform());
        auto& rec = target.AddComponent<Recorder>();
        Step();  // both started
        if (c.startsOff) {
            // The target is switched off in the way the case later undoes: "enable" turns the
            // component back on, "activate parent" the parent.
            if (std::string(c.name) == "enable") {
                rec.SetEnabled(false);
            } else {
                parent.SetActive(false);
            }
        }
        // Captures by reference, which holds because the action runs in the Step just below, while
        // the case and both objects still exist.
        meddler.act = [&] { c.change(target, parent); };
        g_calls.clear();
        Step();
        const auto called = [] {
            return std::count(g_calls.begin(), g_calls.end(), "target:update");
        };
        EXPECT_EQ(called(), c.calledThisFrame ? 1 : 0);
        g_calls.clear();
        Step();
        EXPECT_EQ(called(), c.calledNextFrame ? 1 : 0);
        // The target is a child of parent and goes with it, so it needs no call of its own.
        for (Object* o : {&first, &parent}) {
            if (!o->IsDestroying()) {
                World().Destroy(*o);
            }
        }
        Step();
    }
}

TEST_F(LifeCycle, UpdatesKeepTheirOrderWhenOthersDie) {
    std::vector<Object*> objects;
    for (int i = 0; i < 12; ++i) {
        Object& o = World().CreateObject("o" + std::to_string(i));
        o.AddComponent<Recorder>();
        objects.push_back(&o);
    }
    Step();
    // The victims cover the first and last place, two neighbours (3 and 4) and a single one in the
    // middle, the spots where closing gaps in a list could upset the order.
    for (int i : {0, 3, 4, 7, 11}) {
        World().Destroy(*objects[static_cast<size_t>(i)]);
    }
    // The victims still update in this frame, so the list is emptied after it and the next frame
    // is the one compared.
    Step();
    g_calls.clear();
    Step();
    std::vector<std::string> updates;
    for (const auto& call : g_calls) {
        if (call.find(":update") != std::string::npos) {
            updates.push_back(call);
        }
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"o1:update", "o2:update", "o5:update", "o6:update",
                                                 "o8:update", "o9:update", "o10:update"}));
    // Of 12 recorders 5 died, so both counts must be 7: the dead leave no entries behind.
    EXPECT_EQ(World().FrameListed(false), 7u);
    EXPECT_EQ(World().FrameRunnable(false), 7u);
}

}  // namespace
