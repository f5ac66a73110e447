/*
 * Builds the template of a unit's build button and lays such buttons out in a centred row.
 * BuildCharacterButton creates the price, progress bar and queue badge as children and stores
 * pointers to the parts that its components update. BuildCharacterButtonsRow makes the parent,
 * whose BuildButtonRow component places whatever children it has on every late update, so buttons
 * can be added without any layout call.
 */
#include "content/BuildButtons.h"

#include <string>

#include "content/UiMakers.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "production/CharacterBuildSliderProgress.h"
#include "production/buttonStats.h"

namespace game {

namespace {

using engine::Object;
using glm::vec2;

const engine::Color kGoldColor = engine::ColorFromHex(0xffd23f);
const engine::Color kBadgeColor = engine::ColorFromHex(0xc0392b);
const engine::Color kTrackColor = engine::ColorFromHex(0x0b121a);
const engine::Color kFillColor = engine::ColorFromHex(0x3cb043);

// Made on first use and then shared by every button, as is the badge's circle below.
const engine::SpriteRef& Rounded() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Ui/BuildRounded", {64, 64},
        {{engine::SpriteShape::RoundedRectangle, {0, 0, 1, 1}, engine::colors::kWhite, 0.f, 0.2f}});
    return s;
}
const engine::SpriteRef& Circle() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Ui/BuildBadge", {32, 32}, {{engine::SpriteShape::Circle, {0, 0, 1, 1}}});
    return s;
}

// The button's pieces are shown through: only the button itself takes taps.
engine::UiImage& Picture(Object& o, const engine::SpriteRef& sprite, const engine::Color& c) {
    return content::UiMaker::Image(o, sprite, c, false);
}
engine::UiText& Caption(Object& o, float size, const engine::Color& c) {
    return content::UiMaker::Text(o, "", size, engine::TextAlignment::MiddleCenter, true, c);
}

void BuildCharacterButton(Object& root) {
    engine::EnsureUiRect(root).Place({0.f, 0.f}, {0.f, 0.f}, kBuildButtonSize);
    // The picture is the button's own image; addCharacterButtons sets it to the unit's.
    root.AddComponent<engine::UiImage>().SetColor(engine::colors::kWhite);
    root.AddComponent<engine::UiOutline>().SetDistance({3.f, -3.f});
    root.AddComponent<engine::UiButton>();

    // The price comes first among the texts: addCharacterButtons writes into the first one.
    Object& price = content::UiMaker::Placed(root, "Price", {0.5f, 0.f}, {0.f, 14.f}, {90.f, 26.f});
    // The queue count's caption has to be added after this one, or the price would no longer be
    // the first text.
    Caption(price, 20.f, kGoldColor);

    Object& sliderObj =
        content::UiMaker::Placed(root, "Build Slider", {0.f, 0.f}, {4.f, 2.f}, {88.f, 8.f});
    Picture(sliderObj, Rounded(), kTrackColor);
    auto& slider = sliderObj.AddComponent<engine::UiSlider>();
    // The bar only shows progress, so the player cannot drag it.
    slider.SetInteractable(false);
    Object& fill = content::UiMaker::Placed(sliderObj, "Fill", {0.f, 0.f}, {0.f, 0.f}, {88.f, 8.f});
    // Stretch follows Placed so that the fill takes its extent from the track rather than from the
    // fixed size above.
    engine::EnsureUiRect(fill).Stretch();
    Picture(fill, Rounded(), kFillColor);
    slider.SetRange(0.f, 1.f);
    slider.SetFillRect(fill.GetComponent<engine::UiRect>());
    sliderObj.AddComponent<CharacterBuildSliderProgress>()._slider = &slider;

    auto& stats = root.AddComponent<buttonStats>();
    Object& badge = content::UiMaker::Placed(root, "Queue", {1.f, 1.f}, {-4.f, -4.f}, {32.f, 32.f});
    Picture(badge, Circle(), kBadgeColor);
    Object& count =
        content::UiMaker::Placed(badge, "Count", {0.5f, 0.5f}, {0.f, 0.f}, {32.f, 32.f});
    // The badge and its number are stored separately, so the whole badge can be addressed apart
    // from the text in it.
    stats.BuildQueueVisuals = &badge;
    stats.BuildQueueText = &Caption(count, 18.f, engine::colors::kWhite);
    // Hidden details (a hover panel on devices with a pointer).
    content::UiMaker::Placed(root, "Stats", {0.5f, 1.f}, {0.f, 30.f}, {90.f, 30.f});
}

}  // namespace

// Centres the children around the middle of the row. With three children the offsets are minus one
// step, 0 and plus one step; with two, half a step either way.
void BuildButtonRow::OnLateUpdate() {
    const engine::Transform& t = GetTransform();
    const size_t n = t.ChildCount();
    const float step = kBuildButtonSize.x + kBuildButtonGap;
    // n is unsigned, so n - 1 on an empty row would wrap to a huge number; the test avoids that.
    const float first = -0.5f * step * static_cast<float>(n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < n; ++i) {
        // A child without a UiRect is skipped but still counted, so its slot stays empty.
        if (auto* rect = t.GetChild(i)->GetObject().GetComponent<engine::UiRect>()) {
            rect->Place({0.5f, 0.5f}, {first + step * static_cast<float>(i), 0.f},
                        kBuildButtonSize);
        }
    }
}

// The width is a frame for ten steps and not a limit: BuildButtonRow places an eleventh button
// just the same, past the frame's edges.
Object& BuildCharacterButtonsRow(Object& parent, float bottom) {
    // Room for ten buttons; fewer sit centred in it.
    Object& row = content::UiMaker::Placed(
        parent, "Character buttons", {0.5f, 0.f}, {0.f, bottom},
        {10.f * (kBuildButtonSize.x + kBuildButtonGap), kBuildButtonSize.y});
    row.AddComponent<BuildButtonRow>();
    return row;
}

// Must run before anything asks for the button template by name.
void RegisterBuildButtonTemplates() {
    engine::RegisterTemplate(std::string(kCharacterBuildButtonTemplate), BuildCharacterButton);
}

}  // namespace game
