// The GLSL sources of the renderer's programs (OpenGL 3.3 core).
#pragma once

namespace Render::Shaders
{

// Light shared by the world and the models: the sun's share is tinted by the
// day light colour, the torch share is warm; the brighter of the two wins, with
// a floor so caves are never pure black. Fog fades to the sky colour.
#define VOXMIRE_LIGHT_GLSL                                                                                   \
    "uniform vec3 uSunColor;\n"                                                                                \
    "uniform vec3 uTorchColor;\n"                                                                              \
    "uniform vec3 uCamera;\n"                                                                                  \
    "vec3 WorldLight(float sun, float torch) {\n"                                                              \
    "  vec3 s = uSunColor * pow(sun, 1.5);\n"                                                                  \
    "  vec3 t = uTorchColor * pow(torch, 1.7);\n"                                                              \
    "  return max(max(s, t), vec3(0.05, 0.05, 0.07));\n"                                                       \
    "}\n"

// A chunk vertex is two words (ChunkMesh.h has the layout), placed in its chunk.
inline const char* ChunkVertex = "#version 330 core\n"
                                 "layout(location = 0) in uvec2 aData;\n"
                                 "uniform mat4 uViewProj;\n"
                                 "uniform vec3 uOrigin;\n" // of the chunk drawn
                                 "uniform float uTilesPerRow;\n" VOXMIRE_LIGHT_GLSL
                                 "out vec2 vFace;\n"       // position along the face, in tiles
                                 "flat out vec2 vTile;\n"  // the tile's corner in the atlas, in tiles
                                 "flat out int vRepeat;\n" // cube faces repeat their tile across them
                                 "out vec3 vLight;\n"
                                 "out vec2 vWorld;\n"
                                 "void main() {\n"
                                 "  uint a = aData.x, b = aData.y;\n"
                                 "  vec3 p = vec3(float(a & 31u), float((a >> 5) & 31u), float((a >> 10) & 31u));\n"
                                 "  uint face = (a >> 15) & 7u;\n"
                                 "  uint corner = (a >> 18) & 3u;\n"
                                 "  if (face >= 6u) {\n" // crossed quads inside their cell
                                 "    float along = (corner == 1u || corner == 2u) ? 1.0 : 0.0;\n"
                                 "    float up = corner >= 2u ? 1.0 : 0.0;\n"
                                 "    float x = 0.15 + 0.7 * along;\n"
                                 "    p += vec3(x, up, face == 6u ? x : 0.85 - 0.7 * along);\n"
                                 "    vFace = vec2(along, 1.0 - up);\n"
                                 "    vRepeat = 0;\n"
                                 "  } else {\n"
                                 "    if (((a >> 20) & 1u) != 0u) p.y -= 0.125;\n" // a water top
                                 "    vFace = face == 0u ? vec2(-p.z, -p.y) : face == 1u ? vec2(p.z, -p.y) : face <= 3u ? p.xz\n"
                                 "          : face == 4u ? vec2(p.x, -p.y) : vec2(-p.x, -p.y);\n"
                                 "    vRepeat = 1;\n"
                                 "  }\n"
                                 "  uint tile = b & 4095u;\n"
                                 "  float row = floor(float(tile) / uTilesPerRow);\n"
                                 "  vTile = vec2(float(tile) - row * uTilesPerRow, row);\n"
                                 "  vec3 world = uOrigin + p;\n"
                                 "  gl_Position = uViewProj * vec4(world, 1.0);\n"
                                 "  float ao = 0.42 + 0.58 * (float((a >> 21) & 3u) / 3.0);\n"
                                 "  float shade = face == 2u ? 1.0 : face == 3u ? 0.55 : face <= 1u ? 0.8 : face >= 6u ? 0.92 : 0.68;\n"
                                 "  vLight = WorldLight(float((b >> 12) & 255u) / 255.0, float((b >> 20) & 255u) / 255.0) * ao * shade;\n"
                                 "  vWorld = world.xz;\n"
                                 "}\n";

// A face merged over several blocks carries its position in tiles, and fract repeats the tile
// across it: -3.25 becomes 0.75. Crossed plants skip this, since fract would turn their far edge
// at 1.0 back into 0. Both axes are divided by uTilesPerRow, so the atlas must be square. Texels
// under uAlphaCut are discarded and so leave no depth behind. Fog goes by horizontal distance
// alone and is squared to come in gently: halfway between start and end it is 0.25, not 0.5. The
// end must differ from the start, or the division fails.
inline const char* ChunkFragment = "#version 330 core\n"
                                   "in vec2 vFace;\n"
                                   "flat in vec2 vTile;\n"
                                   "flat in int vRepeat;\n"
                                   "in vec3 vLight;\n"
                                   "in vec2 vWorld;\n"
                                   "uniform sampler2D uAtlas;\n"
                                   "uniform vec3 uCamera;\n"
                                   "uniform float uTilesPerRow;\n"
                                   "uniform vec3 uFogColor;\n"
                                   "uniform vec2 uFog;\n" // start, end
                                   "uniform float uAlphaCut;\n"
                                   "uniform float uAlpha;\n"
                                   "out vec4 oColor;\n"
                                   "void main() {\n"
                                   "  vec2 inTile = vRepeat == 1 ? fract(vFace) : vFace;\n"
                                   "  vec4 c = texture(uAtlas, (vTile + inTile) / uTilesPerRow);\n"
                                   "  if (c.a < uAlphaCut) discard;\n"
                                   "  float fog = clamp((length(vWorld - uCamera.xz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n"
                                   "  oColor = vec4(mix(c.rgb * vLight, uFogColor, fog * fog), c.a * uAlpha);\n"
                                   "}\n";

// Positions arrive already in world space, so there is no model matrix and boxes with different
// transforms can share one draw. A negative shade marks a vertex that ignores the world's light
// and shows its full colour. Otherwise the sun and torch shares go through the same curve as the
// chunks: a sun share of 0.25 gives 0.25 ^ 1.5 = 0.125 of the sun colour. Shade multiplies after
// the floor, so a dark side can fall below it. Fog distance is taken at the vertices and
// interpolated, where the chunk shader measures it per pixel.
inline const char* ModelVertex = "#version 330 core\n"
                                 "layout(location = 0) in vec3 aPos;\n"
                                 "layout(location = 1) in vec2 aUv;\n"
                                 "layout(location = 2) in vec4 aColor;\n"
                                 "layout(location = 3) in vec3 aLight;\n" // sun, torch, shade
                                 "uniform mat4 uViewProj;\n" VOXMIRE_LIGHT_GLSL
                                 "out vec2 vUv;\n"
                                 "out vec4 vColor;\n"
                                 "out vec3 vLight;\n"
                                 "out float vDist;\n"
                                 "void main() {\n"
                                 "  gl_Position = uViewProj * vec4(aPos, 1.0);\n"
                                 "  vUv = aUv;\n"
                                 "  vColor = aColor;\n"
                                 "  vLight = aLight.z < 0.0 ? vec3(1.0) : WorldLight(aLight.x, aLight.y) * aLight.z;\n"
                                 "  vDist = length(aPos.xz - uCamera.xz);\n"
                                 "}\n";

inline const char* ModelFragment = "#version 330 core\n"
                                   "in vec2 vUv;\n"
                                   "in vec4 vColor;\n"
                                   "in vec3 vLight;\n"
                                   "in float vDist;\n"
                                   "uniform sampler2D uAtlas;\n"
                                   "uniform vec3 uFogColor;\n"
                                   "uniform vec2 uFog;\n"
                                   "out vec4 oColor;\n"
                                   "void main() {\n"
                                   "  vec4 c = texture(uAtlas, vUv) * vColor;\n"
                                   "  if (c.a < 0.1) discard;\n"
                                   "  float fog = clamp((vDist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n"
                                   "  oColor = vec4(mix(c.rgb * vLight, uFogColor, fog * fog), c.a);\n"
                                   "}\n";

// Builds its three corners from gl_VertexID, without any vertex buffer: (-1, -1), (3, -1) and (-1,
// 3). The long side passes through (1, 1), so the triangle covers the whole screen and the parts
// outside are clipped. It must be drawn as exactly three vertices starting at 0. With w at 1 the
// interpolation is linear, so vNdc is the pixel's true place on the screen, which the fragment
// shader needs to find its view ray. Depth 0.9999 lies just inside the far plane.
inline const char* SkyVertex = "#version 330 core\n"
                               "out vec2 vNdc;\n"
                               "void main() {\n"
                               "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                               "  vNdc = p;\n"
                               "  gl_Position = vec4(p, 0.9999, 1.0);\n"
                               "}\n";

// The view ray is the difference of the pixel's far and near points, so the camera's position
// drops out. Discs are cut by cosine, so uSunDir must have length 1: 0.9985 is about 3.1 degrees
// from the centre, and the moon sits opposite the sun. A cloud needs a sum of 0.86 from a small
// and a double-sized square: a large one worth 0.8 gives 0.6, so the small hash must reach about
// 0.58. Clouds start above dir.y 0.02 because the division by it grows without limit at the
// horizon, and smoothstep fades them in.
inline const char* SkyFragment =
    "#version 330 core\n"
    "in vec2 vNdc;\n"
    "uniform mat4 uInvViewProj;\n"
    "uniform vec3 uHorizon;\n"
    "uniform vec3 uZenith;\n"
    "uniform vec3 uSunDir;\n"
    "uniform vec3 uSunColor;\n"
    "uniform float uNight;\n"
    "uniform float uStars;\n"
    "uniform float uTime;\n"
    "out vec4 oColor;\n"
    "float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }\n"
    "float Hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }\n"
    "float Cloud(vec2 p) {\n" // blocky value noise: clouds made of the world's own squares
    "  vec2 cell = floor(p);\n"
    "  return Hash2(cell) * 0.45 + Hash2(floor(p * 0.5)) * 0.75;\n"
    "}\n"
    "void main() {\n"
    "  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);\n"
    "  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);\n"
    "  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);\n"
    "  float up = clamp(dir.y, 0.0, 1.0);\n"
    "  vec3 c = mix(uHorizon, uZenith, pow(up, 0.6));\n"
    "  if (dir.y < 0.0) c = mix(uHorizon, uHorizon * 0.8, clamp(-dir.y * 4.0, 0.0, 1.0));\n"
    "  float s = dot(dir, uSunDir);\n"
    "  c += uSunColor * 0.35 * pow(max(s, 0.0), 24.0) * (1.0 - uNight);\n" // glow
    "  if (s > 0.9985) c = mix(c, vec3(1.0, 0.97, 0.85), 1.0 - uNight);\n"   // the sun's disc
    "  float m = dot(dir, -uSunDir);\n"
    "  if (m > 0.9990) c = mix(c, vec3(0.92, 0.93, 0.98), uNight);\n"          // the moon's
    "  else if (m > 0.9975) c = mix(c, vec3(0.5, 0.55, 0.7), uNight * 0.5);\n"
    "  if (dir.y > 0.02) {\n" // a flat layer of square clouds, drifting slowly
    "    vec2 p = dir.xz / dir.y * 2.5 + vec2(uTime * 0.02, 0.0);\n"
    "    float amount = step(0.86, Cloud(p)) * smoothstep(0.03, 0.3, dir.y) * 0.8;\n"
    "    vec3 tint = mix(vec3(1.0), uSunColor, 0.35) * mix(1.0, 0.22, uNight);\n"
    "    c = mix(c, tint, amount);\n"
    "  }\n"
    "  vec3 cell = floor(dir * 300.0);\n"
    "  if (uStars > 0.0 && dir.y > 0.05 && Hash(cell) > 0.9975) c += vec3(0.8) * uStars * Hash(cell + 1.0);\n"
    "  oColor = vec4(c, 1.0);\n"
    "}\n";

// Takes pixels with the origin at the lower left and y upwards, as clip space has it, so nothing
// is flipped: on a 1280 x 720 screen (0, 0) becomes (-1, -1) and (640, 360) becomes the centre.
// uScreen must not hold a 0. Every vertex gets the same depth, so depth cannot sort overlapping
// widgets; the order of drawing has to, as with the crosshair, whose dark bars go in before the
// white ones.
inline const char* UiVertex = "#version 330 core\n"
                              "layout(location = 0) in vec2 aPos;\n"
                              "layout(location = 1) in vec2 aUv;\n"
                              "layout(location = 2) in vec4 aColor;\n"
                              "uniform vec2 uScreen;\n"
                              "out vec2 vUv;\n"
                              "out vec4 vColor;\n"
                              "void main() {\n"
                              "  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);\n"
                              "  vUv = aUv;\n"
                              "  vColor = aColor;\n"
                              "}\n";

// Serves two kinds of texture. With uAlphaOnly at 1 the red channel is read as coverage and the
// colour comes from the vertex alone: coverage 0.5 under an alpha of 0.8 gives 0.4. A one-channel
// texture reads as (r, 0, 0, 1), so plain multiplication would give opaque red shapes instead.
// Otherwise the texel is tinted by the vertex colour, and white leaves it unchanged. Nothing is
// discarded, so empty texels vanish only with blending on. The interface takes neither light nor
// fog.
inline const char* UiFragment = "#version 330 core\n"
                                "in vec2 vUv;\n"
                                "in vec4 vColor;\n"
                                "uniform sampler2D uTexture;\n"
                                "uniform int uAlphaOnly;\n"
                                "out vec4 oColor;\n"
                                "void main() {\n"
                                "  vec4 t = texture(uTexture, vUv);\n"
                                "  oColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;\n"
                                "}\n";

#undef VOXMIRE_LIGHT_GLSL

} // namespace Render::Shaders
