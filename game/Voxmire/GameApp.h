// The game as one object: the host with its scenes ("Home", "SampleScene"),
// the start-up object, the game session (the world and the player of the game
// scene), and the operations of the home screen and of the phone's application
// hooks. The headless runner and the desktop client both drive the game
// through it and reach the world and the player through its session.
// Destroying it without Save() is what a killed process does: nothing that
// was not flushed survives.
#pragma once

#include "game/World/GameSession.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/Json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Stage
{
class PhysicsWorld;
class AudioSystem;
} // namespace Stage

namespace Voxel
{
class InputController;
}

namespace Managers
{
class SavePoints;
}

namespace Kivo::Internal
{
class INativeHalf;
}

namespace Voxmire
{

// What a save or a continue came to: done, or why not (in words for the player).
struct GameResult
{
    bool ok = true;
    std::string error;
};

class PhoneServices;

struct GameOptions
{
    std::filesystem::path dataDir; // empty: the user's data folder
    bool manualClock = true;
    unsigned workers = 0;
    // Kivo's native half for this game (see GameNativeHalf.h); empty: the process's choice.
    std::string nativeHalf;
};

class GameApp
{
public:
    static constexpr const char* HomeScene = "Home";
    static constexpr const char* GameScene = "SampleScene";

    // Takes the data folder for this process: raises Stage::DataDirInUse when another
    // process is playing on it.
    explicit GameApp(GameOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    Stage::Host& Host() { return *_host; }
    // Kivo's native half, made for this game's host: what the library is started on (it lives as long as the game).
    const std::shared_ptr<Kivo::Internal::INativeHalf>& NativeHalf() const { return _native; }
    Voxel::InputController& Input() { return *_input; }
    // The running game's world and player (null outside the game scene) and its seed.
    World::GameSession& Session() { return _session; }
    const World::GameSession& Session() const { return _session; }
    // The phone's services the game runs on (the desktop's stand-ins).
    PhoneServices& Phone() { return *_phone; }

    // The home screen's new game: player data and bags prepared, then the game scene.
    void NewGame(std::uint64_t seed);
    // The home screen's continue: the game scene from the newest save point both stores
    // hold. Refused (nothing loaded, nothing stored changed) when there is none to load.
    GameResult Continue();
    bool InGame() const;
    // What the home screen's buttons need of the game beyond the player data and the bags: a new
    // game's seed and save point; whether the stored game can be continued ("" or why not).
    void BeginNewGame(std::uint64_t seed);
    std::string PrepareContinue();
    // The seed the home screen's new game takes (the window's --seed; otherwise the runner's 1, or the clock's).
    void SetNewGameSeed(std::uint64_t seed) { _newGameSeed = seed; }
    std::uint64_t NewGameSeed() const;
    std::uint64_t Seed() const { return _session.Seed(); }

    // The phone's application hooks; a save they make that does not commit is reported.
    GameResult Pause(bool paused);
    GameResult Focus(bool focused);
    GameResult Quit();
    // Going to the background: pause, then focus lost (bags, player data, world save).
    GameResult SaveAll();

    // Steps real time on the manual clock at fps frames per second.
    void Advance(double seconds, int fps = 60);

    // A snapshot of the game for the runner and tests.
    Stage::Json State() const;

    // Scene contents added by the parts of the game as they land (the world, the
    // player, the screens): each runs when its scene is built.
    static void AddSceneContent(const std::string& scene, std::function<void(GameApp&)> build);

private:
    void RegisterScenes();
    // Lets the services library's operations in flight end before it stops.
    void SettleServices();
    void LoadScene(const std::string& name);

    GameOptions _options;
    // Before the host: the scene objects that refer to it go with the host.
    World::GameSession _session;
    std::unique_ptr<Stage::Host> _host;
    // The engine systems of the frame: physics, the virtual buttons, sound.
    std::unique_ptr<Stage::PhysicsWorld> _physics;
    std::unique_ptr<Voxel::InputController> _input;
    std::unique_ptr<Stage::AudioSystem> _audio;
    std::unique_ptr<Managers::SavePoints> _savePoints;
    std::shared_ptr<Kivo::Internal::INativeHalf> _native;
    std::unique_ptr<PhoneServices> _phone;
    bool _inGame = false;
    std::uint64_t _newGameSeed = 0;
};

} // namespace Voxmire
