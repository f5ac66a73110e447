/*
 * Frames the battle grid by projecting its corners through the live camera and moving the pan root
 * until the picture sits where it should. The measuring helpers read the camera's present field of
 * view and position, so both must be set before they are called. FitFormation keeps its result in
 * `_formationPlace` and `_formationFov`, which scouting starts from and slides back to. SlideTo
 * just records the two ends of a move; OnUpdate plays it frame by frame, and the wheel and the
 * arrow keys wait until it is over.
 */
#include "battle/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "battle/Inertia.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace game {

namespace {

// The formation view may open wider than the battle's zoom allows, to hold the grid on a narrow
// screen.
constexpr float kFormationNarrowest = 24.f;
// Also the fallback when no view in the range holds the grid; part of it may then lie outside the
// free area.
constexpr float kFormationWidest = 80.f;
// Figures stand this tall over their marker; the fit keeps their heads on screen too.
constexpr float kFigureHeight = 4.f;
constexpr float kScoutSeconds = 0.6f;

// Eases in and out, with no speed at either end: 0.25 gives 0.0625 × 2.5 = 0.156, and 0.5 stays
// 0.5. The clamp lets a caller pass a time past the end and still land exactly on 1.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void CameraFraming::OnStart() {
    Instance = this;
    _battleFov = battleFieldOfView;
    // A starting value: FitFormation replaces it with the fitted place, but returns early without
    // a camera or a pan root.
    _formationPlace = formationRoot;
    FitFormation();
}

void CameraFraming::OnDestroy() {
    // An instance that has since taken over the pointer keeps it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::Rect CameraFraming::FreeArea() const {
    const glm::vec2 screen = glm::vec2(GetWorld().ScreenSize());
    float right = screen.x - margin;
    // A hidden panel takes no room. With margin 16 on a screen 1280 wide, a visible panel starting
    // at 900 gives a right edge of 884 and a width of 868.
    if (engine::UiRect* p = panel.Get()) {
        if (p->GetObject().ActiveInHierarchy()) {
            right = std::min(right, p->ScreenRect().x - margin);
        }
    }
    // At least one pixel either way, so a panel over the whole screen cannot give a negative size.
    const float width = std::max(1.f, right - margin);
    return {margin, margin, width, std::max(1.f, screen.y - topMargin - margin)};
}

engine::Rect CameraFraming::GridOnScreen() const {
    const engine::Camera* cam = camera.Get();
    if (!cam) {
        return {};
    }
    // Starts inside out, so the first corner sets both ends.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    // The bits of `i` pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. So 5 is the far x,
    // the low y and the far z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? gridMax.x : gridMin.x,
                               (i & 2) ? gridMin.y + kFigureHeight : gridMin.y,
                               (i & 4) ? gridMax.z : gridMin.z};
        const glm::vec3 p = cam->WorldToScreenPoint(corner);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float CameraFraming::RootXShowing(const glm::vec3& point, float column) const {
    const engine::Camera* cam = camera.Get();
    const engine::Object* root = panRoot.Get();
    if (!cam || !root) {
        return 0.f;
    }
    // The camera looks straight along z, so moving it along x slides every point of one depth
    // sideways by the same number of pixels.
    const glm::vec2 screen = glm::vec2(GetWorld().ScreenSize());
    // The floor keeps the division below finite for a point level with the camera or behind it.
    const float depth = std::max(0.01f, cam->WorldToScreenPoint(point).z);
    // Half the screen's height covers depth × tan(half the view) world units. With 1000 pixels, a
    // 90 degree view and depth 50 that is 500 / 1 / 50 = 10 pixels per unit.
    const float pixelsPerUnit =
        0.5f * screen.y / std::tan(glm::radians(cam->FieldOfView()) * 0.5f) / depth;
    // To show the point right of the middle the camera goes left: 200 pixels at 10 per unit puts
    // it 20 units left of the point.
    const float cameraX = point.x - (column - 0.5f * screen.x) / pixelsPerUnit;
    // The result is for the root, so the camera's own distance from it comes off.
    const float offset = cam->GetTransform().Position().x - root->GetTransform().Position().x;
    return cameraX - offset;
}

void CameraFraming::FitFormation() {
    engine::Camera* cam = camera.Get();
    engine::Object* root = panRoot.Get();
    if (!cam || !root) {
        return;
    }
    // OnUpdate compares this with the current size to notice a resized window.
    _fittedFor = GetWorld().ScreenSize();
    const engine::Rect free = FreeArea();
    const glm::vec3 center = 0.5f * (gridMin + gridMax);
    auto place = [&](float fov) {
        cam->SetFieldOfView(fov);
        // Every trial starts from the same height and depth, whatever the previous one or a slide
        // left behind.
        root->GetTransform().SetPosition(formationRoot);
        glm::vec3 p = formationRoot;
        p.x = RootXShowing(center, free.Center().x);
        root->GetTransform().SetPosition(p);
        // If the box's middle lands 12 pixels right of the free area's, the next step aims the
        // centre point 12 pixels left of it.
        const engine::Rect g = GridOnScreen();
        // The centre of the box is not the centre of the grid in perspective: one more step
        // centres the box itself.
        p.x = RootXShowing(center, 2.f * free.Center().x - g.Center().x);
        root->GetTransform().SetPosition(p);
        const engine::Rect box = GridOnScreen();
        return box.x >= free.x && box.x + box.width <= free.x + free.width && box.y >= free.y &&
               box.y + box.height <= free.y + free.height;
    };
    // The narrowest view (the largest grid) that still holds all of it.
    float chosen = kFormationWidest;
    // Widens by a degree at a time and stops at the first fit, after at most 57 trials.
    for (float fov = kFormationNarrowest; fov <= kFormationWidest; fov += 1.f) {
        if (place(fov)) {
            chosen = fov;
            break;
        }
    }
    place(chosen);
    _formationFov = chosen;
    _formationPlace = root->GetTransform().Position();
    // Equal times make Moving() false, which drops a slide in progress before it can pull the view
    // off the new fit.
    _moveSeconds = 0.f;
    _moveElapsed = 0.f;
}

void CameraFraming::SlideTo(const glm::vec3& to, float fov, float seconds, bool moveX) {
    const engine::Object* root = panRoot.Get();
    const engine::Camera* cam = camera.Get();
    if (!root || !cam) {
        return;
    }
    // Starts from where the view is now, so a slide that replaces another does not jump.
    _fromRoot = root->GetTransform().Position();
    _toRoot = to;
    _fromFov = cam->FieldOfView();
    _toFov = fov;
    _slideX = moveX;
    _slideLastX = _fromRoot.x;
    _moveElapsed = 0.f;
    // Above zero, because OnUpdate divides by it.
    _moveSeconds = std::max(seconds, 1e-3f);
}

void CameraFraming::MoveIn() {
    if (!panRoot.Get()) {
        return;
    }
    // From here on Scout is ignored and a resized window no longer refits the formation view.
    _mode = Mode::Battle;
    const engine::Camera* cam = camera.Get();
    const engine::Object* root = panRoot.Get();
    glm::vec3 to = battleRoot;
    const float offset =
        cam ? cam->GetTransform().Position().x - root->GetTransform().Position().x : 0.f;
    // `battleViewX` is meant for the camera, not the root: with the camera 3 to the right of the
    // root, a view x of 10 puts the root at 7.
    to.x = battleViewX - offset;
    SlideTo(to, _battleFov, _moveInSeconds, true);
}

void CameraFraming::Scout(bool on) {
    // Asking for the state already on does nothing, so the slide is not restarted.
    if (_mode == Mode::Battle || on == (_mode == Mode::Scouting)) {
        return;
    }
    _mode = on ? Mode::Scouting : Mode::Formation;
    if (!on) {
        SlideTo(_formationPlace, _formationFov, kScoutSeconds, true);
        return;
    }
    const engine::Object* root = panRoot.Get();
    engine::Camera* cam = camera.Get();
    if (!root || !cam) {
        return;
    }
    // Where the view must stand to put the opponent's half in the middle of the screen, computed
    // at the target view and kept inside the swipe pan's bounds.
    const float fov = _formationFov;
    // RootXShowing reads the live field of view, so the target one is put on for the sum. The old
    // one must be back before SlideTo, which takes it as the slide's start.
    const float savedFov = cam->FieldOfView();
    cam->SetFieldOfView(fov);
    const glm::vec3 middle{0.5f * (opponentMinX + opponentMaxX), 0.f,
                           0.5f * (gridMin.z + gridMax.z)};
    glm::vec3 to = _formationPlace;
    to.x = RootXShowing(middle, 0.5f * static_cast<float>(GetWorld().ScreenSize().x));
    cam->SetFieldOfView(savedFov);
    if (const Inertia* pan = inertia.Get()) {
        const float offset = cam->GetTransform().Position().x - root->GetTransform().Position().x;
        const engine::Object* lo = pan->_minXPos.Get();
        const engine::Object* hi = pan->_maxXPos.Get();
        if (lo && hi) {
            // The bounds apply to the camera's x, so the offset is added for the clamp and taken
            // off again.
            to.x = std::clamp(to.x + offset, lo->GetTransform().Position().x + 1.f,
                              hi->GetTransform().Position().x - 1.f) -
                   offset;
        }
    }
    SlideTo(to, fov, kScoutSeconds, true);
}

void CameraFraming::ToggleScouting() {
    Scout(_mode != Mode::Scouting);
}

void CameraFraming::OnUpdate() {
    engine::World& world = GetWorld();
    engine::Object* root = panRoot.Get();
    engine::Camera* cam = camera.Get();
    if (!root || !cam) {
        return;
    }
    // A resize during scouting or a slide is caught up once the formation view is back at rest,
    // since `_fittedFor` still holds the old size.
    if (_mode == Mode::Formation && !Moving() && world.ScreenSize() != _fittedFor) {
        FitFormation();
    }
    if (Moving()) {
        // Unscaled time, so the slide goes on while the game is paused.
        _moveElapsed += world.UnscaledDeltaTime();
        const float t = Smooth(_moveElapsed / _moveSeconds);
        glm::vec3 p = root->GetTransform().Position();
        const glm::vec3 at = glm::mix(_fromRoot, _toRoot, t);
        p.y = at.y;
        p.z = at.z;
        // Along x only the slide's own step is added, so a swipe during the slide still pans.
        if (_slideX) {
            p.x += at.x - _slideLastX;
            _slideLastX = at.x;
        }
        root->GetTransform().SetPosition(p);
        cam->SetFieldOfView(glm::mix(_fromFov, _toFov, t));
        if (!Moving()) {
            _slideX = false;
        }
        return;
    }
    if (_mode != Mode::Battle) {
        return;
    }
    Inertia* pan = inertia.Get();
    if (!pan || !pan->Enabled()) {
        return;
    }
    const engine::Input& input = world.GetInput();
    // Kept in `_battleFov` as well as on the camera, because the way back from a special mode
    // reads it there.
    if (input.Scroll() != 0.f) {
        _battleFov =
            std::clamp(_battleFov - input.Scroll() * zoomStep, minFieldOfView, maxFieldOfView);
        cam->SetFieldOfView(_battleFov);
    }
    // Both keys held together cancel out.
    float direction = 0.f;
    if (input.KeyHeld(engine::Key::Left)) {
        direction -= 1.f;
    }
    if (input.KeyHeld(engine::Key::Right)) {
        direction += 1.f;
    }
    const engine::Object* lo = pan->_minXPos.Get();
    const engine::Object* hi = pan->_maxXPos.Get();
    if (direction != 0.f && lo && hi) {
        const float viewX = cam->GetTransform().Position().x;
        const float step = direction * panSpeed * world.UnscaledDeltaTime();
        // Stops just inside the bounds, where the swipe pan would also stop.
        const float target = std::clamp(viewX + step, lo->GetTransform().Position().x + 0.01f,
                                        hi->GetTransform().Position().x - 0.01f);
        // The root moves by what the clamp left of the step, and the camera below it follows.
        root->GetTransform().Translate({target - viewX, 0.f, 0.f});
    }
}

}  // namespace game
