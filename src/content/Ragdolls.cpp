#include "content/Ragdolls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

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
    int parent;           // index of the part it hangs from, -1 for none
    glm::vec3 joint;      // the joint's point, relative to the root
    glm::vec3 tilt{0.f};  // the part's own turn, degrees (a capsule lies along its local y)
};

// A standing stick figure, feet at the root.
const std::vector<PartSpec> kHuman = {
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

// The same frame, every limb thicker by `k` and heavier with it; boxes everywhere when `plated`.
std::vector<PartSpec> Widened(const std::vector<PartSpec>& parts, float k, bool plated) {
    std::vector<PartSpec> out = parts;
    for (PartSpec& p : out) {
        if (p.shape != Shape::Sphere) {
            p.size.x *= k;
            p.size.z *= k;
        }
        if (plated && p.shape == Shape::Capsule) {
            p.shape = Shape::Box;
        }
        p.mass *= k * k;
    }
    return out;
}

// Eight legs round a low body: each leg leans out and down from the body's side.
std::vector<PartSpec> SpiderParts() {
    std::vector<PartSpec> parts = {
        {"Torso", Shape::Sphere, glm::vec3(0.62f), {0.f, 0.42f, -0.2f}, 6.f, -1, {}},
        {"Head", Shape::Sphere, glm::vec3(0.34f), {0.f, 0.4f, 0.28f}, 2.f, 0, {0.f, 0.4f, 0.1f}},
    };
    static const char* names[8] = {"LegL0", "LegR0", "LegL1", "LegR1",
                                   "LegL2", "LegR2", "LegL3", "LegR3"};
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float z = 0.25f - 0.18f * static_cast<float>(i / 2);
        parts.push_back({names[i],
                         Shape::Capsule,
                         {0.09f, 0.7f, 0.09f},
                         {side * 0.5f, 0.28f, z},
                         0.6f,
                         0,
                         {side * 0.2f, 0.42f, z},
                         {0.f, 0.f, side * 65.f}});
    }
    return parts;
}

// A mount on four legs (square: round ones would roll it along the ground) with its rider on it.
const std::vector<PartSpec> kRider = {
    {"Torso", Shape::Box, {0.5f, 0.5f, 1.2f}, {0.f, 1.05f, 0.f}, 40.f, -1, {}},
    {"Neck",
     Shape::Capsule,
     {0.22f, 0.6f, 0.22f},
     {0.f, 1.45f, 0.62f},
     5.f,
     0,
     {0.f, 1.25f, 0.5f},
     {40.f, 0.f, 0.f}},
    {"Head", Shape::Box, {0.22f, 0.22f, 0.5f}, {0.f, 1.72f, 0.88f}, 4.f, 1, {0.f, 1.7f, 0.75f}},
    {"LegFL",
     Shape::Box,
     {0.13f, 0.8f, 0.13f},
     {-0.15f, 0.42f, 0.45f},
     4.f,
     0,
     {-0.15f, 0.8f, 0.45f}},
    {"LegFR",
     Shape::Box,
     {0.13f, 0.8f, 0.13f},
     {0.15f, 0.42f, 0.45f},
     4.f,
     0,
     {0.15f, 0.8f, 0.45f}},
    {"LegBL",
     Shape::Box,
     {0.13f, 0.8f, 0.13f},
     {-0.15f, 0.42f, -0.45f},
     4.f,
     0,
     {-0.15f, 0.8f, -0.45f}},
    {"LegBR",
     Shape::Box,
     {0.13f, 0.8f, 0.13f},
     {0.15f, 0.42f, -0.45f},
     4.f,
     0,
     {0.15f, 0.8f, -0.45f}},
    {"Rider",
     Shape::Box,
     {0.32f, 0.55f, 0.2f},
     {0.f, 1.62f, -0.05f},
     10.f,
     0,
     {0.f, 1.32f, -0.05f}},
    {"RiderHead",
     Shape::Sphere,
     glm::vec3(0.28f),
     {0.f, 2.05f, -0.05f},
     3.f,
     7,
     {0.f, 1.9f, -0.05f}},
};

// A flier: thorax, abdomen, head and two stiff wings.
const std::vector<PartSpec> kInsect = {
    {"Torso", Shape::Sphere, glm::vec3(0.36f), {0.f, 0.9f, 0.f}, 1.5f, -1, {}},
    {"Abdomen",
     Shape::Capsule,
     {0.3f, 0.55f, 0.3f},
     {0.f, 0.84f, -0.45f},
     1.5f,
     0,
     {0.f, 0.87f, -0.17f},
     {90.f, 0.f, 0.f}},
    {"Head", Shape::Sphere, glm::vec3(0.24f), {0.f, 0.95f, 0.32f}, 0.5f, 0, {0.f, 0.93f, 0.18f}},
    {"WingL",
     Shape::Box,
     {0.5f, 0.02f, 0.25f},
     {-0.35f, 1.05f, -0.05f},
     0.2f,
     0,
     {-0.1f, 1.02f, -0.05f}},
    {"WingR",
     Shape::Box,
     {0.5f, 0.02f, 0.25f},
     {0.35f, 1.05f, -0.05f},
     0.2f,
     0,
     {0.1f, 1.02f, -0.05f}},
};

const std::vector<PartSpec>& PartsOf(RagdollBody body) {
    static const std::vector<PartSpec> giant = Widened(kHuman, 1.8f, false);
    static const std::vector<PartSpec> robot = Widened(kHuman, 1.4f, true);
    static const std::vector<PartSpec> spider = SpiderParts();
    switch (body) {
        case RagdollBody::Human:
            return kHuman;
        case RagdollBody::Giant:
            return giant;
        case RagdollBody::Robot:
            return robot;
        case RagdollBody::Spider:
            return spider;
        case RagdollBody::Rider:
            return kRider;
        case RagdollBody::Insect:
            return kInsect;
    }
    return kHuman;
}

constexpr float kLimbStiffness = 0.15f;

glm::quat Tilt(const PartSpec& p) {
    return glm::quat(glm::radians(p.tilt));
}

}  // namespace

void BuildRagdoll(engine::Object& root, RagdollBody kind, float scale) {
    const std::vector<PartSpec>& parts = PartsOf(kind);
    auto& controller = root.AddComponent<RagdollController>();
    // A bigger body rests at proportionally bigger speeds: its parts sway further.
    controller.SettleSpeed *= std::max(1.f, scale);
    // Slow for a fifth of a second is at rest: a bounce or a rocking limb turns faster than that,
    // and a body creeping slower than SettleSpeed would come to a stop within a few centimetres.
    controller.SettleSeconds = 0.2f;
    auto body = engine::MakeMaterial({0.82f, 0.82f, 0.8f, 1.f}, "Ragdoll");
    // The dying unit hands over its side and kind colour (CharacterHealth::Death).
    auto& colours = root.AddComponent<game::UnitColors>();

    std::vector<engine::Rigidbody*> bodies;
    for (const PartSpec& p : parts) {
        engine::Object& part = root.GetWorld().CreateObject(p.name, &root.GetTransform());
        part.SetLayer(RagdollController::kRagdollLayer);
        part.GetTransform().SetLocalPosition(p.at * scale);
        part.GetTransform().SetLocalRotation(Tilt(p));
        const glm::vec3 size = p.size * scale;

        auto& rb = part.AddComponent<engine::Rigidbody>();
        rb.SetMass(p.mass * scale);
        // Big bodies would roll and slide about for long on their round limbs: they drag more.
        const float big = std::max(0.f, scale - 1.f);
        rb.SetDrag(0.05f + 0.3f * big);
        rb.SetAngularDrag(0.3f + 1.5f * big);
        rb.SetNeverSleep(true);  // joints need every limb awake; the controller freezes it later
        // Limbs meet only the ground and walls: their contacts need not be the general test's.
        rb.SetSimpleContacts(true);

        auto& mesh = part.AddComponent<engine::MeshRenderer>();
        mesh.SetSize(size);
        mesh.SetSharedMaterial(body);
        colours._meshRenderers.push_back(&mesh);
        switch (p.shape) {
            case Shape::Box: {
                part.AddComponent<engine::BoxCollider>().SetSize(size);
                mesh.SetKind(engine::MeshKind::Box);
                break;
            }
            case Shape::Sphere: {
                part.AddComponent<engine::SphereCollider>().SetRadius(0.5f * size.x);
                mesh.SetKind(engine::MeshKind::Sphere);
                break;
            }
            case Shape::Capsule: {
                auto& c = part.AddComponent<engine::CapsuleCollider>();
                c.SetRadius(0.5f * size.x);
                c.SetHeight(size.y);
                mesh.SetKind(engine::MeshKind::Capsule);
                break;
            }
        }
        if (p.parent >= 0) {
            const PartSpec& up = parts[static_cast<size_t>(p.parent)];
            auto& joint = part.AddComponent<engine::PhysicsJoint>();
            joint.SetConnectedBody(bodies[static_cast<size_t>(p.parent)]);
            // Anchors are in each body's own frame, turned with it.
            joint.SetAnchor(glm::inverse(Tilt(p)) * ((p.joint - p.at) * scale));
            joint.SetConnectedAnchor(glm::inverse(Tilt(up)) * ((p.joint - up.at) * scale));
            joint.SetAngularDamping(kLimbStiffness);
        }
        bodies.push_back(&rb);
        controller._bodies.push_back(rb);
    }
    // The push of a blast goes to the torso; the head leads the fall.
    size_t pushed = 0;
    size_t head = parts.size() - 1;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view name = parts[i].name;
        pushed = name == "Torso" ? i : pushed;
        head = name == "Head" ? i : head;
    }
    controller._forceAddPoint = bodies[pushed];

    // A dead body does not stand: tip it backwards, a little to one side.
    const engine::Transform& t = root.GetTransform();
    const glm::vec3 tip = t.TransformDirection({engine::Random::Range(-0.4f, 0.4f), 0.f, -1.f});
    bodies[pushed]->SetVelocity(tip * 1.2f);
    bodies[head]->SetVelocity(tip * 1.8f);
}

void RegisterRagdollTemplates() {
    game::PhysicsLayers::Register();
    engine::RegisterTemplate(std::string(kRagdollTemplate), [](engine::Object& root) {
        BuildRagdoll(root, RagdollBody::Human, 1.f);
    });
}

}  // namespace game
