/*
 * Builds a castle battle in one pass: world settings and camera rig first, then the producers,
 * gold fields and manager, and at last the canvas, which UiBuilder fills panel by panel. Parts are
 * wired by handles and partly by object names looked up afterwards, so renaming an object can cut
 * a link without a compile error. The steps record what they make in one CastleSceneRefs, copied
 * to a static at the end for LastCastleScene. GoldLabel, BuildButtonCards and FieldMinimap are not
 * notified of changes: they poll the game state every frame.
 */
#include "content/CastleScene.h"

#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "battle/Inertia.h"
#include "battle/Manager.h"
#include "battle/UnitActionsButtons.h"
#include "campaign/UnitCard.h"
#include "content/ArmyColours.h"
#include "content/BuildButtons.h"
#include "content/CastleData.h"
#include "content/CastleField.h"
#include "content/CastleGuideUi.h"
#include "content/FreeCameraStart.h"
#include "content/GameScene.h"
#include "content/MenuScenes.h"
#include "content/Obstacles.h"
#include "content/SoundBoard.h"
#include "content/UiAnchors.h"
#include "content/UiMakers.h"
#include "content/UnitCards.h"
#include "content/UnitData.h"
#include "controls/CamController.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"
#include "model/GameModel.h"
#include "model/LocationInfo.h"
#include "model/PhysicsLayers.h"
#include "model/UnitsRegistry.h"
#include "production/CharacterManager.h"
#include "production/EnemySpawner.h"
#include "production/GoldField.h"
#include "units/BasePiece.h"
#include "units/HUDFPS.h"
#include "units/RagdollController.h"

namespace content {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::Object;
using engine::SpriteShape;
using engine::TextAlignment;
using glm::vec2;
namespace cf = castlefield;

constexpr vec2 kBarSize{280.f, 26.f};
// Sizes the map's plate and also scales world positions in FieldMinimap::Mark, so both follow when
// it changes.
constexpr vec2 kMinimapSize{380.f, 96.f};
constexpr vec2 kTacticButtonSize{104.f, 104.f};
constexpr vec2 kUnitCardSize{360.f, 196.f};
// Shared by the build row and the unit card above it, so that moving the row moves the card with
// it.
constexpr float kBuildRowBottom = 10.f;

const Color kTextColor = ColorFromHex(0xf4f6f8);
const Color kPanelColor = ColorFromHex(0x14202e, 0.88f);
const Color kDimColor = ColorFromHex(0x000000, 0.55f);
const Color kButtonColor = ColorFromHex(0x2d4f73);
const Color kPlayerColor = ColorFromHex(0x3d7fd9);
const Color kEnemyColor = ColorFromHex(0xd0402f);
const Color kGold = ColorFromHex(0xffd23f);
const Color kSelectedTactic = ColorFromHex(0xffd23f);
const Color kSelectableTactic = ColorFromHex(0xb8c4d0);

// One shape filling the whole 64 by 64 sprite; the rectangle is given in fractions of the sprite.
engine::SpriteRef Shape(const char* name, SpriteShape shape) {
    return engine::MakeSprite(name, {64, 64}, {{shape, {0, 0, 1, 1}}});
}
// Like its neighbours, made on the first call and then shared by every later one.
const engine::SpriteRef& Rounded() {
    static const engine::SpriteRef s = Shape("Ui/Rounded", SpriteShape::RoundedRectangle);
    return s;
}
const engine::SpriteRef& Plain() {
    static const engine::SpriteRef s = Shape("Ui/Plain", SpriteShape::Rectangle);
    return s;
}
const engine::SpriteRef& Circle() {
    static const engine::SpriteRef s = Shape("Ui/Circle", SpriteShape::Circle);
    return s;
}
// A large plate with small corners, for panels of text.
const engine::SpriteRef& CardPlate() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Ui/CastleCard", {256, 256},
        {{SpriteShape::RoundedRectangle, {0, 0, 1, 1}, engine::colors::kWhite, 0.f, 0.05f}});
    return s;
}
const engine::SpriteRef& Ring() {
    static const engine::SpriteRef s = engine::MakeSprite(
        "Ui/Ring", {64, 64}, {{SpriteShape::Ring, {0, 0, 1, 1}, kTextColor, 0.f, 0.16f}});
    return s;
}

// Made on first use and kept for the whole run, so all builders here share the same sprites, text
// colour and default size.
const UiMaker& Ui() {
    static const UiMaker maker({Rounded(), Plain(), kTextColor, 26.f});
    return maker;
}

// The build buttons are made by the production (on its first frame, and only for the troops the
// location offers): the unit card gets an entry for each button made, in the troops' order.
class BuildButtonCards : public engine::Component {
public:
    engine::Ref<game::CharacterManager> production;
    engine::Ref<game::UnitCard> card;
    std::vector<UnitCardLines> lines;  // by troop, empty where the kind has no unit data

    // Counts the buttons that exist and rebuilds the card's entries only when the number differs
    // from the one last handed over. Until the production has made a button, 0 equals the initial
    // 0 and nothing happens; once three exist, 3 differs from 0 and the list is built.
    void OnUpdate() override {
        game::CharacterManager* m = production.Get();
        game::UnitCard* c = card.Get();
        if (!m || !c) {
            return;
        }
        size_t made = 0;
        for (const game::Troop& troop : m->troops) {
            made += troop.button ? 1 : 0;
        }
        if (made == _handed) {
            return;
        }
        // Emptied first, because the loop below adds every existing button again and not just the
        // new ones.
        c->_entries.clear();
        // The index alone ties a button to its text, so lines must keep the order of troops. The
        // second bound covers a shorter lines list, and a troop with an empty title gets no entry.
        for (size_t i = 0; i < m->troops.size() && i < lines.size(); ++i) {
            if (engine::UiButton* button = m->troops[i].button.Get();
                button && !lines[i].title.empty()) {
                c->_entries.push_back({&button->GetObject(), lines[i].title, lines[i].text});
            }
        }
        // Stores the number of buttons, not of entries. With 4 buttons and one of them skipped for
        // lack of unit data, storing 3 would differ from 4 again next frame and rebuild the list
        // forever.
        _handed = made;
    }

private:
    size_t _handed = 0;
};

// Deduces the handle's type from a reference, which is what the makers and AddComponent return.
template <class T>
engine::Ref<T> RefOf(T& t) {
    return engine::Ref<T>(&t);
}

// ---- small behaviours of this UI ----

// The player's gold as the player sees it (internal units × 3).
class GoldLabel : public engine::Component {
public:
    engine::Ref<engine::UiText> text;
    // Sets the text only when the number has changed, not every frame. A stored gold of 50 with a
    // factor of 3 is shown as 150.
    void OnUpdate() override {
        if (engine::UiText* t = text.Get()) {
            const int shown = game::GameModel::Gold * game::GameModel::GoldFakeMultiplier;
            if (shown != _shown) {
                _shown = shown;
                t->SetText(std::to_string(shown));
            }
        }
    }

private:
    // Differs from a starting gold of 0, so that the first update writes the 0 instead of leaving
    // the label empty.
    int _shown = -1;
};

// A small top-down view of the field: the walkable strip, every standing base piece as its
// footprint, every live unit as a dot in its side's colour and the camera's view as a frame.
// Marks are pooled children, drawn each frame from what stands on the field.
class FieldMinimap : public engine::Component {
public:
    // Redraws the map from nothing each frame: _used returns to 0, each Mark takes the next pooled
    // child, and children beyond _used are switched off. After a frame with 12 marks, one with 9
    // turns off slots 9 to 11. Later slots are later siblings, so the order of the passes puts
    // dots over base pieces and the camera's frame over both.
    void OnLateUpdate() override {
        _used = 0;
        for (const auto& list :
             {&game::GameModel::PlayerBasePieces, &game::GameModel::EnemyBasePieces}) {
            for (const auto& p : *list) {
                const game::BasePiece* piece = p.Get();
                if (!piece || !piece->Standing()) {
                    continue;
                }
                // A piece without a mesh of its own is drawn with a 3 by 3 footprint, so it still
                // shows on the map.
                const auto* mesh = piece->GetObject().GetComponent<engine::MeshRenderer>();
                const glm::vec3 size = mesh ? mesh->Size() : glm::vec3(3.f);
                // The loop runs over pointers to the two global lists, so comparing the address
                // tells whose piece it is.
                const bool player = list == &game::GameModel::PlayerBasePieces;
                Mark(piece->GetTransform().Position(), {size.x, size.z},
                     player ? ColorFromHex(0x9ab8e8) : ColorFromHex(0xe8a89a), true);
            }
        }
        Dots(game::GameModel::PlayerTroops, kPlayerColor);
        Dots(game::GameModel::PlayerTargets, kEnemyColor);
        // The frame is 230 world units wide, centred on the camera's x, and as deep as the
        // walkable strip, so it always spans the map's full height. Without a main camera it is
        // left out.
        if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
            const float x = camera->GetTransform().Position().x;
            Mark({x, 0.f, 0.5f * (cf::kWalkMinZ + cf::kWalkMaxZ)},
                 {kViewHalfWidth * 2.f, cf::kWalkMaxZ - cf::kWalkMinZ}, {1.f, 1.f, 1.f, 0.18f},
                 true);
        }
        for (size_t i = _used; i < _marks.size(); ++i) {
            if (Object* m = _marks[i].Get(); m && m->ActiveSelf()) {
                m->SetActive(false);
            }
        }
    }

private:
    // Half the field width a 16:9 view shows around the camera's x.
    static constexpr float kViewHalfWidth = 115.f;

    // The lists hold handles, and one whose object is gone gives null and is skipped. The empty
    // footprint is fine here, as Mark draws dots at a fixed size.
    void Dots(const game::GameModel::ObjectList& list, const Color& color) {
        for (const auto& e : list) {
            if (const Object* o = e.Get()) {
                Mark(o->GetTransform().Position(), {}, color, false);
            }
        }
    }
    // World (x, z) onto the map: x along its width, z up its height.
    void Mark(const glm::vec3& at, vec2 footprint, const Color& color, bool box) {
        // Pixels per world unit, worked out for each axis on its own, so the map fills its plate
        // and does not keep the field's proportions. The middle of the walkable strip lands at
        // (190, 48) on a map of 380 by 96.
        const vec2 scale{kMinimapSize.x / (cf::kWalkMaxX - cf::kWalkMinX),
                         kMinimapSize.y / (cf::kWalkMaxZ - cf::kWalkMinZ)};
        const vec2 p{(at.x - cf::kWalkMinX) * scale.x, (at.z - cf::kWalkMinZ) * scale.y};
        // Only the centre is tested: a footprint centred inside may reach over the edge, and one
        // centred outside is dropped whole, the camera's frame included.
        if (p.x < 0.f || p.y < 0.f || p.x > kMinimapSize.x || p.y > kMinimapSize.y) {
            return;
        }
        // The pool grows only when every mark is taken, so it settles at the largest number a
        // frame has needed. Marks ignore raycasts so that they do not catch the pointer.
        if (_used == _marks.size()) {
            Object& m = Ui().Element(GetObject(), "Mark");
            Ui().Image(m, Plain(), color).SetRaycastTarget(false);
            _marks.emplace_back(&m);
        }
        // The slot is used up even if its handle turns out empty, so the next mark moves on to the
        // following child.
        Object* m = _marks[_used++].Get();
        if (!m) {
            return;
        }
        m->SetActive(true);
        // A box is at least 2 pixels on each side, so a thin wall does not vanish when scaled
        // down; a dot is 4 by 4 whatever its unit's size.
        const vec2 size = box ? glm::max(footprint * scale, vec2(2.f)) : vec2(4.f);
        auto* rect = m->GetComponent<engine::UiRect>();
        // Anchored at the map's lower left corner with a centred pivot, because p is the mark's
        // centre measured from that corner. Size and colour are set anew as well, since a child
        // that was a dot last frame may now be a box.
        rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(p);
        rect->SetSizeDelta(size);
        m->GetComponent<engine::UiImage>()->SetColor(color);
    }

    std::vector<engine::Ref<Object>> _marks;
    size_t _used = 0;
};

// One record for the whole run, empty until the first build finishes.
CastleSceneRefs& Last() {
    static CastleSceneRefs refs;
    return refs;
}

// Makes the panels as children of canvas, in the order its methods are called, which is also the
// drawing order. It only borrows the manager and the record it fills, so it must not outlive the
// scene function that holds them.
struct UiBuilder {
    game::Manager& manager;
    CastleSceneRefs& out;
    Object* canvas = nullptr;

    // The click is bound to the manager and not to this builder, which is gone by the time the
    // player can press anything.
    void Bind(engine::UiButton& b, void (game::Manager::*op)()) { b.BindClick(manager, op); }

    // Called after the other panels so that its nearly opaque plate covers them. The title is the
    // location's own mission text.
    void StartPanel(const game::LocationInfo& location) {
        // Its image fades out once the battle starts; its children are hidden at once.
        Object& start = Ui().Stretched(*canvas, "Start panel");
        Ui().Image(start, Plain(), ColorFromHex(0x0b121a, 0.92f));
        Ui().Label(start, "Title", location.MissionText(), 56.f, kCenter, {0.f, 60.f},
                   {1100.f, 80.f}, TextAlignment::MiddleCenter, true)
            .SetColor(kGold);
        Ui().Label(start, "Subtitle", "Destroy the opponent's castle and keep your own", 28.f,
                   kCenter, {0.f, -20.f}, {1000.f, 50.f});
    }

    // Makes what the player uses during the fight and must run before the other users of its
    // results: BuildButtonCards takes out.unitCard, and the guide is given the object found by the
    // name "Game panel".
    void GamePanel() {
        Object& game = Ui().Stretched(*canvas, "Game panel");

        // Gold, top left.
        Object& gold = Ui().Placed(game, "Gold", kTopLeft, {16.f, -16.f}, {220.f, 52.f});
        Ui().Image(gold, Rounded(), kPanelColor);
        Object& coin = Ui().Placed(gold, "Coin", {0.f, 0.5f}, {10.f, 0.f}, {34.f, 34.f});
        Ui().Image(coin, Circle(), kGold);
        auto& label = gold.AddComponent<GoldLabel>();
        label.text =
            &Ui().Text(Ui().Placed(gold, "Gold text", {0.f, 0.5f}, {54.f, 0.f}, {160.f, 44.f}), "",
                       30.f, TextAlignment::MiddleLeft, true);

        // Castle strengths, top centre: the player's on the left, the opponent's on the right.
        const auto bar = [&](const char* barName, const char* textName, const char* caption,
                             float x, const Color& color) {
            // The bars are 280 wide with centres 150 to either side of the middle, which leaves a
            // gap of 20. Downwards, a bar ends at 48 (22 + 26), its caption starts at 50 and ends
            // at 72, and the unit counts start at 78.
            Object& back = Ui().Placed(game, "Bar back", kTopCenter, {x, -22.f}, kBarSize);
            Ui().Image(back, Rounded(), ColorFromHex(0x0b121a, 0.8f));
            // Inset by 3 on every side, so a full bar is 274 by 20 inside its back. The text is
            // added afterwards and therefore draws over the fill.
            Object& fill = Ui().Stretched(back, barName, {3.f, 3.f}, {3.f, 3.f});
            Ui().Image(fill, Rounded(), color).SetRaycastTarget(false);
            Ui().Label(back, textName, "", 20.f, kCenter, {0.f, 0.f}, kBarSize,
                       TextAlignment::MiddleCenter, true);
            Ui().Label(game, "Bar caption", caption, 18.f, kTopCenter, {x, -50.f},
                       {kBarSize.x, 22.f});
        };
        bar("Player castle strength bar", "Player castle strength text", "Your castle", -150.f,
            kPlayerColor);
        bar("Enemy castle strength bar", "Enemy castle strength text", "Enemy castle", 150.f,
            kEnemyColor);
        Object& counts =
            Ui().Placed(game, "Amount of units label", kTopCenter, {0.f, -78.f}, {700.f, 26.f});
        Ui().Text(Ui().Stretched(counts, "Text"), "", 18.f);

        // Mission and surrender, top right; the minimap and its toggle below them.
        engine::UiButton& mission = Ui().Button(game, "Mission button", "Mission", kTopRight,
                                                {-16.f, -16.f}, {150.f, 52.f}, kButtonColor, 24.f);
        Bind(mission, &game::Manager::openMissionPanel);
        out.missionButton = RefOf(mission);
        // Placed 176 from the right edge: the mission button's margin of 16 and width of 150, plus
        // a gap of 10.
        engine::UiButton& surrender =
            Ui().Button(game, "Surrender button", "Surrender", kTopRight, {-176.f, -16.f},
                        {150.f, 52.f}, kEnemyColor, 24.f);
        Bind(surrender, &game::Manager::surrender);
        out.surrenderButton = RefOf(surrender);
        engine::UiButton& toggleMap = Ui().Button(game, "Show/hide minimap", "-", kTopRight,
                                                  {-16.f, -78.f}, {40.f, 40.f}, kButtonColor, 28.f);
        Bind(toggleMap, &game::Manager::showHideMinimap);
        out.showHideMinimapButton = RefOf(toggleMap);

        Tactics(game);

        // The build buttons along the bottom, with their toggle on the left.
        Object& panel = Ui().Stretched(game, "Character panel");
        // Turns the stretched panel into a strip along the bottom edge: the anchors span the full
        // width at height 0, the pivot sits on that edge, and the size adds nothing to the width
        // and gives a height of 150.
        panel.GetComponent<engine::UiRect>()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        panel.GetComponent<engine::UiRect>()->SetPivot({0.5f, 0.f});
        panel.GetComponent<engine::UiRect>()->SetSizeDelta({0.f, 150.f});
        game::BuildCharacterButtonsRow(panel, kBuildRowBottom);
        engine::UiButton& toggleUnits = Ui().Button(game, "Show/hide units", "-", kBottomLeft,
                                                    {16.f, 16.f}, {40.f, 40.f}, kButtonColor, 28.f);
        Bind(toggleUnits, &game::Manager::showHideUnits);
        out.showHideUnitsButton = RefOf(toggleUnits);

        UnitCard(game);

        // The production's notices, found by name; the warning starts hidden there.
        Ui().Label(game, "gold warning", "Not enough gold!", 30.f, kBottomCenter, {0.f, 170.f},
                   {500.f, 44.f}, TextAlignment::MiddleCenter, true)
            .SetColor(ColorFromHex(0xff6b5b));
        Object& added = Ui().Element(game, "added gold text");
        // Starts at 240, just right of the gold panel, which ends at 236 (16 + 220), and shares
        // its top and height.
        added.GetComponent<engine::UiRect>()->Place(kTopLeft, {240.f, -16.f}, {120.f, 52.f});
        Ui().Text(added, "", 28.f, TextAlignment::MiddleLeft, true).SetColor(kGold);
        // Unlike the warning above, this notice is switched off by the builder itself.
        added.SetActive(false);
    }

    // The card of the build button under the pointer, above the row.
    void UnitCard(Object& game) {
        // Its lower edge lies at 200 (10 + 190), which clears the 150 high character panel.
        Object& cardObject = Ui().Placed(game, "Unit Card", kBottomCenter,
                                         {0.f, kBuildRowBottom + 190.f}, kUnitCardSize);
        Ui().Image(cardObject, CardPlate(), ColorFromHex(0x14202e, 0.98f), false);
        // The component sits on the game panel and only points at the card, so switching the card
        // off leaves the component's own object active.
        auto& card = game.AddComponent<game::UnitCard>();
        card._card = &cardObject;
        card._title =
            &Ui().Label(cardObject, "Title", "", 26.f, kTopCenter, {0.f, -10.f},
                        {kUnitCardSize.x - 24.f, 34.f}, TextAlignment::MiddleCenter, true, kGold);
        // The title takes 10 to 44 from the top. The text starts at 50 and is 136 high (196 - 60),
        // which leaves 10 free at the bottom and 16 at either side.
        card._text =
            &Ui().Label(cardObject, "Text", "", 18.f, kTopLeft, {16.f, -50.f},
                        {kUnitCardSize.x - 32.f, kUnitCardSize.y - 60.f}, TextAlignment::UpperLeft);
        out.unitCard = RefOf(card);
    }

    void Tactics(Object& game) {
        Object& tactics = Ui().Placed(game, "Tactics", kMiddleLeft, {10.f, 40.f}, {116.f, 250.f});
        auto& buttons = tactics.AddComponent<game::UnitActionsButtons>();
        out.tactics = RefOf(buttons);
        // Made before the buttons so that it draws behind them; the negative margins let it reach
        // 6 beyond the holder on each side.
        Object& backdrop = Ui().Stretched(tactics, "Tactics Backdrop", {-6.f, -6.f}, {-6.f, -6.f});
        Ui().Image(backdrop, Rounded(), kDimColor).SetRaycastTarget(false);
        buttons._showUnitActionsBackground = &backdrop;
        buttons._colorSelected = kSelectedTactic;
        buttons._colorSelectable = kSelectableTactic;
        // Makes one tactic button and writes its image, button and ring straight into the
        // controller's own handles, which are passed by reference. The click is bound separately,
        // because each tactic calls a different method.
        const auto tactic = [&](const char* name, const char* caption, float y,
                                engine::Ref<engine::UiImage>& image,
                                engine::Ref<engine::UiButton>& button, engine::Ref<Object>& ring) {
            Object& o = Ui().Placed(tactics, name, kTopCenter, {0.f, y}, kTacticButtonSize);
            image = &Ui().Image(o, Circle(), kSelectableTactic);
            button = &o.AddComponent<engine::UiButton>();
            Ui().Label(o, "Label", caption, 20.f, kCenter, {0.f, 0.f}, {100.f, 30.f},
                       TextAlignment::MiddleCenter, true)
                .SetColor(ColorFromHex(0x14202e));
            // Reaches 8 beyond the button on every side. The buttons are 22 apart (10 + 104 = 114
            // against 136), so two rings still leave 6 between them. It ignores raycasts, as it
            // lies over the button and would otherwise take its clicks.
            Object& r = Ui().Stretched(o, "Selection Ring", {-8.f, -8.f}, {-8.f, -8.f});
            Ui().Image(r, Ring(), kTextColor).SetRaycastTarget(false);
            ring = &r;
        };
        tactic("Attack Button", "ATTACK", -10.f, buttons._imageAttack, buttons._buttonAttack,
               buttons._circleAttack);
        tactic("Defend Button", "DEFEND", -136.f, buttons._imageDefense, buttons._buttonDefnse,
               buttons._circleDefense);
        // Possible only after both calls above, which fill these handles.
        buttons._buttonAttack->BindClick(buttons, &game::UnitActionsButtons::OnSelectAttack);
        buttons._buttonDefnse->BindClick(buttons, &game::UnitActionsButtons::OnSelectDefense);
        out.attackButton = buttons._buttonAttack;
        out.defendButton = buttons._buttonDefnse;
    }

    // Sits on the canvas beside the game panel, while its toggle belongs to that panel, so hiding
    // the map does not hide the button that brings it back.
    void Minimap() {
        Object& map = Ui().Placed(*canvas, "Minimap", kTopRight, {-66.f, -78.f}, kMinimapSize);
        Ui().Image(map, Plain(), ColorFromHex(0x1c3a1c, 0.85f)).SetRaycastTarget(false);
        // A child of its own for the marks, so that FieldMinimap's pooled children stay apart from
        // the plate; it must fill the map exactly, as marks are placed from its lower left corner.
        Object& marks = Ui().Stretched(map, "Marks");
        marks.AddComponent<FieldMinimap>();
        manager.Minimap = &map;
        out.minimap = &map;
    }

    // The text stays empty here. Opening goes through the manager, but closing only switches the
    // panel off and needs no manager call.
    void MissionPanel() {
        Object& mission = Ui().Placed(*canvas, "Mission", kCenter, {0.f, 0.f}, {640.f, 300.f});
        Ui().Image(mission, Rounded(), kPanelColor);
        Ui().Label(mission, "Heading", "Mission", 40.f, kTopCenter, {0.f, -20.f}, {600.f, 56.f},
                   TextAlignment::MiddleCenter, true)
            .SetColor(kGold);
        Ui().Label(mission, "Mission text", "", 28.f, kCenter, {0.f, 0.f}, {600.f, 110.f});
        engine::UiButton& close = Ui().Button(mission, "Close", "OK", kBottomCenter, {0.f, 20.f},
                                              {180.f, 60.f}, kButtonColor);
        // Holds a handle instead of the raw object, so a click after the panel is gone does
        // nothing.
        close.onClick.AddListener([panel = engine::Ref<Object>(&mission)] {
            if (Object* p = panel.Get()) {
                p->SetActive(false);
            }
        });
        out.missionCloseButton = RefOf(close);
    }

    // Both outcomes share one layout and the same Continue action, LoadMap; they differ only in
    // name, wording and title colour.
    void ResultPanels() {
        const auto panel = [&](const char* name, const char* title, const char* line,
                               const Color& color) -> engine::UiButton& {
            Object& p = Ui().Stretched(*canvas, name);
            Ui().Image(p, Plain(), ColorFromHex(0x000000, 0.6f));
            Ui().Label(p, "Title", title, 72.f, kCenter, {0.f, 90.f}, {900.f, 100.f},
                       TextAlignment::MiddleCenter, true)
                .SetColor(color);
            Ui().Label(p, "Line", line, 30.f, kCenter, {0.f, 10.f}, {900.f, 50.f});
            engine::UiButton& go = Ui().Button(p, "Continue", "Continue", kCenter, {0.f, -80.f},
                                               {240.f, 72.f}, kButtonColor);
            Bind(go, &game::Manager::LoadMap);
            return go;
        };
        out.gameOverButton =
            RefOf(panel("Game over panel", "Defeat", "Your castle has fallen.", kEnemyColor));
        out.victoryButton = RefOf(
            panel("Victory panel", "Victory!", "The location is yours: one more star.", kGold));
    }
};

}  // namespace

// GameModel::LocationInfo must be set before the call, because it is dereferenced at once for the
// mission text and the opponent's unit kinds.
void BuildCastleBattleScene(engine::World& world) {
    CastleSceneRefs refs;
    // Lives until the function returns, so everything below is created and wired inside one build.
    // It is declared after refs and therefore ends before refs does.
    engine::World::BuildScope build(world);
    const game::LocationInfo& location = *game::GameModel::LocationInfo;

    // The catalogue before any producer starts: start order between objects is not fixed.
    game::UnitsRegistry::Init();
    SetBattleLayers(world);
    AddMaterialsSettings(world);
    // Base pieces meet projectiles, debris and rays, never the unit triggers or the ground.
    auto& physics = world.GetSystem<engine::Physics>();
    physics.SetLayerCollision(cf::kCastleLayer, game::PhysicsLayers::kUnitLayer, false);
    physics.SetLayerCollision(cf::kCastleLayer, game::PhysicsLayers::kGroundLayer, false);
    // Pieces do not collide with each other either, so neighbours in a wall that touch or overlap
    // do not push one another away.
    physics.SetLayerCollision(cf::kCastleLayer, cf::kCastleLayer, false);
    physics.SetLayerCollision(cf::kCastleLayer, engine::Physics::kIgnoreRaycastLayer, false);

    BuildBattleLook(world);
    // Obstacle rows keep off both bases and the ground their units walk out on.
    BuildObstacleClearZone(world, "Obstacle-free player base", cf::kWalkMinX - 12.f,
                           cf::kPlayerBaseX + cf::kWallOffset + 16.f, cf::kBaseZ - 27.f,
                           cf::kBaseZ + 28.f);
    // The player's zone mirrored along x: the wall offset and the 16 are subtracted, because this
    // base faces lower x. Both zones are 55 deep (27 + 28).
    BuildObstacleClearZone(world, "Obstacle-free enemy base",
                           cf::kEnemyBaseX - cf::kWallOffset - 16.f, cf::kWalkMaxX + 12.f,
                           cf::kBaseZ - 27.f, cf::kBaseZ + 28.f);
    const BattleCameraRig rig =
        BuildBattleCameraRig(world, cf::kPanRoot, cf::kCameraMinX, cf::kCameraMaxX);
    // The pan works from the start: there is no set-up phase to protect.
    if (auto* inertia = rig.inertia.Get()) {
        inertia->SetEnabled(true);
    }
    refs.camera = rig.camera;
    refs.inertia = rig.inertia;
    // The free camera beside the pan: keys, the middle mouse button and the wheel. The battle has
    // no settings menu to set its speeds, so they come from the store here.
    refs.freeCamera = &rig.cameraObject->AddComponent<game::CamController>();
    ApplyFreeCameraSpeeds();

    game::BuildBattleSoundBoard(world.CreateObject("GameSounds"));
    world.CreateObject("HUDFPS").AddComponent<game::HUDFPS>();

    const CastleDataSet& data = GetCastleData();
    auto& production =
        world.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    // The card lines filled further down come from the same data and are matched to these troops
    // by index, so both must keep one order.
    production.troops = MakeCastleTroops(data);
    production.button = std::string(game::kCharacterBuildButtonTemplate);
    refs.characterManager = &production;

    // The opponent's producer releases at its gate; the base template carries the same marker.
    engine::Object& spawnAt = world.CreateObject("Enemy spawn position");
    spawnAt.SetTag(std::string(game::EnemySpawner::kSpawnPositionTag));
    // Both offsets are subtracted, as the gate lies on the lower x side of the enemy base. With a
    // base at 100, a wall offset of 10 and a gate distance of 5, the point would be at 85.
    spawnAt.GetTransform().SetPosition(
        {cf::kEnemyBaseX - cf::kWallOffset - cf::kGateOut, 0.f, cf::kBaseZ});
    spawnAt.GetTransform().SetEulerAngles({0.f, -90.f, 0.f});
    auto& spawner = world.CreateObject("EnemySpawner").AddComponent<game::EnemySpawner>();
    // The location's name picks the kinds, so two locations can face the player with different
    // opponents.
    spawner._unitTypes = OpponentUnitTypes(data, location.UniquePrefsName());
    spawner._spawnPos = &spawnAt;
    refs.spawner = &spawner;

    // The same set-up for both sides; the flag in each tuple decides whose gold the field is.
    for (const auto& [name, at, player] : {std::tuple{"Player gold field", cf::kPlayerGold, true},
                                           std::tuple{"Enemy gold field", cf::kEnemyGold, false}}) {
        engine::Object& field = world.CreateObject(name);
        field.GetTransform().SetPosition(at);
        auto& gold = field.AddComponent<game::GoldField>();
        gold._isPlayerGold = player;
        gold.radius = 12.f;
    }

    auto& manager = world.CreateObject("Manager").AddComponent<game::Manager>();
    manager.destroyCastle = true;
    manager.fadespeed = 1.2f;
    refs.manager = &manager;

    Object& canvasObject = world.CreateObject("Castle UI Canvas");
    UiMaker::AddCanvas(canvasObject);
    refs.canvas = &canvasObject;
    UiBuilder ui{manager, refs, &canvasObject};
    // Draw order: later siblings on top.
    ui.GamePanel();
    auto& cards = canvasObject.AddComponent<BuildButtonCards>();
    cards.production = &production;
    // Already filled, since GamePanel ran first; moved above that call, this would copy an empty
    // handle and the cards would never get entries.
    cards.card = refs.unitCard;
    for (const CastleTroopEntry& e : data.production) {
        // A kind without unit data still adds an empty entry; leaving it out would shift every
        // later text to the wrong button. Prices use the same factor as the gold label, so a price
        // of 20 reads 60 on the card.
        const game::UnitData* unit = game::GetUnitData().Find(e.kind);
        cards.lines.push_back(
            unit ? MakeUnitCard(e.name, e.price * game::GameModel::GoldFakeMultiplier, *unit)
                 : UnitCardLines{});
    }
    ui.Minimap();
    BuildOnScreenControls(canvasObject, production, refs);
    // Depends on the exact name given in GamePanel; if nothing matches, the battle is built
    // without the guide.
    if (engine::Transform* game = canvasObject.GetTransform().Find("Game panel")) {
        BuildCastleGuide(canvasObject, game->GetObject(), refs);
    }
    ui.MissionPanel();
    ui.ResultPanels();
    ui.StartPanel(location);
    // Escape asks before it leaves a battle being fought.
    BuildLeaveBattleDialog(world);

    // Copied only once everything is made, so a build that throws leaves the previous record in
    // place.
    Last() = refs;
}

// Returns the shared record itself, so a reference kept by the caller shows the new scene after
// the next build; copy it to keep the old handles.
const CastleSceneRefs& LastCastleScene() {
    return Last();
}

}  // namespace content
