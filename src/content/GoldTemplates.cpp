/*
 * Builds the field's gold deposit and a miner's bucket out of primitive shapes.
 * RegisterGoldTemplates gives the engine BuildGoldDeposit under GoldField::kGoldTemplate, so
 * deposits come from instantiating that name, while AddGoldMinerParts is called directly on a unit
 * that already has its Character. Both builders make the child objects first and then point the
 * game components at them.
 */
#include "content/GoldTemplates.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "production/GoldField.h"
#include "production/GoldMinerWork.h"
#include "production/GoldResource.h"
#include "production/ResourceBucketVisuals.h"
#include "units/Character.h"

namespace game {

namespace {

engine::Object& Child(engine::Object& parent, const char* name, const glm::vec3& at) {
    engine::Object& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

void Shape(engine::Object& o, engine::MeshKind kind, const glm::vec3& center, const glm::vec3& size,
           const engine::MaterialRef& material) {
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.SetKind(kind);
    mesh.SetCenter(center);
    mesh.SetSize(size);
    mesh.SetSharedMaterial(material);
}

// The static keeps one material for every deposit and every bucket fill.
const engine::MaterialRef& GoldMaterial() {
    static const engine::MaterialRef m = engine::MakeMaterial({1.f, 0.78f, 0.15f, 1.f}, "Gold");
    return m;
}

void BuildGoldDeposit(engine::Object& root) {
    // A low heap of nuggets on a dark rock, about 3 across at full size.
    static const engine::MaterialRef rock =
        engine::MakeMaterial({0.35f, 0.3f, 0.27f, 1.f}, "GoldRock");
    engine::Object& body = Child(root, "Container", glm::vec3(0.f));
    Shape(body, engine::MeshKind::Sphere, {0.f, 0.2f, 0.f}, {3.f, 0.8f, 2.6f}, rock);
    Shape(body, engine::MeshKind::Sphere, {0.f, 0.55f, 0.f}, {1.4f, 1.f, 1.3f}, GoldMaterial());
    Shape(body, engine::MeshKind::Sphere, {0.8f, 0.45f, 0.4f}, {0.8f, 0.6f, 0.7f}, GoldMaterial());
    Shape(body, engine::MeshKind::Sphere, {-0.7f, 0.4f, -0.5f}, {0.9f, 0.6f, 0.8f}, GoldMaterial());
    Shape(body, engine::MeshKind::Sphere, {-0.3f, 0.45f, 0.8f}, {0.6f, 0.5f, 0.6f}, GoldMaterial());
    auto& deposit = root.AddComponent<GoldResource>();
    // Rock and nuggets all sit on this one child at the root's origin, so scaling it shrinks the
    // whole heap while the root keeps its own transform.
    deposit._container = &body;
}

}  // namespace

void AddGoldMinerParts(engine::Object& root, Character& character) {
    static const engine::MaterialRef wood =
        engine::MakeMaterial({0.45f, 0.3f, 0.18f, 1.f}, "Bucket");
    // Carried at the drawn figure's hip, in front: figures are drawn at twice their body.
    engine::Object& bucketObj = Child(root, "Bucket", {0.55f, 1.4f, 0.7f});
    Shape(bucketObj, engine::MeshKind::Cylinder, {0.f, 0.25f, 0.f}, {0.6f, 0.5f, 0.6f}, wood);
    // The cylinder is 1 high and centred at 0.5, so its base lies at the object's origin and a
    // larger y scale only raises the top.
    engine::Object& fill = Child(bucketObj, "Gold", {0.f, 0.05f, 0.f});
    Shape(fill, engine::MeshKind::Cylinder, {0.f, 0.5f, 0.f}, {0.5f, 1.f, 0.5f}, GoldMaterial());
    auto& bucket = bucketObj.AddComponent<ResourceBucketVisuals>();
    bucket._fill = &fill;
    // Flat when empty. Full, the top reaches 0.05 + 0.45 × 1 = 0.5, level with the bucket's rim,
    // so both positions below can stay the same.
    bucket._scaleEmpty = {1.f, 0.f, 1.f};
    bucket._scaleFull = {1.f, 0.45f, 1.f};
    bucket._posEmpty = {0.f, 0.05f, 0.f};
    bucket._posFull = {0.f, 0.05f, 0.f};

    auto& work = root.AddComponent<GoldMinerWork>();
    work._character = &character;
    work._bucket = &bucket;
}

void RegisterGoldTemplates() {
    engine::RegisterTemplate(std::string(GoldField::kGoldTemplate), BuildGoldDeposit);
}

}  // namespace game
