#include "platform/GlShaders.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform::shaders {

namespace {

// GLSL pieces joined into one source at compile time.
template <size_t... N>
constexpr auto Join(const char (&... parts)[N]) {
    std::array<char, (N + ...) - sizeof...(N) + 1> out{};
    size_t at = 0;
    ((std::copy_n(parts, N - 1, out.begin() + at), at += N - 1), ...);
    return out;
}

// The scene's fog, by distance from the eye. A software GL runs every branch of a shader for every
// pixel, so each variant holds only the frame's fog (FOG_MODE: 0 none, 1 linear, 2 exponential,
// 3 squared); uFog.w still switches it off (portraits draw without).
constexpr char kFog[] = R"(
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
float FogFactor(float d) {
#if FOG_MODE == 1
    float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFog.z * d);
#elif FOG_MODE == 3
    float k = uFog.z * d;
    float f = exp(-k * k);
#else
    float f = 1.0;
#endif
    return uFog.w < 0.5 ? 1.0 : f;
}
vec3 Fogged(vec3 c, vec3 world) {
#if FOG_MODE == 0
    return c;
#else
    return mix(uFogColor, c, FogFactor(distance(world, uCameraPos)));
#endif
}
)";

// One directional light with a little wrap, the shadow map where the variant has one (SHADOWS;
// uShadowStrength 0 still switches it off) and ambient light.
constexpr char kLight[] = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
// A point nudged off its surface along the normal, in the shadow map (0..1 inside it).
vec3 ShadowMapPoint(vec3 world, vec3 n) {
    vec4 s = uShadowMatrix * vec4(world + n * 0.05, 1.0);
    return s.xyz / s.w * 0.5 + 0.5;
}
float Lightness(vec3 p) {
#if SHADOWS
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    // One linear-filtered compare is a 2 x 2 soft edge, for a quarter of four taps' cost.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
    return inside && uShadowStrength > 0.0 ? mix(1.0, lit, uShadowStrength) : 1.0;
#else
    return 1.0;
#endif
}
// The surface's colour under the light; `shadowPoint` is where it lies in the shadow map.
vec3 Lit(vec3 albedo, vec3 n, vec3 shadowPoint) {
    float facing = dot(n, -uLightDir);
    float diffuse = max((facing + 0.15) / 1.15, 0.0);
    if (facing > 0.0) diffuse *= Lightness(shadowPoint);
    return albedo * (uAmbient + uLightColor * diffuse);
}
)";

}  // namespace

// Instanced meshes: a model matrix and material per instance. The normal is scaled by the
// inverse squared axis lengths, which is the inverse transpose for rotation-and-scale matrices
// and costs no matrix inverse per vertex. The point in the shadow map is found here: its
// projection is orthographic, so it interpolates exactly and spares every pixel a matrix.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
#ifdef SHADOW_FROM_VERTEX
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 s = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s, vec3(1e-8)));
    vWorld = w.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
#ifdef SHADOW_FROM_VERTEX
    vec4 sm = uShadowMatrix * vec4(w.xyz + normalize(vNormal) * 0.05, 1.0);
    vShadow = sm.xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * w;
}
)";

// Stick-figure pieces are drawn as camera-facing quads, one per bone and one per ball, and the
// fragment shader ray-casts the solid inside: a bone is a capsule whose radius runs linearly from
// one end to the other, a ball the same with both ends at its centre. Four vertices per piece
// instead of dozens keep the vertex stage (serial in software GL) cheap; the written depth keeps
// pieces intersecting and occluding each other and the scene as solids would.
//
// The quad lies in the plane through the piece's middle facing the eye (for a perspective view;
// across the view direction for an orthographic one), and covers each end's sphere as seen from
// the eye, plus a margin: a pixel for the smoothed edge, half a pixel for a hard one.
//   uEye: xyz the eye position, w = 1 (perspective); or xyz the view direction, w = 0.
//   uPixel: the size of a pixel in world units at distance 1 (perspective) or anywhere (ortho).
const char* const kFigureVertex = R"(
layout(location = 0) in vec4 aA;  // one end: xyz, w = radius there
layout(location = 1) in vec4 aB;  // the other end (a ball: the same as aA)
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uEye;
uniform float uPixel;
uniform float uSmooth;
flat out vec4 vA;
flat out vec4 vB;
flat out vec4 vColor;
out vec3 vWorld;
// The end's centre moved along its eye ray onto the plane at depth `plane`, and its radius as
// seen there (the sphere's outline grows as the eye comes near and off the view axis).
vec4 OnPlane(vec4 p, vec3 v, float plane) {
    if (uEye.w < 0.5) return vec4(p.xyz - v * (dot(p.xyz, v) - plane), p.w);
    vec3 d = p.xyz - uEye.xyz;
    float depth = max(dot(d, v), 1e-3);
    float dist2 = max(dot(d, d) - p.w * p.w, 1e-6);
    float k = plane / depth;
    return vec4(uEye.xyz + d * k, p.w * plane * sqrt(dot(d, d) / dist2) / depth);
}
void Place(vec4 a, vec4 b, vec4 color, vec2 corner) {
    vA = a;
    vB = b;
    vColor = color;
    vec3 mid = 0.5 * (a.xyz + b.xyz);
    vec3 v = uEye.w > 0.5 ? normalize(mid - uEye.xyz) : uEye.xyz;
    float plane = uEye.w > 0.5 ? dot(mid - uEye.xyz, v) : dot(mid, v);
    vec4 pa = OnPlane(a, v, plane);
    vec4 pb = OnPlane(b, v, plane);
    float margin = (uSmooth > 0.5 ? 1.0 : 0.5) * uPixel * (uEye.w > 0.5 ? max(plane, 1e-3) : 1.0);
    vec3 axis = pb.xyz - pa.xyz;
    float len = length(axis);
    vec3 u;
    if (len > 1e-6) {
        u = axis / len;
    } else {
        vec3 helper = abs(v.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
        u = normalize(cross(helper, v));
    }
    vec3 w = cross(v, u);
    float t = corner.x + 0.5;
    vec3 along = mix(pa.xyz - u * (pa.w + margin), pb.xyz + u * (pb.w + margin), t);
    vec3 p = along + w * (corner.y * 2.0) * (max(pa.w, pb.w) + margin);
    vWorld = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
// The quad's corners, by the vertex's place in its four (indices 4k + 0, 1, 2, 0, 2, 3): along
// the axis -0.5 / +0.5 and across -0.5 / +0.5, wound to face the eye.
void main() {
    int k = gl_VertexID & 3;
    Place(aA, aB, aColor, vec2(k >= 2 ? 0.5 : -0.5, (k == 1 || k == 2) ? 0.5 : -0.5));
}
)";

// The solid under a figure piece's quad: the eye ray's nearest point to the piece's axis gives
// the sphere there (radius taken along the axis), a second step from the first hit brings the
// point onto the surface of a slanted limb; the normal leans toward the thinner end as the
// surface does. Lit and fogged as the meshes are, in the same variants. With uSmooth the edge fades
// over a pixel into alpha, which the renderer turns into sample coverage when the frame is
// multisampled; without it the outline is cut hard.
constexpr char kFigureMain[] = R"(
flat in vec4 vA;
flat in vec4 vB;
flat in vec4 vColor;
in vec3 vWorld;
uniform mat4 uViewProj;
uniform vec4 uEye;
uniform float uPixel;
uniform float uSmooth;
out vec4 oColor;
// Where along the axis (0 at A, 1 at B) a point or the ray comes nearest.
float AlongRay(vec3 o, vec3 d, vec3 ba, float len2) {
    if (len2 < 1e-10) return 0.0;
    vec3 w0 = vA.xyz - o;
    float b = dot(ba, d);
    float denom = len2 - b * b;
    if (denom < 1e-7 * len2) return b > 0.0 ? 0.0 : 1.0;  // looking along the limb: near end
    return clamp((b * dot(d, w0) - dot(ba, w0)) / denom, 0.0, 1.0);
}
void main() {
    vec3 o, d;
    if (uEye.w > 0.5) {
        o = uEye.xyz;
        d = normalize(vWorld - uEye.xyz);
    } else {
        d = uEye.xyz;
        o = vWorld - d * (2.0 * (distance(vA.xyz, vB.xyz) + vA.w + vB.w) + 1.0);
    }
    vec3 ba = vB.xyz - vA.xyz;
    float len2 = dot(ba, ba);
    float s = AlongRay(o, d, ba, len2);
    vec3 c = vA.xyz + ba * s;
    float r = mix(vA.w, vB.w, s);
    vec3 oc = o - c;
    float bq = dot(oc, d);
    float miss2 = max(dot(oc, oc) - bq * bq, 0.0);  // squared distance of the ray from c
    float t = -bq;
    if (miss2 < r * r) t -= sqrt(r * r - miss2);
    vec3 hit = o + d * t;
    // Onto the surface where the limb slants toward or away from the eye.
    if (len2 > 1e-10 && miss2 < r * r) {
        float s2 = clamp(dot(hit - vA.xyz, ba) / len2, 0.0, 1.0);
        vec3 c2 = vA.xyz + ba * s2;
        float r2 = mix(vA.w, vB.w, s2);
        vec3 oc2 = o - c2;
        float bq2 = dot(oc2, d);
        float miss22 = dot(oc2, oc2) - bq2 * bq2;
        if (miss22 < r2 * r2) {
            hit = o + d * (-bq2 - sqrt(r2 * r2 - miss22));
        }
    }
    float pixel = uPixel * (uEye.w > 0.5 ? max(distance(hit, o), 1e-3) : 1.0);
    float coverage = clamp(0.5 - (sqrt(miss2) - r) / pixel, 0.0, 1.0);
    float alpha = vColor.a;
    if (uSmooth > 0.5) {
        if (coverage <= 0.0) discard;
        alpha *= coverage;
    } else if (miss2 >= r * r) {
        discard;
    }
    float sh = len2 > 1e-10 ? clamp(dot(hit - vA.xyz, ba) / len2, 0.0, 1.0) : 0.0;
    vec3 radial = hit - (vA.xyz + ba * sh);
    vec3 n = length(radial) > 1e-6 ? normalize(radial) : -d;
    if (sh > 0.0 && sh < 1.0) {
        n = normalize(n + ba * ((vA.w - vB.w) / len2));
    }
    vec4 clip = uViewProj * vec4(hit, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    vec3 lit = Lit(vColor.rgb, n, ShadowMapPoint(hit, n));
    oColor = vec4(Fogged(lit, hit), alpha);
}
)";
constexpr auto kFigureFragmentText = Join(kFog, kLight, kFigureMain);
const char* const kFigureFragment = kFigureFragmentText.data();

// The meshes: lit, with their emission, and fogged. With SHADOWS the vertex shader found each
// point's place in the shadow map (SHADOW_FROM_VERTEX).
constexpr char kLitInputs[] = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
#ifdef SHADOW_FROM_VERTEX
in vec3 vShadow;
#endif
out vec4 oColor;
)";
constexpr char kLitMain[] = R"(
void main() {
    vec3 n = normalize(vNormal);
#ifdef SHADOW_FROM_VERTEX
    vec3 shadowPoint = vShadow;
#else
    vec3 shadowPoint = ShadowMapPoint(vWorld, n);
#endif
    vec3 c = Lit(vColor.rgb, n, shadowPoint) + vEmission;
    oColor = vec4(Fogged(c, vWorld), vColor.a);
}
)";
constexpr auto kLitFragmentText = Join(kLitInputs, kFog, kLight, kLitMain);
const char* const kLitFragment = kLitFragmentText.data();

// Depth only, for the shadow map.
const char* const kDepthFragment = R"(
void main() {}
)";

// The sky: one triangle over the screen. The view ray is found at its corners (the near and far
// planes' points are affine in screen position, so the ray interpolates exactly); each pixel only
// normalizes it and takes one power for the gradient.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    float y = normalize(vRay).y;
    bool up = y >= 0.0;
    float t = pow(abs(y), up ? 0.6 : 0.4);
    oColor = vec4(mix(uHorizon, up ? uTop : uBottom, t), 1.0);
}
)";

const char* const kShapeVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aExtent;
uniform mat4 uMatrix;
out vec3 vWorld;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
out vec4 vExtent;
void main() {
    vWorld = aPos;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vExtent = aExtent;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Shapes by their signed distance (negative inside) in sprite pixels, antialiased over one
// screen pixel; glyphs from the distance-field atlas; ground shadows as a soft disc.
constexpr char kShapeMain[] = R"(
in vec3 vWorld;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
in vec4 vExtent;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 oColor;

float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Shape(int kind, vec2 p, vec2 h, float t) {
    float m = max(min(h.x, h.y), 1e-4);
#if SHAPE_KIND >= 0
    kind = SHAPE_KIND;
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 0
    if (kind == 0) return Box(p, h);
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 1
    if (kind == 1) {
        float r = min(t * 2.0 * m, m);
        return Box(p, h - vec2(r)) - r;
    }
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 2
    if (kind == 2) return (length(p / h) - 1.0) * m;
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 3
    if (kind == 3) {
        float w = clamp(t, 0.0, 1.0);
        return (abs(length(p / h) - (1.0 - w * 0.5)) - w * 0.5) * m;
    }
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 4
    if (kind == 4) return Triangle(p, vec2(-h.x, -h.y), vec2(h.x, -h.y), vec2(0.0, h.y));
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 5
    if (kind == 5) return (abs(p.x) / h.x + abs(p.y) / h.y - 1.0) * m * 0.7;
#endif
#if SHAPE_KIND < 0 || SHAPE_KIND == 6
    if (kind == 6) return Star(p / h * m, m, 0.45);
#endif
    float w = t * m;
#if SHAPE_KIND < 0 || SHAPE_KIND == 7
    if (kind == 7) {
        vec2 a = vec2(-0.65, 0.0) * h, b = vec2(-0.2, -0.55) * h, c = vec2(0.7, 0.6) * h;
        return min(Segment(p, a, b), Segment(p, b, c)) - w;
    }
#endif
    vec2 q = vec2(0.7) * h;
    return min(Segment(p, -q, q), Segment(p, vec2(-q.x, q.y), vec2(q.x, -q.y))) - w;
}
// MODE picks one kind of quad for the variant (-1: any, told by each vertex): a software GL
// runs every branch for every pixel, so a run of quads of one kind draws with only its code.
void main() {
    if (vExtent.z > vExtent.w + 1e-4) discard;
#if MODE < 0
    int mode = int(vShape.x + 0.5);
#else
    const int mode = MODE;
#endif
    float alpha = 1.0;
#if MODE < 0 || MODE == 1
    if (mode == 1) {
        float d = Shape(int(vShape.y + 0.5), vLocal, vExtent.xy, vShape.z);
        float aa = max(fwidth(d), 1e-4);
        alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    }
#endif
#if MODE < 0 || MODE == 2
    if (mode == 2) {
        float r = texture(uAtlas, vLocal).r;
        float w = max(fwidth(r) * 0.6, 1e-3);
        float edge = vShape.z > 0.5 ? 0.47 : 0.5;
        alpha = smoothstep(edge - w, edge + w, r);
    }
#endif
#if MODE < 0 || MODE == 3
    if (mode == 3) {
        alpha = 1.0 - smoothstep(vShape.z, 1.0, length(vLocal));
    }
#endif
    vec3 base = vColor.rgb;
#if MODE < 0 || MODE == 4
    if (mode == 4) {
        vec4 picture = texture(uPictures, vLocal);
        alpha = picture.a;
        base *= picture.rgb / max(picture.a, 1e-3);
    }
#endif
    if (alpha <= 0.0) discard;
    oColor = vec4(Fogged(base, vWorld), vColor.a * alpha);
}
)";
constexpr auto kShapeFragmentText = Join(kFog, kShapeMain);
const char* const kShapeFragment = kShapeFragmentText.data();

// Edge smoothing: the finished picture, blended along the edges found in its lightness. Four
// diagonal neighbours give the edge's direction; two taps along it (and two more further out,
// kept unless they overshoot the neighbourhood's range) give the blend. Flat areas come out as
// they were, since the taps then agree.
const char* const kSmoothVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 oColor;
float Lightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uFrame, vUv).rgb;
    float nw = Lightness(texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = Lightness(texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = Lightness(texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = Lightness(texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lm = Lightness(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv - dir / 6.0).rgb + texture(uFrame, vUv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb +
                               texture(uFrame, vUv + dir * 0.5).rgb);
    float lb = Lightness(b);
    oColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace platform::shaders
