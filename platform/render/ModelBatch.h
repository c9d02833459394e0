// Collects the frame's boxes (models, held items, particles) and lines
// (outlines, the fishing line) into vertex lists and draws them in two
// draws, one a texture sheet: the world's tiles and the interface sprites.
#pragma once

#include "platform/render/GlProgram.h"
#include "platform/render/GlTexture.h"
#include "platform/render/ModelPoser.h"
#include "platform/render/WorldLighting.h"
#include "platform/stage/scene/BoxModel.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace Render
{

class TextureAtlas;
class SpriteAtlas;

struct ModelLight
{
    float sun = 1, torch = 0; // 0..1 at the model's place
};

class ModelBatch
{
public:
    ModelBatch(TextureAtlas& tiles, SpriteAtlas& sprites);
    ~ModelBatch();
    ModelBatch(const ModelBatch&) = delete;
    ModelBatch& operator=(const ModelBatch&) = delete;

    bool Init();
    void Clear();
    void AddModel(const Stage::BoxModel& model, const glm::mat4& world, const ModelPose& pose, ModelLight light,
                  Stage::Color tint = Stage::Color::White());
    // One box in world space; unlit draws it at full brightness (flames, outlines).
    void AddBox(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi, Stage::Color color, ModelLight light,
                bool unlit = false);
    void AddLine(glm::vec3 a, glm::vec3 b, float width, Stage::Color ca, Stage::Color cb, glm::vec3 camera);
    // The crack overlay on a block: stage 0..9.
    void AddCrack(glm::ivec3 cell, int stage);

    void Draw(const WorldLighting& light, const GlTexture& tileTexture, const GlTexture& spriteTexture);
    std::size_t BoxCount() const { return _boxes; }

private:
    struct Vertex
    {
        float x, y, z, u, v, r, g, b, a, sun, torch, shade;
    };
    void Face(std::vector<Vertex>& out, const glm::vec3 (&corners)[4], const float (&uv)[4], Stage::Color c,
              ModelLight light, float shade);
    void DrawSheet(std::vector<Vertex>& vertices, const GlTexture& texture);

    TextureAtlas& _tiles;
    SpriteAtlas& _sprites;
    std::vector<Vertex> _tileVerts, _spriteVerts;
    std::size_t _boxes = 0;
    GlProgram _program;
    unsigned _vao = 0, _vbo = 0;
};

} // namespace Render
