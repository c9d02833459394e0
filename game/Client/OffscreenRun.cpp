/*
 * Runs the client in a hidden window to draw frames for pictures and timings. The constructor
 * makes the window, a data directory and a session, then sets the hour, the view and the screen to
 * be shown. Each Frame call advances the game by a sixtieth of a second and times it, and Picture
 * reads the result back. A failed start leaves the session null and a reason in Error, so Ok has
 * to be asked before Frame or the calls that reach into the session.
 */
#include "game/Client/OffscreenRun.h"

#include "game/Client/ClientSession.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/render/GlWindow.h"
#include "platform/voxel/World.h"

#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace Voxmire::Client
{

using namespace Render;

namespace
{
// create_directory returns false for a directory that already exists, so a name that another run
// has taken is passed over and the next one tried.
std::filesystem::path FreshDataDir()
{
    const auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 1000; ++i)
    {
        auto dir = base / ("voxmire-shot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007) +
                           "-" + std::to_string(i));
        if (std::filesystem::create_directory(dir)) return dir;
    }
    return base / "voxmire-shot";
}
// A game without the store service counts as answered, or the wait in the constructor would run to
// its limit for nothing.
bool StoreAnswered()
{
    using Engine::Manager::ManagerIAP;
    using Engine::Manager::ServiceLocator;
    return !ServiceLocator::ServiceAvailable<ManagerIAP>() || ServiceLocator::GetService<ManagerIAP>()->IsInitialized();
}
} // namespace

// The window is declared before the session, so it is destroyed after it, and the renderer's GL
// objects can be released while their context still exists.
struct OffscreenRun::Parts
{
    explicit Parts(const WindowOptions& wo) : window(wo) {}
    GlWindow window;
    Voxmire::GameOptions game;
    bool ownDir = false;
    std::unique_ptr<ClientSession> session;
    ScreenshotOptions options;
    std::string error;
    int frames = 0;
};

OffscreenRun::OffscreenRun(const ScreenshotOptions& options)
{
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = false;
    wo.hidden = true;
    _parts = std::make_unique<Parts>(wo);
    _parts->options = options;
    if (!_parts->window.Ok())
    {
        _parts->error = _parts->window.Error();
        return;
    }
    _parts->game.manualClock = true;
    _parts->ownDir = options.dataDir.empty();
    _parts->game.dataDir = _parts->ownDir ? FreshDataDir() : std::filesystem::path(options.dataDir);
    _parts->session = std::make_unique<ClientSession>(_parts->game);
    ClientSession& s = *_parts->session;
    if (options.screen == "home")
    {
        // The title screen: no world yet.
        if (!s.StartAtHome(false))
        {
            _parts->error = "the renderer could not start";
            _parts->session.reset();
        }
        return;
    }
    if (!s.Start(false, options.seed, options.hud, options.showcase))
    {
        _parts->error = "the renderer could not start";
        _parts->session.reset();
        return;
    }
    s.World()->Clock().SetTimeOfDay(options.hour);
    if (options.visibleDistance > 0)
    {
        s.World()->SetVisibleDistance(options.visibleDistance);
        // The renderer gets the distance the world reports back, not the option itself, so the two
        // stay equal. It replaces the one AttachWorld passed on during Start.
        s.Renderer().SetVisibleDistance(s.World()->VisibleDistance());
    }
    if (options.showcase) s.PlaceTorches();
    s.Face(ClientSession::ShowcaseYaw, 10.0f);
    s.Renderer().SetMeshBudget(1 << 20);
    s.Renderer().SetViewport(_parts->window.Width(), _parts->window.Height());
    // A named screen wins over the bag option.
    const std::string screen = !options.screen.empty() ? options.screen : options.bag ? "bag" : "";
    // A screen is drawn as the player sees it once the phone's store has answered (a coin pack reads
    // its price when the shop opens, "--.--" before): the game runs on until then, at most two seconds.
    if (!screen.empty())
        for (int i = 0; i < 120 && !StoreAnswered(); ++i)
        {
            s.Tick(1.0f / 60.0f);
            s.World()->Clock().SetTimeOfDay(options.hour); // no dawn passes meanwhile
            s.Host().Step(1.0 / 60.0);
        }
    if (!screen.empty() && !s.OpenScreen(screen, &_parts->error))
    {
        // OpenScreen has already written its reason into error; the right-hand side reads it
        // before the assignment replaces it.
        _parts->error = "no screen \"" + screen + "\": " + _parts->error;
        _parts->session.reset();
        return;
    }
    if (options.thirdPerson) s.ToggleView();
    // Asked after the screen was opened, since an open popup hides the crosshair.
    s.Renderer().SetCrosshair(!s.ScreenOpen() && !options.thirdPerson);
}

// The session must end before its data directory is removed, as the game may still use the files.
// A directory named by the caller is kept. The error_code form of remove_all reports a failed
// removal without throwing, which a destructor must not do.
OffscreenRun::~OffscreenRun()
{
    if (!_parts) return;
    _parts->session.reset();
    if (_parts->ownDir)
    {
        std::error_code ignored;
        std::filesystem::remove_all(_parts->game.dataDir, ignored);
    }
}

bool OffscreenRun::Ok() const { return _parts->session != nullptr; }
const std::string& OffscreenRun::Error() const { return _parts->error; }

double OffscreenRun::Frame()
{
    ClientSession& s = *_parts->session;
    // A frame's time includes presenting the one before it (the picture of the last frame is
    // read back from the buffer it was drawn into, so it is not swapped away).
    const auto t0 = std::chrono::steady_clock::now();
    // The first frame has no earlier picture to present, so it skips the swap.
    if (_parts->frames++ > 0) _parts->window.Swap();
    s.Tick(1.0f / 60.0f);
    if (s.World() != nullptr) s.World()->Clock().SetTimeOfDay(_parts->options.hour); // the picture is of that hour
    s.Host().Step(1.0 / 60.0);
    // Waits until the GPU has finished, so that the time covers the drawing and not just the
    // issuing of commands.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Reads the last frame drawn, so it belongs after a Frame call and before the next one swaps the
// buffer away.
Bitmap OffscreenRun::Picture() const { return _parts->window.ReadPixels(); }
const FrameStats& OffscreenRun::Stats() const { return _parts->session->Renderer().Stats(); }
int OffscreenRun::VisibleDistance() const { return _parts->session->Renderer().VisibleDistance(); }
std::string OffscreenRun::RendererName() const { return _parts->window.RendererName(); }
ClientSession& OffscreenRun::Session() { return *_parts->session; }

} // namespace Voxmire::Client
