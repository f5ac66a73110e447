/*
 * Fills figure and UI batches in memory and checks the numbers in them, so no image is drawn or
 * compared. The figure tests describe a figure as a FigureDraw, let AddFigure append its bones,
 * balls and ground shadow to a FigureBatch, and measure those pieces or, for portraits, the frame
 * fitted around them. The ShapeBatch test does the same with a sprite and its vertices. Clips,
 * shapes and props are looked up by name in shared libraries, so a test must add its own entries
 * before a figure names them.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "content/FigureShapes.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/render/FigureShape.h"
#include "platform/GlFigures.h"
#include "platform/GlShapes.h"

using engine::FigureDraw;
using engine::FigurePropMode;
using platform::AddFigure;
using platform::FigureBatch;

namespace {

// The initialiser of the local static runs on the first call only, so a test can run alone or in
// any order and still find the game's shapes, which are registered once.
engine::FigureShapeRef Shape(const char* name) {
    static const bool registered = [] {
        content::RegisterFigureShapes();
        return true;
    }();
    (void)registered;
    return engine::FigureShapeLibrary::Find(name);
}

FigureDraw At(glm::vec3 position, float yawDegrees = 0.f, float scale = 1.f,
              const char* shape = "StickFigure") {
    FigureDraw f;
    f.shape = Shape(shape);
    // Scale acts first, then the turn about the vertical axis, then the move, so the figure's
    // origin lands on position whatever its yaw or scale. A yaw of 90 turns local +z to world +x.
    f.world = glm::translate(glm::mat4(1.f), position) *
              glm::rotate(glm::mat4(1.f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
              glm::scale(glm::mat4(1.f), glm::vec3(scale));
    f.color = engine::colors::kRed;
    return f;
}

// Starts inside out, so the first piece sets both corners; with no pieces lo stays above hi.
struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};
// The w of a bone end or a ball centre is its radius, so it is taken off and added on along the
// three axes: an end at y 2 with radius 0.1 reaches up to 2.1.
Extent ExtentOf(const FigureBatch& b) {
    Extent e;
    for (const auto& bone : b.bones) {
        for (const glm::vec4& p : {bone.start, bone.end}) {
            e.lo = glm::min(e.lo, glm::vec3(p) - glm::vec3(p.w));
            e.hi = glm::max(e.hi, glm::vec3(p) + glm::vec3(p.w));
        }
    }
    for (const auto& ball : b.balls) {
        e.lo = glm::min(e.lo, glm::vec3(ball.centerRadius) - glm::vec3(ball.centerRadius.w));
        e.hi = glm::max(e.hi, glm::vec3(ball.centerRadius) + glm::vec3(ball.centerRadius.w));
    }
    return e;
}

TEST(GlFigures, AFigureStandsOnItsSpotAtItsScale) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        FigureBatch batch;
        AddFigure(At({10, 0, 5}, 0.f, scale), 0.f, batch);  // no clip: the rest pose
        const Extent e = ExtentOf(batch);
        EXPECT_NEAR(e.lo.y, 0.f, 0.1f * scale);
        // The tolerance grows with the figure: at scale 2 the top must lie within 0.3 of 3.7.
        EXPECT_NEAR(e.hi.y, 1.85f * scale, 0.15f * scale);
        EXPECT_NEAR((e.lo.x + e.hi.x) * 0.5f, 10.f, 0.1f * scale);
        EXPECT_NEAR((e.lo.z + e.hi.z) * 0.5f, 5.f, 0.2f * scale);
        ASSERT_EQ(batch.groundShadows.size(), 1u);
        EXPECT_EQ(glm::vec3(batch.groundShadows[0]), glm::vec3(10, 0, 5));
        for (const auto& bone : batch.bones) {
            EXPECT_EQ(bone.color.a, 1.f);
        }
    }
}

TEST(GlFigures, ARifleWhileAimingPointsTheWayTheFigureFaces) {
    engine::ClipLibrary::Add(
        engine::AnimationClip("FigureTest/Aim", 1.f, true, engine::PoseKind::Aim));
    for (float yaw : {90.f, -90.f}) {
        SCOPED_TRACE(yaw);
        FigureDraw f = At({0, 0, 0}, yaw);
        f.pose = "FigureTest/Aim";
        FigureBatch bare;
        FigureDraw unarmed = f;
        // Always with an empty prop name keeps the aiming pose but drops the rifle, so the two
        // batches differ by the rifle alone.
        unarmed.propMode = FigurePropMode::Always;  // and no prop named: empty hands
        AddFigure(unarmed, 0.f, bare);
        FigureBatch armed;
        AddFigure(f, 0.f, armed);
        // The rifle's two pieces come after the body; its barrel runs toward +x for yaw 90.
        ASSERT_EQ(armed.bones.size(), bare.bones.size() + 2);
        // Pieces are appended in order, so the bone count of the unarmed figure is the index of
        // the first rifle piece.
        const auto& barrel = armed.bones[bare.bones.size()];
        // Multiplying by this sign lets one check serve both yaws: at -90 the barrel runs toward
        // -x, and the product is positive again.
        const float facing = yaw > 0.f ? 1.f : -1.f;
        EXPECT_GT((barrel.end.x - barrel.start.x) * facing, 0.5f);
    }
}

TEST(GlFigures, OnlyFiguresThatAreNotDyingCountAsAlive) {
    engine::ClipLibrary::Add(
        engine::AnimationClip("FigureTest/Death", 1.f, false, engine::PoseKind::Death));
    engine::ClipLibrary::Add(
        engine::AnimationClip("FigureTest/Run", 1.f, true, engine::PoseKind::Run));
    FigureBatch batch;
    const struct {
        const char* shape;
        const char* pose;
    } figures[] = {{"StickFigure", "FigureTest/Run"},
                   {"Giant", "FigureTest/Death"},
                   {"Spider", "FigureTest/Run"},
                   {"Wasp", "FigureTest/Death"},
                   {"Zombie", "Nowhere/Missing"}};
    // The five figures go into one batch so that its counters add up. The size before and after
    // shows that each one drew something, including the one whose pose names no clip.
    for (const auto& f : figures) {
        FigureDraw d = At({0, 0, 0}, 0.f, 1.f, f.shape);
        d.pose = f.pose;
        const size_t before = batch.bones.size() + batch.balls.size();
        AddFigure(d, 0.f, batch);
        EXPECT_GT(batch.bones.size() + batch.balls.size(), before);
    }
    EXPECT_EQ(batch.figures, 5);
    // The two running figures and the one with the missing pose count as alive; the two in a death
    // pose do not, though they are still drawn and counted in figures.
    EXPECT_EQ(batch.alive, 3);
    // Fliers cast no shadow on a ground they are not on.
    EXPECT_EQ(batch.groundShadows.size(), 4u);
}

// The renderer draws whatever a shape builds, placed and scaled by the figure's transform, and the
// prop in the frame of the hand that holds it.
TEST(GlFigures, AShapeDrawsItsOwnPiecesAndItsPropFollowsTheHand) {
    engine::FigureShape shape;
    shape.name = "FigureTest/Post";
    shape.build = [](const engine::FigureFrame& f, engine::FigurePieces& out) {
        out.AddBone({0, 0, 0}, {0, 2, 0}, 0.1f, 0.05f, f.color);
        // The ball marks the hand, so the test can read the hand's position back from the batch
        // without working out the pose itself.
        out.AddBall(f.joints.hand[1], 0.2f, f.color);
    };
    // Aiming asks for the stick, the swap turns that into the long stick, and only the long one is
    // added to the prop library. A second bone in the batch therefore shows that the swap took
    // place.
    shape.autoProps = {{engine::PoseKind::Aim, "FigureTest/Stick"}};
    shape.propSwaps = {{"FigureTest/Stick", "FigureTest/LongStick"}};
    shape.propScale = 2.f;
    // A radius of zero means no ground shadow, which the idle batch confirms.
    shape.shadowRadius = 0.f;
    engine::FigureShapeLibrary::Add(shape);
    engine::FigureProp stick;
    stick.name = "FigureTest/LongStick";
    stick.pieces = {{{0, 0, 0}, {1, 0, 0}, 0.05f, 0.05f, {0, 1, 0, 1}, false}};
    engine::FigurePropLibrary::Add(stick);
    engine::ClipLibrary::Add(
        engine::AnimationClip("FigureTest/AimToo", 1.f, true, engine::PoseKind::Aim));
    engine::ClipLibrary::Add(
        engine::AnimationClip("FigureTest/Idle", 1.f, true, engine::PoseKind::Idle));

    FigureDraw d = At({5, 0, 0}, 90.f, 3.f);
    d.shape = engine::FigureShapeLibrary::Find("FigureTest/Post");
    d.pose = "FigureTest/Idle";
    FigureBatch idle;
    AddFigure(d, 0.f, idle);
    ASSERT_EQ(idle.bones.size(), 1u) << "no prop while idle";
    ASSERT_EQ(idle.balls.size(), 1u);
    EXPECT_TRUE(idle.groundShadows.empty());
    // The post's top at (0, 2, 0) is scaled by 3 to height 6 and moved to x 5; the yaw leaves it
    // alone because it lies on the turning axis. Radii scale too, from 0.1 to 0.3.
    EXPECT_LT(glm::distance(glm::vec3(idle.bones[0].end), glm::vec3(5, 6, 0)), 1e-4f);
    EXPECT_FLOAT_EQ(idle.bones[0].start.w, 0.3f);

    d.pose = "FigureTest/AimToo";
    FigureBatch aiming;
    AddFigure(d, 0.f, aiming);
    ASSERT_EQ(aiming.bones.size(), 2u) << "the swapped prop while aiming";
    const auto& prop = aiming.bones[1];
    // The stick starts at its own origin, so its start must coincide with the ball drawn at the
    // hand.
    EXPECT_LT(glm::distance(glm::vec3(prop.start), glm::vec3(aiming.balls[0].centerRadius)), 1e-4f)
        << "in the hand";
    // The stick's length of 1 is multiplied by the shape's propScale of 2 and the figure's scale
    // of 3.
    EXPECT_NEAR(glm::length(glm::vec3(prop.end - prop.start)), 6.f, 1e-3f) << "1 × 2 × 3";
    EXPECT_GT(prop.end.x - prop.start.x, 4.f) << "along the aiming arm, which points to +x";

    // Named by the figure: always held, or held only where the shape would hold something.
    d.prop = "FigureTest/LongStick";
    d.pose = "FigureTest/Idle";
    // The pose is idle, where this shape holds nothing by itself, so Always gives the post and the
    // stick while InAction gives the post alone.
    for (const auto& [mode, bones] :
         {std::pair{FigurePropMode::Always, 2u}, std::pair{FigurePropMode::InAction, 1u}}) {
        d.propMode = mode;
        FigureBatch b;
        AddFigure(d, 0.f, b);
        EXPECT_EQ(b.bones.size(), bones) << static_cast<int>(mode);
    }
}

// A portrait is shown 64 px square on the unit buttons: every stroke of the figure must be at
// least 3 px wide there, its head at least 7 px, and the figure must fill the square (framed by its outline as seen, not
// by its depth), without reaching past it.
TEST(GlFigures, APortraitFillsItsSquareWithStrokesThatReadAtIconSize) {
    constexpr float kShownPx = 64.f;
    struct Case {
        const char* shape;
        const char* prop;
    };
    for (const Case& c :
         {Case{"StickFigure", "Sword"}, Case{"StickFigure", "Rifle"}, Case{"StickFigure", "Spear"},
          Case{"StickFigure", "Knife"}, Case{"Robot", ""}, Case{"Spider", ""}}) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.prop);
        FigureDraw d = At({0.f, 0.f, 0.f}, 215.f, 1.f, c.shape);
        ASSERT_TRUE(d.shape);
        d.prop = c.prop;
        // Cases without a prop name use Auto, which leaves the choice to the shape, since Always
        // would mean empty hands.
        d.propMode = *c.prop ? FigurePropMode::Always : FigurePropMode::Auto;
        FigureBatch b;
        AddFigure(d, 0.f, b);
        const platform::PortraitFrame frame = platform::FrameForPortrait(b);
        ASSERT_GT(frame.halfSide, 0.f);
        // The frame is 2 × halfSide units across, so a halfSide of 1 would give 32 px per unit.
        // The assertion before it keeps this from dividing by zero.
        const float pxPerUnit = kShownPx / (2.f * frame.halfSide);
        float thinnest = 1e9f;
        // Takes a piece's end as a ball: it updates the thinnest stroke seen and checks that the
        // ball stays within the frame. Depth has its own half size, because it does not affect how
        // large the figure appears.
        auto check = [&](const glm::vec3& p, float r) {
            thinnest = std::min(thinnest, 2.f * r * pxPerUnit);
            EXPECT_LE(std::abs(p.x - frame.centre.x) + r, frame.halfSide + 1e-4f);
            EXPECT_LE(std::abs(p.y - frame.centre.y) + r, frame.halfSide + 1e-4f);
            EXPECT_LE(std::abs(p.z - frame.centre.z) + r, frame.halfDepth + 1e-4f);
        };
        for (const auto& bone : b.bones) {
            check(glm::vec3(bone.start), bone.start.w);
            check(glm::vec3(bone.end), bone.end.w);
        }
        for (const auto& ball : b.balls) {
            check(glm::vec3(ball.centerRadius), ball.centerRadius.w);
        }
        EXPECT_GE(thinnest, 3.f);
        float head = 0.f;
        for (const auto& ball : b.balls) {
            head = std::max(head, 2.f * ball.centerRadius.w * pxPerUnit);
        }
        EXPECT_GE(head, 7.f) << "the head (or a body) is a blob the eye finds";
        const Extent e = ExtentOf(b);
        // Only the larger of width and height has to fill the square, to at least 60.8 of the 64
        // px; a tall narrow figure may leave room at its sides.
        const float seen = std::max(e.hi.x - e.lo.x, e.hi.y - e.lo.y);
        EXPECT_GE(seen * pxPerUnit, 0.95f * kShownPx);
    }
    // With no pieces there is nothing to frame, and a halfSide of zero tells the caller so.
    FigureBatch none;
    EXPECT_EQ(platform::FrameForPortrait(none).halfSide, 0.f);
}

// A 200 × 100 image in a 100 × 100 rectangle shrinks to 100 × 50 and is centred, which puts its
// edges at y 25 and 75. The fill share travels in extent.w of the vertices, next to the position
// across the image in extent.z.
TEST(ShapeBatch, ImagesKeepTheirAspectFillFromTheLeftAndOutlineBehind) {
    auto wide = engine::MakeSprite(
        "wide", {200, 100},
        {{engine::SpriteShape::Rectangle, {0, 0, 1, 1}, engine::colors::kWhite}});
    engine::UiDraw d;
    d.rect = {0, 0, 100, 100};
    d.sprite = wide;
    d.preserveAspect = true;
    d.fill = 0.5f;
    platform::FontAtlas font;  // images use no glyphs
    platform::ShapeBatch batch;
    batch.AddUi(d, font);
    ASSERT_EQ(batch.vertices.size(), 4u);
    float y0 = 1e9f, y1 = -1e9f;
    for (const auto& v : batch.vertices) {
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
        EXPECT_FLOAT_EQ(v.extent.w, 0.5f);
        EXPECT_FLOAT_EQ(v.extent.z, v.position.x / 100.f);  // u across the image
    }
    EXPECT_FLOAT_EQ(y0, 25.f);
    EXPECT_FLOAT_EQ(y1, 75.f);

    d.outlined = true;
    d.outlineColor = engine::colors::kBlack;
    d.outlineDistance = {2, 3};
    // Without clearing, the four vertices of the first draw would stay in front and shift the
    // indices below.
    batch.Clear();
    batch.AddUi(d, font);
    // Five quads of four vertices: the copies take 0 to 15 and the image starts at 16. The first
    // copy is moved by (+2, +3), so its corner goes from (0, 25) to (2, 28).
    ASSERT_EQ(batch.vertices.size(), 20u);
    // Four dark copies offset diagonally come first, the image itself last.
    EXPECT_EQ(batch.vertices[0].color, engine::colors::kBlack);
    EXPECT_FLOAT_EQ(batch.vertices[0].position.x, 2.f);
    EXPECT_FLOAT_EQ(batch.vertices[0].position.y, 25.f + 3.f);
    EXPECT_EQ(batch.vertices[16].color, engine::colors::kWhite);
}

}  // namespace
