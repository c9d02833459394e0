// Draws one frame of the host's scenes in the frame's drawing step: the sky,
// the world's chunks, every visible box model and line, particles, the block
// outline and crack, the water, then the interface. It reads the render state
// the game keeps in its scenes (cameras, renderers, materials, the sun light,
// widgets) and changes none of it. Finished chunk meshes are swapped in here,
// on the main thread, before anything is drawn.
#pragma once

#include "platform/render/ChunkMeshQueue.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/DayLight.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTexture.h"
#include "platform/render/ModelBatch.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/UiRenderer.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/WeakRef.h"

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Stage
{
class EventSystem;
class MeshRenderer;
}

namespace Render
{

struct FrameStats
{
    int chunksDrawn = 0;
    std::size_t chunksLoaded = 0, quads = 0, boxes = 0;
};

class SceneRenderer : public Stage::IHostSystem
{
public:
    SceneRenderer(Stage::Host& host, Stage::EventSystem& events, TextureAtlas& tiles, SpriteAtlas& sprites,
                  const VoxelLookTable& looks, ModelLibrary& models, Font& font);
    ~SceneRenderer() override;

    bool Init();
    void SetViewport(int width, int height);
    void SetSource(const IChunkSource* source) { _source = source; }
    ChunkMeshQueue& Meshes() { return _meshes; }
    ChunkRenderer& Chunks() { return _chunks; }
    Particles& Effects() { return _particles; }
    void SetVisibleDistance(int chunks) { _visibleChunks = chunks; }
    int VisibleDistance() const { return _visibleChunks; }
    // Where the day's clock comes from (hours 0..24).
    void SetClock(std::function<float()> hours) { _hours = std::move(hours); }
    // The world's light at a point, 0..1 (models take it from the cell they stand in).
    void SetLightProbe(std::function<ModelLight(glm::vec3)> probe) { _probe = std::move(probe); }
    // The block the crosshair marks, and how far it is broken (0..1).
    void SetTarget(std::optional<glm::ivec3> cell, float broken = 0);
    void SetCrosshair(bool shown) { _crosshair = shown; }
    void SetStatus(std::string line) { _status = std::move(line); }

    // Sends requested chunks to the mesh workers (at most budget a frame).
    void OnInput() override;
    void SetMeshBudget(int chunks) { _meshBudget = chunks; }
    void OnDraw() override;
    const FrameStats& Stats() const { return _stats; }
    // Rolled forward in real time by the client's clock.
    void SetFrameSeconds(float dt) { _dt = dt; }

private:
    void DrawSky(const glm::mat4& viewProjection, const DayLight& day, const glm::vec3& sun);
    void CollectModels(const glm::vec3& camera);
    glm::vec3 SunColor(const DayLight& day) const;

    Stage::Host& _host;
    Stage::EventSystem& _events;
    TextureAtlas& _tiles;
    SpriteAtlas& _sprites;
    const VoxelLookTable& _looks;
    ModelLibrary& _models;
    const IChunkSource* _source = nullptr;
    ChunkMeshQueue _meshes;
    ChunkRenderer _chunks;
    ModelBatch _batch;
    UiRenderer _ui;
    Particles _particles;
    GlTexture _tileTexture, _spriteTexture;
    GlProgram _sky;
    unsigned _skyVao = 0;
    int _width = 1280, _height = 720;
    int _visibleChunks = 8;
    int _meshBudget = 48;
    std::function<float()> _hours;
    std::function<ModelLight(glm::vec3)> _probe;
    std::optional<glm::ivec3> _target;
    float _broken = 0;
    bool _crosshair = true;
    std::string _status;
    float _dt = 1.0f / 60.0f;
    FrameStats _stats;
    std::vector<Stage::WeakRef<Stage::MeshRenderer>> _puffed;
};

} // namespace Render
