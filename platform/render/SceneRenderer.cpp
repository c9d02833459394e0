/*
 * Turns the host's scenes into one OpenGL frame. OnInput hands chunks to the mesh workers within a
 * budget; OnDraw sends the urgent ones, takes in finished meshes, then draws sky, solid chunks,
 * batched models, water and interface in that order. The main camera's matrices and the day light
 * for the current hour go into one WorldLighting that the chunk and model passes share. Init must
 * succeed before the first OnDraw, with a GL context current for both. Without a camera only the
 * horizon colour and the interface appear.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/render/Shaders.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Light.h"
#include "platform/stage/scene/LineRenderer.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace Render
{

// The host, atlases, looks, models and event system are kept by reference, so they must outlive
// the renderer.
SceneRenderer::SceneRenderer(Stage::Host& host, Stage::EventSystem& events, TextureAtlas& tiles, SpriteAtlas& sprites,
                             const VoxelLookTable& looks, ModelLibrary& models, Font& font)
    : _host(host), _events(events), _tiles(tiles), _sprites(sprites), _looks(looks), _models(models),
      _meshes(looks, host.Workers()), _batch(tiles, sprites), _ui(sprites, font)
{
}

// Needs the GL context still current. The handle stays 0 until Init reaches the sky, so a renderer
// that failed early has nothing to delete here.
SceneRenderer::~SceneRenderer()
{
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
}

// Stops at the first part that fails, leaving the later ones unbuilt, so false means nothing may
// be drawn.
bool SceneRenderer::Init()
{
    if (!_chunks.Init() || !_batch.Init() || !_ui.Init()) return false;
    if (!_sky.Build("sky", Shaders::SkyVertex, Shaders::SkyFragment)) return false;
    // Holds no attributes: the core profile refuses a draw without a bound vertex array, even when
    // the shader makes its own vertices.
    glGenVertexArrays(1, &_skyVao);
    // The scene is left-handed and the view reflects it: faces wound counter-clockwise
    // from outside in world space arrive clockwise on screen.
    glFrontFace(GL_CW);
    // Picks the side to drop; it does not switch culling on.
    glCullFace(GL_BACK);
    return true;
}

// At least 1 each way, since a minimised window can report 0 and OnDraw divides by the height.
void SceneRenderer::SetViewport(int width, int height)
{
    _width = std::max(1, width);
    _height = std::max(1, height);
}

// An empty cell hides both outline and crack. The clamp keeps the crack stage computed in OnDraw
// within 0..9.
void SceneRenderer::SetTarget(std::optional<glm::ivec3> cell, float broken)
{
    _target = cell;
    _broken = std::clamp(broken, 0.0f, 1.0f);
}

// The first enabled directional light wins, with the active scene searched before the persistent
// one; the day's own colour serves when there is none.
glm::vec3 SceneRenderer::SunColor(const DayLight& day) const
{
    for (Stage::Scene* scene : {&_host.Scenes().ActiveScene(), &_host.Scenes().PersistentScene()})
        for (Stage::GameObject* o : scene->Objects())
            for (Stage::Light* l : o->GetComponents<Stage::Light>())
                if (l->IsActiveAndEnabled() && l->type == Stage::LightType::Directional)
                {
                    const Stage::Color c = l->Effective();
                    return {c.r, c.g, c.b};
                }
    return day.sunColor;
}

// One triangle covers the screen with depth test and depth writes off, so whatever follows draws
// over it. Depth writes are restored at the end, but the depth test is left disabled for the next
// pass to set.
void SceneRenderer::DrawSky(const glm::mat4& viewProjection, const DayLight& day, const glm::vec3& sun)
{
    _sky.Use();
    _sky.Set("uInvViewProj", glm::inverse(viewProjection));
    _sky.Set("uHorizon", day.horizon);
    _sky.Set("uZenith", day.zenith);
    _sky.Set("uSunDir", day.sunDirection);
    _sky.Set("uSunColor", sun);
    _sky.Set("uNight", day.night);
    _sky.Set("uStars", day.stars);
    _sky.Set("uTime", static_cast<float>(_host.GetTime().unscaledTime));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::CollectModels(const glm::vec3& camera)
{
    // One chunk beyond the visible distance, squared to spare a root per model: 8 chunks give 8 *
    // 16 + 16 = 144 blocks, so 20736.
    const float farSq = static_cast<float>(_visibleChunks * 16 + 16) * static_cast<float>(_visibleChunks * 16 + 16);
    for (Stage::Scene* scene : {&_host.Scenes().ActiveScene(), &_host.Scenes().PersistentScene()})
        for (Stage::GameObject* o : scene->Objects())
        {
            if (!o->ActiveInHierarchy()) continue;
            for (Stage::MeshRenderer* r : o->GetComponents<Stage::MeshRenderer>())
            {
                if (!r->IsVisible()) continue;
                const glm::mat4 world = o->GetTransform().LocalToWorldMatrix();
                const glm::vec3 at(world[3]);
                const glm::vec3 d = at - camera;
                if (glm::dot(d, d) > farSq) continue;
                // A model set on the renderer itself goes before the library's; with neither,
                // nothing is drawn.
                std::shared_ptr<const Stage::BoxModel> model = r->Inline();
                if (!model) model = _models.Get(r->Model());
                if (!model) continue;
                const AnimationState state = ModelPoser::StateOf(*r);
                const ModelPose pose = ModelPoser::Pose(*model, state.state, state.seconds, r->Pose());
                // Sampled half a block up: feet at y 10.0 sit on a cell border, and 10.5 falls
                // clearly in the cell the model stands in.
                ModelLight light = _probe ? _probe(at + glm::vec3(0, 0.5f, 0)) : ModelLight{};
                // The material property replaces the sun share only; torch light stays as probed.
                if (auto* mat = r->SharedMaterial().get(); mat && mat->HasProperty("_VoxelLight"))
                    light.sun = std::clamp(mat->GetFloat("_VoxelLight"), 0.0f, 1.0f);
                const Stage::Color tint = r->SharedMaterial() ? r->SharedMaterial()->GetMainColor() : Stage::Color::White();
                _batch.AddModel(*model, world, pose, light, tint);
                if (state.state == "Dead")
                {
                    // A dead model stays in this state for many frames, so the weak list remembers
                    // who has had its puff.
                    const bool seen = std::any_of(_puffed.begin(), _puffed.end(), [&](const auto& w) { return w.Get() == r; });
                    if (!seen)
                    {
                        _puffed.emplace_back(r);
                        _particles.Puff(at + glm::vec3(0, 0.5f, 0));
                    }
                }
            }
            // The game's particle effects: small lit cubes that shrink at the end of their life.
            for (Stage::ParticleSystem* effect : o->GetComponents<Stage::ParticleSystem>())
            {
                if (!effect->IsActiveAndEnabled()) continue;
                const ModelLight light = _probe ? _probe(o->GetTransform().Position()) : ModelLight{};
                for (const Stage::Particle& p : effect->Particles())
                {
                    // A lifetime of 0 counts as full life, which avoids the division. Size holds
                    // until a third of the life is left, then shrinks to a fifth: for size 1 the
                    // half width is 0.5, then 0.15 with a tenth left, and no less than 0.1.
                    const float left = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 1.0f;
                    const float half = p.size * 0.5f * std::clamp(left * 3.0f, 0.2f, 1.0f);
                    glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
                    if (p.rotation != 0) m = glm::rotate(m, glm::radians(p.rotation), glm::vec3(0, 1, 0));
                    _batch.AddBox(m, glm::vec3(-half), glm::vec3(half), {p.color.r, p.color.g, p.color.b, p.color.a},
                                  light);
                }
            }
            for (Stage::LineRenderer* line : o->GetComponents<Stage::LineRenderer>())
            {
                // Two points are the least that make a segment, and they keep n - 1 below from
                // being 0.
                if (!line->IsVisible() || line->PositionCount() < 2) continue;
                const auto& pts = line->Positions();
                const glm::mat4 world = o->GetTransform().LocalToWorldMatrix();
                const int n = line->PositionCount();
                for (int i = 0; i + 1 < n; ++i)
                {
                    glm::vec3 a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>(i + 1)];
                    if (!line->useWorldSpace)
                    {
                        a = glm::vec3(world * glm::vec4(a, 1));
                        b = glm::vec3(world * glm::vec4(b, 1));
                    }
                    const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
                    const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
                    // Each segment has one width, taken at its middle: three points going from 0.1
                    // to 0.3 give 0.15 and 0.25. Colours are taken at both ends, so they run on
                    // smoothly across the joints.
                    const float w = line->startWidth + (line->endWidth - line->startWidth) * (t0 + t1) * 0.5f;
                    _batch.AddLine(a, b, w, Stage::Color::Lerp(line->startColor, line->endColor, t0),
                                   Stage::Color::Lerp(line->startColor, line->endColor, t1), camera);
                }
            }
        }
    // Forgets renderers that no longer exist, or the list would grow with every death.
    _puffed.erase(std::remove_if(_puffed.begin(), _puffed.end(), [](const auto& w) { return !w; }), _puffed.end());
}

void SceneRenderer::OnInput()
{
    if (_source) _meshes.Dispatch(*_source, _host.Clock().Now(), _meshBudget);
}

void SceneRenderer::OnDraw()
{
    // Edits made during this frame are meshed now (urgent work only), so they show in it.
    if (_source) _meshes.Dispatch(*_source, _host.Clock().Now(), 0);
    for (auto& mesh : _meshes.Collect())
    {
        // A chunk dropped while its mesh was on the way is not brought back.
        if (_source && !_source->IsReady(mesh->coord))
            _chunks.Remove(mesh->coord);
        else
            _chunks.Apply(*mesh);
    }
    // Uploaded only when the atlas version has moved on, and before the chunks that sample it.
    if (!_tileTexture.IsCurrent(_tiles.Version())) _tileTexture.Upload(_tiles.Pixels(), _tiles.Version());

    const float hours = _hours ? _hours() : 12.0f;
    const DayLight day = DayLight::At(hours);
    const glm::vec3 sun = SunColor(day);

    glViewport(0, 0, _width, _height);
    glClearColor(day.horizon.r, day.horizon.g, day.horizon.b, 1);
    // glClear skips the depth buffer while depth writes are masked.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    _stats = {};
    Stage::Camera* camera = Stage::Camera::Main(_host);
    if (camera)
    {
        const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
        WorldLighting light;
        light.viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        light.camera = camera->GetTransform().Position();
        light.sunColor = sun;
        light.fogColor = day.horizon;
        // Fog is complete 6 blocks inside the visible distance, hiding its edge: 8 chunks give an
        // end of 122 and a start of 54.9.
        light.fogEnd = static_cast<float>(_visibleChunks * 16) - 6.0f;
        light.fogStart = light.fogEnd * 0.45f;
        // This frame's Dispatch has already run, so the new focus counts from the next one.
        _meshes.SetFocus(Voxel::ChunkOfCell(Voxel::WorldCell(light.camera)));

        DrawSky(light.viewProjection, day, sun);
        _stats.chunksDrawn = _chunks.DrawSolid(light, _tileTexture, TextureAtlas::TilesPerRow);

        _batch.Clear();
        CollectModels(light.camera);
        // Runs after CollectModels so that a new puff shows in the same frame. Without a camera
        // the particles stand still.
        _particles.Update(_dt);
        _particles.AddTo(_batch);
        if (_target)
        {
            // Grown by 0.003 on every side, so the lines do not flicker against the block's own
            // faces.
            const glm::vec3 lo = glm::vec3(*_target) - glm::vec3(0.003f), hi = glm::vec3(*_target) + glm::vec3(1.003f);
            const Stage::Color edge{0.05f, 0.05f, 0.05f, 0.85f};
            for (int axis = 0; axis < 3; ++axis)
                for (int k = 0; k < 4; ++k)
                {
                    // Four edges along each axis, twelve in all: the bits of k choose the low or
                    // high side on the other two axes. Axis 0 with k = 3 runs along x at high y
                    // and high z.
                    glm::vec3 a = lo, b = lo;
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    a[u] = b[u] = (k & 1) ? hi[u] : lo[u];
                    a[v] = b[v] = (k & 2) ? hi[v] : lo[v];
                    b[axis] = hi[axis];
                    _batch.AddLine(a, b, 0.025f, edge, edge, light.camera);
                }
            // 9.99 rather than 10 keeps a full 1.0 at stage 9; 0.5 gives stage 4.
            if (_broken > 0) _batch.AddCrack(*_target, static_cast<int>(_broken * 9.99f));
        }
        if (!_spriteTexture.IsCurrent(_sprites.Version())) _spriteTexture.Upload(_sprites.Pixels(), _sprites.Version());
        _batch.Draw(light, _tileTexture, _spriteTexture);
        // Last in the world, so that what lies behind the water is already in the picture.
        _chunks.DrawWater();
        _stats.boxes = _batch.BoxCount();
    }
    _stats.chunksLoaded = _chunks.ChunkCount();
    _stats.quads = _chunks.QuadCount();

    _ui.Begin(_width, _height);
    _ui.DrawWidgets(_events);
    if (camera && _crosshair)
    {
        // Scaled by the shorter side, never below 1: 1920 x 1080 gives 1.5, so arms of 16.5
        // pixels.
        const float s = std::max(1.0f, std::min(_width, _height) / 720.0f);
        const float cx = static_cast<float>(_width) * 0.5f, cy = static_cast<float>(_height) * 0.5f;
        const float len = 11 * s, thick = 2 * s, pad = 1 * s;
        const Stage::Color dark{0, 0, 0, 0.5f}, white{1, 1, 1, 0.9f};
        // The dark bars go first and stick out by pad, leaving a rim that shows the cross on
        // bright ground.
        _ui.Sprite("white", {cx - len - pad, cy - thick * 0.5f - pad, 2 * (len + pad), thick + 2 * pad}, dark);
        _ui.Sprite("white", {cx - thick * 0.5f - pad, cy - len - pad, thick + 2 * pad, 2 * (len + pad)}, dark);
        _ui.Sprite("white", {cx - len, cy - thick * 0.5f, 2 * len, thick}, white);
        _ui.Sprite("white", {cx - thick * 0.5f, cy - len, thick, 2 * len}, white);
    }
    if (!_status.empty())
        _ui.Label(_status, {8, 4, static_cast<float>(_width) - 16, 24}, 16, Stage::TextAnchor::LowerLeft,
                  {1, 1, 1, 0.8f});
    _ui.End();
}

} // namespace Render
