/*
 * Builds the objects behind four template names: two projectiles and two healing effects. Each
 * builder fills the root object it is handed when its template is made. Rocket and shell go
 * through one builder and differ only in the numbers given to it, while both healing effects start
 * from one particle recipe. The registered functions find nothing else set up for them, so every
 * object gets its colliders, meshes, particles and timers here.
 */
#include "content/ModeTemplates.h"

#include <string>

#include "content/EffectTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderers.h"
#include "units/Arrow.h"
#include "units/DestroyAfterTime.h"
#include "units/ProjectileFlight.h"

namespace content {

namespace {

engine::Object& Child(engine::Object& parent, const char* name) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    return o;
}

engine::MeshRenderer& Mesh(engine::Object& o, engine::MeshKind kind, const glm::vec3& size,
                           const engine::MaterialRef& material) {
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(material);
    return mesh;
}

// Lengths are in world units: the body is bodyLength long along the flight and twice bodyRadius
// wide.
struct Projectile {
    float speed;
    float splashRadius;
    float bodyLength;
    float bodyRadius;
    engine::Color color;
};

void BuildProjectile(engine::Object& root, const Projectile& p) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.f);
    // At 110 per second and, say, 60 physics steps a second, a rocket moves about 1.8 units a
    // step, three times the width of its 0.6 hit sphere. Without continuous detection it could
    // skip past a target between two steps.
    body.SetContinuous(true);
    body.SetFreezeRotation(true);
    // With gravity off, the path stays straight and ProjectileFlight's speed alone drives it.
    body.SetUseGravity(false);
    auto& hit = root.AddComponent<engine::SphereCollider>();
    hit.SetTrigger(true);
    hit.SetRadius(0.3f);

    // Cylinders stand along y; the body lies along the flight (+z).
    engine::Object& shape = Child(root, "Body");
    shape.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    Mesh(shape, engine::MeshKind::Cylinder, {2.f * p.bodyRadius, p.bodyLength, 2.f * p.bodyRadius},
         engine::MakeMaterial(p.color, "ModeProjectile"));
    engine::Object& tip = Child(root, "Flame");
    // Half a body length behind the centre is the tail: -0.7 for the rocket's 1.4 body. The smoke
    // starts at the same point.
    tip.GetTransform().SetLocalPosition({0.f, 0.f, -0.5f * p.bodyLength});
    auto flame = engine::MakeMaterial({1.f, 0.7f, 0.2f, 1.f}, "ModeProjectileFlame");
    flame->emission = {1.f, 0.6f, 0.1f, 1.f};
    // The sphere is 2.4 radii wide against the body's 2, so it shows around the tail: 0.336
    // against 0.28 for the rocket.
    Mesh(tip, engine::MeshKind::Sphere, glm::vec3(2.4f * p.bodyRadius), flame)
        .SetCastShadows(false);

    engine::Object& trail = Child(root, "Smoke Trail");
    trail.GetTransform().SetLocalPosition({0.f, 0.f, -0.5f * p.bodyLength});
    engine::ParticleSettings s;
    s.rate = 90.f;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 0.2f;
    s.speedMax = 1.f;
    s.sizeMin = 0.25f;
    s.sizeMax = 0.45f;
    s.endSize = 2.5f;
    s.colorA = {0.85f, 0.85f, 0.85f, 0.8f};
    s.colorB = {0.6f, 0.6f, 0.6f, 0.6f};
    s.shape = engine::ParticleShape::Sphere;
    s.gravity = {0.f, 0.6f, 0.f};
    // At 90 a second and 1.1 s at most, about 99 puffs are alive at once, so this cap does not
    // thin the trail.
    s.maxParticles = 160;
    trail.AddComponent<engine::ParticleEffect>().SetSettings(std::move(s));

    auto& arrow = root.AddComponent<game::Arrow>();
    arrow._destroyOnEnemyCollision = true;
    arrow._hitFx = std::string(game::kExplosionTemplate);
    arrow._detachableParticles = &trail;
    arrow._splashDamage = true;
    arrow._splashDamageRadius = p.splashRadius;
    arrow._splashDamageAmount = kModeSplashDamage;
    root.AddComponent<game::ProjectileFlight>()._speed = p.speed;
}

// With the rate at zero, the single burst at time 0 is the whole effect. Speeds run from 0.3 of
// the given speed up to it and sizes from half to full: (90, 9, 0.6) gives 2.7 to 9 and 0.3 to
// 0.6.
engine::ParticleSettings Sparkles(int count, float speed, float size) {
    engine::ParticleSettings s;
    s.duration = 0.3f;
    s.loop = false;
    s.playOnAwake = true;
    s.rate = 0.f;
    s.bursts = {{0.f, count}};
    s.lifetimeMin = 0.8f;
    s.lifetimeMax = 1.6f;
    s.speedMin = 0.3f * speed;
    s.speedMax = speed;
    s.sizeMin = 0.5f * size;
    s.sizeMax = size;
    s.endSize = 0.3f;
    s.colorA = {0.45f, 1.f, 0.45f, 1.f};
    s.colorB = {0.85f, 1.f, 0.7f, 1.f};
    s.shape = engine::ParticleShape::Sphere;
    // They float up whichever way the effect is turned.
    s.gravity = {0.f, 2.5f, 0.f};
    s.drag = 1.2f;
    // The cap equals the burst, so none of it is dropped.
    s.maxParticles = count;
    return s;
}

// The burst is turned flat after it is made (-90 about x); its ring child turns back upright.
void BuildHealingBuff(engine::Object& root) {
    root.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    root.AddComponent<engine::ParticleEffect>().SetSettings(Sparkles(90, 9.f, 0.6f));
    engine::Object& ring = Child(root, "Reach");
    ring.GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    ring.GetTransform().SetLocalPosition({0.f, 0.f, 0.f});
    auto glow = engine::MakeMaterial({0.4f, 1.f, 0.45f, 0.35f}, "HealingReach");
    glow->emission = {0.2f, 0.6f, 0.25f, 1.f};
    // Spans the burst's reach on the ground (about 9.5 around the tapped point), just above it.
    auto& disc = Mesh(ring, engine::MeshKind::Cylinder, {19.f, 0.05f, 19.f}, glow);
    disc.SetCenter({0.f, -3.f, 0.f});
    disc.SetCastShadows(false);
    ring.AddComponent<game::DestroyAfterTime>().TimerMax = 0.9f;
    // Must outlast the longest sparkle (1.6 s), or the last ones would vanish in mid-air. The ring
    // goes earlier, at 0.9 s.
    root.AddComponent<game::DestroyAfterTime>().TimerMax = 2.f;
}

void BuildHealingBuffSmall(engine::Object& root) {
    root.SetLayer(engine::Physics::kIgnoreRaycastLayer);
    auto s = Sparkles(24, 3.f, 0.35f);
    s.radius = 0.6f;
    root.AddComponent<engine::ParticleEffect>().SetSettings(std::move(s));
    root.AddComponent<game::DestroyAfterTime>().TimerMax = 2.f;
}

}  // namespace

void RegisterModeTemplates() {
    engine::RegisterTemplate(std::string(kPlayerRocketTemplate), [](engine::Object& root) {
        BuildProjectile(
            root, {kRocketSpeed, kRocketSplashRadius, 1.4f, 0.14f, engine::ColorFromHex(0x4b5d3a)});
    });
    engine::RegisterTemplate(std::string(kAirstrikeShellTemplate), [](engine::Object& root) {
        BuildProjectile(
            root, {kShellSpeed, kShellSplashRadius, 1.8f, 0.22f, engine::ColorFromHex(0x33363a)});
    });
    engine::RegisterTemplate(std::string(kHealingBuffTemplate), BuildHealingBuff);
    engine::RegisterTemplate(std::string(kHealingBuffSmallTemplate), BuildHealingBuffSmall);
}

}  // namespace content
