/*
 * Builds the campaign's menu-side screens in code: the map with its header, mission panels, fade
 * and notification, a picture template per zone, a full-screen mission card and two outro scenes.
 * RegisterMapScenes hands the builders to the engine, which runs them when a scene or template is
 * made. A builder creates objects through the shared UiMaker, writes their addresses into the game
 * components' fields and binds the clicks, so layout lives here and behaviour in the game classes.
 * The small components defined here mostly read the chosen zone and location back from
 * MapScreenController. The map, zone and outro builders finish by copying their references into
 * statics, which LastMapScene, LastZone and LastOutro return.
 */
#include "content/MapScenes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "campaign/LocationButton.h"
#include "campaign/LocationButtonNew.h"
#include "campaign/LocationMissionRegistry.h"
#include "campaign/LocationObjectivesUIOnMap.h"
#include "campaign/LocationObjectivesUIOnMapNew.h"
#include "campaign/MainMenu.h"
#include "campaign/MapScreenController.h"
#include "campaign/MapZoneButtons.h"
#include "campaign/MapZoneUI.h"
#include "campaign/OutroScene.h"
#include "content/ArmyColours.h"
#include "content/MenuScenes.h"
#include "content/SoundClips.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "engine/core/Localization.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "model/GameModel.h"
#include "services/NotificationWindow.h"
#include "services/PrivacyPolicy.h"
#include "tutorial/TutorialArrowFirstMission.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using game::LocationMissionRegistry;
using glm::vec2;

// The string is looked up at the moment of the call, so a label built with it shows the language
// that was in force when its scene or template was built.
std::string Text(const char* key) {
    return engine::Localization::Text(key);
}

// Canvases from the bottom up: the zone's picture, the screen's header and hint, the mission
// panels, the fade, the announcement (privacy windows lie above them all).
constexpr int kZoneSortOrder = 0;
constexpr int kScreenSortOrder = 10;
constexpr int kPanelSortOrder = 20;
constexpr int kObjectiveSortOrder = 30;
// Higher than the panels and the mission card, so the fade to black covers them too; the
// notification at 45 still shows over a black screen.
constexpr int kFadeSortOrder = 40;
constexpr int kNotificationSortOrder = 45;

// In layout units, the same ones LocationPlaces uses. The locked marks and the first mission arrow
// are sized and placed to suit this value, so change them together.
constexpr float kButtonSize = 86.f;
constexpr float kZoneChangeFade = 0.4f;
constexpr float kMissionStartFade = 1.f;

// White also serves as the neutral tint: a sprite drawn in white takes the colour its image is
// given, while one with its own colours, such as the gold star, is shown with this tint to keep
// them.
const Color kTextColor = engine::colors::kWhite;
const Color kGold = ColorFromHex(0xffd23f);
const Color kGreen = ColorFromHex(0x3cb043);
const Color kRed = ColorFromHex(0xc0392b);
const Color kPanelColor = ColorFromHex(0x14202e, 0.96f);
const Color kBarColor = ColorFromHex(0x0d1620, 0.82f);
const Color kButtonColor = ColorFromHex(0x2d4f73);
const Color kHintColor = ColorFromHex(0xb8c4d0);
const Color kLockedGrey = ColorFromHex(0x6b7075);
const Color kLockedDark = ColorFromHex(0x3b3f44);

// One zone's look: the water (or sky) around it, its ground, the road between its locations, the
// things that grow or stand on it, and the colour of its location buttons.
struct ZoneLook {
    Color background;
    Color land;
    Color landEdge;
    Color road;
    Color decoration;
    // The second colour for scattered decoration; in zone 3 it colours the lava rivers instead,
    // and the spikes there use only the first.
    Color decorationDark;
    Color button;
    // Selects the branch in BuildScenery: Triangle gives trees or spikes, Ring gives craters, and
    // any other shape gives flat circles.
    SpriteShape decorationShape;
    // The angle in radians at which the road's sine wave starts, so that zones with equal numbers
    // of locations still get roads of different shape.
    float roadPhase;
};

// Indexed directly by zone number with no range check, so the rows must stay in zone order and
// there must be one for each zone up to kZoneCount. The rows are filled by position: a field added
// in the middle of ZoneLook shifts the values after it.
const std::array<ZoneLook, 4>& Looks() {
    static const std::array<ZoneLook, 4> looks = {{
        // Northumbria: green hills by a grey sea, woods.
        {ColorFromHex(0x24557a), ColorFromHex(0x5a9443), ColorFromHex(0x3f6f2f),
         ColorFromHex(0xcdb98a), ColorFromHex(0x2f5e25), ColorFromHex(0x24471d),
         ColorFromHex(0x8a5a2b), SpriteShape::Triangle, 0.2f},
        // The Levant: sand and dunes by a bright sea.
        {ColorFromHex(0x2a7f9e), ColorFromHex(0xd8b46a), ColorFromHex(0xb8924c),
         ColorFromHex(0x8f6a3a), ColorFromHex(0xe8cc8a), ColorFromHex(0x4f8a3c),
         ColorFromHex(0xb5652b), SpriteShape::Circle, 1.4f},
        // Alpha Centauri: a violet world under the stars, craters.
        {ColorFromHex(0x0b0b24), ColorFromHex(0x5b3f8c), ColorFromHex(0x3f2a66),
         ColorFromHex(0x9fd8ff), ColorFromHex(0x7a5cb0), ColorFromHex(0xffffff),
         ColorFromHex(0x2f7fbf), SpriteShape::Ring, 2.5f},
        // Hell: scorched ground, lava and spikes.
        {ColorFromHex(0x2a0606), ColorFromHex(0x6b1a10), ColorFromHex(0x4a0f08),
         ColorFromHex(0xff7a1a), ColorFromHex(0x2b0a05), ColorFromHex(0xff5a12),
         ColorFromHex(0xa3161a), SpriteShape::Triangle, 3.6f},
    }};
    return looks;
}

// A small deterministic generator for the scenery's layout, so the battle's own random numbers
// are never drawn by building a screen.
class Scatter {
public:
    // The multiplication spreads neighbouring seeds, such as the 7 and 8 of the first two zones,
    // far apart in the state. Unsigned overflow wraps by definition, so the result is the same on
    // each platform.
    explicit Scatter(uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    // One step of a linear congruential generator modulo 2^32. The low eight bits repeat soonest
    // in such a generator, so they are dropped; the remaining 24 fit a float exactly, and the
    // result lies from 0 up to but not including 1.
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }
    // Each call uses one draw, so adding or removing a call moves everything laid out after it. A
    // draw of 0.5 for Range(3, 9) gives 6.
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t _state;
};

// ---- sprites ----
engine::SpriteRef Shape(const char* name, SpriteShape shape, float thickness = 0.2f) {
    // Makes a sprite of one white shape that fills its whole area, to be coloured by the image
    // that shows it. The thickness matters to shapes such as the ring, which asks for a thinner
    // 0.16.
    return engine::MakeSprite(name, {64, 64}, {{shape, {0, 0, 1, 1}, kTextColor, 0.f, thickness}});
}
// This and the sprite functions below keep their sprite in a function-local static: it is made on
// the first call, shared by later ones, and the returned reference stays valid while the program
// runs.
const engine::SpriteRef& PlainSprite() {
    static const engine::SpriteRef s = Shape("Map/Plain", SpriteShape::Rectangle);
    return s;
}
const engine::SpriteRef& RoundedSprite() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/Rounded", {128, 64}, {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}}});
    return s;
}
const engine::SpriteRef& LandSprite() {
    static const engine::SpriteRef s =
        engine::MakeSprite("Map/Land", {256, 128},
                           {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, kTextColor, 0.f, 0.3f}});
    return s;
}
const engine::SpriteRef& CircleSprite() {
    static const engine::SpriteRef s = Shape("Map/Circle", SpriteShape::Circle);
    return s;
}
const engine::SpriteRef& RingSprite() {
    static const engine::SpriteRef s = Shape("Map/Ring", SpriteShape::Ring, 0.16f);
    return s;
}
const engine::SpriteRef& TriangleSprite() {
    static const engine::SpriteRef s = Shape("Map/Triangle", SpriteShape::Triangle);
    return s;
}
const engine::SpriteRef& ArrowDownSprite() {
    // The triangle shape points up, as the castle's roofs and the trees use it, so half a turn
    // makes the downward arrow.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/ArrowDown", {64, 64}, {{SpriteShape::Triangle, {0, 0, 1, 1}, kTextColor, 180.f}});
    return s;
}
const engine::SpriteRef& StarFullSprite() {
    // Layers are painted in the order listed, so the dark disc comes first and the gold star lies
    // on it. The colours are part of the sprite, so the images showing it use a white tint.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/StarFull", {64, 64},
        {{SpriteShape::Circle, {0.02f, 0.02f, 0.96f, 0.96f}, ColorFromHex(0x7a5a00)},
         {SpriteShape::Star, {0.1f, 0.08f, 0.8f, 0.8f}, kGold}});
    return s;
}
const engine::SpriteRef& StarEmptySprite() {
    // Both stars share one centre: 0.1 + 0.8 / 2 and 0.2 + 0.6 / 2 are both 0.5 across, and both
    // 0.48 up. The larger dark one therefore shows as an even rim around the grey one.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/StarEmpty", {64, 64},
        {{SpriteShape::Star, {0.1f, 0.08f, 0.8f, 0.8f}, ColorFromHex(0x000000, 0.55f)},
         {SpriteShape::Star, {0.2f, 0.18f, 0.6f, 0.6f}, ColorFromHex(0x9aa3ad)}});
    return s;
}
const engine::SpriteRef& LockSprite() {
    // The ring reaches from 0.42 to 0.92 in height and the body up to 0.58. The body is painted
    // after the ring and hides its lower part, which leaves an arch for the shackle; the dark
    // keyhole has to come last.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/Lock", {64, 64},
        {{SpriteShape::Ring, {0.28f, 0.42f, 0.44f, 0.5f}, ColorFromHex(0xd0d4d8), 0.f, 0.3f},
         {SpriteShape::RoundedRectangle,
          {0.2f, 0.1f, 0.6f, 0.48f},
          ColorFromHex(0xd0d4d8),
          0.f,
          0.15f},
         {SpriteShape::Circle, {0.44f, 0.26f, 0.12f, 0.14f}, kLockedDark}});
    return s;
}
// A small castle: the picture of a location still to be taken.
const engine::SpriteRef& CastleSprite() {
    // Each rectangle is left, bottom, width and height as fractions of the sprite, measured
    // upwards. The towers end at 0.12 + 0.62 = 0.74 and the roofs begin at 0.72, so they overlap
    // without a gap; the battlements stand at 0.54, exactly where the wall ends.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/Castle", {64, 64},
        {{SpriteShape::Rectangle, {0.2f, 0.12f, 0.6f, 0.42f}, ColorFromHex(0xd9d9d9)},
         {SpriteShape::Rectangle, {0.1f, 0.12f, 0.22f, 0.62f}, ColorFromHex(0xbfbfbf)},
         {SpriteShape::Rectangle, {0.68f, 0.12f, 0.22f, 0.62f}, ColorFromHex(0xbfbfbf)},
         {SpriteShape::Triangle, {0.06f, 0.72f, 0.3f, 0.22f}, ColorFromHex(0xb03a2e)},
         {SpriteShape::Triangle, {0.64f, 0.72f, 0.3f, 0.22f}, ColorFromHex(0xb03a2e)},
         {SpriteShape::RoundedRectangle,
          {0.42f, 0.12f, 0.16f, 0.24f},
          ColorFromHex(0x4a3020),
          0.f,
          0.4f},
         {SpriteShape::Rectangle, {0.3f, 0.54f, 0.08f, 0.08f}, ColorFromHex(0xd9d9d9)},
         {SpriteShape::Rectangle, {0.46f, 0.54f, 0.08f, 0.08f}, ColorFromHex(0xd9d9d9)},
         {SpriteShape::Rectangle, {0.62f, 0.54f, 0.08f, 0.08f}, ColorFromHex(0xd9d9d9)}});
    return s;
}
// A stick figure with a raised sword, for the outro.
const engine::SpriteRef& CheeringFigureSprite() {
    // The limbs come in mirrored pairs with opposite angles. Body and limbs are left white so that
    // BuildOutro can tint the whole figure in an army's colour; the sword's light grey takes on
    // the same tint.
    static const engine::SpriteRef s = engine::MakeSprite(
        "Map/Cheering", {64, 96},
        {{SpriteShape::Circle, {0.36f, 0.78f, 0.28f, 0.19f}},
         {SpriteShape::Rectangle, {0.46f, 0.38f, 0.08f, 0.42f}},
         {SpriteShape::Rectangle, {0.2f, 0.66f, 0.3f, 0.05f}, kTextColor, 35.f},
         {SpriteShape::Rectangle, {0.5f, 0.66f, 0.3f, 0.05f}, kTextColor, -35.f},
         {SpriteShape::Rectangle, {0.33f, 0.02f, 0.08f, 0.38f}, kTextColor, -18.f},
         {SpriteShape::Rectangle, {0.59f, 0.02f, 0.08f, 0.38f}, kTextColor, 18.f},
         {SpriteShape::Rectangle, {0.78f, 0.72f, 0.05f, 0.27f}, ColorFromHex(0xdddddd), -10.f}});
    return s;
}

// ---- building blocks ----
const UiMaker& Ui() {
    // One maker serves each builder here, which keeps sprites, text colour and default size alike
    // across the screens. It is built on first use, and the sprites it is given are made in the
    // same moment.
    static const UiMaker maker({RoundedSprite(), PlainSprite(), kTextColor, 28.f});
    return maker;
}

// The shortcut for decoration: it places a child and puts an image on it in one call. Position is
// an offset from the anchor, which is the parent's centre unless another is named. Images that
// serve as plates for buttons go through Ui().Image directly.
engine::UiImage& Picture(Object& parent, const char* name, const engine::SpriteRef& sprite,
                         const Color& color, vec2 position, vec2 size, vec2 anchor = kCenter) {
    return Ui().Image(Ui().Placed(parent, name, anchor, position, size), sprite, color, false);
}

// A panel that pops up and closes away.
engine::UiAnimator& PanelAnimator(Object& panel) {
    // The two states mirror each other: appearing takes 0.22 seconds from opacity 0 to 1 while
    // growing from 0.85 to full size, closing takes 0.18 seconds back to 0. Both kinds of panel
    // get the states under the first kind's names, so renaming those constants affects both.
    panel.AddComponent<engine::UiCanvasGroup>();
    auto& animator = panel.AddComponent<engine::UiAnimator>();
    animator.AddState({game::LocationObjectivesUIOnMap::kAppear, 0.22f, 0.f, 1.f, 0.85f, 1.f});
    animator.AddState({game::LocationObjectivesUIOnMap::kClose, 0.18f, 1.f, 0.f, 1.f, 0.9f, true});
    return animator;
}

// Zone and location count from 0, but the player sees locations from 1, so location 0 is shown as
// number 1. The zone indexes ZoneNames without a check and must be a valid one.
std::string LocationTitle(int zone, int location) {
    return LocationMissionRegistry::ZoneNames[static_cast<size_t>(zone)] + "  -  " +
           Text("MAP_LOCATION") + " " + std::to_string(location + 1);
}

// ---- small behaviours of the map's content ----

// Shows a full or an empty star for one location, each time it is shown.
class CompletionStar : public engine::Component {
public:
    int zone = 0;
    int location = 0;
    // Assigned after the component has been added, so it can still be empty when OnEnable runs;
    // the check there then skips the drawing.
    engine::Ref<engine::UiImage> image;
    // The state is read only when the star is enabled. A location won while its star stays visible
    // keeps the old picture until the star is hidden and shown again.
    void OnEnable() override {
        if (engine::UiImage* i = image.Get()) {
            const bool done =
                LocationMissionRegistry::GetLocationInfo(zone, location).IsCompleted();
            i->SetSprite(done ? StarFullSprite() : StarEmptySprite());
        }
    }
};

// Keeps a screen element where its transform was put (the selection circle goes where the
// pressed location button stands, in the same layout units).
class FollowTransformOnScreen : public engine::Component {
public:
    // Runs in the late update so that a move made during the same frame's update is already in the
    // transform. It overwrites the anchored position each time, so the object has to be moved
    // through its transform; depth is ignored.
    void OnLateUpdate() override {
        if (auto* rect = GetObject().GetComponent<engine::UiRect>()) {
            const glm::vec3 p = GetTransform().Position();
            rect->SetAnchoredPosition({p.x, p.y});
        }
    }
};

// Fills a mission panel's lines from the location the map has chosen: its title, whether it was
// won, and (on the panel that code does not write) the mission line and the star.
class MissionPanelLines : public engine::Component {
public:
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> status;
    // The mission text and the star are set by BuildFirstPanel only. On the second panel both stay
    // empty, and OnUpdate passes over them.
    engine::Ref<engine::UiText> mission;
    engine::Ref<engine::UiImage> star;
    // Polls the controller instead of being told of a change, so the lines follow whatever
    // location is active. With no controller or no active location it returns early and the last
    // texts stay as they were.
    void OnUpdate() override {
        const game::MapScreenController* map = game::MapScreenController::Instance.Get();
        if (!map || !map->_activeLocation) {
            return;
        }
        const game::LocationInfo& l = *map->_activeLocation;
        const bool done = l.IsCompleted();
        if (engine::UiText* t = title.Get()) {
            t->SetText(LocationTitle(map->_activeZoneIndex, map->_locationIndex));
        }
        if (engine::UiText* t = status.Get()) {
            t->SetText(Text(done ? "MAP_COMPLETED" : "MAP_NOT_COMPLETED"));
            t->SetColor(done ? kGold : kHintColor);
        }
        if (engine::UiText* t = mission.Get()) {
            t->SetText(l.MissionText());
        }
        if (engine::UiImage* s = star.Get()) {
            s->SetSprite(done ? StarFullSprite() : StarEmptySprite());
        }
    }
};

// One dot per zone under the title, the shown zone's in gold.
class ZoneDots : public engine::Component {
public:
    // The position in this list is the zone number, so BuildHeader has to add the dots in zone
    // order.
    std::vector<engine::Ref<engine::UiImage>> dots;
    void OnUpdate() override {
        const game::MapScreenController* map = game::MapScreenController::Instance.Get();
        if (!map) {
            return;
        }
        for (size_t i = 0; i < dots.size(); ++i) {
            if (engine::UiImage* d = dots[i].Get()) {
                const int zone = static_cast<int>(i);
                // The shown zone is tested first, so a locked zone the player is looking at still
                // has a gold dot; grey is for locked zones that are not in view.
                d->SetColor(zone == map->_activeZoneIndex                 ? kGold
                            : LocationMissionRegistry::IsZoneLocked(zone) ? kLockedGrey
                                                                          : kTextColor);
            }
        }
    }
};

// Holds the record of the latest build only. BuildMapScene fills a local record and copies it here
// at its end, so a reader never sees a half-filled one; before the first build it is
// default-constructed. The two functions below work the same way.
MapSceneRefs& LastMap() {
    static MapSceneRefs refs;
    return refs;
}
MapZoneRefs& LastZoneRefs() {
    static MapZoneRefs refs;
    return refs;
}
OutroRefs& LastOutroRefs() {
    static OutroRefs refs;
    return refs;
}

// ---- the zone templates ----

// Where the locations of a zone stand: along a road that winds from west to east.
std::vector<vec2> LocationPlaces(int zone, int count) {
    // Places are spread evenly from x = -470 to 470, while y swings by 105 around -40. In zone 0,
    // with phase 0.2, the first stands at about (-470, -19) and the second at a height of about
    // 65. A single location goes to x = 0, which also avoids dividing by count - 1 = 0; a count of
    // 0 gives an empty list.
    std::vector<vec2> places;
    const float phase = Looks()[static_cast<size_t>(zone)].roadPhase;
    for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
        places.push_back({-470.f + 940.f * t, -40.f + 105.f * std::sin(phase + 1.35f * i)});
    }
    return places;
}

// Paints from back to front, since children made later lie over earlier ones: background, sky or
// waves, coast and land, lava, decoration, road, title. Moving a block changes what hides what.
// The places are those of the buttons, so the road and the clear strip along it match them.
void BuildScenery(Object& picture, int zone, const std::vector<vec2>& places) {
    const ZoneLook& look = Looks()[static_cast<size_t>(zone)];
    // The seed depends on the zone alone, so a zone looks the same each time it is built.
    Scatter scatter(static_cast<uint32_t>(zone) + 7u);
    Ui().Image(Ui().Stretched(picture, "Background"), PlainSprite(), look.background, false);
    if (zone == 2) {
        // Stars in the sky around the world.
        for (int i = 0; i < 60; ++i) {
            const float size = scatter.Range(3.f, 9.f);
            // The ranges cover a field of 1280 by 720 units around the centre. The land is painted
            // later and hides the stars that fall behind it.
            Picture(picture, "Sky Star", CircleSprite(),
                    ColorFromHex(0xffffff, scatter.Range(0.4f, 1.f)),
                    {scatter.Range(-640.f, 640.f), scatter.Range(-360.f, 360.f)}, {size, size});
        }
    } else {
        // Waves on the water (or embers on the dark).
        for (int i = 0; i < 26; ++i) {
            Picture(picture, "Wave", RoundedSprite(), ColorFromHex(0xffffff, 0.12f),
                    {scatter.Range(-620.f, 620.f), scatter.Range(-350.f, 350.f)},
                    {scatter.Range(30.f, 70.f), 5.f});
        }
    }
    // The land: a wide field with bays and capes along its coast.
    const vec2 landCentre{0.f, -40.f};
    const vec2 landSize{1160.f, 500.f};
    // Sets 22 circles around an ellipse with half-axes of 1160 × 0.46 = 533.6 and 500 × 0.44 =
    // 220. They stick out past the land's rectangle, which is 580 by 250 from its centre, and so
    // break up its straight sides. The shift of up to 0.1 radian is less than half the step of
    // about 0.29, so neighbours never change places.
    for (int i = 0; i < 22; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / 22.f + scatter.Range(-0.1f, 0.1f);
        // Used as the circle's full width and height, not as its radius.
        const float r = scatter.Range(120.f, 200.f);
        const vec2 at =
            landCentre + vec2(std::cos(a) * landSize.x * 0.46f, std::sin(a) * landSize.y * 0.44f);
        Picture(picture, "Coast", CircleSprite(), look.landEdge, at, {r * 1.08f, r * 1.08f});
    }
    // The edge is 16 units larger in both directions, so 8 units of it remain visible on each side
    // once the land is painted over it.
    Picture(picture, "Land Edge", LandSprite(), look.landEdge, landCentre,
            landSize + vec2(16.f, 16.f));
    Picture(picture, "Land", LandSprite(), look.land, landCentre, landSize);
    // A second ring in the land's colour, slightly further in and with smaller circles, painted
    // over the first. It joins the bays to the land and leaves the darker circles showing as a
    // shoreline.
    for (int i = 0; i < 22; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / 22.f;
        const float r = scatter.Range(110.f, 180.f);
        const vec2 at =
            landCentre + vec2(std::cos(a) * landSize.x * 0.44f, std::sin(a) * landSize.y * 0.41f);
        Picture(picture, "Coast Land", CircleSprite(), look.land, at, {r, r});
    }
    if (zone == 3) {
        // Lava rivers across the scorched ground.
        for (int i = 0; i < 5; ++i) {
            Picture(picture, "Lava", RoundedSprite(), look.decorationDark,
                    {scatter.Range(-480.f, 480.f), scatter.Range(-220.f, 150.f)},
                    {scatter.Range(160.f, 300.f), 16.f});
        }
    }
    // Woods, dunes, craters or spikes, kept off the road.
    for (int i = 0; i < 70; ++i) {
        // A place that falls too near the road is dropped, not drawn again, so 70 is an upper
        // limit and the real number depends on the zone's road.
        const vec2 at{scatter.Range(-540.f, 540.f), scatter.Range(-260.f, 170.f)};
        bool nearRoad = false;
        // Writing k + 1 < size instead of k < size - 1 matters with an empty list, where the
        // unsigned subtraction would wrap to a huge number. With fewer than two places there is no
        // road and nothing is dropped.
        for (size_t k = 0; k + 1 < places.size() && !nearRoad; ++k) {
            // Measures the distance to points spaced a tenth of the stretch apart instead of to
            // the line itself. With a limit of 70 units the small gaps between those points make
            // little difference.
            for (float t = 0.f; t <= 1.f; t += 0.1f) {
                const vec2 p = places[k] + (places[k + 1] - places[k]) * t;
                nearRoad = nearRoad || glm::length(p - at) < 70.f;
            }
        }
        if (nearRoad) {
            continue;
        }
        const float size = scatter.Range(18.f, 38.f);
        // The draw is made in every zone, even in zone 3 where the choice goes unused for the
        // spikes, so the sequence of random numbers does not depend on the shape.
        const Color& c = scatter.Next() < 0.5f ? look.decoration : look.decorationDark;
        switch (look.decorationShape) {
            case SpriteShape::Triangle:
                Picture(picture, "Tree", TriangleSprite(), zone == 3 ? look.decoration : c, at,
                        {size * 0.8f, size * 1.2f});
                break;
            case SpriteShape::Ring:
                Picture(picture, "Crater", RingSprite(), c, at, {size * 1.3f, size});
                break;
            default:
                Picture(picture, "Dune", CircleSprite(), c, at, {size * 2.f, size * 0.8f});
                break;
        }
    }
    // The road from one location to the next.
    for (size_t k = 0; k + 1 < places.size(); ++k) {
        const vec2 a = places[k];
        const vec2 b = places[k + 1];
        // Dots stand about 22 units apart, and the loop leaves out both ends, where the buttons
        // are. A stretch of 100 units gives 100 / 22 = 4 parts and three dots, at 25, 50 and 75.
        // Below 44 units no dot is made, and with 0 parts the loop body, which divides by that
        // number, never runs.
        const int dots = static_cast<int>(glm::length(b - a) / 22.f);
        for (int d = 1; d < dots; ++d) {
            const vec2 p = a + (b - a) * (static_cast<float>(d) / static_cast<float>(dots));
            Picture(picture, "Road", CircleSprite(), look.road, p, {9.f, 9.f});
        }
    }
    Ui().Label(picture, "Zone Title On Map",
               LocationMissionRegistry::ZoneNames[static_cast<size_t>(zone)], 30.f, kCenter,
               {0.f, -270.f}, {700.f, 44.f}, TextAlignment::MiddleCenter, true,
               ColorFromHex(0xffffff, 0.45f));
}

// A location button's outlined plate in its zone's colour, the plate lighting up under the press.
struct LocationPlate {
    // Plain references to parts of one button object, which the world owns; they are good only as
    // long as that object exists and are meant to be unpacked at once.
    Object& object;
    engine::UiImage& plate;
    engine::UiButton& button;
};
LocationPlate MakeLocationPlate(Object& buttons, int zone, vec2 at,
                                const engine::SpriteRef& sprite) {
    const ZoneLook& look = Looks()[static_cast<size_t>(zone)];
    Object& o = Ui().Placed(buttons, "Location Button", kCenter, at, {kButtonSize, kButtonSize});
    // Writes the layout position into the ordinary transform as well. FollowTransformOnScreen
    // reads a transform in these same units, so the selection circle can take over the button's
    // position directly; without this line the two would not agree.
    o.GetTransform().SetPosition({at.x, at.y, 0.f});
    engine::UiImage& plate = Ui().Image(o, sprite, look.button);
    o.AddComponent<engine::UiOutline>().SetDistance({3.f, -3.f});
    auto& button = o.AddComponent<engine::UiButton>();
    // Makes the plate the graphic that reacts to the press; the number, picture and star on top of
    // it keep their colours.
    button.SetTargetGraphic(&plate);
    return {o, plate, button};
}

// The first kind of button (zones 0 and 1): a round plate with the location's picture, which a
// won location shows as a full star.
void PictureButton(Object& buttons, int zone, int location, vec2 at, MapZoneRefs& out) {
    auto [o, plate, button] = MakeLocationPlate(buttons, zone, at, CircleSprite());
    engine::UiImage& picture =
        Picture(o, "Picture", CastleSprite(), kTextColor, {0.f, 4.f}, {64.f, 64.f});
    Ui().Label(o, "Number", std::to_string(location + 1), 22.f, kBottomCenter, {0.f, -26.f},
               {60.f, 28.f}, TextAlignment::MiddleCenter, true);
    auto& lb = o.AddComponent<game::LocationButton>();
    lb._zoneIndex = zone;
    lb._locationIndex = location;
    // Here the image handed over is the castle picture and not the plate, so a star sprite put
    // into it replaces the castle while the round plate stays behind it.
    lb._squareImage = &picture;
    lb._starFull = StarFullSprite();
    lb._starEmpty = StarEmptySprite();
    button.BindClick(lb, &game::LocationButton::OnPress);
    // The button is appended last, and BuildZone relies on that when it takes the newest entry
    // with back().
    out.locationButtons.emplace_back(&button);
}

// The second kind (zones 2 and 3): a square plate with the location's number and its star.
void SquareButton(Object& buttons, int zone, int location, vec2 at, MapZoneRefs& out) {
    auto [o, plate, button] = MakeLocationPlate(buttons, zone, at, RoundedSprite());
    Ui().Label(o, "Number", std::to_string(location + 1), 40.f, kCenter, {0.f, -4.f}, {80.f, 60.f},
               TextAlignment::MiddleCenter, true);
    Object& lock = Ui().Placed(o, "Lock", kCenter, {0.f, 0.f}, {56.f, 56.f});
    Ui().Image(lock, LockSprite(), kTextColor, false);
    Object& stars = Ui().Placed(o, "Stars", kTopRight, {10.f, 10.f}, {44.f, 44.f});
    // The star has its own component, separate from the button's, and starts with the empty
    // picture until CompletionStar is enabled with its image set.
    auto& star = stars.AddComponent<CompletionStar>();
    star.zone = zone;
    star.location = location;
    star.image = &Ui().Image(stars, StarEmptySprite(), kTextColor, false);
    auto& lb = o.AddComponent<game::LocationButtonNew>();
    lb._zoneIndex = zone;
    lb._locationIndex = location;
    // Unlike in PictureButton, this is the plate itself, since the square button has no picture of
    // its own.
    lb._squareImage = &plate;
    lb._lockImage = &lock;
    lb._stars = &stars;
    lb._starFull = StarFullSprite();
    lb._starEmpty = StarEmptySprite();
    button.BindClick(lb, &game::LocationButtonNew::OnPress);
    out.locationButtons.emplace_back(&button);
}

// Builds one zone under the root the engine supplies: picture, locked marks, buttons, the arrow in
// zone 0 and the locked veil, in that order so that each lies over the one before. MapZoneUI
// receives the canvas, the button group and the veil to work with.
void BuildZone(Object& root, int zone) {
    // Also called by BuildMapScene. Repeating it here lets a zone be built without the map scene
    // having been built first, and means Init has to tolerate repeated calls.
    LocationMissionRegistry::Init();
    MapZoneRefs refs;
    refs.zone = zone;
    refs.root = &root;
    engine::UiCanvas& canvas = Ui().AddCanvas(root, kZoneSortOrder);
    auto& ui = root.AddComponent<game::MapZoneUI>();
    ui._canvas = &canvas;

    // Each location is worth one star, so the zone's highest possible star count doubles as its
    // number of locations.
    const int count = LocationMissionRegistry::GetStarsMax(zone);
    const std::vector<vec2> places = LocationPlaces(zone, count);
    BuildScenery(Ui().Stretched(root, "Zone Picture"), zone, places);

    // Under each button, what a locked location shows: a grey plate with a lock.
    Object& lockedMarks = Ui().Stretched(root, "Locked Locations");
    // A mark is made for every location, locked or not. At 0.8 × 86 = 68.8 units it is smaller
    // than the button above it, which covers it, so it comes into view only where that button is
    // hidden.
    for (int i = 0; i < count; ++i) {
        Object& mark = Ui().Placed(lockedMarks, "Locked Location", kCenter, places[size_t(i)],
                                   {kButtonSize * 0.8f, kButtonSize * 0.8f});
        Ui().Image(mark, zone < 2 ? CircleSprite() : RoundedSprite(), kLockedDark, false);
        Picture(mark, "Lock", LockSprite(), kLockedGrey, {0.f, 2.f}, {44.f, 44.f});
    }

    Object& buttons = Ui().Stretched(root, "Buttons");
    auto& holder = buttons.AddComponent<game::MapZoneButtons>();
    for (int i = 0; i < count; ++i) {
        // Zones 0 and 1 use the round buttons and the others the square ones; the same limit picks
        // the shape of the locked marks above and must change with it. Only the round buttons are
        // listed in the holder, because its list takes LocationButton and not LocationButtonNew.
        if (zone < 2) {
            PictureButton(buttons, zone, i, places[size_t(i)], refs);
            holder._locationButtons.emplace_back(
                refs.locationButtons.back()->GetObject().GetComponent<game::LocationButton>());
        } else {
            SquareButton(buttons, zone, i, places[size_t(i)], refs);
        }
    }
    ui._buttons = &buttons;
    refs.buttons = &buttons;

    if (zone == 0) {
        // The arrow's picture ends 104 - 14 - 20 = 70 units above the first location's centre, and
        // the plate ends at 43, which leaves 27 units between them. Taking front() requires zone 0
        // to have at least one location.
        Object& arrow = Ui().Placed(root, "First Mission Arrow", kCenter,
                                    places.front() + vec2(0.f, 104.f), {160.f, 90.f});
        Picture(arrow, "Arrow", ArrowDownSprite(), kGold, {0.f, -14.f}, {46.f, 40.f});
        Ui().Label(arrow, "Text", Text("MAP_FIRST_MISSION"), 26.f, kTopCenter, {0.f, 0.f},
                   {220.f, 34.f}, TextAlignment::MiddleCenter, true, kGold);
        arrow.AddComponent<game::TutorialArrowFirstMission>();
        refs.firstMissionArrow = &arrow;
    }

    // A locked zone lies under a grey veil with a big lock.
    Object& shade = Ui().Stretched(root, "Locked Shade");
    Ui().Image(shade, PlainSprite(), ColorFromHex(0x30343a, 0.62f), false);
    Picture(shade, "Lock", LockSprite(), ColorFromHex(0xffffff, 0.85f), {0.f, 30.f},
            {150.f, 150.f});
    Ui().Label(shade, "Text", Text("MAP_ZONE_LOCKED"), 40.f, kCenter, {0.f, -70.f}, {400.f, 56.f},
               TextAlignment::MiddleCenter, true, ColorFromHex(0xffffff, 0.85f));
    shade.SetActive(false);
    ui._lockedShade = &shade;
    refs.lockedShade = &shade;
    // Each zone built replaces the record of the one before, so LastZone describes only the most
    // recent.
    LastZoneRefs() = refs;
}

// ---- the Map scene ----

// The mission panels' two buttons along the bottom: start (bound here) and close (the caller's).
std::pair<engine::UiButton&, engine::UiButton&> StartAndClose(Object& page,
                                                              game::MapScreenController& map) {
    // Start does the same in both panels, so it is bound here. Closing goes to the controller from
    // the first kind and to the panel's own class from the second, so the caller has to bind it or
    // the button does nothing. Unpacking the returned pair gives references to the real buttons,
    // not copies.
    engine::UiButton& start = Ui().Button(page, "Start Button", Text("MAP_START_MISSION"),
                                          kBottomCenter, {-150.f, 30.f}, {280.f, 76.f}, kGreen);
    start.BindClick(map, &game::MapScreenController::OnButtonStartMission);
    engine::UiButton& close = Ui().Button(page, "Close Button", Text("MAP_CLOSE"), kBottomCenter,
                                          {170.f, 30.f}, {220.f, 76.f}, kButtonColor);
    return {start, close};
}

// The page a mission panel of either kind shows instead of its mission while the location needs
// more stars than the player has. The first kind's panel, which is the one that shows it, puts a
// lock over the message and a close button (`closesTo`) under it; the second's is the message.
template <class PanelUi>
void NeedMoreStarsPage(Object& panel, PanelUi& ui, game::MapScreenController* closesTo) {
    // A template because the two panel classes are separate types that merely have fields of the
    // same names: _needMoreStarsText and _needMoreStarsUI. A null closesTo selects the plain form,
    // with the message centred at 0 instead of at -40 below the lock.
    Object& more = Ui().Stretched(panel, "Need More Stars");
    if (closesTo) {
        Picture(more, "Lock", LockSprite(), kTextColor, {0.f, 70.f}, {110.f, 110.f});
    }
    ui._needMoreStarsText = &Ui().Label(more, "Text", Text("MAP_NEED_MORE_STARS"), 30.f, kCenter,
                                        {0.f, closesTo ? -40.f : 0.f}, {900.f, 90.f});
    if (closesTo) {
        engine::UiButton& close =
            Ui().Button(more, "Close Button", Text("MAP_CLOSE"), kBottomCenter, {0.f, 30.f},
                        {220.f, 76.f}, kButtonColor);
        close.BindClick(*closesTo, &game::MapScreenController::CloseObjectivesUI);
    }
    ui._needMoreStarsUI = &more;
    // Hidden at first, since the mission page is the one that stays active when the panel is
    // built.
    more.SetActive(false);
}

// The first kind of mission panel: the location's title, its star, the mission line and whether
// it was won; its second page tells that more stars are needed.
void BuildFirstPanel(Object& canvas, game::MapScreenController& map, MapSceneRefs& out) {
    Object& panel = Ui().Placed(canvas, "Objectives Panel", kCenter, {0.f, -20.f}, {980.f, 440.f});
    Ui().Image(panel, RoundedSprite(), kPanelColor);
    engine::UiAnimator& animator = PanelAnimator(panel);
    auto& ui = panel.AddComponent<game::LocationObjectivesUIOnMap>();
    auto& lines = panel.AddComponent<MissionPanelLines>();
    ui._UIAnimator = &animator;
    ui._starOn = StarFullSprite();
    ui._starOff = StarEmptySprite();

    Object& page = Ui().Stretched(panel, "Objectives");
    // Left empty here: MissionPanelLines writes it in its update once a location is active.
    lines.title = &Ui().Label(page, "Title", "", 30.f, kTopCenter, {0.f, -22.f}, {900.f, 44.f},
                              TextAlignment::MiddleCenter, true, kGold);
    engine::UiImage& star = Picture(page, "Star", StarEmptySprite(), kTextColor, {0.f, -110.f},
                                    {96.f, 96.f}, kTopCenter);
    // The same image goes to the panel's class and to MissionPanelLines. The latter sets the
    // sprite again on every update with an active location, so a different sprite set elsewhere
    // would not last.
    ui._stars.emplace_back(&star);
    lines.star = &star;
    Ui().Label(page, "Heading", Text("MAP_MISSION"), 24.f, kCenter, {0.f, 40.f}, {900.f, 34.f},
               TextAlignment::MiddleCenter, false, kHintColor);
    engine::UiText& mission =
        Ui().Label(page, "Mission Text", "", 48.f, kCenter, {0.f, -14.f}, {920.f, 70.f});
    ui._objectivesText = &mission;
    // Shared with the panel's class in the same way; the text that stays is the active location's
    // MissionText.
    lines.mission = &mission;
    out.panelText = &mission;
    lines.status = &Ui().Label(page, "Status", "", 24.f, kCenter, {0.f, -70.f}, {900.f, 34.f});
    auto [start, close] = StartAndClose(page, map);
    close.BindClick(map, &game::MapScreenController::CloseObjectivesUI);
    ui._objectivesUI = &page;
    out.panelStart = &start;
    out.panelClose = &close;

    NeedMoreStarsPage(panel, ui, &map);

    // Switched off once everything in it is connected, so the map opens without a panel.
    panel.SetActive(false);
    map._locationObjectivesUIOnMap = &ui;
    out.panel = &ui;
}

// The second kind: the location's picture beside its mission line.
void BuildSecondPanel(Object& canvas, game::MapScreenController& map, MapSceneRefs& out) {
    Object& panel =
        Ui().Placed(canvas, "Objectives Panel New", kCenter, {0.f, -20.f}, {1060.f, 440.f});
    Ui().Image(panel, RoundedSprite(), kPanelColor);
    engine::UiAnimator& animator = PanelAnimator(panel);
    auto& ui = panel.AddComponent<game::LocationObjectivesUIOnMapNew>();
    // Given only a title and a status below. The mission line and the icon are left to
    // LocationObjectivesUIOnMapNew, which receives them as _objectivesText and _objectiveIcon.
    auto& lines = panel.AddComponent<MissionPanelLines>();
    ui._UIAnimator = &animator;

    Object& page = Ui().Stretched(panel, "Objectives");
    lines.title = &Ui().Label(page, "Title", "", 30.f, kTopCenter, {0.f, -22.f}, {1000.f, 44.f},
                              TextAlignment::MiddleCenter, true, kGold);
    Object& frame = Ui().Placed(page, "Picture Frame", kTopLeft, {40.f, -84.f}, {190.f, 190.f});
    Ui().Image(frame, RoundedSprite(), ColorFromHex(0x24384f), false);
    // The castle is the starting picture; the panel's class holds the image and can replace it.
    ui._objectiveIcon =
        &Picture(frame, "Picture", CastleSprite(), kTextColor, {0.f, 0.f}, {150.f, 150.f});
    Ui().Label(page, "Heading", Text("MAP_MISSION"), 24.f, kTopLeft, {260.f, -90.f}, {760.f, 34.f},
               TextAlignment::MiddleLeft, false, kHintColor);
    engine::UiText& mission = Ui().Label(page, "Mission Text", "", 57.f, kTopLeft, {260.f, -130.f},
                                         {780.f, 130.f}, TextAlignment::UpperLeft, true);
    ui._objectivesText = &mission;
    out.panelNewText = &mission;
    lines.status = &Ui().Label(page, "Status", "", 24.f, kTopLeft, {260.f, -276.f}, {760.f, 34.f},
                               TextAlignment::MiddleLeft);
    auto [start, close] = StartAndClose(page, map);
    // Bound to the panel itself and not to the controller, unlike the first kind's close button.
    close.BindClick(ui, &game::LocationObjectivesUIOnMapNew::CloseObjectives);
    ui._objectivesUI = &page;
    out.panelNewStart = &start;
    out.panelNewClose = &close;

    NeedMoreStarsPage(panel, ui, nullptr);

    panel.SetActive(false);
    map._locationObjectivesUIOnMapNew = &ui;
    out.panelNew = &ui;
}

// Creates the header's controls, the zone arrows, the locked hint and the selection circle, and
// hands the controller those it has to write to or move. The texts start empty because their
// content depends on the zone shown.
void BuildHeader(Object& canvas, game::MapScreenController& map, MapSceneRefs& out) {
    Object& bar = Ui().Placed(canvas, "Top Bar", kTopCenter, {0.f, -8.f}, {1250.f, 104.f});
    Ui().Image(bar, RoundedSprite(), kBarColor);
    engine::UiButton& menu = Ui().Button(bar, "Menu Button", Text("MAP_MENU"), kMiddleLeft,
                                         {18.f, 0.f}, {150.f, 60.f}, kButtonColor, 24.f);
    menu.BindClick(map, &game::MapScreenController::OnButtonMainMenu);
    out.menuButton = &menu;
    engine::UiText& name = Ui().Label(bar, "Zone Name", "", 46.f, kCenter, {0.f, 10.f},
                                      {700.f, 60.f}, TextAlignment::MiddleCenter, true, kGold);
    map._textZoneName = &name;
    out.zoneName = &name;
    auto& dots = bar.AddComponent<ZoneDots>();
    for (int i = 0; i < LocationMissionRegistry::kZoneCount; ++i) {
        // Dots stand 24 units apart starting at -36, so four of them fall at -36, -12, 12 and 36,
        // centred under the name. With another number of zones the starting offset has to change
        // to keep them centred.
        dots.dots.emplace_back(&Picture(bar, "Zone Dot", CircleSprite(), kTextColor,
                                        {-36.f + 24.f * static_cast<float>(i), -34.f},
                                        {14.f, 14.f}));
    }
    Picture(bar, "Stars Icon", StarFullSprite(), kTextColor, {-150.f, 0.f}, {58.f, 58.f},
            {1.f, 0.5f});
    engine::UiText& stars = Ui().Label(bar, "Stars", "", 40.f, {1.f, 0.5f}, {-24.f, 0.f},
                                       {110.f, 56.f}, TextAlignment::MiddleLeft, true);
    map._textCollectedStars = &stars;
    out.stars = &stars;

    engine::UiButton& previous = Ui().Button(canvas, "Previous Zone Button", "<", kMiddleLeft,
                                             {12.f, -20.f}, {76.f, 130.f}, kButtonColor, 56.f);
    previous.BindClick(map, &game::MapScreenController::OnButtonPreviousZone);
    engine::UiButton& next = Ui().Button(canvas, "Next Zone Button", ">", {1.f, 0.5f},
                                         {-12.f, -20.f}, {76.f, 130.f}, kButtonColor, 56.f);
    next.BindClick(map, &game::MapScreenController::OnButtonNextZone);
    out.previousZoneButton = &previous;
    out.nextZoneButton = &next;

    // The controller gets the box and its text separately, so it can show or hide the one and word
    // the other.
    Object& locked = Ui().Placed(canvas, "Zone Locked", kBottomCenter, {0.f, 24.f}, {900.f, 84.f});
    Ui().Image(locked, RoundedSprite(), kBarColor);
    Picture(locked, "Lock", LockSprite(), kTextColor, {22.f, 0.f}, {56.f, 56.f}, kMiddleLeft);
    engine::UiText& hint =
        Ui().Label(locked, "Text", "", 30.f, kCenter, {30.f, 0.f}, {780.f, 70.f});
    map._zoneLockedUI = &locked;
    map._textZoneLocked = &hint;
    out.zoneLockedUI = &locked;
    out.zoneLockedText = &hint;

    // First placed at (1000, 1000), outside the field the scenery covers. FollowTransformOnScreen
    // then sets its place from the transform. At 116 units it stands 15 units clear of an 86-unit
    // button on each side, and this canvas lies above the zone's.
    Object& circle =
        Ui().Placed(canvas, "Select Circle", kCenter, {1000.f, 1000.f}, {116.f, 116.f});
    Ui().Image(circle, RingSprite(), kGold, false);
    circle.AddComponent<FollowTransformOnScreen>();
    map.SelectCircle = &circle;
    out.selectCircle = &circle;
}

void BuildNotification(engine::World& world, game::MapScreenController& map, MapSceneRefs& out) {
    Object& canvas = Ui().Canvas(world, "Notification Canvas", kNotificationSortOrder);
    // The component sits on the canvas, one level above the window it is given, so hiding the
    // window does not disable the component that has to show it again.
    auto& notification = canvas.AddComponent<game::NotificationWindow>();
    Object& window = Ui().Stretched(canvas, "Notification Window");
    Ui().Image(window, PlainSprite(), ColorFromHex(0x000000, 0.55f));
    Object& panel = Ui().Placed(window, "Panel", kCenter, {0.f, 0.f}, {760.f, 320.f});
    Ui().Image(panel, RoundedSprite(), kPanelColor);
    Picture(panel, "Star", StarFullSprite(), kTextColor, {0.f, -20.f}, {90.f, 90.f}, kTopCenter);
    engine::UiText& text = Ui().Label(panel, "Text", "", 44.f, kCenter, {0.f, 0.f}, {700.f, 90.f},
                                      TextAlignment::MiddleCenter, true);
    engine::UiButton& ok = Ui().Button(panel, "OK Button", Text("NOTIFICATION_OK"), kBottomCenter,
                                       {0.f, 26.f}, {220.f, 72.f}, kGreen);
    ok.BindClick(notification, &game::NotificationWindow::OnButtonOk);
    notification._window = &window;
    notification._notificationText = &text;
    map._notificationWindow = &notification;
    out.notification = &notification;
    out.notificationOk = &ok;
}

// Sources for interface sounds: they stay silent until something plays them, and being non-spatial
// they do not depend on where the object or the camera is.
engine::SoundSource& UiSound(engine::World& world, const char* name, const char* clip) {
    auto& source = world.CreateObject(name).AddComponent<engine::SoundSource>();
    source.SetClip(clip);
    source.SetPlayOnAwake(false);
    source.SetSpatial(false);
    return source;
}

// Creates the controller first, because the later steps write their objects into its fields, and
// stores the finished record last. The zone pictures are not made here; they are registered as
// templates of their own.
void BuildMapScene(engine::World& world) {
    game::RegisterSoundClips();
    LocationMissionRegistry::Init();
    MapSceneRefs refs;
    // Opened before the first object is created and kept until the function returns, so all the
    // creating and connecting below happens inside one scope.
    engine::World::BuildScope build(world);

    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClearMode(engine::CameraClear::SolidColor);
    camera.SetBackgroundColor(ColorFromHex(0x0d1620));

    Object& controllerObject = world.CreateObject("Map Screen");
    auto& map = controllerObject.AddComponent<game::MapScreenController>();
    map._mapCamera = &camera;
    refs.controller = &map;

    BuildHeader(Ui().Canvas(world, "Map Canvas", kScreenSortOrder), map, refs);
    // Both kinds of panel share this canvas, which lies above the header's.
    Object& panels = Ui().Canvas(world, "Panels Canvas", kPanelSortOrder);
    BuildFirstPanel(panels, map, refs);
    BuildSecondPanel(panels, map, refs);

    Object& fadeCanvas = Ui().Canvas(world, "Fade Canvas", kFadeSortOrder);
    Object& fade = Ui().Stretched(fadeCanvas, "Fade To Black");
    Ui().Image(fade, PlainSprite(), ColorFromHex(0x000000));
    fade.AddComponent<engine::UiCanvasGroup>();
    auto& fadeAnimator = fade.AddComponent<engine::UiAnimator>();
    // Despite its name this state runs from opacity 1 to 0: it uncovers the map in 0.4 seconds.
    // The one below goes the other way and covers the screen within a second before a mission.
    fadeAnimator.AddState({game::MapScreenController::kFadeInBlack, kZoneChangeFade, 1.f, 0.f});
    fadeAnimator.AddState({game::MapScreenController::kFadeBlack, kMissionStartFade, 0.f, 1.f});
    map._fadeToBlack = &fadeAnimator;
    refs.fade = &fade;

    BuildNotification(world, map, refs);
    map._privacyPolicy = &BuildPrivacyWindows(world);
    map._selectZoneAudio = &UiSound(world, "Select Zone Audio", "UI/Button1");
    map._zoneUnlockedAudio = &UiSound(world, "Zone Unlocked Audio", "Battle/Victory1");
    LastMap() = refs;
}

// ---- the full-screen mission card ----

void BuildFullScreenObjective(Object& root) {
    Ui().AddCanvas(root, kObjectiveSortOrder);
    Object& shade = Ui().Stretched(root, "Shade");
    Ui().Image(shade, PlainSprite(), ColorFromHex(0x000000, 0.8f));
    const game::MapScreenController* map = game::MapScreenController::Instance.Get();
    // The card can be made with no map or no chosen location; the mission line is then empty. The
    // text is read once, here, so a card that is already open does not follow a later choice.
    const bool chosen = map && map->_activeLocation;
    Ui().Label(shade, "Heading", Text("MAP_MISSION"), 40.f, kCenter, {0.f, 120.f}, {1000.f, 60.f},
               TextAlignment::MiddleCenter, true, kGold);
    Ui().Label(shade, "Mission Text", chosen ? map->_activeLocation->MissionText() : "", 64.f,
               kCenter, {0.f, 10.f}, {1200.f, 140.f}, TextAlignment::MiddleCenter, true);
    engine::UiButton& close = Ui().Button(shade, "Close Button", Text("MAP_CLOSE"), kCenter,
                                          {0.f, -160.f}, {240.f, 76.f}, kButtonColor);
    // Captures a Ref instead of the raw reference, so the click checks that the card still exists
    // before destroying it. Destroying the root takes the shade and the button with it.
    close.onClick.AddListener([card = engine::Ref<Object>(&root)] {
        if (Object* o = card.Get()) {
            o->GetWorld().Destroy(*o);
        }
    });
}

// ---- the outro ----

void BuildOutro(engine::World& world, const char* title, const char* line, const char* next,
                float nextAfter, bool cheering) {
    OutroRefs refs;
    engine::World::BuildScope build(world);
    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClearMode(engine::CameraClear::SolidColor);
    camera.SetBackgroundColor(ColorFromHex(0x0d1620));

    Object& canvas = Ui().Canvas(world, "Outro Canvas", 0);
    canvas.AddComponent<game::BackOnEscape>()._scene = game::MapScreenController::kMenuScene;
    Ui().Image(Ui().Stretched(canvas, "Sky"), PlainSprite(),
               ColorFromHex(cheering ? 0x1b2f4a : 0x10151c), false);
    // Two different seeds give the two outros different skies, each the same on every showing.
    Scatter scatter(cheering ? 101u : 202u);
    for (int i = 0; i < 24; ++i) {
        const float size = scatter.Range(14.f, 34.f);
        Picture(canvas, "Star", StarFullSprite(), ColorFromHex(0xffffff, scatter.Range(0.5f, 1.f)),
                {scatter.Range(-620.f, 620.f), scatter.Range(40.f, 340.f)}, {size, size});
    }
    Ui().Label(canvas, "Title", Text(title), 72.f, kCenter, {0.f, 170.f}, {1200.f, 100.f},
               TextAlignment::MiddleCenter, true, kGold);
    Ui().Label(canvas, "Line", Text(line), 34.f, kCenter, {0.f, 90.f}, {1100.f, 50.f});
    // The player's armies in every colour, cheering (or resting) along the ground.
    Ui().Image(Ui().Placed(canvas, "Ground", kBottomCenter, {0.f, 0.f}, {1400.f, 200.f}),
               PlainSprite(), ColorFromHex(cheering ? 0x3f6f2f : 0x2b2f36), false);
    const auto& colours = ArmyColours();
    for (int i = 0; i < 18; ++i) {
        // Figures start at -600 and stand 70 apart, so the last of the 18 is at 590, each moved by
        // up to 12 to break the even row.
        const float x = -600.f + 70.f * static_cast<float>(i) + scatter.Range(-12.f, 12.f);
        // Only the cheering crowd varies in height. The width of 0.66 × height keeps close to the
        // sprite's 64 by 96 proportions.
        const float height = cheering ? scatter.Range(110.f, 150.f) : 110.f;
        // The colours repeat from the start when there are fewer than 18; the remainder requires
        // that ArmyColours is not empty.
        Picture(canvas, "Figure", CheeringFigureSprite(), colours[size_t(i) % colours.size()],
                {x, 150.f + scatter.Range(-20.f, 20.f)}, {height * 0.66f, height}, kBottomCenter);
    }
    // Added after everything else on the canvas, so the black lies over the whole picture.
    Object& fade = Ui().Stretched(canvas, "Fade");
    Ui().Image(fade, PlainSprite(), ColorFromHex(0x000000), false);
    fade.AddComponent<engine::UiCanvasGroup>();
    auto& animator = fade.AddComponent<engine::UiAnimator>();
    auto& outro = canvas.AddComponent<game::OutroScene>();
    outro._fade = &fade;
    outro._nextSceneName = next;
    outro._startNextSceneTime = nextAfter;
    // The fade lasts from the moment it starts to the moment the next scene starts, so the screen
    // is fully black just at the change. If a scene ended at 7 seconds and its fade began at 5, it
    // would last 2. _startNextSceneTime has to be set before this line reads it.
    animator.AddState({"FadeOut", outro._startNextSceneTime - outro._startFadeTime, 0.f, 1.f});
    animator.playOnEnable = "FadeOut";
    refs.outro = &outro;
    refs.fade = &fade;
    LastOutroRefs() = refs;
}

}  // namespace

// Only registers names and functions; nothing is built until the engine is asked for a scene or
// template. It therefore has to run before the first such request.
void RegisterMapScenes() {
    engine::RegisterScene(kMapScene, BuildMapScene);
    for (int zone = 0; zone < LocationMissionRegistry::kZoneCount; ++zone) {
        engine::RegisterTemplate(
            game::MapScreenController::kZoneTemplatePrefix + std::to_string(zone),
            [zone](Object& root) { BuildZone(root, zone); });
    }
    engine::RegisterTemplate(kFullScreenObjectiveTemplate, BuildFullScreenObjective);
    // The outros form a chain: this one passes to the second after 7 seconds, and the second to
    // the menu after 9.
    engine::RegisterScene(kOutro0Scene, [](engine::World& world) {
        BuildOutro(world, "OUTRO_VICTORY", "OUTRO_VICTORY_LINE", kOutro1Scene, 7.f, true);
    });
    engine::RegisterScene(kOutro1Scene, [](engine::World& world) {
        BuildOutro(world, "OUTRO_THANKS", "OUTRO_THANKS_LINE",
                   game::MapScreenController::kMenuScene, 9.f, false);
    });
}

// Gives read-only access to the latest map built. The reference always points at the same static,
// whose content changes with the next build, so copy the record to keep an older one.
const MapSceneRefs& LastMapScene() {
    return LastMap();
}
const MapZoneRefs& LastZone() {
    return LastZoneRefs();
}
const OutroRefs& LastOutro() {
    return LastOutroRefs();
}

}  // namespace content
