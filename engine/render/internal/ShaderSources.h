// GLSL ES 3.00 sources of every program the renderer uses, kept in the binary as raw string literals.
// All colours leave the fragment shaders premultiplied by alpha; the renderer blends with
// (ONE, ONE_MINUS_SRC_ALPHA), so an alpha of 0 with colour adds light (glows) and 1 covers.
#pragma once

namespace eng::shaders {

// ---- meshes (lit and unlit), instanced: one instance per object ----
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aUvTransform;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normal matrix for rotation x scale (no shear): divide by the squared axis scales.
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vWorldPos = world.xyz;
  vUv = aUv * aUvTransform.zw + aUvTransform.xy;
  vColour = aColour;
  gl_Position = uViewProj * world;
}
)";

// Vertex colour is premultiplied here and the texture is used as if it already were. Unlit meshes
// return early, without fog. Diffuse light wraps past the horizon: a surface edge-on to the light
// still gets 0.4 squared, 0.16, and reaches 0 at a dot product of -2/3. Ground darkening hits
// ambient fully and direct light less: with uAoStrength 0.4, ao is 0.6 at uGroundY and direct
// light keeps 0.82. uAoHeight must be above 0 for that smoothstep. Highlight, rim and fog colour
// are scaled by base.a, so the result stays premultiplied.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uAdditive;
uniform int uOrtho;
uniform vec3 uCameraPos;
uniform vec3 uViewDir;        // where the camera looks (world, unit)
uniform vec3 uLightDir;       // where the light travels (world, unit)
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uSpecular;
uniform float uShininess;
uniform float uRim;
uniform int uGroundAo;
uniform float uGroundY;
uniform float uAoHeight;
uniform float uAoStrength;
uniform vec3 uFogColour;
uniform vec2 uFogRange;       // start, end (distance along the view); end <= start: no fog
out vec4 fragColour;
void main() {
  vec4 tex = texture(uTexture, vUv);
  vec4 base = tex * vec4(vColour.rgb * vColour.a, vColour.a);
  if (uLit == 0) {
    fragColour = uAdditive == 1 ? vec4(base.rgb, 0.0) : base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = uOrtho == 1 ? -uViewDir : normalize(uCameraPos - vWorldPos);
  vec3 l = -uLightDir;
  float ndl = dot(n, l);
  float wrapped = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
  float diffuse = wrapped * wrapped;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float ao = 1.0;
  if (uGroundAo == 1) {
    float h = max(vWorldPos.y - uGroundY, 0.0);
    ao = mix(1.0 - uAoStrength, 1.0, smoothstep(0.0, uAoHeight, h));
  }
  vec3 halfway = normalize(l + v);
  float highlight = pow(max(dot(n, halfway), 0.0), uShininess) * uSpecular * smoothstep(-0.05, 0.2, ndl);
  float fresnel = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 4.0);
  vec3 rgb = base.rgb * (ambient * ao + uLightColour * diffuse * mix(0.55, 1.0, ao));
  rgb += (uLightColour * highlight + uSkyAmbient * (fresnel * uRim)) * base.a * ao;
  if (uFogRange.y > uFogRange.x) {
    float depth = uOrtho == 1 ? dot(vWorldPos - uCameraPos, uViewDir) : length(vWorldPos - uCameraPos);
    float fog = smoothstep(uFogRange.x, uFogRange.y, depth);
    rgb = mix(rgb, uFogColour * base.a, fog);
  }
  fragColour = vec4(rgb, uAdditive == 1 ? 0.0 : base.a);
}
)";

// ---- the sky: a full-screen triangle with a vertical gradient and a soft glow near the top ----
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vScreen;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vScreen = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The smoothstep flattens the gradient at both ends: a quarter of the way up, only about 0.16 of
// uTop is mixed in. The glow is centred at the middle of the width and 0.9 of the height;
// multiplying x by uAspect keeps it round when that is width over height. At a distance of half
// the picture's height it has dropped to exp(-0.75), about 0.47 of uGlow. The noise spans half an
// 8-bit step either way, is the same for all three channels so it adds no tint, and depends only
// on the pixel position, so it does not flicker between frames.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uGlow;
uniform float uAspect;
out vec4 fragColour;
void main() {
  float t = smoothstep(0.0, 1.0, vScreen.y);
  vec3 rgb = mix(uBottom, uTop, t);
  vec2 d = vec2((vScreen.x - 0.5) * uAspect, vScreen.y - 0.9);
  rgb += vec3(1.0, 0.98, 0.92) * (uGlow * exp(-dot(d, d) * 3.0));
  // Fine noise so gradients do not band on 8-bit screens.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColour = vec4(rgb + n / 255.0, 1.0);
}
)";

// ---- a soft darkening toward the picture's corners, over the 3D scene and under the UI ----
inline constexpr const char* kVignetteFragment = R"(#version 300 es
precision highp float;
in vec2 vScreen;
uniform float uStrength;
uniform vec3 uTint;
out vec4 fragColour;
void main() {
  vec2 d = (vScreen - 0.5) * 2.0;
  float a = uStrength * smoothstep(0.6, 1.5, length(d));
  fragColour = vec4(uTint * a, a);
}
)";

// ---- soft blob shadows on the floor, one instance per shadow caster ----
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec4 aCentreYaw;     // centre on the floor, yaw in radians
layout(location = 1) in vec4 aExtent;        // half size x, half size z, darkness, softness (world units)
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vHalf;
flat out float vDarkness;
flat out float vSoftness;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);
  vec2 outer = aExtent.xy + vec2(aExtent.w);
  vec2 local = corner * outer;
  float c = cos(aCentreYaw.w), s = sin(aCentreYaw.w);
  vec3 world = aCentreYaw.xyz + vec3(local.x * c + local.y * s, 0.0, -local.x * s + local.y * c);
  vLocal = local;
  vHalf = aExtent.xy;
  vDarkness = aExtent.z;
  vSoftness = max(aExtent.w, 1e-3);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The distance d is negative inside the footprint and 0 on its outline, whose corner radius is 35%
// of the shorter half size. For half sizes 1 and 0.5 the radius is 0.175, and the point (1.2, 0)
// has d = 0.2; with softness 0.4, x is 0.5, a is about 0.54, and darkness 0.6 leaves 0.68 of the
// floor colour. The gaussian alone would still be 0.08 at x = 1, where the quad's sides lie, so
// the smoothstep brings it to 0 there and hides the edge. Overlapping shadows multiply: two that
// each leave 0.5 leave 0.25.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vHalf;
flat in float vDarkness;
flat in float vSoftness;
out vec4 fragColour;
void main() {
  // Distance to a rounded rectangle footprint, blurred over the softness.
  float r = min(vHalf.x, vHalf.y) * 0.35;
  vec2 q = abs(vLocal) - (vHalf - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  // Full darkness under the footprint, a gaussian-like fall-off over the softness outside it.
  float x = max(d, 0.0) / vSoftness;
  float a = exp(-x * x * 2.5) * (1.0 - smoothstep(0.85, 1.0, x));
  // Multiplied onto the floor: (ZERO, SRC_COLOR) blending.
  fragColour = vec4(vec3(1.0 - vDarkness * a), 1.0);
}
)";

// ---- particles: camera-facing billboards, one instance per particle ----
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec4 aSpinShape;     // rotation (radians), shape, additive, unused
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColour;
flat out float vShape;
flat out float vAdditive;
out float vFlip;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);
  float c = cos(aSpinShape.x), s = sin(aSpinShape.x);
  vec2 r = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
  float radius = aPositionSize.w * 0.5;
  vec3 world = aPositionSize.xyz + (uCameraRight * r.x + uCameraUp * r.y) * radius;
  vLocal = corner;
  vColour = aColour;
  vShape = aSpinShape.y;
  vAdditive = aSpinShape.z;
  vFlip = abs(cos(aSpinShape.x * 1.7));
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The shape number arrives as a float, so the branches split at halves: 0, 1 and 2 pick the first
// three, and anything from 2.5 up the last. vLocal is the corner before rotation, so each shape
// turns with its billboard. Glow reaches 0 at radius 1, inside the quad's corners. Confetti is a
// card of half size 0.9 by 0.55 whose edge fades over the inner 0.08, and vFlip moves its
// brightness between 0.65 and 1. Sparkle rays lie on the local axes, taper to nothing at 1/9 to
// either side and fade out at the quad's edge; the sum with the core is clamped to 1.
inline constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColour;
flat in float vShape;
flat in float vAdditive;
in float vFlip;
out vec4 fragColour;
void main() {
  float a;
  vec3 rgb = vColour.rgb;
  float r2 = dot(vLocal, vLocal);
  if (vShape < 0.5) {            // soft glow
    a = exp(-r2 * 4.0) * (1.0 - smoothstep(0.8, 1.0, r2));
  } else if (vShape < 1.5) {     // confetti: a small card that catches the light as it turns
    vec2 q = abs(vLocal) - vec2(0.9, 0.55);
    a = 1.0 - smoothstep(-0.08, 0.0, max(q.x, q.y));
    rgb *= 0.65 + 0.35 * vFlip;
  } else if (vShape < 2.5) {     // sparkle: a bright core with four rays
    vec2 p = abs(vLocal);
    float core = exp(-r2 * 14.0);
    float rays = max(0.0, 1.0 - p.x * 9.0) * max(0.0, 1.0 - p.y) + max(0.0, 1.0 - p.y * 9.0) * max(0.0, 1.0 - p.x);
    a = clamp(core + rays * 0.9, 0.0, 1.0);
  } else {                       // ring (shock wave)
    float r = sqrt(r2);
    a = exp(-pow((r - 0.8) * 8.0, 2.0));
  }
  a *= vColour.a;
  fragColour = vec4(rgb * a, vAdditive > 0.5 ? 0.0 : a);
}
)";

// ---- 2D batch and 3D text: coloured or textured quads and signed-distance glyphs ----
inline constexpr const char* kBatchVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aKind;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
flat out float vKind;
void main() {
  vUv = aUv;
  vColour = aColour;
  vKind = aKind;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// One program serves both kinds of quad, which lets text and images share a draw call. Images are
// multiplied as premultiplied colour, and a white texel leaves the plain tint. Glyph quads never
// use the uTexture sample, so any image may be bound while text is drawn. For glyphs, fwidth gives
// the change in distance per screen pixel, so the soft edge stays about 1.5 pixels wide at any
// scale: with w = 0.05, d = 0.5 gives half coverage and d = 0.525 about 0.84. The lower bound on w
// keeps the two smoothstep edges apart where the distance is flat.
inline constexpr const char* kBatchFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
flat in float vKind;
uniform sampler2D uTexture;   // images (white when untextured)
uniform sampler2D uGlyphs;    // the glyph atlas (distance in red, 0.5 on the outline)
out vec4 fragColour;
void main() {
  vec4 tint = vec4(vColour.rgb * vColour.a, vColour.a);
  if (vKind < 0.5) {
    fragColour = texture(uTexture, vUv) * tint;
  } else {
    float d = texture(uGlyphs, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    fragColour = tint * a;
  }
}
)";

}  // namespace eng::shaders
