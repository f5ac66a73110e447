// The player's special modes in the real Game scene, driven through the screen as a player would:
// the mode buttons of the battle UI, drags on the field and in the scope, the FIRE, RELOAD and
// Back buttons, and taps on the field for the healing charge.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "battle/CameraAspect.h"
#include "battle/CameraFraming.h"
#include "battle/GameUI.h"
#include "battle/Inertia.h"
#include "battle/MoveCamera.h"
#include "content/ModePanels.h"
#include "content/ModeTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiSystem.h"
#include "modes/AirstrikeModeController.h"
#include "modes/FieldAim.h"
#include "modes/HealingBuffController.h"
#include "modes/PremiumModeButton.h"
#include "modes/RocketModeController.h"
#include "modes/SniperModeController.h"
#include "modes/SniperRecoil.h"
#include "modes/SniperScope.h"

namespace {

using game::GameController;
using game::GameModel;

// The mode row's buttons, in their order on screen.
enum ModeButton : size_t { kSniper = 0, kRocket = 1, kAirstrike = 2, kHealing = 3 };

class Modes : public testsupport::GameSceneTest {
protected:
    void StartBattle(int units = 3) {
        Load(1);
        PlaceUnits("MeleeA", units);
        ASSERT_EQ(GameModel::PlayerTroops.size(), static_cast<size_t>(units));
        PressBattle();
        ASSERT_TRUE(InState(&GameController::ActionGame));
        // The armies' spawn points fill in and the camera moves in to its battle view.
        StepSeconds(0.9);
        ASSERT_FALSE(GameModel::PlayerTargets.empty());
    }
    void Open(ModeButton b) { TapOn(Scene().ui.modeButtons.at(b)); }

    const content::ModeRigs& Rigs() const { return Scene().modes; }
    engine::Camera& Cam() { return *engine::Camera::Main(World()); }
    glm::vec2 ScreenCentre() { return 0.5f * glm::vec2(World().ScreenSize()); }

    // Live objects of the world with this name.
    std::vector<engine::Object*> AllNamed(const std::string& name) {
        std::vector<engine::Object*> out;
        for (const auto& o : World().Objects()) {
            if (o->Name() == name && !o->IsDestroying()) {
                out.push_back(o.get());
            }
        }
        return out;
    }
    static int ShownIcons(const content::ModeRigControls& c) {
        return static_cast<int>(std::count_if(c.icons.begin(), c.icons.end(),
                                              [](const auto& i) { return i->ActiveSelf(); }));
    }
    // A press, a drag in a few steps and a release, as a finger would.
    void DragOnScreen(glm::vec2 from, glm::vec2 to, int steps = 5) {
        h.Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            h.Drag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        h.Release(to);
        Step();
    }
    // The opponent nearest the camera's side of the field.
    static engine::Object* NearestOpponent() {
        engine::Object* target = nullptr;
        for (const auto& e : GameModel::PlayerTargets) {
            if (e &&
                (!target || e->GetTransform().Position().z < target->GetTransform().Position().z)) {
                target = e.Get();
            }
        }
        return target;
    }
    // Drags the scope's view until `point()` (a spot on a running unit) sits on the crosshair, in
    // strokes of at most 300 px (a finger on a phone) that start beside the middle of the screen.
    // Each stroke leads the unit by the frames until the shot (the stroke, a look, the tap on
    // FIRE), as a player leads a runner. Returns the miss in pixels when FIRE may be pressed.
    template <class Point>
    float AimScopeAt(Point point) {
        const glm::vec2 centre = ScreenCentre();
        auto offAim = [&](const glm::vec3& before, float frames) {
            return centre - ScreenPointOf(point() + frames * (point() - before));
        };
        float miss = 1e9f;
        for (int stroke = 0; stroke < 16; ++stroke) {
            const glm::vec3 before = point();
            Step();
            miss = glm::length(offAim(before, 2.f));
            if (miss < 3.f) {
                break;
            }
            glm::vec2 d = offAim(before, 6.f);
            if (glm::length(d) > 300.f) {
                d *= 300.f / glm::length(d);
            }
            DragOnScreen(centre - 0.5f * d, centre + 0.5f * d, 1);
        }
        return miss;
    }
    // The back button inside this panel.
    engine::Ref<engine::UiButton> BackOf(const engine::Ref<engine::Object>& panel) {
        for (const auto& b : Scene().ui.modeBackButtons) {
            if (b->GetObject().GetTransform().IsChildOf(panel->GetTransform())) {
                return b;
            }
        }
        ADD_FAILURE() << "no back button in " << panel->Name();
        return {};
    }
    void ExpectSpectatorScreen() {
        game::GameUI& ui = TheGameUI();
        EXPECT_TRUE(ui._battleUI->ActiveSelf());
        EXPECT_TRUE(ui._premiumButtons->ActiveInHierarchy());
        for (const auto& p : {ui._sniperUI, ui._rocketUI, ui._airstrikeUI, ui._healingTutorial}) {
            EXPECT_FALSE(p->ActiveInHierarchy()) << p->Name();
        }
        GameController& c = TheController();
        for (const auto& rig : {c._sniperMode, c._rocketMode, c._airstrikeMode}) {
            EXPECT_FALSE(rig->ActiveSelf()) << rig->Name();
        }
        EXPECT_FALSE(Rigs().rocketMarker->ActiveInHierarchy());
        EXPECT_FALSE(Rigs().airstrikeMarker->ActiveInHierarchy());
        EXPECT_FALSE(c._healingBuffController);
        EXPECT_EQ(c.GetObject().GetComponent<game::HealingBuffController>(), nullptr);
        EXPECT_TRUE(Scene().inertia->Enabled());
        EXPECT_TRUE(Scene().inertia->GetObject().GetComponent<game::MoveCamera>()->Enabled());
    }
};

// ---------------------------------------------------------------- refused outside a battle

TEST_F(Modes, NoModeStartsDuringSetUpOrAfterTheBattleIsDecided) {
    struct Case {
        const char* when;
        bool playerWins;
    };
    for (const Case c : {Case{"after victory", true}, Case{"after defeat", false}}) {
        SCOPED_TRACE(c.when);
        Load(1);
        // During set-up the row is out of sight; even a press that reached a button does nothing.
        for (const auto& b : Scene().ui.modeButtons) {
            EXPECT_FALSE(b->GetObject().ActiveInHierarchy());
            engine::LogCapture log;
            b->GetObject().GetComponent<game::PremiumModeButton>()->OnPress();
            EXPECT_FALSE(log.Contains("OnButtonPremiumMode"));
        }
        PlaceUnits("MeleeA", 2);
        PressBattle();
        StepSeconds(0.5);
        KillAll(c.playerWins ? GameModel::PlayerTargets : GameModel::PlayerTroops);
        auto decided = [&] {
            return InState(c.playerWins ? &GameController::ActionGameWin
                                        : &GameController::ActionGameOver);
        };
        for (int i = 0; i < 120 && !decided(); ++i) {
            Step();
        }
        ASSERT_TRUE(decided());
        // The battle panel with the mode row stays up until the result panel comes, 2 s later.
        const float zoom = Cam().FieldOfView();
        for (const auto& b : Scene().ui.modeButtons) {
            engine::LogCapture log;
            TapOn(b);
            EXPECT_FALSE(log.Contains("OnButtonPremiumMode")) << b->GetObject().Name();
        }
        ExpectSpectatorScreen();
        EXPECT_FLOAT_EQ(Cam().FieldOfView(), zoom);
    }
}

// ---------------------------------------------------------------- rocket launcher

TEST_F(Modes, FourRocketsEmptyTheMagazineThenOnlyReloadThenFullAgainHalfASecondLater) {
    StartBattle();
    Open(kRocket);
    const content::ModeRigControls& c = Rigs().rocketControls;
    ASSERT_EQ(c.icons.size(), 4u);
    EXPECT_EQ(ShownIcons(c), 4);
    EXPECT_TRUE(c.shoot->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(c.reload->GetObject().ActiveSelf());
    EXPECT_FALSE(c.slider->GetObject().ActiveSelf());

    for (int shot = 1; shot <= 4; ++shot) {
        TapOn(c.shoot);
        EXPECT_EQ(ShownIcons(c), 4 - shot);
        EXPECT_EQ(AllNamed("PlayerRocket").size(), static_cast<size_t>(shot));
    }
    // Empty: the reload button takes the fire button's place.
    EXPECT_FALSE(c.shoot->GetObject().ActiveSelf());
    EXPECT_TRUE(c.reload->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(c.slider->GetObject().ActiveSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(c.shoot->GetObject().ActiveSelf()) << "no reload without pressing it";

    TapOn(c.reload);
    EXPECT_TRUE(c.slider->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(c.reload->GetObject().ActiveSelf());
    EXPECT_FALSE(c.shoot->GetObject().ActiveSelf());
    StepSeconds(0.3);
    EXPECT_GT(c.slider->Value(), 0.5f);
    EXPECT_LT(c.slider->Value(), 0.99f);
    EXPECT_FALSE(c.shoot->GetObject().ActiveSelf());
    StepSeconds(0.25);
    EXPECT_TRUE(c.shoot->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(c.slider->GetObject().ActiveSelf());
    EXPECT_EQ(ShownIcons(c), 4);
    EXPECT_EQ(Rigs().rocket->_bulletCount, 4);
}

TEST_F(Modes, ARocketFliesToTheMarkerWhereTheDragEndedAndHurtsTheOpponentsAroundIt) {
    StartBattle();
    Open(kRocket);
    // The opponent nearest the camera, shown on screen.
    engine::Object* target = nullptr;
    for (const auto& e : GameModel::PlayerTargets) {
        if (e &&
            (!target || e->GetTransform().Position().z < target->GetTransform().Position().z)) {
            target = e.Get();
        }
    }
    ASSERT_NE(target, nullptr);
    const glm::vec2 onScreen = ScreenPointOf(target->GetTransform().Position());
    ASSERT_FALSE(UiSystem().IsOverUi(onScreen));
    DragOnScreen(ScreenCentre(), onScreen);
    // The marker goes where the ray through the pointer meets the ground (y = 0).
    const engine::Ray ray = Cam().ScreenPointToRay(onScreen);
    const glm::vec3 ground = ray.At(-ray.origin.y / ray.direction.y);
    const glm::vec3 aim = Rigs().rocketAim->Target();
    EXPECT_LT(glm::distance(aim, ground), 0.05f);
    EXPECT_LT(glm::distance(Rigs().rocketMarker->GetTransform().Position(), aim), 1e-3f);

    std::vector<std::pair<engine::Ref<engine::Object>, float>> livesBefore;
    for (const auto& e : GameModel::PlayerTargets) {
        livesBefore.emplace_back(e, e->GetComponent<game::Character>()->lives);
    }
    TapOn(Rigs().rocketControls.shoot);
    std::vector<engine::Object*> blasts;
    for (int i = 0; i < 90 && blasts.empty(); ++i) {
        Step();
        blasts = AllNamed("Explosion");
    }
    ASSERT_EQ(blasts.size(), 1u);
    const glm::vec3 blast = blasts[0]->GetTransform().Position();
    // On the marker, or on the opponent that stood on it.
    EXPECT_LT(glm::distance(glm::vec2(blast.x, blast.z), glm::vec2(aim.x, aim.z)), 3.f);
    Step();
    int hurt = 0;
    for (const auto& [unit, before] : livesBefore) {
        const game::Character* character = unit ? unit->GetComponent<game::Character>() : nullptr;
        if (!character ||
            !std::count(GameModel::PlayerTargets.begin(), GameModel::PlayerTargets.end(), unit)) {
            ++hurt;  // died of it
            continue;
        }
        const float now = character->lives;
        const float d = glm::distance(unit->GetTransform().Position(), blast);
        if (d < content::kRocketSplashRadius - 1.f) {
            EXPECT_LE(now, before - content::kModeSplashDamage + 1e-3f) << d;
            ++hurt;
        } else if (d > content::kRocketSplashRadius + 1.f) {
            EXPECT_EQ(now, before) << d;
        }
    }
    EXPECT_GE(hurt, 1);
}

// ---------------------------------------------------------------- airstrike

TEST_F(Modes, TheAirstrikesFiveShellsLandInsideTheSquareOfTheMarker) {
    StartBattle();
    Open(kAirstrike);
    // Aim at the middle of the field's depth, so that the whole square lies on the ground.
    const glm::vec3 camAt = Cam().GetTransform().Position();
    DragOnScreen(ScreenCentre(), ScreenPointOf({camAt.x + 20.f, 0.f, 10.f}));
    const glm::vec3 t = Rigs().airstrikeAim->Target();
    ASSERT_GT(t.z, -4.f);
    ASSERT_LT(t.z, 25.f);
    EXPECT_LT(glm::distance(Rigs().airstrikeMarker->GetTransform().Position(), t), 1e-3f);

    TapOn(Rigs().airstrikeControls.shoot);
    EXPECT_EQ(AllNamed("AirstrikeShell").size(), 5u);
    EXPECT_EQ(ShownIcons(Rigs().airstrikeControls), content::kAirstrikeMagazine - 1);
    std::vector<engine::Object*> blasts;
    for (int i = 0; i < 90 && blasts.size() < 5; ++i) {
        Step();
        blasts = AllNamed("Explosion");
    }
    ASSERT_EQ(blasts.size(), 5u);
    // Shells fall straight down: where each bursts (on the ground or on a unit) is where it fell.
    constexpr float kSlack = 0.35f;
    float minX = 1e9f, maxX = -1e9f;
    for (engine::Object* b : blasts) {
        const glm::vec3 p = b->GetTransform().Position();
        EXPECT_GE(p.x, t.x - 25.f - kSlack);
        EXPECT_LE(p.x, t.x + 24.f + kSlack);
        EXPECT_GE(p.z, t.z - 25.f - kSlack);
        EXPECT_LE(p.z, t.z + 24.f + kSlack);
        EXPECT_LT(p.y, 3.f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 1.f) << "the shells spread over the square";
}

// ---------------------------------------------------------------- sniper rifle

TEST_F(Modes, ASniperShotKillsTheOpponentUnderTheCrosshairAndNoOneElse) {
    StartBattle();
    Open(kSniper);
    EXPECT_LT(Cam().FieldOfView(), 20.f);
    ASSERT_TRUE(TheGameUI()._sniperUI->ActiveInHierarchy());

    engine::Object* target = NearestOpponent();
    ASSERT_NE(target, nullptr);
    engine::Ref<engine::Object> targetRef(target);
    ASSERT_LT(
        AimScopeAt([&] { return target->GetTransform().Position() + glm::vec3(0.f, 1.2f, 0.f); }),
        3.f);
    const size_t opponents = GameModel::PlayerTargets.size();
    const size_t troops = GameModel::PlayerTroops.size();
    TapOn(Rigs().sniperControls.shoot);
    EXPECT_FALSE(targetRef && std::count(GameModel::PlayerTargets.begin(),
                                         GameModel::PlayerTargets.end(), targetRef) > 0)
        << "the target still counts as an opponent";
    EXPECT_EQ(GameModel::PlayerTargets.size(), opponents - 1);
    EXPECT_EQ(GameModel::PlayerTroops.size(), troops);
    EXPECT_EQ(Rigs().sniper->_lastKill, targetRef);
    EXPECT_EQ(ShownIcons(Rigs().sniperControls), content::kSniperMagazine - 1);

    // A shot at the empty sky kills nobody.
    const glm::vec2 centre = ScreenCentre();
    DragOnScreen(centre, centre - glm::vec2(0.f, 600.f), 6);
    DragOnScreen(centre, centre - glm::vec2(0.f, 600.f), 6);
    const size_t left = GameModel::PlayerTargets.size();
    TapOn(Rigs().sniperControls.shoot);
    EXPECT_EQ(GameModel::PlayerTargets.size(), left);
    EXPECT_FALSE(Rigs().sniper->_lastKill);
}

// Figures are drawn larger than their bodies. A crosshair on the drawn figure above its body (at
// 70 % of the drawn height: a spider's back, a man's shoulders) kills it; one just over the drawn
// figure does not.
TEST_F(Modes, ASniperShotOnTheDrawnFigureAboveItsBodyKillsIt) {
    StartBattle();
    Open(kSniper);
    engine::Object* target = NearestOpponent();
    ASSERT_NE(target, nullptr);
    engine::Ref<engine::Object> targetRef(target);
    const auto* figure = target->GetComponentInChildren<engine::StickFigureRenderer>();
    ASSERT_NE(figure, nullptr);
    const float drawnHeight = 1.8f * figure->Scale();
    const auto* body = target->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    auto at = [&](float share) {
        return figure->GetTransform().Position() + glm::vec3(0.f, share * drawnHeight, 0.f);
    };
    // The spot lies above the body's collider: the body alone would let the shot pass.
    ASSERT_GT(at(0.7f).y, target->GetTransform().Position().y + body->Center().y +
                              0.5f * body->Height() + 0.1f);

    ASSERT_LT(AimScopeAt([&] { return at(1.35f); }), 3.f);
    TapOn(Rigs().sniperControls.shoot);
    ASSERT_NE(Rigs().sniper->_lastKill, targetRef) << "a shot over the figure killed it";
    const size_t opponents = GameModel::PlayerTargets.size();

    ASSERT_LT(AimScopeAt([&] { return at(0.7f); }), 3.f);
    TapOn(Rigs().sniperControls.shoot);
    EXPECT_EQ(Rigs().sniper->_lastKill, targetRef);
    EXPECT_EQ(GameModel::PlayerTargets.size(), opponents - 1);
}

TEST_F(Modes, EachShotKicksTheViewUpAndItSettlesBack) {
    StartBattle();
    Open(kSniper);
    const float pitch = Cam().GetTransform().LocalEulerAngles().x;
    TapOn(Rigs().sniperControls.shoot);
    // Rising for 0.1 s: the view looks higher (a smaller pitch).
    float highest = game::SniperRecoil::AddedHeight;
    float minPitch = Cam().GetTransform().LocalEulerAngles().x;
    for (int i = 0; i < 5; ++i) {
        Step();
        highest = std::max(highest, game::SniperRecoil::AddedHeight);
        minPitch = std::min(minPitch, Cam().GetTransform().LocalEulerAngles().x);
    }
    EXPECT_GT(highest, 0.4f);
    EXPECT_LT(highest, 0.7f);
    EXPECT_LT(minPitch, pitch - 1.f);
    StepSeconds(0.8);
    EXPECT_EQ(game::SniperRecoil::AddedHeight, 0.f);
    EXPECT_EQ(Rigs().sniper->GetObject().GetComponent<game::SniperRecoil>(), nullptr);
    EXPECT_NEAR(Cam().GetTransform().LocalEulerAngles().x, pitch, 1e-3f);
}

// ---------------------------------------------------------------- healing charge

class Healing : public Modes {
protected:
    game::HealingBuffController& Charge() {
        return *TheController().GetObject().GetComponent<game::HealingBuffController>();
    }
    void HurtEveryone() {
        for (const auto& e : GameModel::PlayerTroops) {
            e->GetComponent<game::Character>()->lives = 40.f;
        }
    }
    int Healed() {
        int n = 0;
        for (const auto& e : GameModel::PlayerTroops) {
            n += e->GetComponent<game::Character>()->lives > 40.f ? 1 : 0;
        }
        return n;
    }
    // A tap there reaches the field: on screen, off every button, outside the top-right corner.
    bool OnTheField(glm::vec2 p) {
        const glm::vec2 screen = glm::vec2(World().ScreenSize());
        return p.x > 0.f && p.y > 0.f && p.x < screen.x && p.y < screen.y &&
               !UiSystem().IsOverUi(p) &&
               game::HealingBuffController::OutsideCorner(p, World().ScreenSize());
    }
    // Where the camera shows one of the player's units on the open field.
    glm::vec2 OnAUnit() {
        for (int frame = 0; frame < 240; ++frame) {
            for (const auto& e : GameModel::PlayerTroops) {
                const glm::vec2 p = ScreenPointOf(e->GetTransform().Position());
                if (OnTheField(p)) {
                    return p;
                }
            }
            Step();
        }
        ADD_FAILURE() << "no unit of the player shows on the open field";
        return {};
    }
};

TEST_F(Healing, OnlyAShortTapOnTheFieldOutsideTheTopRightCornerWithAFullChargeReleasesABurst) {
    StartBattle();
    Open(kHealing);
    ASSERT_TRUE(TheController()._healingBuffController);
    EXPECT_TRUE(TheGameUI().HealthBarGlow->ActiveInHierarchy());
    const glm::ivec2 screen = World().ScreenSize();
    // A point of the top-right corner where no button is.
    glm::vec2 corner{-1.f};
    for (float fy = 0.81f; fy < 1.f && corner.x < 0.f; fy += 0.01f) {
        for (float fx = 0.71f; fx < 1.f && corner.x < 0.f; fx += 0.01f) {
            const glm::vec2 p{fx * screen.x, fy * screen.y};
            if (!UiSystem().IsOverUi(p)) {
                corner = p;
            }
        }
    }
    ASSERT_GE(corner.x, 0.f) << "the whole corner is covered by buttons";
    ASSERT_FALSE(game::HealingBuffController::OutsideCorner(corner, screen));

    struct Case {
        const char* what;
        bool corner;
        float hold;
    };
    const Case refused[] = {
        {"a press held 0.3 s", false, 0.3f},
        {"a tap in the top-right corner", true, 0.f},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const glm::vec2 at = c.corner ? corner : OnAUnit();
        HurtEveryone();
        h.Press(at);
        Step();
        StepSeconds(c.hold);
        h.Release(at);
        Step();
        Step();
        EXPECT_EQ(AllNamed("HealingBuff").size(), 0u);
        EXPECT_EQ(Healed(), 0);
        EXPECT_FLOAT_EQ(Charge()._chargeProgress, 1.f);
    }
    {
        SCOPED_TRACE("a tap on a button");
        TapOn(Scene().ui.defendButton);
        EXPECT_EQ(AllNamed("HealingBuff").size(), 0u);
        EXPECT_FLOAT_EQ(Charge()._chargeProgress, 1.f);
    }

    HurtEveryone();
    h.Tap(OnAUnit());
    ASSERT_EQ(AllNamed("HealingBuff").size(), 1u);
    EXPECT_GE(Healed(), 1);
    EXPECT_EQ(AllNamed("HealingBuffSmall").size(), static_cast<size_t>(Healed()));
    // Spent: the meter is empty, the glow off, and the next tap does nothing.
    EXPECT_LT(Charge()._chargeProgress, 0.05f);
    EXPECT_FALSE(TheGameUI().HealthBarGlow->ActiveSelf());
    HurtEveryone();
    h.Tap(OnAUnit());
    EXPECT_EQ(Healed(), 0);
    // About 3.3 s later it is ready again.
    StepSeconds(3.0);
    EXPECT_FALSE(TheGameUI().HealthBarGlow->ActiveSelf());
    StepSeconds(0.4);
    EXPECT_TRUE(TheGameUI().HealthBarGlow->ActiveSelf());
    EXPECT_GT(TheGameUI().HealthSlider->Value(), 0.99f);
    HurtEveryone();
    h.Tap(OnAUnit());
    EXPECT_GE(Healed(), 1);
}

TEST_F(Healing, TheBurstHealsOwnUnitsWithinTenOfItsPointThreeAboveTheGround) {
    StartBattle(3);
    Open(kHealing);
    OnAUnit();  // the units have run into view
    // Two units; the tap point lies 9.85 from the first and 9.15 from the second on the ground.
    // With the burst 3.04 up only the second is within 10 (9.15 → 9.64, 9.85 → 10.31), though on
    // the ground both are. The units run: the point is worked out where they will be when the
    // tap lands, two frames on.
    const engine::Ref<engine::Object> first = GameModel::PlayerTroops[0];
    const engine::Ref<engine::Object> second = GameModel::PlayerTroops[1];
    const glm::vec3 a0 = first->GetTransform().Position();
    const glm::vec3 b0 = second->GetTransform().Position();
    Step();
    const glm::vec3 a = first->GetTransform().Position() * 3.f - a0 * 2.f;
    const glm::vec3 b = second->GetTransform().Position() * 3.f - b0 * 2.f;
    glm::vec3 u = b - a;
    u.y = 0.f;
    const float apart = glm::length(u);
    ASSERT_GT(apart, 1.f);
    u /= apart;
    const glm::vec3 v{-u.z, 0.f, u.x};
    constexpr float kFar = 9.85f;
    constexpr float kNear = 9.15f;
    const float along = (kFar * kFar - kNear * kNear + apart * apart) / (2.f * apart);
    const float across = std::sqrt(kFar * kFar - along * along);
    glm::vec3 p{};
    bool found = false;
    for (float side : {1.f, -1.f}) {
        const glm::vec3 q = a + along * u + side * across * v;
        if (!found && OnTheField(ScreenPointOf(glm::vec3(q.x, 0.f, q.z)))) {
            p = {q.x, 0.f, q.z};
            found = true;
        }
    }
    ASSERT_TRUE(found) << "neither tap point shows on the open field";

    HurtEveryone();
    h.Tap(ScreenPointOf(p));
    std::vector<engine::Object*> bursts = AllNamed("HealingBuff");
    ASSERT_EQ(bursts.size(), 1u);
    const glm::vec3 burst = bursts[0]->GetTransform().Position();
    EXPECT_NEAR(burst.y, 3.04f, 1e-4f);
    EXPECT_LT(glm::distance(glm::vec2(burst.x, burst.z), glm::vec2(p.x, p.z)), 0.05f);

    // Every unit: healed exactly when within 10 of the burst (units on the edge, which their
    // running could carry across it, are not judged).
    for (const auto& e : GameModel::PlayerTroops) {
        const float d = glm::distance(burst, e->GetTransform().Position());
        if (std::abs(d - 10.f) < 0.1f) {
            continue;
        }
        EXPECT_EQ(e->GetComponent<game::Character>()->lives > 40.f, d < 10.f) << d;
    }
    EXPECT_EQ(first->GetComponent<game::Character>()->lives, 40.f);
    EXPECT_GT(second->GetComponent<game::Character>()->lives, 40.f);
}

// ---------------------------------------------------------------- the way back

TEST_F(Modes, TheWayBackHidesEveryRigAndPanelAndPutsTheBattleCameraBack) {
    StartBattle();
    engine::Transform& cam = Cam().GetTransform();
    const glm::vec3 start = cam.LocalPosition();
    const float zoom = Cam().FieldOfView();
    ASSERT_FLOAT_EQ(zoom, game::CameraFraming::Instance->BattleFieldOfView());
    struct Case {
        ModeButton button;
        engine::Ref<engine::Object> panel;
    };
    const Case cases[] = {{kSniper, TheGameUI()._sniperUI},
                          {kRocket, TheGameUI()._rocketUI},
                          {kAirstrike, TheGameUI()._airstrikeUI},
                          {kHealing, TheGameUI()._healingTutorial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel->Name());
        Open(c.button);
        EXPECT_TRUE(c.panel->ActiveInHierarchy());
        EXPECT_FALSE(Scene().inertia->Enabled() && c.button != kHealing);
        // Use it: turn the scope, fire a rocket, aim the strike.
        const glm::vec2 centre = ScreenCentre();
        DragOnScreen(centre, centre + glm::vec2(120.f, 80.f));
        if (c.button == kRocket) {
            TapOn(Rigs().rocketControls.shoot);
        }
        TapOn(BackOf(c.panel));
        Step();
        ExpectSpectatorScreen();
        EXPECT_NEAR(cam.LocalPosition().y, start.y, 1e-4f);
        EXPECT_NEAR(cam.LocalPosition().z, start.z, 1e-4f);
        const glm::vec3 e = cam.LocalEulerAngles();
        EXPECT_NEAR(e.x, 36.139f, 1e-3f);
        EXPECT_NEAR(std::fmod(e.y + 360.f, 360.f), 0.f, 1e-3f);
        EXPECT_NEAR(std::fmod(e.z + 360.f, 360.f), 0.f, 1e-3f);
        EXPECT_FLOAT_EQ(Cam().FieldOfView(), zoom);
    }
    // A rig shown again carries on from where it was left: one rocket fired, three left.
    Open(kRocket);
    EXPECT_EQ(ShownIcons(Rigs().rocketControls), 3);
    // The swipe camera works again after the way back.
    TapOn(BackOf(TheGameUI()._rocketUI));
    EXPECT_TRUE(Scene().inertia->Enabled());
}

// ---------------------------------------------------------------- recoil on its own

class Recoil : public testsupport::WorldTest {};

TEST_F(Recoil, RisesForATenthOfASecondThenSettlesAndRemovesItself) {
    engine::Object& rig = World().CreateObject("Rig");
    auto& recoil = rig.AddComponent<game::SniperRecoil>();
    engine::Ref<game::SniperRecoil> ref(recoil);
    Step();  // starts
    float peak = 0.f;
    for (int i = 0; i < 6; ++i) {
        peak = std::max(peak, game::SniperRecoil::AddedHeight);
        Step(1, 1.f / 60.f);
    }
    // 0.1 s at 3 × (2 − t) per second: about 0.57.
    EXPECT_NEAR(peak, 0.57f, 0.05f);
    // Settling: a small dip below zero, then gone.
    StepSeconds(0.3);
    EXPECT_LT(game::SniperRecoil::AddedHeight, 0.f);
    EXPECT_GT(game::SniperRecoil::AddedHeight, -0.05f);
    StepSeconds(0.4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(game::SniperRecoil::AddedHeight, 0.f);
}

}  // namespace
