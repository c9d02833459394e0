#include "game/Client/Client.h"

#include "game/Client/ClientSession.h"
#include "game/Client/DebugSummonKeys.h"
#include "game/Client/OffscreenRun.h"
#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/UiBag.h"
#include "platform/phone/DesktopUrlOpener.h"
#include "game/World/GameWorld.h"
#include "platform/render/DesktopControls.h"
#include "platform/render/GlWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiRenderer.h"
#include "platform/voxel/World.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace Voxmire::Client
{

using namespace Render;

namespace
{
// One frame while the start area is generated: the sky's colour, the name, what is happening.
void ShowLoading(GlWindow& window, const std::string& what)
{
    Font font;
    if (!font.Load()) return;
    TextureAtlas tiles;
    SpriteAtlas sprites(tiles, nullptr);
    UiRenderer ui(sprites, font);
    if (!ui.Init()) return;
    glViewport(0, 0, window.Width(), window.Height());
    glClearColor(0.66f, 0.82f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float w = static_cast<float>(window.Width()), h = static_cast<float>(window.Height());
    const float k = std::min(w, h) / 720.0f;
    ui.Begin(window.Width(), window.Height());
    ui.Label("Voxmire", {0, h * 0.5f, w, 120 * k}, 96 * k, Stage::TextAnchor::MiddleCenter, Stage::Color::White());
    ui.Label(what, {0, h * 0.5f - 80 * k, w, 60 * k}, 32 * k, Stage::TextAnchor::MiddleCenter, Stage::Color::White());
    ui.End();
    window.Swap();
}

} // namespace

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
    OffscreenRun run(options);
    if (!run.Ok())
    {
        std::fprintf(stderr, "voxmire: %s\n", run.Error().c_str());
        return 1;
    }
    std::vector<double> frameMs;
    for (int i = 0; i < options.frames; ++i) frameMs.push_back(run.Frame());
    if (!run.Picture().WritePng(options.path))
    {
        std::fprintf(stderr, "voxmire: could not write %s\n", options.path.c_str());
        return 1;
    }
    // The first frames upload the whole area; the frame time is what follows.
    std::vector<double> steady(frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 3), frameMs.end());
    std::sort(steady.begin(), steady.end());
    const double median = steady.empty() ? 0 : steady[steady.size() / 2];
    const auto& st = run.Stats();
    std::printf("screenshot %s: %dx%d, %d frames, frame time median %.1f ms (visible distance %d, %zu chunks "
                "meshed, %zu quads, %d chunks drawn), renderer %s\n",
                options.path.c_str(), options.width, options.height, options.frames, median, run.VisibleDistance(),
                st.chunksLoaded, st.quads, st.chunksDrawn, run.RendererName().c_str());
    return 0;
}

int RunClient(const ClientOptions& options)
{
    const auto clientStart = std::chrono::steady_clock::now();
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
    Voxmire::GameOptions game;
    game.manualClock = false;
    game.dataDir = options.dataDir;
    ClientSession s(game);
    // Links (the store page, the feedback mail) go to the desktop's opener.
    s.App().Phone().UrlOpener().SetProgram("xdg-open");
    if (options.seed != 0) s.App().SetNewGameSeed(options.seed);
    bool ready = false;
    if (options.newGame)
    {
        // Straight into a new game, past the title screen.
        ShowLoading(window, "Making a new world\u2026");
        ready = s.Start(false, s.App().NewGameSeed(), true, options.showcase);
    }
    else
        ready = s.StartAtHome(options.showcase); // the title screen, as a phone starts
    if (!ready)
    {
        std::fprintf(stderr, "voxmire: the renderer could not start\n");
        return 1;
    }
    bool hourSet = options.hour < 0;
    DesktopControls controls(window, s.Events(), s.Input());
    controls.onSelectSlot = [&](int slot) { s.Select(slot); };
    controls.onScroll = [&](int steps) { s.Scroll(steps); };
    controls.onBag = [&] { s.ToggleBag(); };
    controls.onView = [&] { s.ToggleView(); };
    controls.onSettings = [&] { s.OpenSettings(); };
    controls.onKeyNine = [] { UI::UiBag::PressKeyNine(); };
    bool screenWasOpen = false;
    SDL_StartTextInput();
    bool running = true;
    auto last = std::chrono::steady_clock::now();
    double statusTimer = 0;
    int frames = 0;
    std::string summonKeys; // the debug summon keys pressed this frame
    bool drawnOnce = false;
    while (running)
    {
        summonKeys.clear();
        window.PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_QUIT)
            {
                // Closing the window is leaving the app: focus goes first, so the world
                // saves as it does when a phone sends the game away, then quit. Focus is
                // lost again even when the window was already unfocused: the world and the
                // bags then save in the same frame and make one whole save point.
                s.App().Focus(false);
                s.App().Quit();
                running = false;
                return;
            }
            if (e.type == SDL_WINDOWEVENT)
            {
                switch (e.window.event)
                {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    controls.Release();
                    s.Input().ReleaseAll();
                    s.App().Focus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    s.App().Focus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: s.App().Pause(true); break;
                case SDL_WINDOWEVENT_RESTORED: s.App().Pause(false); break;
                default: break;
                }
                return;
            }
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && !s.Events().Focused())
                if (const char* name = SDL_GetScancodeName(e.key.keysym.scancode); name && name[0] && !name[1])
                    summonKeys += name[0];
            controls.Handle(e);
        });
        if (!running) break;
        if (!summonKeys.empty())
            if (auto* camera = s.Camera()) DebugSummon(s.Host(), *camera, DebugSummonKinds(summonKeys));
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        s.Input().SetScreenSize({static_cast<float>(window.Width()), static_cast<float>(window.Height())});
        s.Renderer().SetViewport(window.Width(), window.Height());
        s.Renderer().SetFrameSeconds(dt);
        s.Tick(dt);
        if (!hourSet && s.World() != nullptr)
        {
            s.World()->Clock().SetTimeOfDay(options.hour);
            hourSet = true;
        }
        s.Host().RunFrame();
        // A screen frees the mouse for its buttons and slots; closing the last one takes it back.
        const bool screenOpen = s.ScreenOpen();
        if (screenOpen && !screenWasOpen) controls.Release();
        if (!screenOpen && screenWasOpen) window.SetRelativeMouse(true);
        screenWasOpen = screenOpen;
        // The crosshair marks what the eye aims at: not over a screen, and not in the third-person
        // view, where the middle of the picture is the player's own head.
        s.Renderer().SetCrosshair(!screenOpen && !s.ThirdPerson());
        window.Swap();
        if (!drawnOnce && s.App().InGame())
        {
            drawnOnce = true;
            std::fprintf(stderr, "voxmire: the first playable frame was drawn %.0f ms after the client started\n",
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clientStart).count());
        }
        ++frames;
        statusTimer += dt;
        if (statusTimer >= 0.5)
        {
            const auto& st = s.Renderer().Stats();
            char line[160];
            std::snprintf(line, sizeof line, "%.0f fps  %zu chunks  %d drawn  %zu quads", frames / statusTimer,
                          st.chunksLoaded, st.chunksDrawn, st.quads);
            s.Renderer().SetStatus(line);
            statusTimer = 0;
            frames = 0;
        }
    }
    SDL_StopTextInput();
    return 0;
}

} // namespace Voxmire::Client
