/*
 * Turns box models, loose boxes, camera-facing lines and block cracks into triangles on the CPU,
 * then draws them in at most two calls. The Add methods append world-space vertices to one of two
 * lists, split by whether the texture lives in the tile atlas or the sprite atlas, because each
 * list is drawn with a single texture bound. Init must succeed before Draw. Draw leaves the lists
 * filled, so Clear has to come before the next frame's Add calls or the old geometry is drawn
 * again.
 */
#include "platform/render/ModelBatch.h"

#include "platform/render/Shaders.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Render
{

namespace
{
struct Uv
{
    float u0, v0, u1, v1;
};

// Corners of each face of a unit box (counter-clockwise from outside) and which face it is.
constexpr int FaceCorners[6][4][3] = {
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, // +x
    {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}, // -x
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, // +y
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, // -y
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, // +z
    {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, // -z
};
} // namespace

ModelBatch::ModelBatch(TextureAtlas& tiles, SpriteAtlas& sprites) : _tiles(tiles), _sprites(sprites) {}

// The ids are tested because Init may never have run, or may have stopped at the shader. The
// deletes need the GL context still current.
ModelBatch::~ModelBatch()
{
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

bool ModelBatch::Init()
{
    if (!_program.Build("model", Shaders::ModelVertex, Shaders::ModelFragment)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Twelve floats a vertex, 48 bytes: position at 0, texture coordinates at 12, colour at 20,
    // then sun, torch and shade at 36. The offsets are written by hand, so a change to Vertex must
    // be repeated here and in the order Face and AddLine fill it.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(36));
    glBindVertexArray(0);
    return true;
}

void ModelBatch::Clear()
{
    _tileVerts.clear();
    _spriteVerts.clear();
    _boxes = 0;
}

void ModelBatch::Face(std::vector<Vertex>& out, const glm::vec3 (&c)[4], const float (&uv)[4], Stage::Color col,
                      ModelLight light, float shade)
{
    // Corner 0 takes (u0, v1), corner 1 (u0, v0), corner 2 (u1, v0) and corner 3 (u1, v1), so the
    // corner order in FaceCorners also decides how a picture lies on its face.
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[3], uv[1], uv[1], uv[3]};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({c[i].x, c[i].y, c[i].z, us[i], vs[i], col.r, col.g, col.b, col.a, light.sun, light.torch, shade});
}

void ModelBatch::AddModel(const Stage::BoxModel& model, const glm::mat4& world, const ModelPose& pose,
                          ModelLight light, Stage::Color tint)
{
    std::vector<glm::mat4> partMatrix(model.parts.size(), glm::mat4(1.0f));
    glm::mat4 root = world;
    if (pose.root != glm::vec3(0.0f)) root = root * glm::mat4_cast(glm::quat(glm::radians(pose.root)));
    // Parts are resolved in one pass, so a parent has to stand before its children in the list. An
    // index that is negative, or not below the part's own, hangs the part from the root instead.
    for (std::size_t i = 0; i < model.parts.size(); ++i)
    {
        const auto& p = model.parts[i];
        glm::vec3 deg = p.rotation;
        // Pose angles are in degrees and add to the part's resting rotation, axis by axis; a part
        // the pose does not name keeps its rest.
        if (auto it = pose.parts.find(p.name); it != pose.parts.end()) deg += it->second;
        const glm::mat4 parent = p.parent >= 0 && static_cast<std::size_t>(p.parent) < i
                                     ? partMatrix[static_cast<std::size_t>(p.parent)]
                                     : root;
        // Turns the part about its pivot, which is given in model coordinates and not relative to
        // the parent. With pivot (0, 12, 0) and 90 degrees about x, the point (0, 10, 0) lands at
        // (0, 12, -2).
        partMatrix[i] = parent * glm::translate(glm::mat4(1.0f), p.pivot) * glm::mat4_cast(glm::quat(glm::radians(deg))) *
                        glm::translate(glm::mat4(1.0f), -p.pivot);
    }
    for (const auto& box : model.boxes)
    {
        const glm::mat4& m = box.part >= 0 && static_cast<std::size_t>(box.part) < partMatrix.size()
                                 ? partMatrix[static_cast<std::size_t>(box.part)]
                                 : root;
        const Stage::Color color = box.color * tint;
        for (int f = 0; f < 6; ++f)
        {
            std::string tex = box.texture;
            if (f == 4 && !box.frontTexture.empty()) tex = box.frontTexture;
            // Faces 2 and 3 are +y and -y, so the top texture covers the underside too.
            if ((f == 2 || f == 3) && !box.topTexture.empty()) tex = box.topTexture;
            // A name ending in "#none" drops just this face; the box still counts in _boxes.
            if (tex.size() > 5 && tex.compare(tex.size() - 5, 5, "#none") == 0) continue;
            glm::vec3 corners[4];
            for (int k = 0; k < 4; ++k)
            {
                const glm::vec3 local(FaceCorners[f][k][0] ? box.max.x : box.min.x,
                                      FaceCorners[f][k][1] ? box.max.y : box.min.y,
                                      FaceCorners[f][k][2] ? box.max.z : box.min.z);
                corners[k] = glm::vec3(m * glm::vec4(local, 1.0f));
            }
            // The normal comes from the transformed corners, so the shade follows the posed
            // direction: a lid swung upright is shaded as a side, no longer as a top.
            const glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
            const float shade = n.y > 0.5f ? 1.0f : n.y < -0.5f ? 0.55f : (std::abs(n.x) > std::abs(n.z) ? 0.8f : 0.68f);
            const bool sprite = tex.rfind("sprite:", 0) == 0;
            float uv[4];
            if (sprite)
            {
                const SpriteRect r = _sprites.Find(tex.substr(7));
                uv[0] = r.u0;
                uv[1] = r.v0;
                uv[2] = r.u1;
                uv[3] = r.v1;
                if (f == 5) std::swap(uv[0], uv[2]); // the back shows the icon the right way round
            }
            else
            {
                const std::uint16_t tile = _tiles.Tile(tex.empty() ? "noise" : tex);
                const float s = 1.0f / TextureAtlas::TilesPerRow;
                // The tile number splits into column and row. If a row held 16 tiles, tile 35
                // would be column 3, row 2, starting at u 0.1875, v 0.125.
                uv[0] = static_cast<float>(tile % TextureAtlas::TilesPerRow) * s;
                uv[1] = static_cast<float>(tile / TextureAtlas::TilesPerRow) * s;
                uv[2] = uv[0] + s;
                uv[3] = uv[1] + s;
            }
            // A negative shade marks a face as unlit; the "white" tile is what asks for it.
            Face(sprite ? _spriteVerts : _tileVerts, corners, uv, color, light, tex == "white" ? -1.0f : shade);
        }
        ++_boxes;
    }
}

void ModelBatch::AddBox(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi, Stage::Color color, ModelLight light,
                        bool unlit)
{
    Stage::BoxModel one;
    one.AddPart("body", -1, {0, 0, 0});
    one.AddBox(0, lo, hi, color, unlit ? "white" : "noise");
    AddModel(one, world, {}, light);
}

void ModelBatch::AddLine(glm::vec3 a, glm::vec3 b, float width, Stage::Color ca, Stage::Color cb, glm::vec3 camera)
{
    const glm::vec3 along = b - a;
    glm::vec3 side = glm::cross(along, camera - a);
    // The cross product vanishes when both ends coincide or the camera lies in line with them.
    // Normalizing it would give NaN corners, so such a line is skipped.
    if (glm::dot(side, side) < 1e-12f) return;
    side = glm::normalize(side) * (width * 0.5f);
    const std::uint16_t tile = _tiles.Tile("white");
    const float s = 1.0f / TextureAtlas::TilesPerRow;
    // All four corners sample the middle of the white tile, so filtering cannot pull in a
    // neighbouring tile at the edges.
    const float u = (static_cast<float>(tile % TextureAtlas::TilesPerRow) + 0.5f) * s;
    const float v = (static_cast<float>(tile / TextureAtlas::TilesPerRow) + 0.5f) * s;
    const glm::vec3 p[4] = {a - side, a + side, b + side, b - side};
    const Stage::Color c[4] = {ca, ca, cb, cb};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        _tileVerts.push_back({p[i].x, p[i].y, p[i].z, u, v, c[i].r, c[i].g, c[i].b, c[i].a, 1, 0, -1});
}

void ModelBatch::AddCrack(glm::ivec3 cell, int stage)
{
    const std::uint16_t tile = _tiles.Tile("crack_" + std::to_string(std::clamp(stage, 0, 9)));
    const float s = 1.0f / TextureAtlas::TilesPerRow;
    const float uv[4] = {static_cast<float>(tile % TextureAtlas::TilesPerRow) * s,
                         static_cast<float>(tile / TextureAtlas::TilesPerRow) * s,
                         static_cast<float>(tile % TextureAtlas::TilesPerRow) * s + s,
                         static_cast<float>(tile / TextureAtlas::TilesPerRow) * s + s};
    // The shell stands 0.002 outside the block on every side, so its faces do not fight the
    // block's own in the depth test. A cell at x = 5 spans 4.998 to 6.002.
    const glm::vec3 lo = glm::vec3(cell) - glm::vec3(0.002f), hi = glm::vec3(cell) + glm::vec3(1.002f);
    for (int f = 0; f < 6; ++f)
    {
        glm::vec3 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = {FaceCorners[f][k][0] ? hi.x : lo.x, FaceCorners[f][k][1] ? hi.y : lo.y,
                          FaceCorners[f][k][2] ? hi.z : lo.z};
        Face(_tileVerts, corners, uv, {1, 1, 1, 1}, {}, -1.0f);
    }
}

void ModelBatch::DrawSheet(std::vector<Vertex>& vertices, const GlTexture& texture)
{
    if (vertices.empty()) return;
    texture.Bind(0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Both sheets share this one buffer, and each upload replaces the whole store, so a sheet must
    // be drawn before the next is uploaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

void ModelBatch::Draw(const WorldLighting& light, const GlTexture& tileTexture, const GlTexture& spriteTexture)
{
    _program.Use();
    _program.Set("uViewProj", light.viewProjection);
    _program.Set("uCamera", light.camera);
    _program.Set("uSunColor", light.sunColor);
    _program.Set("uTorchColor", light.torchColor);
    _program.Set("uFogColor", light.fogColor);
    _program.Set("uFog", glm::vec2(light.fogStart, light.fogEnd));
    _program.Set("uAtlas", 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Nothing is sorted by depth: blending follows the order of the Add calls, with all tile faces
    // before any sprite face.
    DrawSheet(_tileVerts, tileTexture);
    DrawSheet(_spriteVerts, spriteTexture);
    glDisable(GL_BLEND);
}

} // namespace Render
