/*
 * Keeps up to three vertex buffers for each chunk and draws them with one shader program and one
 * shared index buffer, since all quads use the same index pattern. Init needs a current GL context
 * and comes before the first Apply or draw. DrawSolid stores the visible chunks, the light and the
 * atlas, and DrawWater goes through that stored list backwards. The list points into the chunk
 * map, so DrawWater has to follow DrawSolid before a chunk is removed or the atlas goes away.
 */
#include "platform/render/ChunkRenderer.h"

#include "platform/render/Shaders.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <vector>

namespace Render
{

ChunkRenderer::~ChunkRenderer()
{
    Clear();
    if (_ebo) glDeleteBuffers(1, &_ebo);
}

bool ChunkRenderer::Init()
{
    if (!_program.Build("chunk", Shaders::ChunkVertex, Shaders::ChunkFragment)) return false;
    EnsureIndices(16384);
    return true;
}

// The size doubles from at least 1024 and never shrinks: the first call with 16384 makes exactly
// 16384, and a later need of 20000 makes 32768.
void ChunkRenderer::EnsureIndices(int quads)
{
    if (quads <= _eboQuads) return;
    int size = std::max(_eboQuads, 1024);
    while (size < quads) size *= 2;
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(size) * 6);
    for (int q = 0; q < size; ++q)
    {
        const std::uint32_t b = static_cast<std::uint32_t>(q) * 4;
        // Quad 1 gets 4, 5, 6 and 4, 6, 7. The split always runs from the first vertex to the
        // third, so the order of the vertices decides which diagonal is used.
        const std::uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(pattern, pattern + 6, indices.begin() + q * 6);
    }
    if (_ebo == 0) glGenBuffers(1, &_ebo);
    // The index buffer binding belongs to the bound vertex array, so none may be bound here or its
    // binding would be changed.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _eboQuads = size;
    // Every chunk's arrays refer to the index buffer; rebind it in each.
    for (auto& [coord, gpu] : _chunks)
        for (auto& p : gpu.passes)
            if (p.vao)
            {
                glBindVertexArray(p.vao);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
            }
    glBindVertexArray(0);
}

void ChunkRenderer::Upload(Pass& pass, const std::vector<MeshVertex>& vertices)
{
    pass.quads = static_cast<int>(vertices.size() / 4);
    // A pass that became empty gives its buffers back. The draw loops skip it by its zero quad
    // count.
    if (pass.quads == 0)
    {
        if (pass.vao) glDeleteVertexArrays(1, &pass.vao);
        if (pass.vbo) glDeleteBuffers(1, &pass.vbo);
        pass.vao = pass.vbo = 0;
        return;
    }
    // This comes before the pass's array is bound, because growing the indices leaves array 0
    // bound.
    EnsureIndices(pass.quads);
    if (pass.vao == 0)
    {
        glGenVertexArrays(1, &pass.vao);
        glGenBuffers(1, &pass.vbo);
    }
    glBindVertexArray(pass.vao);
    glBindBuffer(GL_ARRAY_BUFFER, pass.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // Two words a vertex, read apart by the chunk shader (ChunkMesh.h has the layout).
    glEnableVertexAttribArray(0);
    // The integer form keeps the packed bits as they are; the plain one would turn them into
    // floats.
    glVertexAttribIPointer(0, 2, GL_UNSIGNED_INT, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBindVertexArray(0);
}

void ChunkRenderer::Apply(const ChunkMesh& mesh)
{
    if (mesh.Empty())
    {
        Remove(mesh.coord);
        return;
    }
    Gpu& gpu = _chunks[mesh.coord];
    Upload(gpu.passes[0], mesh.opaque);
    Upload(gpu.passes[1], mesh.cutout);
    Upload(gpu.passes[2], mesh.water);
}

void ChunkRenderer::Release(Gpu& gpu)
{
    for (auto& p : gpu.passes)
    {
        if (p.vao) glDeleteVertexArrays(1, &p.vao);
        if (p.vbo) glDeleteBuffers(1, &p.vbo);
        p = {};
    }
}

void ChunkRenderer::Remove(const ChunkCoord& coord)
{
    auto it = _chunks.find(coord);
    if (it == _chunks.end()) return;
    // A Pass holds bare GL names and has no destructor, so erasing the entry alone would leak
    // them.
    Release(it->second);
    _chunks.erase(it);
}

void ChunkRenderer::Clear()
{
    for (auto& [coord, gpu] : _chunks) Release(gpu);
    _chunks.clear();
}

std::size_t ChunkRenderer::QuadCount() const
{
    std::size_t n = 0;
    for (const auto& [coord, gpu] : _chunks)
        for (const auto& p : gpu.passes) n += static_cast<std::size_t>(p.quads);
    return n;
}

void ChunkRenderer::Bind(const WorldLighting& light, const GlTexture& atlas, int tilesPerRow)
{
    _program.Use();
    _program.Set("uViewProj", light.viewProjection);
    _program.Set("uTilesPerRow", static_cast<float>(tilesPerRow));
    _program.Set("uCamera", light.camera);
    _program.Set("uSunColor", light.sunColor);
    _program.Set("uTorchColor", light.torchColor);
    _program.Set("uFogColor", light.fogColor);
    _program.Set("uFog", glm::vec2(light.fogStart, light.fogEnd));
    _program.Set("uAtlas", 0);
    atlas.Bind(0);
}

int ChunkRenderer::DrawSolid(const WorldLighting& light, const GlTexture& atlas, int tilesPerRow)
{
    _light = light;
    _atlas = &atlas;
    _tilesPerRow = tilesPerRow;
    const Frustum frustum = Frustum::FromViewProjection(light.viewProjection);
    _visible.clear();
    for (const auto& [c, gpu] : _chunks)
    {
        const glm::vec3 lo(Voxel::ChunkOrigin(c));
        const glm::vec3 hi = lo + glm::vec3(16.0f);
        const glm::vec3 mid = (lo + hi) * 0.5f - light.camera;
        const float dist = glm::length(glm::vec2(mid.x, mid.z));
        // The distance is horizontal and to the chunk's middle. A corner lies about 11.3 from the
        // middle, so the margin of 24 keeps chunks that still reach out of the fog.
        if (dist > light.fogEnd + 24.0f) continue;
        if (!frustum.SeesBox(lo, hi)) continue;
        _visible.push_back({glm::dot(mid, mid), {lo, &gpu}});
    }
    // Near chunks go first, so the depth test rejects much of what lies behind them. The squared
    // distance gives the same order without a root.
    std::sort(_visible.begin(), _visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Bind(light, atlas, tilesPerRow);
    const auto draw = [&](int pass) {
        for (const auto& v : _visible)
        {
            const Pass& p = v.second.gpu->passes[pass];
            if (p.quads == 0) continue;
            _program.Set("uOrigin", v.second.origin);
            glBindVertexArray(p.vao);
            glDrawElements(GL_TRIANGLES, p.quads * 6, GL_UNSIGNED_INT, nullptr);
        }
    };
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    _program.Set("uAlphaCut", 0.5f);
    _program.Set("uAlpha", 1.0f);
    draw(0);
    glDisable(GL_CULL_FACE);
    draw(1);
    glBindVertexArray(0);
    return static_cast<int>(_visible.size());
}

void ChunkRenderer::DrawWater()
{
    // Nothing is stored until DrawSolid has run once.
    if (_atlas == nullptr) return;
    // Other drawing may have changed the program and the texture since DrawSolid, so everything is
    // set again.
    Bind(_light, *_atlas, _tilesPerRow);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Water is tested against depth but does not write it, so one water surface does not hide
    // another that should blend with it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _program.Set("uAlphaCut", 0.0f);
    _program.Set("uAlpha", 0.85f);
    for (auto it = _visible.rbegin(); it != _visible.rend(); ++it) // far to near
    {
        const Pass& p = it->second.gpu->passes[2];
        if (p.quads == 0) continue;
        _program.Set("uOrigin", it->second.origin);
        glBindVertexArray(p.vao);
        glDrawElements(GL_TRIANGLES, p.quads * 6, GL_UNSIGNED_INT, nullptr);
    }
    // Clearing the depth buffer obeys this mask, so leaving it off would spoil the next frame's
    // clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace Render
