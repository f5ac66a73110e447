#include "battle/Inertia.h"

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Fractions of the screen outside the pan zone: the left tenth and the top 15 %.
constexpr float kLeftDeadZone = 0.1f;
constexpr float kTopZoneStart = 0.85f;
// World units per pixel of pan speed.
constexpr float kPanPerPixel = 0.1f;
// Near a bound the smoothed speed restarts each frame, so a release there hardly coasts.
constexpr float kNoCoastMargin = 100.f;

float BoundX(const engine::Ref<engine::Object>& marker, float fallback) {
    engine::Object* o = marker.Get();
    return o ? o->GetTransform().Position().x : fallback;
}

}  // namespace

void Inertia::OnStart() {
    Instance = this;
    dragging = false;
}

void Inertia::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

float Inertia::ViewX() const {
    return GetTransform().Position().x;
}

float Inertia::MinX() const {
    return BoundX(_minXPos, -engine::kInfinity);
}

float Inertia::MaxX() const {
    return BoundX(_maxXPos, engine::kInfinity);
}

bool Inertia::CameraNearEnemyCastle() const {
    return ViewX() > MaxX() - 7.f;
}

bool Inertia::CameraNearPlayerCastle() const {
    return ViewX() < MinX() + 10.f;
}

bool Inertia::PointerInPanZone() const {
    const engine::World& world = GetWorld();
    const glm::vec2 screen = glm::vec2(world.ScreenSize());
    if (screen.x <= 0.f || screen.y <= 0.f) {
        return false;
    }
    const glm::vec2 p = world.GetInput().PointerPosition();
    return p.x / screen.x > kLeftDeadZone && p.y / screen.y < kTopZoneStart;
}

void Inertia::OnUpdate() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    const float dt = world.DeltaTime();
    const float step = std::clamp(dt, 0.f, 1.f);
    const bool inZone = PointerInPanZone();
    const float minX = MinX();
    const float maxX = MaxX();

    if (inZone && input.PrimaryPressedThisFrame()) {
        dragging = true;
    }

    if (input.TouchCount() == 1 && dragging && inZone) {
        theTouch = *input.GetTouch(0);
        speed = glm::vec3(theTouch.delta.x, theTouch.delta.y, 0.f);
        if (ViewX() < minX + kNoCoastMargin) {
            avgSpeed = glm::vec3(0.f);
        }
        if (ViewX() > maxX - kNoCoastMargin) {
            avgSpeed = glm::vec3(0.f);
        }
        avgSpeed += (speed - avgSpeed) * step;
    } else {
        if ((input.TouchCount() == 0 || !inZone) && dragging) {
            speed = avgSpeed;
            dragging = false;
        }
        speed -= speed * step;
    }

    // A view found beyond a bound while moving outwards is put back on it.
    engine::Transform& view = GetTransform();
    if (ViewX() < minX && speed.x > 0.f) {
        speed.x = 0.f;
        avgSpeed = glm::vec3(0.f);
        glm::vec3 p = view.Position();
        p.x = minX;
        view.SetPosition(p);
    }
    if (ViewX() > maxX && speed.x < 0.f) {
        speed.x = 0.f;
        avgSpeed = glm::vec3(0.f);
        glm::vec3 p = view.Position();
        p.x = maxX;
        view.SetPosition(p);
    }

    // A step that would end on or beyond a bound is skipped whole.
    const float move = -kPanPerPixel * speed.x;
    const float nx = ViewX() + move;
    if (nx > minX && nx < maxX) {
        if (engine::Object* target = refObject.Get()) {
            engine::Transform& t = target->GetTransform();
            t.Translate(t.TransformDirection({move, 0.f, 0.f}));
        }
    }
}

}  // namespace game
