/*
 * Takes a snapshot of a World as flat draw lists for a renderer. The scene comes first: the camera
 * is chosen and its frustum built, then meshes, sprites and figures are placed, moved back to the
 * shown moment and tested against that frustum before they are listed. The UI follows in two
 * passes, one gathering the tints of the controls and one emitting draws in element order. The
 * draws point at live objects, so a frame must not be used after those objects are gone.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Takes the first directional light in list order, whatever its intensity. The pointer leads into
// `lights`, so it is good only until that list changes.
const LightDraw* RenderFrame::MainLight() const {
    for (const LightDraw& l : lights) {
        if (l.type == LightType::Directional) {
            return &l;
        }
    }
    return nullptr;
}

namespace {

// The six planes of a view-projection, pointing inwards (x, y, z normal; w offset).
class Frustum {
public:
    // glm indexes a matrix by column first, so these four vectors gather the rows.
    explicit Frustum(const glm::mat4& m) {
        glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
        glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
        glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
        glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
        // A point is inside when -w <= x <= w, and likewise for y and z. The left side, for
        // instance, is x + w >= 0, which is the plane r3 + r0.
        _planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // With unit normals the plane equation gives a true distance, which Sees can compare with
        // a radius.
        for (glm::vec4& p : _planes) {
            p /= glm::length(glm::vec3(p));
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane. A centre 2 units outside with
    // radius 3 still passes, since -2 is not below -3. Near a corner a sphere may pass without
    // being in view, which costs a draw but loses nothing visible.
    bool Sees(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : _planes) {
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> _planes;
};

// The sphere around a unit cube placed by `m`.
float UnitCubeRadius(const glm::mat4& m) {
    // For axes at right angles this is half the box's diagonal: an unscaled cube gives 0.5 *
    // sqrt(3), about 0.87. Squared lengths make it indifferent to the negative scales of flipped
    // sprites.
    return 0.5f * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) +
                            glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                            glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
}

float LargestAxis(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Falls back to the first enabled camera in the render system's list when there is no main one.
// Null means the scene is listed without a view.
Camera* FrameCamera(const World& world, const RenderSystem* render) {
    if (Camera* main = Camera::Main(world)) {
        return main;
    }
    if (render) {
        for (Camera* c : render->Cameras()) {
            if (c->IsActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

// How far the object is drawn from where it stands: back along its last step's move, by the part
// of a step that the shown frame has not reached yet.
glm::vec3 InterpolationShift(const RenderSystem& render, const Object& object) {
    glm::vec3 previous;
    if (render.Interpolation() >= 1.f || !render.PreviousPosition(object, previous)) {
        return glm::vec3(0.f);
    }
    // With Interpolation() at 0.25 and a move from 0 to 4, the shift is -0.75 * 4 = -3, so the
    // object is drawn at 1, a quarter of the way.
    return (render.Interpolation() - 1.f) * (object.GetTransform().Position() - previous);
}

// Adds to the translation column, so the shift is in world space and untouched by the object's
// rotation and scale.
void Shift(glm::mat4& m, const glm::vec3& by) {
    m[3] += glm::vec4(by, 0.f);
}

void AddScene(World& world, const RenderSystem& render, RenderFrame& out) {
    Camera* camera = FrameCamera(world, &render);
    std::optional<Frustum> frustum;
    if (camera) {
        CameraView& v = out.camera;
        v.present = true;
        const glm::vec3 shift = InterpolationShift(render, camera->GetObject());
        // Moving the camera by `shift` equals moving the world by -shift before the view is
        // applied, hence the factor on the right.
        v.view = camera->ViewMatrix() * glm::translate(glm::mat4(1.f), -shift);
        v.projection = camera->ProjectionMatrix();
        v.position = camera->GetTransform().Position() + shift;
        v.forward = camera->GetTransform().Forward();
        v.clear = camera->ClearMode();
        v.background = camera->BackgroundColor();
        v.nearClip = camera->NearClip();
        v.farClip = camera->FarClip();
        v.orthographic = camera->Orthographic();
        // Built from the shifted view, so that culling agrees with the picture shown.
        frustum.emplace(v.projection * v.view);
    }
    // Without a camera nothing is culled.
    auto visible = [&](const glm::vec3& center, float radius) {
        return !frustum || frustum->Sees(center, radius);
    };

    // Lights skip the view test, as one outside the view can still light what is inside it.
    for (const Light* l : render.Lights()) {
        if (!l->IsActiveAndEnabled()) {
            continue;
        }
        LightDraw d;
        d.type = l->Type();
        d.position = l->GetTransform().Position();
        d.direction = l->Direction();
        d.color = l->GetColor();
        d.intensity = l->Intensity();
        d.shadows = l->Shadows();
        d.shadowStrength = l->ShadowStrength();
        d.range = l->Range();
        out.lights.push_back(d);
    }

    for (const MeshRenderer* r : render.Meshes()) {
        if (!r->IsActiveAndEnabled()) {
            continue;
        }
        // Applied from right to left: the unit cube is sized, moved to its centre, then placed by
        // the object. Column 3 is therefore the middle of the mesh, which the view test needs, and
        // the shift must come before that test.
        glm::mat4 placed = r->GetTransform().LocalToWorld() *
                           glm::translate(glm::mat4(1.f), r->Center()) *
                           glm::scale(glm::mat4(1.f), r->Size());
        Shift(placed, InterpolationShift(render, r->GetObject()));
        if (!visible(glm::vec3(placed[3]), UnitCubeRadius(placed))) {
            continue;
        }
        const Material& m = *r->SharedMaterial();
        MeshDraw d;
        d.kind = r->Kind();
        d.world = placed;
        d.color = m.color;
        d.emission = m.emission;
        d.transparent = m.transparent;
        d.castShadows = r->CastShadows();
        d.receiveShadows = r->ReceiveShadows();
        d.object = &r->GetObject();
        out.meshes.push_back(d);
    }

    for (const SpriteRenderer* r : render.Sprites()) {
        if (!r->IsActiveAndEnabled() || !r->GetSprite()) {
            continue;
        }
        glm::vec2 size = r->GetSprite()->WorldSize();
        // A flip is a negative scale, which mirrors the sprite about its own middle.
        glm::vec3 scale{r->FlipX() ? -size.x : size.x, r->FlipY() ? -size.y : size.y, 1.f};
        glm::mat4 placed = r->GetTransform().LocalToWorld() * glm::scale(glm::mat4(1.f), scale);
        Shift(placed, InterpolationShift(render, r->GetObject()));
        if (!visible(glm::vec3(placed[3]), UnitCubeRadius(placed))) {
            continue;
        }
        SpriteDraw d;
        d.sprite = r->GetSprite();
        d.world = placed;
        d.color = r->GetColor();
        d.sortingOrder = r->SortingOrder();
        d.object = &r->GetObject();
        out.sprites.push_back(std::move(d));
    }
    // Higher orders go last. The sort must be stable so that sprites of equal order keep their
    // list order from frame to frame.
    std::stable_sort(
        out.sprites.begin(), out.sprites.end(),
        [](const SpriteDraw& a, const SpriteDraw& b) { return a.sortingOrder < b.sortingOrder; });

    for (const StickFigureRenderer* r : render.Figures()) {
        if (!r->IsActiveAndEnabled()) {
            continue;
        }
        glm::mat4 placed =
            r->GetTransform().LocalToWorld() * glm::scale(glm::mat4(1.f), glm::vec3(r->Scale()));
        Shift(placed, InterpolationShift(render, r->GetObject()));
        // The largest axis keeps the sphere big enough when the figure is scaled unevenly.
        if (!visible(glm::vec3(placed[3]),
                     StickFigureRenderer::kBoundsRadius * LargestAxis(placed))) {
            continue;
        }
        // The shape is asked for only after the view test, so culled figures do not reach
        // ResolvedShape here.
        const FigureShapeRef& shape = r->ResolvedShape();
        if (!shape) {
            continue;
        }
        FigureDraw d;
        d.shape = shape;
        d.world = placed;
        d.color = r->BodyColor();
        d.propMode = r->PropMode();
        d.prop = r->Prop();
        d.pose = r->PoseName();
        d.poseTime = r->PoseTime();
        d.object = &r->GetObject();
        out.figures.push_back(std::move(d));
    }
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void AddUi(World& world, RenderFrame& out) {
    auto* ui = world.FindSystem<UiSystem>();
    if (!ui) {
        return;
    }
    std::vector<UiElement> elements = ui->Elements();

    // The tint each control puts on its target graphic, wherever that graphic sits.
    std::unordered_map<const UiGraphic*, Color> tints;
    // This needs its own pass: a control's target may belong to an element that comes before the
    // control. If two controls share a target, the later one's tint wins.
    for (const UiElement& e : elements) {
        for (UiSelectable* s : e.object->GetComponents<UiSelectable>()) {
            if (s->Enabled()) {
                if (UiGraphic* g = s->TargetGraphic()) {
                    tints[g] = s->StateTint();
                }
            }
        }
    }

    for (const UiElement& e : elements) {
        // Skips the element's slider fill below as well as its graphics.
        if (e.alpha <= 0.f) {
            continue;
        }
        const Object& o = *e.object;
        UiOutline* outline = o.GetComponent<UiOutline>();
        bool outlined = outline && outline->Enabled();
        for (const auto& component : o.Components()) {
            auto* g = dynamic_cast<const UiGraphic*>(component.get());
            if (!g || !g->Enabled() || g->IsDestroying()) {
                continue;
            }
            auto tinted = tints.find(g);
            Color tint = tinted == tints.end() ? colors::kWhite : tinted->second;
            UiDraw d;
            d.rect = e.layout.rect;
            d.object = &o;
            if (outlined) {
                d.outlined = true;
                d.outlineColor = Faded(outline->GetColor(), e.alpha);
                d.outlineDistance = outline->Distance() * e.layout.unit;
            }
            if (auto* image = dynamic_cast<const UiImage*>(g)) {
                d.kind = UiDrawKind::Image;
                d.color = Faded(image->GetColor() * tint, e.alpha);
                d.sprite = image->GetSprite();
                d.fill = image->FillAmount();
                d.preserveAspect = image->PreserveAspect();
            } else if (auto* text = dynamic_cast<const UiText*>(g)) {
                // Text without runs adds no draw, even when outlined.
                if (text->Runs().empty()) {
                    continue;
                }
                d.kind = UiDrawKind::Text;
                d.color = Faded(text->GetColor() * tint, e.alpha);
                d.alignment = text->Alignment();
                d.runs = text->Runs();
                // Each run carries its own colour, so tint and fade are applied again per run. A
                // run alpha of 0.8 with tint alpha 0.5 and element alpha 0.5 ends at 0.2.
                for (TextRun& run : d.runs) {
                    run.color = Faded(run.color * tint, e.alpha);
                    run.size *= e.layout.unit.y;
                }
            } else {
                continue;
            }
            // An outlined draw is kept even when its own colour is fully clear.
            if (d.color.a <= 0.f && !d.outlined) {
                continue;
            }
            out.ui.push_back(std::move(d));
        }
        // A slider with no fill rect gets a plain fill draw, listed after the element's own
        // graphics.
        if (auto* slider = o.GetComponent<UiSlider>();
            slider && slider->Enabled() && !slider->FillRect()) {
            UiDraw d;
            d.kind = UiDrawKind::SliderFill;
            d.rect = e.layout.rect;
            d.fill = slider->NormalizedValue();
            d.color = Faded(slider->StateTint(), e.alpha);
            d.object = &o;
            out.ui.push_back(std::move(d));
        }
    }

    // An open dropdown list covers everything.
    if (UiDropdown* open = ui->ExpandedDropdown(); open && open->IsActiveAndEnabled()) {
        // Each option adds two draws, the row and then its label, so three options give six. They
        // are appended after all elements, and the row has to precede the label it backs.
        for (int i = 0; i < static_cast<int>(open->Options().size()); ++i) {
            UiDraw row;
            row.kind = UiDrawKind::Image;
            row.rect = open->OptionRect(i);
            row.color = i == open->Value() ? Color(0.85f, 0.85f, 0.85f, 1.f) : colors::kWhite;
            row.object = &open->GetObject();
            UiDraw label = row;
            label.kind = UiDrawKind::Text;
            label.color = colors::kBlack;
            label.alignment = TextAlignment::MiddleLeft;
            TextRun run;
            run.text = open->Options()[static_cast<size_t>(i)];
            run.color = colors::kBlack;
            UiText* caption = open->CaptionText();
            float unit = open->GetUiRect() ? open->GetUiRect()->Resolve().unit.y : 1.f;
            // A caption of size 20 at unit 1.5 gives 30; without a caption the size starts from
            // 14.
            run.size = (caption ? caption->FontSize() : 14.f) * unit;
            label.runs.push_back(std::move(run));
            out.ui.push_back(std::move(row));
            out.ui.push_back(std::move(label));
        }
    }
}

}  // namespace

// The lists and camera are reset first, so one frame can be refilled again and again without
// leftovers. Without a render system, settings and quality fall back to defaults, the scene stays
// empty and the UI is still added.
void BuildRenderFrame(World& world, RenderFrame& out) {
    out.screenSize = world.ScreenSize();
    out.camera = CameraView{};
    out.lights.clear();
    out.meshes.clear();
    out.sprites.clear();
    out.figures.clear();
    out.ui.clear();
    if (const auto* render = world.FindSystem<RenderSystem>()) {
        out.settings = render->Settings();
        out.quality = render->Quality();
        AddScene(world, *render, out);
    } else {
        out.settings = RenderSettings{};
        out.quality = QualitySettings{};
    }
    AddUi(world, out);
}

RenderFrame BuildRenderFrame(World& world) {
    RenderFrame frame;
    BuildRenderFrame(world, frame);
    return frame;
}

}  // namespace engine
