// The chunks' meshes on the GPU, drawn in three passes: opaque, cut-out
// (leaves, glass, vegetation; both sides, holes discarded) and translucent
// water (far to near, blended). A mesh that arrives replaces the chunk's old
// one whole, so a chunk never shows half an edit.
#pragma once

#include "platform/render/ChunkMesh.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTexture.h"
#include "platform/render/WorldLighting.h"

#include <map>
#include <vector>
#include <memory>

namespace Render
{

class ChunkRenderer
{
public:
    ChunkRenderer() = default;
    ~ChunkRenderer();
    ChunkRenderer(const ChunkRenderer&) = delete;
    ChunkRenderer& operator=(const ChunkRenderer&) = delete;

    bool Init();
    void Apply(const ChunkMesh& mesh);
    void Remove(const ChunkCoord& coord);
    void Clear();

    // Draws the opaque and cut-out passes of what the frustum sees; returns how many chunks it saw.
    int DrawSolid(const WorldLighting& light, const GlTexture& atlas, int tilesPerRow);
    // The water, after everything solid (the models) is drawn.
    void DrawWater();

    std::size_t ChunkCount() const { return _chunks.size(); }
    std::size_t QuadCount() const;

private:
    struct Pass
    {
        unsigned vao = 0, vbo = 0;
        int quads = 0;
    };
    struct Gpu
    {
        Pass passes[3];
    };
    void Upload(Pass& pass, const std::vector<MeshVertex>& vertices);
    void Release(Gpu& gpu);
    void EnsureIndices(int quads);

    void Bind(const WorldLighting& light, const GlTexture& atlas, int tilesPerRow);
    struct Visible
    {
        glm::vec3 origin; // of the chunk: its vertices are placed in it
        const Gpu* gpu;
    };
    std::vector<std::pair<float, Visible>> _visible;
    WorldLighting _light;
    const GlTexture* _atlas = nullptr;
    int _tilesPerRow = 32;
    GlProgram _program;
    unsigned _ebo = 0;
    int _eboQuads = 0;
    std::map<ChunkCoord, Gpu> _chunks;
};

} // namespace Render
