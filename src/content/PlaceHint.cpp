/*
 * Builds the placing hint in two parts: a holder object in the world with the tutorial and a small
 * starter component, and a plate with text on the formation panel. The tutorial is given the
 * plate, the starter is given the tutorial, and the caller gets a reference to the tutorial.
 */
#include "content/PlaceHint.h"

#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "tutorial/PlaceTutorial.h"

namespace content {

namespace {

// Calls the hint's Init() once, when the formation screen starts.
class PlaceHintStart : public engine::Component {
public:
    engine::Ref<game::PlaceTutorial> hint;
    void OnStart() override {
        // If the tutorial no longer exists by the time of the start, nothing is called.
        if (game::PlaceTutorial* h = hint.Get()) {
            h->Init();
        }
    }
};

}  // namespace

engine::Ref<game::PlaceTutorial> BuildPlaceHint(engine::Object& formationPanel) {
    engine::World& world = formationPanel.GetWorld();
    // Created without a parent, so the holder is not part of the panel's hierarchy as the plate
    // is.
    engine::Object& holder = world.CreateObject("PlaceTutorial");
    auto& tutorial = holder.AddComponent<game::PlaceTutorial>();
    holder.AddComponent<PlaceHintStart>().hint = &tutorial;

    engine::Object& plate =
        UiMaker::Placed(formationPanel, "Place hint", kCenter, {-250.f, 150.f}, {660.f, 64.f});
    // Static, so the sprite is made on the first call and shared by later ones.
    static const engine::SpriteRef rounded = engine::MakeSprite(
        "Ui/HintPlate", {64, 64}, {{engine::SpriteShape::RoundedRectangle, {0, 0, 1, 1}}});
    UiMaker::Image(plate, rounded, engine::ColorFromHex(0x14202e, 0.9f), false);
    engine::Object& label = UiMaker::Stretched(plate, "Text", {12.f, 4.f}, {12.f, 4.f});
    UiMaker::Text(label, kPlaceHintText, 24.f, engine::TextAlignment::MiddleCenter, true,
                  engine::ColorFromHex(0xffd23f))
        .SetRaycastTarget(false);
    // The label is built under the plate, so handing over the plate covers the text as well.
    tutorial._visualsPlaceTutorial = &plate;
    return &tutorial;
}

}  // namespace content
