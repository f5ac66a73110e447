#pragma once
// Figure shapes and props: what a posed figure is drawn as, described by the content and
// registered by name. The renderer knows no particular body: for each figure it samples the pose,
// lets the shape adjust it, computes the joints with the shape's proportions, asks the shape for
// its pieces and adds the prop held in the hand.
//
// - A FigureShape builds a body from the figure's joints: tapered bones and balls in figure space
//   (feet at y = 0, facing +z, see AnimationPose.h), coloured from the figure's colour. It names
//   the props held by pose kind when the figure leaves the choice to it, may swap a prop for
//   another of its own (a big body's heavier weapon), scales its props, and sizes the soft shadow
//   under it (0: none, for bodies off the ground).
// - A FigureProp is plain data: pieces in the frame of the hand that holds it (x along the
//   forearm, y up, z across), so it follows the arm in any pose.
//
// Both live in process-wide libraries (NamedLibrary.h): adding a name again replaces the item for
// later lookups; figures that already hold the old one keep it.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/core/NamedLibrary.h"

namespace engine {

// The pieces a figure is drawn with, in figure space; radii in figure units.
struct FigurePieces {
    struct Bone {
        glm::vec3 a, b;
        float ra, rb;
        glm::vec4 color;
    };
    struct Ball {
        glm::vec3 center;
        float radius;
        glm::vec4 color;
    };
    std::vector<Bone> bones;
    std::vector<Ball> balls;

    void AddBone(const glm::vec3& a, const glm::vec3& b, float ra, float rb,
                 const glm::vec4& color) {
        bones.push_back({a, b, ra, rb, color});
    }
    void AddBall(const glm::vec3& c, float r, const glm::vec4& color) {
        balls.push_back({c, r, color});
    }
    void Clear() {
        bones.clear();
        balls.clear();
    }
};

// What a shape's build sees of one figure.
struct FigureFrame {
    const Pose& pose;
    const FigureJoints& joints;
    glm::vec4 color;  // the figure's body colour
    bool dead;        // its clip is a death
    float time;       // seconds: the frame's clock plus the pose time, for motion a clip lacks
};

struct FigureProp {
    // Which hand holds it: the right (1) or the left (0).
    int hand = 1;
    struct Piece {
        glm::vec3 a{0.f}, b{0.f};  // hand frame: x along the forearm, y up, z across
        float ra = 0.02f, rb = 0.02f;
        glm::vec4 color{1.f};
        bool ball = false;  // a ball at `a` of radius `ra`
    };
    std::string name;
    std::vector<Piece> pieces;

    const std::string& Name() const { return name; }
};

struct FigureShape {
    std::string name;
    FigureDimensions dims;
    // Changes a living figure's sampled pose (a hunch, reaching arms); may be empty.
    std::function<void(Pose&)> adjustPose;
    // Adds the body's pieces; required.
    std::function<void(const FigureFrame&, FigurePieces&)> build;
    // The prop held by pose kind when the figure leaves the choice to its shape ("" empty hands).
    std::map<PoseKind, std::string> autoProps;
    // Props this body holds as another (by name), and the scale of every prop it holds.
    std::map<std::string, std::string, std::less<>> propSwaps;
    float propScale = 1.f;
    // Radius of the shadow disc under the figure, in figure units; 0 draws none.
    float shadowRadius = 0.45f;

    const std::string& Name() const { return name; }
};

class FigureShapeLibrary : public NamedLibrary<FigureShape> {};
class FigurePropLibrary : public NamedLibrary<FigureProp> {};

using FigureShapeRef = std::shared_ptr<const FigureShape>;
using FigurePropRef = std::shared_ptr<const FigureProp>;

// How a figure's prop is chosen: by its shape for the clip (Auto), the named one always
// (Always), or the named one whenever its shape would hold something for the clip (InAction: a
// figure with a tool shows it while it works and has empty hands while it walks).
enum class FigurePropMode { Auto, Always, InAction };

// The prop a figure of this shape holds (after the shape's swaps); nullptr for empty hands.
FigurePropRef ResolveFigureProp(const FigureShape& shape, FigurePropMode mode,
                                std::string_view chosen, const AnimationClip* clip);

// One figure's pieces in figure space: the body for the pose and the prop, placed in its hand.
// Returns the joints the body was built on.
FigureJoints BuildFigurePieces(const FigureShape& shape, const FigureProp* prop,
                               const AnimationClip* clip, float poseTime, const glm::vec4& color,
                               float clock, FigurePieces& out);

}  // namespace engine
