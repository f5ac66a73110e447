#include "platform/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteFigure.h"
#include "platform/GlCore.h"
#include "platform/GlFigures.h"
#include "platform/GlMeshes.h"
#include "platform/GlShaders.h"
#include "platform/GlShapes.h"
#include "platform/GlText.h"
#include "platform/HeapPages.h"

namespace platform {

namespace {

using engine::MeshKind;

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;
};

// One corner of a figure piece's quad: the piece's two ends (a ball's are the same) and its
// colour; which corner it is comes from its index.
struct FigureVertex {
    glm::vec4 a, b, color;
};

// A static mesh with a per-instance buffer of the given layout.
struct GpuMesh {
    gl::VertexArray vao;
    gl::Buffer vertices;
    gl::Buffer indices;
    gl::Buffer instances;
    GLsizei indexCount = 0;
    size_t triangles = 0;
};

void Upload(GpuMesh& mesh, const MeshData& data) {
    mesh.vao.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.triangles = data.TriangleCount();
}

// Instance attributes from location 2 on: `vec4s` four-float columns, one step per instance.
void InstanceLayout(GpuMesh& mesh, int vec4s) {
    mesh.vao.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances.Id());
    const GLsizei stride = static_cast<GLsizei>(vec4s * sizeof(glm::vec4));
    for (int i = 0; i < vec4s; ++i) {
        const GLuint location = static_cast<GLuint>(2 + i);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<size_t>(i) * sizeof(glm::vec4)));
        glVertexAttribDivisor(location, 1);
    }
}

template <class T>
void StreamInstances(GpuMesh& mesh, const std::vector<T>& items) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances.Id());
    const auto bytes = static_cast<GLsizeiptr>(items.size() * sizeof(T));
    // Orphan the old storage so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, items.data());
}

// What the figure shaders need of the view: the eye (xyz, w = 1) or, for an orthographic view,
// the way it looks (w = 0); a pixel's size at distance 1 (or anywhere, orthographic) for a view
// `height` pixels tall; and whether outlines fade into sample coverage.
void SetFigureView(const gl::Program& p, const glm::vec4& eye, const glm::mat4& projection,
                   int height, bool smooth) {
    const float pixel = 2.f / (std::max(std::abs(projection[1][1]), 1e-6f) *
                               static_cast<float>(std::max(height, 1)));
    glUniform4fv(p.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform1f(p.Uniform("uPixel"), pixel);
    glUniform1f(p.Uniform("uSmooth"), smooth ? 1.f : 0.f);
}

MeshShape ShapeOf(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return MeshShape::Box;
        case MeshKind::Sphere:
            return MeshShape::Sphere;
        case MeshKind::Cylinder:
            return MeshShape::Cylinder;
        case MeshKind::Capsule:
            return MeshShape::Capsule;
        case MeshKind::Cone:
            return MeshShape::Cone;
        case MeshKind::Plane:
            return MeshShape::Plane;
        case MeshKind::Quad:
            return MeshShape::Quad;
    }
    return MeshShape::Box;
}

constexpr int kMeshKinds = static_cast<int>(MeshKind::Quad) + 1;
// One mesh per kind and detail: slot = kind * kMeshDetails + detail.
constexpr int kMeshSlots = kMeshKinds * kMeshDetails;
constexpr size_t Slot(MeshKind kind, int detail) {
    return static_cast<size_t>(static_cast<int>(kind) * kMeshDetails + detail);
}
constexpr MeshKind KindOfSlot(int slot) {
    return static_cast<MeshKind>(slot / kMeshDetails);
}

// The detail a mesh gets for its radius on screen in pixels: round shapes a few dozen pixels
// across lose sides and rings that no one could count, specks (shots in flight) nearly all.
int DetailFor(float pixels) {
    return pixels < 4.f ? 2 : pixels < 24.f ? 1 : 0;
}

// How far the camera is from a mesh's box (every shape fits the unit cube of its matrix): 0
// inside. Used to draw opaque meshes nearest first, so that the depth test spares the pixels
// they hide (stacked ground slabs come out top first). Assumes no shear, which only ordering
// would notice.
float BoxDistance(const glm::mat4& m, const glm::vec3& eye) {
    const glm::vec3 d = eye - glm::vec3(m[3]);
    glm::vec3 outside{0.f};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(m[i]);
        const float length2 = glm::dot(axis, axis);
        if (length2 <= 0.f) {
            continue;
        }
        const float local = glm::dot(axis, d) / length2;
        const float beyond = local - std::clamp(local, -0.5f, 0.5f);
        outside += axis * beyond;
    }
    return glm::length(outside);
}

// Centre and radius of the sphere around a mesh's unit cube.
glm::vec4 BoundingSphere(const glm::mat4& m) {
    const float r2 = glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) +
                     glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                     glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return {glm::vec3(m[3]), 0.5f * std::sqrt(r2)};
}

int FogModeOf(const engine::RenderSettings& s) {
    if (!s.fog) {
        return 0;
    }
    switch (s.fogMode) {
        case engine::FogMode::Linear:
            return 1;
        case engine::FogMode::Exponential:
            return 2;
        case engine::FogMode::ExponentialSquared:
            return 3;
    }
    return 1;
}

// The variants of one shader, each built the first time a frame asks for its defines. A variant
// the driver refuses is logged once and stands in for by the first one (built at start-up).
class ShaderVariants {
public:
    ShaderVariants(const char* name, const char* vertex, const char* fragment)
        : _name(name), _vertex(vertex), _fragment(fragment) {}

    const gl::Program* Get(const std::string& defines, std::string* error = nullptr) {
        auto it = _built.find(defines);
        if (it == _built.end()) {
            std::string message;
            gl::Program p = gl::Program::Build(_name, _vertex, _fragment, &message, defines);
            if (!p.Valid()) {
                if (error) {
                    *error = message;
                }
                if (_built.empty()) {
                    return nullptr;
                }
                engine::LogWarning("Renderer: " + message);
            }
            it = _built.emplace(defines, std::move(p)).first;
            if (_first.empty() && it->second.Valid()) {
                _first = defines;
            }
        }
        return it->second.Valid() ? &it->second : &_built.at(_first);
    }

private:
    const char* _name;
    const char* _vertex;
    const char* _fragment;
    std::unordered_map<std::string, gl::Program> _built;
    std::string _first;
};

std::string LitDefines(int fogMode, bool shadows) {
    return "#define FOG_MODE " + std::to_string(fogMode) + "\n#define SHADOWS " +
           (shadows ? "1\n#define SHADOW_FROM_VERTEX 1\n" : "0\n");
}

std::string ShapeDefines(int mode, int kind, int fogMode) {
    return "#define MODE " + std::to_string(mode) + "\n#define SHAPE_KIND " + std::to_string(kind) +
           "\n#define FOG_MODE " + std::to_string(fogMode) + "\n";
}

glm::vec3 Rgb(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

constexpr int kShadowMapSize = 1024;

// The frame drawn with several samples per pixel, resolved into the window at the end. Made
// again when the window's size or the sample count changes.
struct MultisampleTarget {
    gl::Framebuffer fbo;
    gl::Renderbuffer color, depth;
    glm::ivec2 size{0};
    int samples = 0;
    bool complete = false;

    bool Prepare(glm::ivec2 want, int wantSamples) {
        if (want == size && wantSamples == samples) {
            return complete;
        }
        size = want;
        samples = wantSamples;
        glBindRenderbuffer(GL_RENDERBUFFER, color.Id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth.Id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x,
                                         size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  color.Id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth.Id());
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            engine::LogWarning("Renderer: no multisampled target at " + std::to_string(samples) +
                               " samples; drawing without anti-aliasing");
        }
        return complete;
    }

    void Resolve() const {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo.Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

// The frame drawn at one sample a pixel into a texture, for the edge-smoothing pass to read.
// Made again when the window's size changes.
struct SmoothingTarget {
    gl::Framebuffer fbo;
    gl::Texture color;
    gl::Renderbuffer depth;
    glm::ivec2 size{0};
    bool complete = false;

    bool Prepare(glm::ivec2 want) {
        if (want == size) {
            return complete;
        }
        size = want;
        glBindTexture(GL_TEXTURE_2D, color.Id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth.Id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth.Id());
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            engine::LogWarning("Renderer: no target for smoothing edges; drawing without it");
        }
        return complete;
    }
};

// The mesh and figure programs of one fog and shadow variant.
struct LitPrograms {
    gl::Program mesh, figure;
};

struct GlRenderer::Impl {
    // `mesh` and `figure` are the frame's fog and shadow variant (SelectLitPrograms swaps them in).
    gl::Program mesh, figure, sky, depth, smoothPass;
    ShaderVariants shapeVariants{"shape", shaders::kShapeVertex, shaders::kShapeFragment};
    std::unordered_map<std::string, LitPrograms> litParked;
    std::unordered_set<std::string> litRefused;
    std::string litDefines;
    gl::Framebuffer shadowFbo;
    gl::Texture shadowMap;
    glm::mat4 shadowMatrix{1.f};
    float shadowStrength = 0.f;  // 0: no shadow map this frame
    std::array<GpuMesh, kMeshSlots> meshes;
    // Figure pieces, four vertices each, all in one indexed draw.
    gl::VertexArray figureVao;
    gl::Buffer figureVertices, figureIndices;
    size_t figureQuads = 0;  // quads the index buffer holds
    std::vector<FigureVertex> figureStream;
    gl::VertexArray emptyVao;  // the sky's triangle comes from gl_VertexID
    gl::VertexArray shapeVao;
    gl::Buffer shapeVertices, shapeIndices;
    gl::Texture atlas;
    // Unit portraits: each distinct figure drawn once into a cell of one picture texture.
    gl::Framebuffer portraitFbo;
    gl::Texture portraitColor, portraitDepth;
    bool portraitsReady = false, portraitsFailed = false;
    int portraitNext = 0;
    std::unordered_map<std::string, engine::Rect> portraitCells;            // by figure key
    std::unordered_map<const engine::Sprite*, engine::Rect> framePictures;  // this frame's
    MultisampleTarget multisample;
    SmoothingTarget smoothing;
    int maxSamples = 0;
    bool software = false;

    engine::RenderFrame frame;
    FontAtlas font;
    FigureBatch figures;
    ShapeBatch shapes;
    std::array<std::vector<MeshInstance>, kMeshSlots> opaque;
    std::array<std::vector<MeshInstance>, kMeshSlots> casters;
    std::vector<std::pair<float, const engine::MeshDraw*>> transparent;
    std::vector<MeshInstance> single;
    std::vector<std::pair<float, MeshInstance>> nearFirst;

    bool Init(std::string* error);
    bool SelectLitPrograms(int fogMode, bool shadows, std::string* error);
    void UploadAtlas();
    void SetLighting(const gl::Program& p) const;
    void SetFog(const gl::Program& p, bool on) const;
    void DrawShapes(const glm::mat4& matrix, bool fog, RenderStats& stats);
    void DrawShadowMap(RenderStats& stats);

    // The parts of a frame, in the order Render runs them.
    void SortMeshes();
    engine::CameraClear ClearTarget(glm::ivec2 size) const;
    void DrawOpaqueMeshes(RenderStats& stats);
    void DrawFigures(float time, RenderStats& stats);
    size_t DrawFigurePieces();
    void DrawSky(const glm::mat4& viewProj, RenderStats& stats);
    void DrawBlendedWorld(const engine::World& world, const glm::mat4& viewProj,
                          RenderStats& stats);
    void DrawTransparentMeshes(RenderStats& stats);
    void DrawUi(const std::vector<std::string>& overlay, glm::ivec2 size, RenderStats& stats);
    void SmoothIntoWindow(RenderStats& stats);
    bool ReadyPortraits();
    void DrawPortrait(const engine::SpriteFigure& figure, int cell);
    void DrawPortraits();
};

bool GlRenderer::Impl::Init(std::string* error) {
    // The most complete variant first: it stands in for any that a driver would refuse.
    if (!SelectLitPrograms(1, true, error)) {
        return false;
    }
    sky = gl::Program::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    depth = gl::Program::Build("depth", shaders::kMeshVertex, shaders::kDepthFragment, error);
    smoothPass =
        gl::Program::Build("smooth", shaders::kSmoothVertex, shaders::kSmoothFragment, error);
    if (!sky.Valid() || !depth.Valid() || !smoothPass.Valid() ||
        !shapeVariants.Get(ShapeDefines(-1, -1, 1), error)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, shadowMap.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.Id(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::LogWarning(
            "Renderer: no shadow map on this driver; shadows are drawn as blobs only");
    }
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        GpuMesh& gm = meshes[static_cast<size_t>(slot)];
        Upload(gm, BuildMesh(ShapeOf(KindOfSlot(slot)), slot % kMeshDetails));
        InstanceLayout(gm, 6);
    }
    // Figure pieces are quads facing the eye, the solid ray-cast inside (GlShaders.cpp).
    figureVao.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, figureVertices.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, figureIndices.Id());
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(FigureVertex),
                              reinterpret_cast<void*>(i * sizeof(glm::vec4)));
    }
    glBindVertexArray(0);

    shapeVao.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, shapeVertices.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeIndices.Id());
    const auto attrib = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(ShapeVertex, position));
    attrib(1, 2, offsetof(ShapeVertex, local));
    attrib(2, 4, offsetof(ShapeVertex, color));
    attrib(3, 4, offsetof(ShapeVertex, shape));
    attrib(4, 4, offsetof(ShapeVertex, extent));
    glBindVertexArray(0);

    glBindTexture(GL_TEXTURE_2D, atlas.Id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    font.LoadDefault();
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples = samples > 1 ? samples : 0;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software = name && gl::IsSoftwareRenderer(name);
    return true;
}

// Puts the frame's variant of the mesh and figure programs in `mesh` and `figure`, keeping the
// others.
bool GlRenderer::Impl::SelectLitPrograms(int fogMode, bool shadows, std::string* error) {
    const std::string defines = LitDefines(fogMode, shadows);
    if (defines == litDefines) {
        return true;
    }
    if (litRefused.count(defines)) {
        return false;
    }
    const auto exchange = [this](LitPrograms& parked) {
        std::swap(parked.mesh, mesh);
        std::swap(parked.figure, figure);
    };
    exchange(litParked[litDefines]);
    if (auto it = litParked.find(defines); it != litParked.end() && it->second.mesh.Valid()) {
        exchange(it->second);
    } else {
        std::string message;
        mesh = gl::Program::Build("mesh", shaders::kMeshVertex, shaders::kLitFragment, &message,
                                  defines);
        figure = mesh.Valid() ? gl::Program::Build("figure", shaders::kFigureVertex,
                                                   shaders::kFigureFragment, &message, defines)
                              : gl::Program{};
        if (!mesh.Valid() || !figure.Valid()) {
            if (error) {
                *error = message;
            }
            if (litDefines.empty()) {
                return false;  // nothing to fall back on at start-up
            }
            engine::LogWarning("Renderer: " + message);
            litRefused.insert(defines);
            exchange(litParked[litDefines]);
            return false;
        }
    }
    litDefines = defines;
    return true;
}

void GlRenderer::Impl::UploadAtlas() {
    if (!font.TakeChanged()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, atlas.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
}

void GlRenderer::Impl::SetFog(const gl::Program& p, bool on) const {
    const engine::RenderSettings& s = frame.settings;
    float mode = 0.f;
    if (on && s.fog) {
        mode = s.fogMode == engine::FogMode::Linear        ? 1.f
               : s.fogMode == engine::FogMode::Exponential ? 2.f
                                                           : 3.f;
    }
    glUniform4f(p.Uniform("uFog"), s.fogStart, s.fogEnd, s.fogDensity, mode);
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(s.fogColor)));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
}

void GlRenderer::Impl::SetLighting(const gl::Program& p) const {
    glm::vec3 direction{0.f, -1.f, 0.f};
    glm::vec3 color{0.f};
    if (const engine::LightDraw* light = frame.MainLight()) {
        direction = glm::normalize(light->direction);
        color = Rgb(light->color) * light->intensity;
    }
    const engine::RenderSettings& s = frame.settings;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(frame.camera.projection * frame.camera.view));
    glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(direction));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(color));
    glUniform3fv(p.Uniform("uAmbient"), 1,
                 glm::value_ptr(Rgb(s.ambientLight) * s.ambientIntensity));
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(p.Uniform("uShadowStrength"), shadowStrength);
    SetFog(p, true);
}

// The main light's depth map of the meshes that cast shadows, over the first shadowDistance in
// front of the camera. Figures cast blob shadows instead: their ray-cast pieces would need a pass
// of their own into the map, shading every piece's pixels again.
void GlRenderer::Impl::DrawShadowMap(RenderStats& stats) {
    shadowStrength = 0.f;
    const engine::LightDraw* sun = frame.MainLight();
    const float range = frame.quality.shadowDistance;
    if (!sun || sun->shadows == engine::LightShadows::None || range <= 0.f ||
        !frame.camera.present || sun->shadowStrength <= 0.f) {
        return;
    }
    bool any = false;
    for (const auto& list : casters) {
        any = any || !list.empty();
    }
    if (!any) {
        return;
    }
    const glm::vec3 dir = glm::normalize(sun->direction);
    const float radius = range * 0.65f;
    const glm::vec3 centre = frame.camera.position + frame.camera.forward * (range * 0.5f);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - dir * radius * 2.f, centre, up);
    // Stable fit: move the map in whole texels only, so edges do not crawl as the camera pans.
    const float texel = 2.f * radius / static_cast<float>(kShadowMapSize);
    const glm::vec4 c = view * glm::vec4(centre, 1.f);
    const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
    view = glm::translate(glm::mat4(1.f), glm::vec3(snapped - glm::vec2(c), 0.f)) * view;
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 5.f);
    shadowMatrix = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.Id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        // Only what can reach the map: the far scenery would cost its vertices for nothing.
        auto& list = casters[static_cast<size_t>(slot)];
        std::erase_if(list, [&](const MeshInstance& i) {
            const glm::vec4 sphere = BoundingSphere(i.model);
            const glm::vec3 at = glm::vec3(view * glm::vec4(glm::vec3(sphere), 1.f));
            const float r = sphere.w;
            return at.x + r < -radius || at.x - r > radius || at.y + r < -radius ||
                   at.y - r > radius || -at.z + r < 0.1f || -at.z - r > radius * 5.f;
        });
        if (list.empty()) {
            continue;
        }
        GpuMesh& gm = meshes[static_cast<size_t>(slot)];
        StreamInstances(gm, list);
        gm.vao.Bind();
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(list.size()));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f) * 0.75f;
}

// The batch in its order, as runs of quads of one kind, each drawn with the shader variant that
// holds only that kind's code (and the sprite shape's, when the run has one shape).
void GlRenderer::Impl::DrawShapes(const glm::mat4& matrix, bool fog, RenderStats& stats) {
    if (shapes.Empty()) {
        return;
    }
    UploadAtlas();
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, portraitColor.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas.Id());
    shapeVao.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, shapeVertices.Id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shapes.vertices.size() * sizeof(ShapeVertex)),
                 shapes.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeIndices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shapes.indices.size() * sizeof(uint32_t)),
                 shapes.indices.data(), GL_STREAM_DRAW);
    const int fogMode = fog ? FogModeOf(frame.settings) : 0;
    const size_t quads = shapes.indices.size() / 6;
    const auto modeOf = [&](size_t q) {
        return static_cast<int>(shapes.vertices[shapes.indices[q * 6]].shape.x + 0.5f);
    };
    const auto kindOf = [&](size_t q) {
        return static_cast<int>(shapes.vertices[shapes.indices[q * 6]].shape.y + 0.5f);
    };
    for (size_t q = 0; q < quads;) {
        const int mode = modeOf(q);
        int kind = mode == static_cast<int>(ShapeMode::Shape) ? kindOf(q) : -1;
        size_t end = q + 1;
        for (; end < quads && modeOf(end) == mode; ++end) {
            if (kind >= 0 && kindOf(end) != kind) {
                kind = -1;
            }
        }
        const gl::Program* p = shapeVariants.Get(ShapeDefines(mode, kind, fogMode));
        p->Use();
        glUniformMatrix4fv(p->Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(p->Uniform("uAtlas"), 0);
        glUniform1i(p->Uniform("uPictures"), 2);
        SetFog(*p, fog);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - q) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(q * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        q = end;
    }
    stats.triangles += static_cast<int>(shapes.indices.size() / 3);
}

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    if (epoxy_gl_version() < 33) {
        if (error) {
            *error = "OpenGL 3.3 is needed";
        }
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->_impl->Init(error)) {
        return nullptr;
    }
    // The process renders between its steps from now on: its heap on large pages.
    KeepHeapOnLargePages();
    return renderer;
}

// Sorts the frame's meshes: opaque ones (and shadow casters) by kind for instanced draws,
// transparent ones with their distance to the camera.
constexpr int kPortraitCell = 128;
constexpr int kPortraitColumns = 8;  // a 1024 × 1024 texture of 64 cells

bool GlRenderer::Impl::ReadyPortraits() {
    if (portraitsReady || portraitsFailed) {
        return portraitsReady;
    }
    constexpr int size = kPortraitCell * kPortraitColumns;
    glBindTexture(GL_TEXTURE_2D, portraitColor.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, portraitDepth.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, portraitFbo.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, portraitColor.Id(),
                           0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, portraitDepth.Id(),
                           0);
    portraitsReady = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!portraitsReady) {
        portraitsFailed = true;
        engine::LogWarning("Renderer: no picture target on this driver; unit portraits show plain");
    }
    return portraitsReady;
}

// One figure into its cell, framed to its own bounds: lit from the viewer's side, no fog, no
// shadow, on a clear background.
void GlRenderer::Impl::DrawPortrait(const engine::SpriteFigure& f, int cell) {
    engine::FigureDraw draw;
    draw.shape = engine::FigureShapeLibrary::Find(f.shape);
    if (!draw.shape) {
        return;
    }
    draw.propMode = f.propMode;
    draw.prop = f.prop;
    draw.color = f.color;
    draw.pose = f.pose;
    draw.poseTime = f.poseTime;
    // Its front (+z) turned towards a viewer standing on -z.
    draw.world = glm::rotate(glm::mat4(1.f), glm::radians(180.f + f.yawDegrees), {0.f, 1.f, 0.f});
    figures.Clear();
    AddFigure(draw, 0.f, figures);
    const PortraitFrame framed = FrameForPortrait(figures);
    if (framed.halfSide <= 0.f) {
        return;
    }
    // The viewer stands so that the figure's nearest plane just fills the cell.
    const glm::vec3 centre = framed.centre;
    const float extent = framed.halfSide;
    const float fov = glm::radians(30.f);
    const float distance = extent / std::tan(0.5f * fov) + framed.halfDepth;
    const glm::vec3 eye = centre - glm::vec3(0.f, 0.f, distance);
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.f), eye));
    const glm::mat4 projection = glm::perspectiveLH_NO(fov, 1.f, 0.05f, distance + 4.f * extent);
    const glm::mat4 viewProj = projection * view;

    const int x = (cell % kPortraitColumns) * kPortraitCell;
    const int y = (cell / kPortraitColumns) * kPortraitCell;
    glBindFramebuffer(GL_FRAMEBUFFER, portraitFbo.Id());
    glViewport(x, y, kPortraitCell, kPortraitCell);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, kPortraitCell, kPortraitCell);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, -0.6f, 0.7f));
    figure.Use();
    glUniformMatrix4fv(figure.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(figure.Uniform("uLightDir"), 1, glm::value_ptr(light));
    glUniform3f(figure.Uniform("uLightColor"), 0.9f, 0.9f, 0.88f);
    glUniform3f(figure.Uniform("uAmbient"), 0.5f, 0.52f, 0.55f);
    glUniform1i(figure.Uniform("uShadowMap"), 1);
    glUniform1f(figure.Uniform("uShadowStrength"), 0.f);
    glUniform4f(figure.Uniform("uFog"), 0.f, 1.f, 0.f, 0.f);
    glUniform3fv(figure.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
    SetFigureView(figure, {eye, 1.f}, projection, kPortraitCell, false);
    DrawFigurePieces();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    figures.Clear();
}

// The portraits this frame's UI shows: each figure is drawn the first time it is seen.
void GlRenderer::Impl::DrawPortraits() {
    framePictures.clear();
    constexpr int kCells = kPortraitColumns * kPortraitColumns;
    constexpr float kCellUv = 1.f / static_cast<float>(kPortraitColumns);
    for (const engine::UiDraw& d : frame.ui) {
        if (d.kind != engine::UiDrawKind::Image || !d.sprite || !d.sprite->figure) {
            continue;
        }
        const std::string key = d.sprite->figure->Key();
        auto it = portraitCells.find(key);
        if (it == portraitCells.end()) {
            if (!ReadyPortraits()) {
                return;
            }
            if (portraitNext == kCells) {  // full: start over with the figures in use now
                portraitCells.clear();
                framePictures.clear();
                portraitNext = 0;
            }
            const int cell = portraitNext++;
            DrawPortrait(*d.sprite->figure, cell);
            const engine::Rect uv{static_cast<float>(cell % kPortraitColumns) * kCellUv,
                                  static_cast<float>(cell / kPortraitColumns) * kCellUv, kCellUv,
                                  kCellUv};
            it = portraitCells.emplace(key, uv).first;
        }
        framePictures[d.sprite.get()] = it->second;
    }
}

void GlRenderer::Impl::SortMeshes() {
    for (size_t k = 0; k < opaque.size(); ++k) {
        opaque[k].clear();
        casters[k].clear();
    }
    transparent.clear();
    const glm::vec3 eye = frame.camera.position;
    // Pixels on screen per unit of size at unit distance (or at any, seen orthographically).
    const float focal =
        0.5f * static_cast<float>(std::max(frame.screenSize.y, 1)) * frame.camera.projection[1][1];
    for (const engine::MeshDraw& m : frame.meshes) {
        if (m.transparent && m.color.a <= 0.f &&
            m.emission.r + m.emission.g + m.emission.b <= 0.f) {
            continue;  // fully clear: nothing to blend
        }
        if (m.transparent && m.color.a < 1.f) {
            const float d = glm::length(glm::vec3(m.world[3]) - eye);
            transparent.emplace_back(d, &m);
            continue;
        }
        const glm::vec4 sphere = BoundingSphere(m.world);
        const float distance =
            frame.camera.orthographic ? 1.f : std::max(glm::length(glm::vec3(sphere) - eye), 1e-3f);
        const size_t slot = Slot(m.kind, DetailFor(sphere.w * focal / distance));
        opaque[slot].push_back({m.world, m.color, m.emission});
        if (m.castShadows) {
            casters[slot].push_back({m.world, m.color, m.emission});
        }
    }
    // Nearest first within each draw: instances are drawn in order.
    for (auto& list : opaque) {
        nearFirst.clear();
        for (const MeshInstance& i : list) {
            nearFirst.emplace_back(BoxDistance(i.model, eye), i);
        }
        std::stable_sort(nearFirst.begin(), nearFirst.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < list.size(); ++i) {
            list[i] = nearFirst[i].second;
        }
    }
}

// Clears the target as the camera asks; what it cleared with.
engine::CameraClear GlRenderer::Impl::ClearTarget(glm::ivec2 size) const {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const engine::CameraView& cam = frame.camera;
    const engine::CameraClear clear = cam.present ? cam.clear : engine::CameraClear::SolidColor;
    const engine::Color background =
        cam.present ? cam.background : engine::Color(0.1f, 0.1f, 0.12f, 1.f);
    glClearColor(background.r, background.g, background.b, 1.f);
    glClear((clear == engine::CameraClear::SolidColor ? GL_COLOR_BUFFER_BIT : 0) |
            (clear == engine::CameraClear::Nothing ? 0 : GL_DEPTH_BUFFER_BIT));
    return clear;
}

// Opaque meshes, one instanced draw per kind and detail.
void GlRenderer::Impl::DrawOpaqueMeshes(RenderStats& stats) {
    mesh.Use();
    SetLighting(mesh);
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        const auto& list = opaque[static_cast<size_t>(slot)];
        if (list.empty()) {
            continue;
        }
        GpuMesh& gm = meshes[static_cast<size_t>(slot)];
        // Flat shapes are seen from both sides.
        const MeshKind k = KindOfSlot(slot);
        const bool flat = k == MeshKind::Plane || k == MeshKind::Quad;
        if (flat) {
            glDisable(GL_CULL_FACE);
        }
        StreamInstances(gm, list);
        gm.vao.Bind();
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(list.size()));
        if (flat) {
            glEnable(GL_CULL_FACE);
        }
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(gm.triangles * list.size());
    }
}

// Every piece of the batch's figures as quads, in one draw; returns the triangles drawn.
size_t GlRenderer::Impl::DrawFigurePieces() {
    figureStream.clear();
    figureStream.reserve((figures.bones.size() + figures.balls.size()) * 4);
    const auto quad = [&](const glm::vec4& a, const glm::vec4& b, const glm::vec4& color) {
        for (int k = 0; k < 4; ++k) {
            figureStream.push_back({a, b, color});
        }
    };
    for (const BoneInstance& b : figures.bones) {
        quad(b.start, b.end, b.color);
    }
    for (const BallInstance& b : figures.balls) {
        quad(b.centerRadius, b.centerRadius, b.color);
    }
    const size_t quads = figureStream.size() / 4;
    if (quads == 0) {
        return 0;
    }
    figureVao.Bind();
    if (quads > figureQuads) {
        figureQuads = std::max(quads, figureQuads * 2);
        std::vector<GLuint> indices;
        indices.reserve(figureQuads * 6);
        for (GLuint q = 0; q < figureQuads; ++q) {
            for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices.push_back(q * 4 + i);
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, figureVertices.Id());
    const auto bytes = static_cast<GLsizeiptr>(figureStream.size() * sizeof(FigureVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, figureStream.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    return quads * 2;
}

// Stick figures: every bone and ball in one draw. In a multisampled frame their outlines fade
// into sample coverage, as the edges of triangles would.
void GlRenderer::Impl::DrawFigures(float time, RenderStats& stats) {
    figures.Clear();
    for (const engine::FigureDraw& f : frame.figures) {
        AddFigure(f, time, figures);
    }
    stats.figures = figures.figures;
    stats.figuresAlive = figures.alive;
    if (figures.bones.empty() && figures.balls.empty()) {
        return;
    }
    const engine::CameraView& cam = frame.camera;
    const glm::vec4 eye = cam.orthographic ? glm::vec4(glm::normalize(cam.forward), 0.f)
                                           : glm::vec4(cam.position, 1.f);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const bool smooth = samples > 1;
    if (smooth) {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    figure.Use();
    SetLighting(figure);
    SetFigureView(figure, eye, cam.projection, std::max(frame.screenSize.y, 1), smooth);
    stats.triangles += static_cast<int>(DrawFigurePieces());
    ++stats.drawCalls;
    if (smooth) {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
}

// After the opaque scene, where the depth is still clear: the ground covers most of the screen,
// and software GL pays for every pixel it shades.
void GlRenderer::Impl::DrawSky(const glm::mat4& viewProj, RenderStats& stats) {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky.Use();
    const engine::Skybox& box = frame.settings.skybox;
    glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(sky.Uniform("uTop"), 1, glm::value_ptr(Rgb(box.top)));
    glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(Rgb(box.horizon)));
    glUniform3fv(sky.Uniform("uBottom"), 1, glm::value_ptr(Rgb(box.bottom)));
    emptyVao.Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// Blended world things: ground shadows, then sprites in sorting order, then particles, without
// writing depth so that they never hide what is drawn after them.
void GlRenderer::Impl::DrawBlendedWorld(const engine::World& world, const glm::mat4& viewProj,
                                        RenderStats& stats) {
    const engine::CameraView& cam = frame.camera;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    shapes.Clear();
    const engine::LightDraw* sun = frame.MainLight();
    if (sun && sun->shadows != engine::LightShadows::None && frame.quality.shadowDistance > 0.f) {
        const float strength = 0.45f * std::clamp(sun->shadowStrength, 0.f, 1.f);
        for (const glm::vec4& s : figures.groundShadows) {
            if (glm::length(glm::vec3(s) - cam.position) < frame.quality.shadowDistance * 3.f) {
                shapes.AddGroundShadow(glm::vec3(s), s.w, strength);
            }
        }
    }
    for (const engine::SpriteDraw& s : frame.sprites) {
        shapes.AddWorldSprite(s);
    }
    // Particles after the sprites: blood and dust fly in front of health bars and decals.
    if (const auto* particles = world.FindSystem<engine::ParticleSimulation>()) {
        const glm::vec3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
        const glm::vec3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
        for (const engine::ParticleEffect* effect : particles->Effects()) {
            for (size_t i = 0; i < effect->ParticleCount(); ++i) {
                const engine::Particle p = effect->ParticleAt(i);
                if (p.color.a > 0.f && p.size > 0.f) {
                    shapes.AddBillboard(p.position, p.size, p.color, right, up);
                    ++stats.particles;
                }
            }
        }
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -1.f);
    DrawShapes(viewProj, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Transparent meshes, farthest first.
void GlRenderer::Impl::DrawTransparentMeshes(RenderStats& stats) {
    if (transparent.empty()) {
        return;
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    mesh.Use();
    SetLighting(mesh);
    glEnable(GL_CULL_FACE);
    // Runs of the same shape in that order go in one instanced draw: instances are drawn in
    // order, so the blending comes out as with one draw each (water ripples, glass, smoke).
    for (size_t i = 0; i < transparent.size();) {
        const MeshKind kind = transparent[i].second->kind;
        single.clear();
        for (; i < transparent.size() && transparent[i].second->kind == kind; ++i) {
            const engine::MeshDraw* m = transparent[i].second;
            single.push_back({m->world, m->color, m->emission});
        }
        GpuMesh& gm = meshes[Slot(kind, 0)];
        StreamInstances(gm, single);
        gm.vao.Bind();
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(single.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(gm.triangles * single.size());
    }
    glDisable(GL_CULL_FACE);
}

// The UI and the overlay lines, in pixels with the origin at the bottom left.
void GlRenderer::Impl::DrawUi(const std::vector<std::string>& overlay, glm::ivec2 size,
                              RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shapes.Clear();
    shapes.pictures = &framePictures;
    for (const engine::UiDraw& d : frame.ui) {
        shapes.AddUi(d, font);
    }
    shapes.pictures = nullptr;
    if (!overlay.empty()) {
        std::vector<engine::TextRun> runs;
        std::string text;
        for (const std::string& line : overlay) {
            text += (text.empty() ? "" : "\n") + line;
        }
        engine::TextRun run;
        run.text = text;
        run.size = 15.f;
        run.color = {1.f, 1.f, 0.85f, 1.f};
        runs.push_back(run);
        const float top = static_cast<float>(size.y);
        const engine::Rect box{8.f, top - 8.f - 400.f, 600.f, 400.f};
        const TextBlock block =
            LayoutText(font, runs, box, engine::TextAlignment::UpperLeft, 1.f, false);
        shapes.AddRect({0.f, top - block.size.y - 16.f, block.size.x + 16.f, block.size.y + 16.f},
                       {0.f, 0.f, 0.f, 0.6f});
        shapes.AddText(block, {0.f, 0.f}, nullptr);
    }
    const glm::mat4 pixels =
        glm::ortho(0.f, static_cast<float>(size.x), 0.f, static_cast<float>(size.y), -1.f, 1.f);
    DrawShapes(pixels, false, stats);
    glDisable(GL_BLEND);
}

// The smoothing target's picture into the window, blended along its edges.
void GlRenderer::Impl::SmoothIntoWindow(RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, smoothing.size.x, smoothing.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    smoothPass.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smoothing.color.Id());
    glUniform1i(smoothPass.Uniform("uFrame"), 0);
    glUniform2f(smoothPass.Uniform("uTexel"), 1.f / static_cast<float>(smoothing.size.x),
                1.f / static_cast<float>(smoothing.size.y));
    emptyVao.Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void GlRenderer::Render(engine::World& world) {
    FollowHeapGrowth();
    Impl& g = *_impl;
    engine::BuildRenderFrame(world, g.frame);
    _size = glm::max(g.frame.screenSize, glm::ivec2(1));
    _stats = {};

    g.DrawPortraits();
    g.SortMeshes();
    g.DrawShadowMap(_stats);
    g.SelectLitPrograms(FogModeOf(g.frame.settings), g.shadowStrength > 0.f, nullptr);
    // Drawn into the multisampled target when multisampling is asked for and the context has it;
    // other anti-aliasing (edge smoothing, or samples the context lacks) smooths the picture.
    const int asked = g.frame.quality.antiAliasing;
    const int samples = engine::UsableAntiAliasing(asked, g.maxSamples);
    const bool multisampled = samples > 0 && g.multisample.Prepare(_size, samples);
    const bool smoothed = !multisampled && asked > 0 && g.smoothing.Prepare(_size);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? g.multisample.fbo.Id()
                                      : smoothed   ? g.smoothing.fbo.Id()
                                                   : 0);
    _stats.samples = multisampled ? samples : smoothed ? engine::kEdgeSmoothing : 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap.Id());
    glActiveTexture(GL_TEXTURE0);
    const engine::CameraClear clear = g.ClearTarget(_size);

    if (const engine::CameraView& cam = g.frame.camera; cam.present) {
        const glm::mat4 viewProj = cam.projection * cam.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // The engine's axes are left-handed: outward faces wind clockwise on screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);

        // Figures before the meshes: the ground they stand on is not shaded under them.
        g.DrawFigures(static_cast<float>(world.Time()), _stats);
        g.DrawOpaqueMeshes(_stats);
        if (clear == engine::CameraClear::Skybox) {
            g.DrawSky(viewProj, _stats);
        }
        g.DrawBlendedWorld(world, viewProj, _stats);
        g.DrawTransparentMeshes(_stats);
        glDepthMask(GL_TRUE);
    }
    // The UI over the smoothed picture, as drawn: text needs no smoothing.
    if (smoothed) {
        g.SmoothIntoWindow(_stats);
    }
    g.DrawUi(_overlay, _size, _stats);
    glBindVertexArray(0);
    if (multisampled) {
        g.multisample.Resolve();
    }
}

int GlRenderer::MaxMultisamples() const {
    return _impl->maxSamples;
}

bool GlRenderer::Software() const {
    return _impl->software;
}

bool GlRenderer::SmoothsEdges() const {
    return true;
}

// On a software GL multisampling costs several times the frame (every sample rasterized, tested
// and stored on the processor) and even edge smoothing about a third of it: there the game starts
// without anti-aliasing, and the settings offer both.
int GlRenderer::DefaultAntiAliasing() const {
    return _impl->software ? 0 : 4;
}

void GlRenderer::Finish() const {
    glFinish();
}

Image GlRenderer::ReadFrame() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(_size.x) * static_cast<size_t>(_size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image image = Image::FromBottomUpRows(_size.x, _size.y, pixels.data());
    // The window's alpha is whatever blending left behind; a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

}  // namespace platform
