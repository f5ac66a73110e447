#include "platform/GlShaders.h"

namespace platform::shaders {

// Instanced meshes: a model matrix and material per instance. The normal is scaled by the
// inverse squared axis lengths, which is the inverse transpose for rotation-and-scale matrices
// and costs no matrix inverse per vertex.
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
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 s = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s, vec3(1e-8)));
    vWorld = w.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProj * w;
}
)";

// A limb between two points with a radius at each end. The mesh runs along y from 0 to 1 with
// radius 1; its pointed tips (y below 0 or above 1) reach out by the radius, not the length, so
// short thick bones keep round ends.
const char* const kBoneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iStart;
layout(location = 3) in vec4 iEnd;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vec3 axis = iEnd.xyz - iStart.xyz;
    float len = length(axis);
    vec3 y = len > 1e-5 ? axis / len : vec3(0.0, 1.0, 0.0);
    vec3 helper = abs(y.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 x = normalize(cross(helper, y));
    vec3 z = cross(x, y);
    float t = clamp(aPos.y, 0.0, 1.0);
    float r = mix(iStart.w, iEnd.w, t);
    float along = t * len + (aPos.y - t) / 0.15 * r * 0.9;
    vec3 p = iStart.xyz + y * along + (x * aPos.x + z * aPos.z) * r;
    vNormal = x * aNormal.x + y * aNormal.y + z * aNormal.z;
    vWorld = p;
    vColor = iColor;
    vEmission = vec3(0.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kBallVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iCenterRadius;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vec3 p = iCenterRadius.xyz + aPos * iCenterRadius.w;
    vNormal = aNormal;
    vWorld = p;
    vColor = iColor;
    vEmission = vec3(0.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// One directional light with a little wrap, its shadow map where there is one, ambient, emission
// and the scene's fog.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
out vec4 oColor;
float FogFactor(float d) {
    if (uFog.w < 0.5) return 1.0;
    if (uFog.w < 1.5) return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    if (uFog.w < 2.5) return exp(-uFog.z * d);
    float k = uFog.z * d;
    return exp(-k * k);
}
float Lightness(vec3 n) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec4 s = uShadowMatrix * vec4(vWorld + n * 0.05, 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One linear-filtered compare is a 2 x 2 soft edge, for a quarter of four taps' cost.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
    return mix(1.0, lit, uShadowStrength);
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDir);
    float diffuse = max((facing + 0.15) / 1.15, 0.0);
    if (facing > 0.0) diffuse *= Lightness(n);
    vec3 c = vColor.rgb * (uAmbient + uLightColor * diffuse) + vEmission;
    float f = FogFactor(distance(vWorld, uCameraPos));
    oColor = vec4(mix(uFogColor, c, f), vColor.a);
}
)";

// Depth only, for the shadow map.
const char* const kDepthFragment = R"(
void main() {}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
    oColor = vec4(c, 1.0);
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
const char* const kShapeFragment = R"(
in vec3 vWorld;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
in vec4 vExtent;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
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
    if (kind == 0) return Box(p, h);
    if (kind == 1) {
        float r = min(t * 2.0 * m, m);
        return Box(p, h - vec2(r)) - r;
    }
    if (kind == 2) return (length(p / h) - 1.0) * m;
    if (kind == 3) {
        float w = clamp(t, 0.0, 1.0);
        return (abs(length(p / h) - (1.0 - w * 0.5)) - w * 0.5) * m;
    }
    if (kind == 4) return Triangle(p, vec2(-h.x, -h.y), vec2(h.x, -h.y), vec2(0.0, h.y));
    if (kind == 5) return (abs(p.x) / h.x + abs(p.y) / h.y - 1.0) * m * 0.7;
    if (kind == 6) return Star(p / h * m, m, 0.45);
    float w = t * m;
    if (kind == 7) {
        vec2 a = vec2(-0.65, 0.0) * h, b = vec2(-0.2, -0.55) * h, c = vec2(0.7, 0.6) * h;
        return min(Segment(p, a, b), Segment(p, b, c)) - w;
    }
    vec2 q = vec2(0.7) * h;
    return min(Segment(p, -q, q), Segment(p, vec2(-q.x, q.y), vec2(q.x, -q.y))) - w;
}
float FogFactor(float d) {
    if (uFog.w < 0.5) return 1.0;
    if (uFog.w < 1.5) return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    if (uFog.w < 2.5) return exp(-uFog.z * d);
    float k = uFog.z * d;
    return exp(-k * k);
}
void main() {
    if (vExtent.z > vExtent.w + 1e-4) discard;
    int mode = int(vShape.x + 0.5);
    float alpha = 1.0;
    if (mode == 1) {
        float d = Shape(int(vShape.y + 0.5), vLocal, vExtent.xy, vShape.z);
        float aa = max(fwidth(d), 1e-4);
        alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    } else if (mode == 2) {
        float r = texture(uAtlas, vLocal).r;
        float w = max(fwidth(r) * 0.6, 1e-3);
        float edge = vShape.z > 0.5 ? 0.47 : 0.5;
        alpha = smoothstep(edge - w, edge + w, r);
    } else if (mode == 3) {
        alpha = 1.0 - smoothstep(vShape.z, 1.0, length(vLocal));
    }
    vec3 base = vColor.rgb;
    if (mode == 4) {
        vec4 picture = texture(uPictures, vLocal);
        alpha = picture.a;
        base *= picture.rgb / max(picture.a, 1e-3);
    }
    if (alpha <= 0.0) discard;
    vec3 c = mix(uFogColor, base, FogFactor(distance(vWorld, uCameraPos)));
    oColor = vec4(c, vColor.a * alpha);
}
)";

}  // namespace platform::shaders
