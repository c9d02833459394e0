#include "VoxelFixtures.h"

#include "platform/stage/core/Log.h"
#include "platform/voxel/WorldSave.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Voxel;
using namespace VoxelTest;

namespace
{
std::string TempPath(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("voxmire_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto p = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
    return p.string();
}

struct Placed : ISaveGameObject
{
    std::string kind;
    glm::vec3 position{0.0f};
    SaveMap state;
    SaveMap loaded;
    std::string SaveKind() const override { return kind; }
    glm::vec3 SavePosition() const override { return position; }
    void OnSaveGame(SaveMap& map) override { map = state; }
    void OnLoadGame(const SaveMap& map) override { loaded = map; }
};

// A tree registry as the game keeps one: tree index by (chunk, voxel index).
struct Trees
{
    std::map<std::pair<std::uint64_t, int>, int> byVoxel;
    void Attach(World& world)
    {
        world.AddToTreeController = [this](int tree, int, const ChunkCoord& c, int index, bool) {
            byVoxel[{ChunkKey(c), index}] = tree;
        };
        world.GetTreeIndex = [this](const ChunkCoord& c, int index, const VoxelDefinition&) {
            auto it = byVoxel.find({ChunkKey(c), index});
            return it == byVoxel.end() ? -1 : it->second;
        };
    }
};

std::unique_ptr<World> StartedWorld()
{
    auto world = FlatWorldInstance(1);
    world->Start({8.0f, 5.0f, 8.0f});
    world->Update(0.0, {8.0f, 5.0f, 8.0f});
    world->Update(0.0, {8.0f, 5.0f, 8.0f});
    return world;
}
} // namespace

TEST(WorldSave, EditedChunksTreesAndObjectMapsComeBack)
{
    const std::string path = TempPath("roundtrip.db");
    Trees treesA;
    auto a = StartedWorld();
    treesA.Attach(*a);
    const VoxelType stone = Type(*a, "stone");
    a->SetVoxel({3, 5, 3}, stone);
    a->SetVoxel({-20, 5, 3}, stone); // a chunk outside the streamed area
    a->DestroyVoxel({4, 4, 4});
    a->PutTree({8, 4, 8}, 0);
    a->PutTree({12, 4, 12}, 0);
    // A stray log no tree claims is left out of the save.
    a->SetVoxel({1, 5, 14}, Type(*a, "oak_log"));
    Placed chest;
    chest.kind = "chest";
    chest.position = {3.5f, 6.0f, 3.5f};
    chest.state = {{"Id", "42"}, {"nfront", "1"}, {"text", "with \"quotes\" and ünïcode"}};
    a->RegisterSavedObject(&chest);
    a->Clock().SetTimeOfDay(13.25f);
    ASSERT_TRUE(a->SaveGame(path));

    Trees treesB;
    auto b = FlatWorldInstance(1);
    treesB.Attach(*b);
    std::vector<std::unique_ptr<Placed>> made;
    b->CreateSavedObject = [&](const SavedObject& o) -> ISaveGameObject* {
        made.push_back(std::make_unique<Placed>());
        made.back()->kind = o.kind;
        made.back()->position = o.position;
        return made.back().get();
    };
    int greatest = -2;
    b->onSaveLoaded.Add(Stage::Delegate<void(int)>::Unique([&](int g) { greatest = g; }));
    ASSERT_TRUE(b->LoadGame(path));
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, stone);
    EXPECT_EQ(b->GetVoxelAtCell({-20, 5, 3}).type, stone);
    EXPECT_EQ(b->GetVoxelAtCell({4, 4, 4}).type, AirVoxel);
    EXPECT_EQ(b->GetVoxelAtCell({8, 7, 8}).type, Type(*b, "oak_log"));
    EXPECT_EQ(b->GetVoxelAtCell({1, 5, 14}).type, AirVoxel);
    EXPECT_EQ(treesB.byVoxel, treesA.byVoxel);
    EXPECT_EQ(greatest, 1);
    EXPECT_EQ(b->TreeCounter(), 2); // above the fresh world's -1: the greatest index + 1
    EXPECT_TRUE(b->FindChunk({0, 0, 0})->IsModified());
    EXPECT_EQ(b->GetVoxelAtCell({3, 6, 3}).Sun(), 15); // relit after loading
    EXPECT_FLOAT_EQ(b->Clock().TimeOfDay(), 13.25f);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->kind, "chest");
    EXPECT_EQ(made[0]->position, chest.position);
    EXPECT_EQ(made[0]->loaded, chest.state);

    // A second save replaces the first, it does not add to it.
    b->RegisterSavedObject(made[0].get());
    b->SetVoxel({3, 5, 3}, AirVoxel);
    ASSERT_TRUE(b->SaveGame(path));
    auto c = FlatWorldInstance(1);
    int objects = 0;
    c->CreateSavedObject = [&](const SavedObject&) -> ISaveGameObject* { ++objects; return nullptr; };
    ASSERT_TRUE(c->LoadGame(path));
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(c->GetVoxelAtCell({3, 5, 3}).type, AirVoxel);
    EXPECT_EQ(c->GetVoxelAtCell({8, 7, 8}).type, Type(*c, "oak_log"));
}

TEST(WorldSave, TreeCounterFollowsTheGreatestSavedIndex)
{
    const std::string path = TempPath("counter.db");
    Trees trees;
    auto a = StartedWorld();
    trees.Attach(*a);
    a->SetTreeCounter(6);
    a->PutTree({8, 4, 8}, 0); // index 7
    ASSERT_TRUE(a->SaveGame(path));
    Trees again;
    auto b = FlatWorldInstance(1);
    again.Attach(*b);
    ASSERT_TRUE(b->LoadGame(path));
    EXPECT_EQ(b->TreeCounter(), 8);
    EXPECT_EQ(b->PutTree({3, 4, 3}, 0), 9);
}

TEST(WorldSave, DamagedInputIsRefusedOrSkipped)
{
    Stage::LogCapture log;
    auto world = FlatWorldInstance(1);
    EXPECT_FALSE(world->LoadGame(TempPath("missing.db")));
    const std::string path = TempPath("damaged.db");
    {
        auto a = StartedWorld();
        a->SetVoxel({3, 5, 3}, Type(*a, "stone"));
        ASSERT_TRUE(a->SaveGame(path));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO chunks(x, y, z, cells) SELECT 5000000, y, z, cells FROM chunks;"
                           "UPDATE chunks SET cells = x'00112233' WHERE x < 5000000;"
                           "INSERT INTO objects(kind, x, y, z, data) VALUES('x', 0, 0, 0, 'not json');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto b = FlatWorldInstance(1);
    EXPECT_TRUE(b->LoadGame(path));
    EXPECT_EQ(b->ChunkCount(), 0u);
    EXPECT_TRUE(log.Contains("damaged chunk row"));
    EXPECT_TRUE(log.Contains("a chunk row with unusable coordinates is skipped"));
    EXPECT_TRUE(log.Contains("no usable map"));
}

TEST(WorldSave, RowsNoWorldCouldHaveWrittenAreSkipped)
{
    Stage::LogCapture log;
    const std::string path = TempPath("odd_rows.db");
    {
        auto a = StartedWorld();
        a->SetVoxel({3, 5, 3}, Type(*a, "stone"));
        ASSERT_TRUE(a->SaveGame(path));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A text primary key may be NULL in SQLite; coordinates beyond a chunk key's range, or not
    // whole numbers, place no chunk. Each odd row copies the real chunk's cells.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO meta(key, value) VALUES(NULL, 'x');"
                           "INSERT INTO chunks(x, y, z, cells) SELECT 2147483647, 0, 0, cells FROM chunks LIMIT 1;"
                           "INSERT INTO chunks(x, y, z, cells) SELECT 0, -1048577, 0, cells FROM chunks LIMIT 1;"
                           "INSERT INTO chunks(x, y, z, cells) SELECT 0, 0, 'a', cells FROM chunks LIMIT 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto b = FlatWorldInstance(1);
    EXPECT_TRUE(b->LoadGame(path));
    EXPECT_EQ(b->ChunkCount(), 1u);
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, Type(*b, "stone"));
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "unusable coordinates"), 3u);
}

// --- a save killed in the middle -------------------------------------------------------------
// The child (this executable, started with VOXMIRE_SAVE_CHILD=path) saves generation after
// generation and reports each finished save on its standard output; the parent kills it
// without warning and checks that what is on disk is one whole generation, not older than
// the last one reported.

namespace
{
constexpr int ChildCells = 64;

glm::ivec3 ChildCell(int i) { return {i % 16, 5 + (i / 16) % 8, (i * 7) % 16}; }

[[noreturn]] void ChildMain(const char* path)
{
    WorldContent content;
    if (!content.LoadFromText(FlatVoxels, FlatTrees, FlatBiomes, FlatWorld(1))) _exit(3);
    World world(std::move(content), nullptr, nullptr);
    world.Start({8.0f, 5.0f, 8.0f});
    world.Update(0.0, {8.0f, 5.0f, 8.0f});
    const VoxelType stone = world.Definitions().TypeOf("stone"), glass = world.Definitions().TypeOf("glass");
    Placed marker;
    marker.kind = "marker";
    world.RegisterSavedObject(&marker);
    for (int gen = 1;; ++gen)
    {
        // Generation g: cells 0..63 in several chunks alternate by parity, the marker names g.
        for (int i = 0; i < ChildCells; ++i)
        {
            glm::ivec3 c = ChildCell(i);
            c.x += (i % 3) * 16;
            world.SetVoxel(c, ((gen + i) % 2) ? stone : glass);
        }
        marker.state = {{"gen", std::to_string(gen)}};
        if (!world.SaveGame(path)) _exit(4);
        const std::string line = std::to_string(gen) + "\n";
        if (::write(1, line.data(), line.size()) < 0) _exit(5);
    }
}

struct ChildMode
{
    ChildMode()
    {
        if (const char* path = std::getenv("VOXMIRE_SAVE_CHILD")) ChildMain(path);
    }
} g_childMode;
} // namespace

TEST(WorldSave, KilledMidSaveLeavesTheLastWholeSave)
{
    const std::string path = TempPath("killed.db");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VOXMIRE_SAVE_CHILD=", 19) != 0) env.push_back(*e);
    env.push_back("VOXMIRE_SAVE_CHILD=" + path);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int lastReported = 0;
    for (int run = 0; run < 30; ++run)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string arg0 = self;
        char* argv[] = {arg0.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // Let it finish 1..3 saves (run-dependent), then kill it wherever it is.
        const int wanted = 1 + run % 3;
        int seen = 0;
        std::string buffer;
        char chunk[64];
        while (seen < wanted)
        {
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            ASSERT_GT(n, 0) << "child ended early";
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t at;
            while ((at = buffer.find('\n')) != std::string::npos)
            {
                lastReported = std::stoi(buffer.substr(0, at));
                buffer.erase(0, at + 1);
                ++seen;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);

        auto world = FlatWorldInstance(1);
        int gen = -1;
        std::vector<std::unique_ptr<Placed>> made;
        world->CreateSavedObject = [&](const SavedObject& o) -> ISaveGameObject* {
            gen = std::stoi(o.map.at("gen"));
            made.push_back(std::make_unique<Placed>());
            return made.back().get();
        };
        ASSERT_TRUE(world->LoadGame(path)) << "run " << run;
        ASSERT_GE(gen, lastReported) << "run " << run;
        const VoxelType stone = world->Definitions().TypeOf("stone"), glass = world->Definitions().TypeOf("glass");
        for (int i = 0; i < ChildCells; ++i)
        {
            glm::ivec3 c = ChildCell(i);
            c.x += (i % 3) * 16;
            ASSERT_EQ(world->GetVoxelAtCell(c).type, ((gen + i) % 2) ? stone : glass) << "run " << run << " cell " << i;
        }
    }
}
