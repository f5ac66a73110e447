#pragma once
// A headless world with helpers to build physics objects, and a component that records the
// contact calls it gets, stamped with the physics step they arrived in.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace physicstest {

enum class Call { TriggerEnter, TriggerStay, CollisionEnter };

struct ContactLog : engine::Component {
    struct Entry {
        Call call;
        engine::Ref<engine::Collider> other;
        std::string otherName;
        uint64_t step;
        engine::Collision collision;  // CollisionEnter only
    };
    std::vector<Entry> entries;

    uint64_t StepNow() { return GetWorld().GetSystem<engine::Physics>().StepCount(); }
    void Note(Call call, engine::Collider& other, const engine::Collision* c = nullptr) {
        entries.push_back({call, engine::Ref<engine::Collider>(other), other.GetObject().Name(),
                           StepNow(), c ? *c : engine::Collision{}});
    }
    void OnTriggerEnter(engine::Collider& other) override { Note(Call::TriggerEnter, other); }
    void OnTriggerStay(engine::Collider& other) override { Note(Call::TriggerStay, other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note(Call::CollisionEnter, *c.collider, &c);
    }

    size_t Count(Call call) const {
        size_t n = 0;
        for (const auto& e : entries) {
            n += e.call == call;
        }
        return n;
    }
};

class PhysicsTest : public testsupport::WorldTest {
protected:
    // The layers a game registers for its units and its ground, which never pair with each other.
    static constexpr int kUnitLayer = 8;
    static constexpr int kGroundLayer = 9;

    void SetUp() override {
        WorldTest::SetUp();
        engine::Physics::SetDefaultLayerCollision(kUnitLayer, kUnitLayer, false);
        engine::Physics::SetDefaultLayerCollision(kUnitLayer, kGroundLayer, false);
    }

    engine::Physics& Phys() { return World().GetSystem<engine::Physics>(); }

    engine::Object& Make(const std::string& name, const glm::vec3& at) {
        engine::Object& o = World().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    engine::BoxCollider& Box(engine::Object& o, const glm::vec3& size, bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return c;
    }
    engine::SphereCollider& Sphere(engine::Object& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return c;
    }
    // A unit as the game makes them: a kinematic capsule trigger on the unit layer.
    engine::Object& Unit(const std::string& name, const glm::vec3& at, float radius = 0.3f) {
        engine::Object& o = Make(name, at);
        o.SetLayer(kUnitLayer);
        o.AddComponent<engine::Rigidbody>().SetKinematic(true);
        auto& c = o.AddComponent<engine::CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(2.f);
        c.SetCenter({0.f, 1.f, 0.f});
        c.SetTrigger(true);
        return o;
    }
    // A wide static floor whose top is at y = 0.
    engine::Object& Ground(float bounciness = 0.f) {
        engine::Object& o = Make("ground", {0.f, -0.5f, 0.f});
        o.SetLayer(kGroundLayer);
        Box(o, {400.f, 1.f, 400.f}).SetBounciness(bounciness);
        return o;
    }
    // Runs physics steps exactly (frames of one fixed step each).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            World().Step(World().FixedDeltaTime());
        }
    }
};

}  // namespace physicstest
