#include "content/Ragdolls.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderers.h"
#include "model/PhysicsLayers.h"
#include "units/RagdollController.h"
#include "units/UnitColors.h"

namespace game {

namespace {

enum class Shape { Box, Sphere, Capsule };

struct PartSpec {
    const char* name;
    Shape shape;
    glm::vec3 size;  // box edges; sphere (d, d, d); capsule (d, length, d)
    glm::vec3 at;    // centre, relative to the root (feet)
    float mass;
    int parent;       // index of the part it hangs from, -1 for none
    glm::vec3 joint;  // the joint's point, relative to the root
};

// A standing stick figure, feet at the root.
constexpr PartSpec kParts[] = {
    {"Pelvis", Shape::Box, {0.32f, 0.2f, 0.2f}, {0.f, 0.95f, 0.f}, 8.f, -1, {}},
    {"Torso", Shape::Box, {0.34f, 0.5f, 0.2f}, {0.f, 1.32f, 0.f}, 12.f, 0, {0.f, 1.06f, 0.f}},
    {"Head", Shape::Sphere, {0.3f, 0.3f, 0.3f}, {0.f, 1.76f, 0.f}, 3.f, 1, {0.f, 1.6f, 0.f}},
    {"LegL",
     Shape::Capsule,
     {0.14f, 0.86f, 0.14f},
     {-0.1f, 0.44f, 0.f},
     4.f,
     0,
     {-0.1f, 0.87f, 0.f}},
    {"LegR", Shape::Capsule, {0.18f, 0.86f, 0.18f}, {0.1f, 0.44f, 0.f}, 4.f, 0, {0.1f, 0.87f, 0.f}},
    {"ArmL",
     Shape::Capsule,
     {0.1f, 0.66f, 0.1f},
     {-0.24f, 1.23f, 0.f},
     2.f,
     1,
     {-0.23f, 1.55f, 0.f}},
    {"ArmR",
     Shape::Capsule,
     {0.14f, 0.66f, 0.14f},
     {0.24f, 1.23f, 0.f},
     2.f,
     1,
     {0.23f, 1.55f, 0.f}},
};
constexpr int kTorso = 1;
constexpr float kLimbStiffness = 0.15f;

void BuildRagdoll(engine::Object& root) {
    auto& controller = root.AddComponent<RagdollController>();
    auto body = engine::MakeMaterial({0.82f, 0.82f, 0.8f, 1.f}, "Ragdoll");
    // The dying unit hands over its side and kind colour (CharacterHealth::Death).
    auto& colours = root.AddComponent<game::UnitColors>();

    std::vector<engine::Rigidbody*> bodies;
    for (const PartSpec& p : kParts) {
        engine::Object& part = root.GetWorld().CreateObject(p.name, &root.GetTransform());
        part.SetLayer(RagdollController::kRagdollLayer);
        part.GetTransform().SetLocalPosition(p.at);

        auto& rb = part.AddComponent<engine::Rigidbody>();
        rb.SetMass(p.mass);
        rb.SetDrag(0.05f);
        rb.SetAngularDrag(0.3f);
        rb.SetNeverSleep(true);  // joints need every limb awake; the controller freezes it later

        auto& mesh = part.AddComponent<engine::MeshRenderer>();
        mesh.SetSize(p.size);
        mesh.SetSharedMaterial(body);
        colours._meshRenderers.push_back(&mesh);
        switch (p.shape) {
            case Shape::Box: {
                part.AddComponent<engine::BoxCollider>().SetSize(p.size);
                mesh.SetKind(engine::MeshKind::Box);
                break;
            }
            case Shape::Sphere: {
                part.AddComponent<engine::SphereCollider>().SetRadius(0.5f * p.size.x);
                mesh.SetKind(engine::MeshKind::Sphere);
                break;
            }
            case Shape::Capsule: {
                auto& c = part.AddComponent<engine::CapsuleCollider>();
                c.SetRadius(0.5f * p.size.x);
                c.SetHeight(p.size.y);
                mesh.SetKind(engine::MeshKind::Capsule);
                break;
            }
        }
        if (p.parent >= 0) {
            const PartSpec& up = kParts[p.parent];
            auto& joint = part.AddComponent<engine::PhysicsJoint>();
            joint.SetConnectedBody(bodies[static_cast<size_t>(p.parent)]);
            joint.SetAnchor(p.joint - p.at);
            joint.SetConnectedAnchor(p.joint - up.at);
            joint.SetAngularDamping(kLimbStiffness);
        }
        bodies.push_back(&rb);
        controller._bodies.push_back(rb);
    }
    controller._forceAddPoint = bodies[kTorso];

    // A dead figure does not stand: tip it backwards, a little to one side.
    const engine::Transform& t = root.GetTransform();
    const glm::vec3 tip = t.TransformDirection({engine::Random::Range(-0.4f, 0.4f), 0.f, -1.f});
    bodies[kTorso]->SetVelocity(tip * 1.2f);
    bodies[2]->SetVelocity(tip * 1.8f);
}

}  // namespace

void RegisterRagdollTemplates() {
    game::PhysicsLayers::Register();
    engine::RegisterTemplate(std::string(kRagdollTemplate), BuildRagdoll);
}

}  // namespace game
