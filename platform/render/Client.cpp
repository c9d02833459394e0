#include "platform/render/Client.h"

#include "platform/render/DesktopControls.h"
#include "platform/render/GlWindow.h"
#include "platform/render/PreviewHud.h"
#include "platform/render/PreviewPlayer.h"
#include "platform/render/PreviewWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/VoxelLooks.h"
#include "platform/stage/Camera.h"
#include "platform/stage/EventSystem.h"
#include "platform/stage/GameObject.h"
#include "platform/stage/Host.h"
#include "platform/stage/Light.h"
#include "platform/stage/LineRenderer.h"
#include "platform/stage/Log.h"
#include "platform/stage/MeshRenderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/SceneManager.h"
#include "platform/stage/WorkerPool.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

namespace Render
{

namespace
{
const std::vector<std::string> Hotbar = {"grass_block", "cobblestone", "oak_planks", "oak_log",
                                         "glass",       "torch",       "sand",       "stone"};

bool IsBlockItem(const std::string& item)
{
    SpriteAtlas::BlockFaces faces;
    return VoxelLooks::IconFaces(item, faces) && faces.flat.empty();
}

// Everything one run of the client owns, built in dependency order.
struct Session
{
    Stage::Host host;
    TextureAtlas tiles;
    VoxelLookTable looks;
    PreviewWorld world;
    SpriteAtlas sprites;
    ModelLibrary models{&IsBlockItem};
    Font font;
    Stage::EventSystem events{host};
    std::unique_ptr<SceneRenderer> renderer;
    VirtualInput input;
    std::unique_ptr<PreviewHud> hud;
    PreviewPlayer* player = nullptr;
    float hours = 9;
    int day = 1;
    std::vector<std::pair<Stage::GameObject*, glm::vec3>> walkers; // creature, heading

    Session(bool manualClock, std::uint64_t seed)
        : host(Stage::HostOptions{manualClock, 0, seed}), world(seed, looks, tiles),
          sprites(tiles, &VoxelLooks::IconFaces)
    {
        VoxelLooks::Add(looks, tiles, "oak_planks");
        for (const auto& name : Hotbar)
            if (looks.Find(name) == 0) VoxelLooks::Add(looks, tiles, name);
    }

    bool Start(int distance, bool hudShown)
    {
        if (!font.Load()) return false;
        renderer = std::make_unique<SceneRenderer>(host, events, tiles, sprites, looks, models, font);
        if (!renderer->Init()) return false;
        renderer->SetVisibleDistance(distance);
        renderer->SetSource(&world);
        renderer->SetClock([this] { return hours; });
        renderer->SetLightProbe([this](glm::vec3 p) {
            ChunkSnapshot one;
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
                      z = static_cast<int>(std::floor(p.z));
            ChunkCoord c{static_cast<int>(std::floor(p.x / 16)), static_cast<int>(std::floor(p.y / 16)),
                         static_cast<int>(std::floor(p.z / 16))};
            (void)one;
            (void)c;
            // Sun over the open sky, less under cover; torch light from the nearest lit cells.
            const int top = world.SurfaceY(x, z);
            const float sun = y >= top ? 1.0f : std::max(0.25f, 1.0f - 0.15f * static_cast<float>(top - y));
            (void)y;
            return ModelLight{sun, 0.0f};
        });
        host.AddSystem(renderer.get());

        world.EnsureAround(0, 0, distance);
        PlaceTorches();
        world.Relight();
        for (const auto& c : world.Chunks()) renderer->Meshes().Request(c);
        BuildScene(hudShown);
        return true;
    }

    void PlaceTorches()
    {
        const int spots[][2] = {{3, 6}, {-4, 9}, {6, 12}, {-2, 15}, {9, 4}};
        const std::uint16_t torch = looks.Find("torch");
        for (const auto& s : spots)
        {
            const int y = world.SurfaceY(s[0], s[1]);
            if (world.Get(s[0], y - 1, s[1]) == looks.Find("water")) continue;
            world.Set(s[0], y, s[1], torch);
        }
    }

    Stage::GameObject* Spawn(const std::string& model, int x, int z, float yaw, const std::string& state)
    {
        auto* o = host.Scenes().ActiveScene().CreateObject(model);
        const float y = static_cast<float>(world.SurfaceY(x, z));
        o->GetTransform().localPosition = {static_cast<float>(x) + 0.5f, y, static_cast<float>(z) + 0.5f};
        o->GetTransform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        auto* r = o->AddComponent<Stage::MeshRenderer>(model);
        r->SetAnimationState(state, static_cast<float>(x * 7 + z) * 0.13f);
        return o;
    }

    void BuildScene(bool hudShown)
    {
        auto& scene = host.Scenes().ActiveScene();
        auto* sun = scene.CreateObject("Sun");
        sun->AddComponent<Stage::Light>();

        auto* playerObject = scene.CreateObject("Player");
        const float y = static_cast<float>(world.SurfaceY(0, 0));
        playerObject->GetTransform().localPosition = {0.5f, y, 0.5f};
        player = playerObject->AddComponent<PreviewPlayer>(world, looks, tiles, *renderer, input);
        player->hotbar = Hotbar;
        auto* camera = scene.CreateObject("Main Camera", &playerObject->GetTransform());
        camera->tag = "MainCamera";
        camera->AddComponent<Stage::Camera>();
        camera->GetTransform().localPosition = {0, 1.62f, 0};
        auto* hand = scene.CreateObject("Hand", &camera->GetTransform());
        hand->GetTransform().localPosition = {0.42f, -0.42f, 0.62f};
        hand->GetTransform().localScale = glm::vec3(0.9f);
        hand->AddComponent<Stage::MeshRenderer>("item:" + Hotbar[0]);
        auto* body = scene.CreateObject("Body", &playerObject->GetTransform());
        body->AddComponent<Stage::MeshRenderer>("player")->SetEnabled(false);
        player->SetLook(28.0f, 14.0f);

        const struct
        {
            const char* model;
            int x, z;
            float yaw;
            const char* state;
        } creatures[] = {
            {"pig", 4, 9, -150, "Walk"},     {"pig", 6, 10, 40, "Idle"},        {"chicken", 2, 8, 200, "Walk"},
            {"chicken", 3, 11, 90, "Idle"},  {"cow", 9, 14, -120, "Walk"},      {"sheep", -1, 13, 160, "Idle"},
            {"zombie", 8, 20, 200, "Walk"},  {"skeleton", 12, 18, 230, "Idle"}, {"sheep", 14, 22, 60, "Walk"},
        };
        for (const auto& c : creatures)
        {
            auto* o = Spawn(c.model, c.x, c.z, c.yaw, c.state);
            if (std::string_view(c.state) == "Walk")
            {
                const float a = glm::radians(c.yaw);
                walkers.push_back({o, glm::vec3(std::sin(a), 0, std::cos(a))});
            }
        }
        Spawn("chest", 1, 5, 180, "Idle");
        Spawn("crafting_table", -1, 5, 180, "Idle");
        Spawn("furnace", -2, 6, 160, "Idle");
        Spawn("wheat_7", 5, 5, 0, "Idle");
        Spawn("wheat_4", 6, 5, 0, "Idle");
        Spawn("wheat_2", 7, 5, 0, "Idle");
        Spawn("oak_door", -4, 7, 120, "Idle");

        // A fishing line from the player's rod into the nearest water, if any is close.
        auto* line = scene.CreateObject("FishingLine");
        auto* lr = line->AddComponent<Stage::LineRenderer>();
        lr->startColor = lr->endColor = {0.92f, 0.92f, 0.92f, 0.9f};
        lr->startWidth = lr->endWidth = 0.02f;
        line->SetActive(false);

        if (hudShown)
        {
            hud = std::make_unique<PreviewHud>(scene, input, Hotbar);
            hud->SetHealth(17);
            player->onBag = [this] { hud->ToggleBag(); };
        }
    }

    // The preview's own small life: the clock runs, walkers wander, the HUD follows.
    void Tick(float dt, float hoursPerSecond)
    {
        hours += dt * hoursPerSecond;
        if (hours >= 24)
        {
            hours -= 24;
            ++day;
        }
        for (auto& [o, heading] : walkers)
        {
            auto* r = o->GetComponent<Stage::MeshRenderer>();
            r->SetAnimationTime(r->AnimationTime() + dt);
            glm::vec3 p = o->GetTransform().localPosition + heading * (dt * 0.8f);
            const int ground = world.SurfaceY(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z)));
            if (std::abs(static_cast<float>(ground) - p.y) > 1.01f || world.Get(static_cast<int>(std::floor(p.x)), ground - 1,
                                                                               static_cast<int>(std::floor(p.z))) ==
                                                                         looks.Find("water"))
            {
                heading = -heading; // turn back at cliffs and water
                o->GetTransform().localRotation *= glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
                continue;
            }
            p.y = static_cast<float>(ground);
            o->GetTransform().localPosition = p;
        }
        for (auto* o : host.Scenes().ActiveScene().Objects())
            if (auto* r = o->GetComponent<Stage::MeshRenderer>(); r && r->AnimationState() == "Idle")
                r->SetAnimationTime(r->AnimationTime() + dt);
        if (hud)
        {
            hud->SetSelected(player->Selected());
            hud->SetClock(day, hours);
        }
        // The sun's colour follows the clock, as the game's sun will set it.
        if (auto* sun = host.Scenes().ActiveScene().Find("Sun"))
        {
            const DayLight d = DayLight::At(hours);
            sun->GetComponent<Stage::Light>()->color = {d.sunColor.r, d.sunColor.g, d.sunColor.b, 1};
        }
    }
};

bool ParseSize(const char* text, int& w, int& h)
{
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
} // namespace

bool ParseScreenshot(int argc, char** argv, ScreenshotOptions& out, std::string& error)
{
    bool wanted = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        auto number = [&](auto& into, double lo, double hi) {
            if (!hasValue)
            {
                error = std::string(a) + " needs a value";
                return false;
            }
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || v < lo || v > hi)
            {
                error = std::string("bad value for ") + std::string(a) + ": " + argv[i];
                return false;
            }
            into = static_cast<std::remove_reference_t<decltype(into)>>(v);
            return true;
        };
        if (a == "--screenshot")
        {
            if (!hasValue)
            {
                error = "--screenshot needs a file";
                return true;
            }
            out.path = argv[++i];
            wanted = true;
        }
        else if (a == "--frames") { if (!number(out.frames, 1, 100000)) return true; }
        else if (a == "--seed") { if (!number(out.seed, 0, 9.0e15)) return true; }
        else if (a == "--hour") { if (!number(out.hour, 0, 24)) return true; }
        else if (a == "--distance") { if (!number(out.visibleDistance, 2, 16)) return true; }
        else if (a == "--size")
        {
            if (!hasValue || !ParseSize(argv[++i], out.width, out.height))
            {
                error = "--size needs WIDTHxHEIGHT";
                return true;
            }
        }
        else if (a == "--bag") out.bag = true;
        else if (a == "--no-hud") out.hud = false;
    }
    return wanted;
}

int RunScreenshot(const std::string& path, int frames, std::uint64_t seed)
{
    ScreenshotOptions o;
    o.path = path;
    o.frames = frames;
    o.seed = seed;
    return RunScreenshot(o);
}

int RunScreenshot(const ScreenshotOptions& options)
{
    if (options.path.empty())
    {
        std::fprintf(stderr, "voxmire: --screenshot needs a file\n");
        return 2;
    }
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = false;
    wo.hidden = true;
    GlWindow window(wo);
    if (!window.Ok())
    {
        std::fprintf(stderr, "voxmire: %s\n", window.Error().c_str());
        return 1;
    }
    Session s(true, options.seed);
    s.hours = options.hour;
    if (!s.Start(options.visibleDistance, options.hud))
    {
        std::fprintf(stderr, "voxmire: the renderer could not start\n");
        return 1;
    }
    s.renderer->SetMeshBudget(1 << 20);
    s.renderer->SetViewport(window.Width(), window.Height());
    s.renderer->SetStatus("");
    if (s.hud && options.bag) s.hud->ToggleBag();

    std::vector<double> frameMs;
    for (int i = 0; i < options.frames; ++i)
    {
        const auto t0 = std::chrono::steady_clock::now();
        s.Tick(1.0f / 60.0f, 0.0f);
        s.host.Step(1.0 / 60.0);
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (i + 1 < options.frames) window.Swap();
    }
    const Bitmap picture = window.ReadPixels();
    if (!picture.WritePng(options.path))
    {
        std::fprintf(stderr, "voxmire: could not write %s\n", options.path.c_str());
        return 1;
    }
    // The first frames upload the whole area; the frame time is what follows.
    std::vector<double> steady(frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 3), frameMs.end());
    std::sort(steady.begin(), steady.end());
    const double median = steady.empty() ? 0 : steady[steady.size() / 2];
    const auto& st = s.renderer->Stats();
    std::printf("screenshot %s: %dx%d, %d frames, frame time median %.1f ms (visible distance %d, %zu chunks, "
                "%zu quads, %d chunks drawn), renderer %s\n",
                options.path.c_str(), window.Width(), window.Height(), options.frames, median, options.visibleDistance,
                st.chunksLoaded, st.quads, st.chunksDrawn, window.RendererName().c_str());
    return 0;
}

int RunClient(int argc, char** argv)
{
    ClientOptions o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view a = argv[i];
        if (a == "--seed" && i + 1 < argc) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--hour" && i + 1 < argc) o.hour = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.0f, 24.0f);
        else if (a == "--distance" && i + 1 < argc) o.visibleDistance = std::clamp(std::atoi(argv[++i]), 2, 16);
        else if (a == "--size" && i + 1 < argc)
        {
            int w = 0, h = 0;
            if (ParseSize(argv[++i], w, h))
            {
                o.width = w;
                o.height = h;
            }
        }
        else if (a == "--no-vsync") o.vsync = false;
    }
    return RunClient(o);
}

int RunClient(const ClientOptions& options)
{
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = options.vsync;
    GlWindow window(wo);
    if (!window.Ok())
    {
        std::fprintf(stderr, "voxmire: %s\n", window.Error().c_str());
        return 1;
    }
    Session s(false, options.seed);
    s.hours = options.hour;
    if (!s.Start(options.visibleDistance, true))
    {
        std::fprintf(stderr, "voxmire: the renderer could not start\n");
        return 1;
    }
    DesktopControls controls(window, s.events, s.input);
    SDL_StartTextInput();
    bool running = true;
    bool focused = true;
    auto last = std::chrono::steady_clock::now();
    double statusTimer = 0;
    int frames = 0;
    while (running)
    {
        window.PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_QUIT)
            {
                // Closing the window is leaving the app: focus goes first, so the world
                // saves the way it does when a phone sends the game away, then quit.
                if (focused) s.host.ApplicationFocus(false);
                s.host.ApplicationQuit();
                running = false;
                return;
            }
            if (e.type == SDL_WINDOWEVENT)
            {
                switch (e.window.event)
                {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    controls.Release();
                    s.host.ApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    s.host.ApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: s.host.ApplicationPause(true); break;
                case SDL_WINDOWEVENT_RESTORED: s.host.ApplicationPause(false); break;
                default: break;
                }
                return;
            }
            controls.Handle(e);
        });
        if (!running) break;
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        s.renderer->SetViewport(window.Width(), window.Height());
        s.renderer->SetFrameSeconds(dt);
        s.renderer->SetCrosshair(window.RelativeMouse() || !s.hud || !s.hud->BagOpen());
        s.Tick(dt, 24.0f / (20.0f * 60.0f)); // a day in twenty minutes
        s.host.RunFrame();
        window.Swap();
        ++frames;
        statusTimer += dt;
        if (statusTimer >= 0.5)
        {
            const auto& st = s.renderer->Stats();
            char line[160];
            std::snprintf(line, sizeof line, "%.0f fps  %zu chunks  %d drawn  %zu quads", frames / statusTimer,
                          st.chunksLoaded, st.chunksDrawn, st.quads);
            s.renderer->SetStatus(line);
            statusTimer = 0;
            frames = 0;
        }
    }
    SDL_StopTextInput();
    return 0;
}

} // namespace Render
