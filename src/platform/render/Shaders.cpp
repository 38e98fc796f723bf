/*
 * Holds the GLSL ES 3.00 sources for three programs: lit meshes, shadow depth and shaped quads.
 * The mesh and shadow vertex shaders share one macro for the instance transform, so a caster lands
 * at the same world position in both passes. Attribute locations are fixed in the text and must
 * agree with the vertex setup that feeds them.
 */
#include "platform/render/Shaders.h"

namespace pm::Shaders {

// Instance rows hold the affine model matrix (three rows, then the colour).
#define PM_INSTANCE_TRANSFORM                                        \
  "layout(location = 0) in vec3 a_pos;\n"                            \
  "layout(location = 2) in vec4 i_row0;\n"                           \
  "layout(location = 3) in vec4 i_row1;\n"                           \
  "layout(location = 4) in vec4 i_row2;\n"                           \
  "layout(location = 5) in vec4 i_color;\n"                          \
  "vec3 worldPosition() {\n"                                         \
  "  vec4 p = vec4(a_pos, 1.0);\n"                                   \
  "  return vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));\n" \
  "}\n"

// The world position is passed on because the fragment shader derives both the face normal and the
// shadow lookup from it.
const char* kMeshVertex =
    "#version 300 es\n"
    "precision highp float;\n" PM_INSTANCE_TRANSFORM
    "uniform mat4 u_viewProj;\n"
    "out vec3 v_world;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "  v_world = worldPosition();\n"
    "  v_color = i_color;\n"
    "  gl_Position = u_viewProj * vec4(v_world, 1.0);\n"
    "}\n";

// Shadow moves the point along its normal before projecting it, which reduces self-shadowing, and
// treats anything outside the map as lit. It averages nine compared lookups spaced 1.5 texels
// apart, so three blocked taps give about 0.67. Faces turned away from the light skip the lookup,
// as their direct term is already zero. Ambient light blends from ground to sky by n.y, half of
// each on a vertical wall. Full shadow at full strength removes the direct light and leaves 75% of
// the ambient.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec4 v_color;
uniform mat4 u_lightViewProj;
uniform float u_normalOffset;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform float u_shadowStrength;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
out vec4 o_color;

float Shadow(vec3 n) {
  vec4 p = u_lightViewProj * vec4(v_world + n * u_normalOffset, 1.0);
  vec3 s = p.xyz / p.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadowMap, vec3(s.xy + vec2(float(x), float(y)) * u_shadowTexel * 1.5, s.z));
  return sum / 9.0;
}

void main() {
  // Flat shading: the face's own normal from how the surface moves across
  // the screen. The world is left-handed, so the cross product is turned
  // round to face the viewer.
  vec3 n = -normalize(cross(dFdx(v_world), dFdy(v_world)));
  float ndl = max(dot(n, u_toLight), 0.0);
  float lit = ndl > 0.0 ? Shadow(n) : 1.0;
  lit = mix(1.0, lit, u_shadowStrength);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 c = v_color.rgb * (ambient * mix(1.0, 0.75, 1.0 - lit) + u_lightColor * ndl * lit);
  o_color = vec4(c, v_color.a);
}
)";

// Reads the same instance rows as the mesh shader; the colour attribute is declared by the macro
// but not used.
const char* kShadowVertex =
    "#version 300 es\n"
    "precision highp float;\n" PM_INSTANCE_TRANSFORM
    "uniform mat4 u_lightViewProj;\n"
    "void main() { gl_Position = u_lightViewProj * vec4(worldPosition(), 1.0); }\n";

// The body is empty because depth is written without any fragment output.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Corners arrive already placed, in world space or in screen pixels, and u_viewProj alone tells
// the two apart. Shape and style pass through for the fragment shader to evaluate.
const char* kQuadVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_color2;
layout(location = 4) in vec4 a_shape;   // local x, y, half width, half height
layout(location = 5) in vec4 a_style;   // radius, mode, fill, outline
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_color2;
out vec4 v_shape;
out vec4 v_style;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_color2 = a_color2;
  v_shape = a_shape;
  v_style = a_style;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Mode 1 is a circle, 2 a rounded rectangle multiplied by the icon texture, 3 a glyph from a
// distance field, 4 a soft round spot, and other values a plain rounded rectangle. Coverage turns
// a signed distance into an edge about one pixel wide, with 0.5 exactly on the outline. An outline
// width of 0.2 moves a glyph's outer edge from 0.5 to 0.3. Swapping the atan arguments puts angle
// zero at the top, so a fill of 0.25 keeps only the upper right quarter.
const char* kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_color2;
in vec4 v_shape;
in vec4 v_style;
uniform sampler2D u_icons;
uniform sampler2D u_font;
uniform float u_alpha;
out vec4 o_color;

float Coverage(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}

float RoundedRect(vec2 p, vec2 halfSize, float r) {
  r = min(r, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  int mode = int(v_style.y + 0.5);
  vec2 p = v_shape.xy;
  vec2 halfSize = v_shape.zw;
  vec4 c = v_color;
  if (mode == 3) {
    float d = texture(u_font, v_uv).r;
    float w = max(fwidth(d), 1e-3);
    float edge = 0.5;
    float fillA = smoothstep(edge - w, edge + w, d);
    if (v_style.w > 0.0) {
      float outer = smoothstep(edge - v_style.w - w, edge - v_style.w + w, d);
      c = mix(vec4(v_color2.rgb, v_color2.a * outer), c, fillA);
    } else {
      c.a *= fillA;
    }
  } else if (mode == 4) {
    float r = length(p / halfSize);
    c.a *= 1.0 - smoothstep(0.45, 1.0, r);
  } else {
    float d = mode == 1 ? length(p) - min(halfSize.x, halfSize.y) : RoundedRect(p, halfSize, v_style.x);
    c.a *= Coverage(d);
    if (mode == 2) c *= texture(u_icons, v_uv);
  }
  if (v_style.z < 0.999) {
    // Radial fill clockwise from the top.
    float a = atan(p.x, p.y);
    if (a < 0.0) a += 6.2831853;
    if (a > v_style.z * 6.2831853) discard;
  }
  c.a *= u_alpha;
  if (c.a <= 0.002) discard;
  o_color = c;
}
)";

}  // namespace pm::Shaders
