/*
 * Turns button presses into held flags that OnUpdate reads each frame to move the main camera, and
 * switches the deploy and selection modes. Button presses and frame updates meet only in these
 * flags and the shared mode flags, so a press moves nothing until the next update. OnUpdate also
 * hides the button group while a panel covers the battle.
 */
#include "controls/Mobile.h"

#include "battle/Manager.h"
#include "battle/Settings.h"
#include "controls/CamController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderColor.h"
#include "engine/ui/UiGraphics.h"
#include "production/CharacterManager.h"

namespace game {

namespace {

// By name, shown or hidden: the group may start hidden.
engine::Object* Named(const engine::World& world, std::string_view name) {
    // With duplicate names the first match in the world's order is returned; null means there is
    // none, which callers must allow for.
    for (const auto& o : world.Objects()) {
        if (o->Name() == name && !o->IsDestroying()) {
            return o.get();
        }
    }
    return nullptr;
}

// An empty reference counts as not shown, and so does an object whose parent is hidden.
bool Shows(const engine::Ref<engine::Object>& o) {
    return o && o->ActiveInHierarchy();
}

// Does nothing for a null object or one without an image, so callers can pass a lookup result
// unchecked.
void Tint(engine::Object* o, const engine::Color& color) {
    if (auto* image = o ? o->GetComponent<engine::UiImage>() : nullptr) {
        image->SetColor(color);
    }
}

constexpr engine::Color kOn{1.f, 0.f, 0.f, 1.f};

}  // namespace

void Mobile::OnStart() {
    buttons = Named(GetWorld(), kButtonsName);
    switchSelectionModeButton = Named(GetWorld(), kSwitchSelectionModeName);
}

bool Mobile::PanelCoversBattle() {
    return Shows(Manager::StartMenu) || Manager::victory || Manager::gameOver ||
           Shows(Settings::settingsMenuStatic);
}

void Mobile::OnUpdate() {
    engine::World& world = GetWorld();
    if (camEnabled) {
        if (engine::Camera* camera = engine::Camera::Main(world)) {
            engine::Transform& t = camera->GetTransform();
            // Scaled by frame time, so speed does not depend on frame rate: a speed of 10 at 0.02
            // seconds gives a step of 0.2. Opposite buttons held together cancel out.
            const float step = world.DeltaTime() * CamController::movespeed;
            if (moveLeft) {
                t.Translate(t.Right() * -step);
            }
            if (moveRight) {
                t.Translate(t.Right() * step);
            }
            if (moveUp) {
                t.Translate(t.Up() * step);
            }
            if (moveDown) {
                t.Translate(t.Up() * -step);
            }
        }
    }
    if (engine::Object* group = buttons.Get()) {
        const bool show = !PanelCoversBattle();
        // Changes the group only when its state differs, not on every frame.
        if (group->ActiveSelf() != show) {
            group->SetActive(show);
        }
        // A hidden button cannot be held: its release would never come.
        if (!show) {
            moveRight = moveLeft = moveUp = moveDown = false;
        }
    }
}

// Gives press and release the same mapping from text to flag, so the two cannot disagree; null
// stands for an unknown direction.
bool* Mobile::Held(std::string_view direction) {
    if (direction == "right") {
        return &moveRight;
    }
    if (direction == "left") {
        return &moveLeft;
    }
    if (direction == "up") {
        return &moveUp;
    }
    if (direction == "down") {
        return &moveDown;
    }
    return nullptr;
}

void Mobile::moveCameraButtonDown(std::string_view direction) {
    if (bool* held = Held(direction)) {
        *held = true;
    }
}

void Mobile::moveCameraButtonUp(std::string_view direction) {
    if (bool* held = Held(direction)) {
        *held = false;
    }
}

void Mobile::toggleDeployMode() {
    deployMode = !deployMode;
    engine::Object* button = Named(GetWorld(), kDeployButtonName);
    if (!deployMode) {
        Tint(button, engine::colors::kWhite);
        camEnabled = true;
        return;
    }
    Tint(button, kOn);
    // Selection mode has to end before deploy mode takes over. selectCharacters is called only
    // while that mode is on.
    if (CharacterManager::selectionMode) {
        engine::Object* holder = Named(GetWorld(), kManagerName);
        CharacterManager* manager = holder ? holder->GetComponent<CharacterManager>() : nullptr;
        // Our scenes keep the production on its own object; the scene's one then serves.
        if (!manager) {
            manager = CharacterManager::Instance.Get();
        }
        if (manager) {
            manager->selectCharacters();
        }
    }
    // Comes after selectCharacters, so the camera buttons end up off whatever that call left in
    // the flag.
    camEnabled = false;
}

void Mobile::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    if (auto* image = switchSelectionModeButton
                          ? switchSelectionModeButton->GetComponent<engine::UiImage>()
                          : nullptr) {
        // The flag is already flipped here, so the picture shows the mode just entered.
        image->SetSprite(selectionModeMove ? moveUnits : selectUnits);
    }
}

void Mobile::DescribeMethods(engine::MethodTable<Mobile> m) {
    m.Add("toggleDeployMode", &Mobile::toggleDeployMode);
    m.Add("switchSelectionMode", &Mobile::switchSelectionMode);
}

}  // namespace game
