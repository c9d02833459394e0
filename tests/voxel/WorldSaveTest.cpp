/*
 * Saves small flat worlds to SQLite files, loads them into fresh worlds and compares the two, then
 * repeats this with files that are damaged, read-only, out of room or cut off by a kill.
 * World::SaveGame and LoadGame serve the plain round trips; WorldSave::Save, Load and Inspect also
 * show the numbered save points and what became of the file. The executable is its own child in
 * the kill test: a global object looks for an environment variable before main and, if it is set,
 * saves in a loop and never gets to the tests.
 */
#include "VoxelFixtures.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/core/Random.h"
#include "platform/voxel/WorldSave.h"
#include "tests/stage/TempDir.h"
#include "tests/stage/Unwritable.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The kill test copies the list to build its child's
// environment.
extern char** environ;

using namespace Voxel;
using namespace VoxelTest;

namespace
{
// This program's scratch folder; the test process removes it when it ends (a save child,
// killed or not, leaves it to its parent).
struct ScratchFolder
{
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("voxmire_save_" + std::to_string(::getpid()));
    ~ScratchFolder()
    {
        // The overload with an error code does not throw for a file system error, which would end
        // the program if it left this destructor.
        std::error_code ignored;
        if (!std::getenv("VOXMIRE_SAVE_CHILD")) std::filesystem::remove_all(dir, ignored);
    }
} g_scratch;

// Returns a path in the scratch folder with no database at it. SQLite may keep a log and a shared
// memory file beside the main one under these suffixes, and a log left over from an older database
// must not meet the new one, so all three are removed.
std::string TempPath(const std::string& name)
{
    const auto& dir = g_scratch.dir;
    std::filesystem::create_directories(dir);
    const auto p = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
    return p.string();
}

// A saved object that hands out state and keeps what it is given in loaded. The two stay apart so
// that a test can compare them; an object that was loaded and is saved again therefore writes an
// empty map unless state is set.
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

// A tree registry as the game keeps one: tree index by (chunk, voxel index); a voxel it does not
// know belongs to no tree, and the leaves of a falling tree are left out of the save.
struct Trees
{
    std::map<std::pair<std::uint64_t, int>, int> byVoxel;
    std::set<std::pair<std::uint64_t, int>> falling;
    // Records the tree of every voxel the world registers, whether by PutTree or by a load. The
    // callback holds this object's address, so the registry must outlive the world's use of it;
    // the tests declare it first.
    void Listen(World& world)
    {
        world.AddToTreeController = [this](int tree, int, const ChunkCoord& c, int index, bool) {
            byVoxel[{ChunkKey(c), index}] = tree;
        };
    }
    // Also lets the world ask which tree a voxel belongs to when it saves.
    void Attach(World& world)
    {
        Listen(world);
        world.GetTreeIndex = [this](const ChunkCoord& c, int index, const VoxelDefinition&) {
            // Asked first, because a voxel of a falling tree is still in byVoxel and would
            // otherwise be saved with its tree.
            if (falling.count({ChunkKey(c), index})) return LeftOutOfSave;
            auto it = byVoxel.find({ChunkKey(c), index});
            return it == byVoxel.end() ? NoTree : it->second;
        };
    }
    // The tree of a cell in world coordinates, or nothing if the cell was never registered.
    std::optional<int> At(const glm::ivec3& cell) const
    {
        auto it = byVoxel.find({ChunkKey(ChunkOfCell(cell)), IndexOfCell(cell)});
        return it == byVoxel.end() ? std::nullopt : std::optional<int>(it->second);
    }
};

// A file that cannot be opened reads as an empty string, so tests comparing two reads also need to
// know that the file exists.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is written out and closed when the statement ends.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file directly, past the save code. It returns void because ASSERT macros leave
// the function without a value.
void RawExec(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the result is asserted only after closing,
    // so a failure leaves no open handle.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A world with the chunks around (8, 5, 8) streamed in, ready for edits. The tests load into a
// world that was not started, so its chunks are those the file supplied.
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
    // These edits reach chunk 0 and chunk -2, since x = -20 is in the cells -32 to -17. Both
    // placed and removed voxels are covered.
    a->SetVoxel({3, 5, 3}, stone);
    a->SetVoxel({-20, 5, 3}, stone); // a chunk outside the streamed area
    a->DestroyVoxel({4, 4, 4});
    a->PutTree({8, 4, 8}, 0);
    a->PutTree({12, 4, 12}, 0);
    // A stray log no tree claims is saved as an ordinary voxel.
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
    // The callbacks must be set before LoadGame, which calls them while it reads.
    treesB.Attach(*b);
    std::vector<std::unique_ptr<Placed>> made;
    // The world gets a plain pointer; made keeps the ownership. The load then passes the saved map
    // to the returned object, which is compared below.
    b->CreateSavedObject = [&](const SavedObject& o) -> ISaveGameObject* {
        made.push_back(std::make_unique<Placed>());
        made.back()->kind = o.kind;
        made.back()->position = o.position;
        return made.back().get();
    };
    // -2 is neither a tree index nor the -1 of a fresh counter, so a hook that never ran would
    // show.
    int greatest = -2;
    b->onSaveLoaded.Add(Stage::Delegate<void(int)>::Unique([&](int g) { greatest = g; }));
    ASSERT_TRUE(b->LoadGame(path));
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, stone);
    EXPECT_EQ(b->GetVoxelAtCell({-20, 5, 3}).type, stone);
    EXPECT_EQ(b->GetVoxelAtCell({4, 4, 4}).type, AirVoxel);
    EXPECT_EQ(b->GetVoxelAtCell({8, 7, 8}).type, Type(*b, "oak_log"));
    EXPECT_EQ(b->GetVoxelAtCell({1, 5, 14}).type, Type(*b, "oak_log"));
    EXPECT_EQ(treesB.byVoxel, treesA.byVoxel); // and joins no tree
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
    // Returning null declines the object, and the load still succeeds.
    c->CreateSavedObject = [&](const SavedObject&) -> ISaveGameObject* { ++objects; return nullptr; };
    ASSERT_TRUE(c->LoadGame(path));
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(c->GetVoxelAtCell({3, 5, 3}).type, AirVoxel);
    EXPECT_EQ(c->GetVoxelAtCell({8, 7, 8}).type, Type(*c, "oak_log"));
}

// The counter is set to 6, so the tree gets 7. Loading sets the counter to 7 + 1 = 8, and the next
// tree gets 9, so no saved index is used again.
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

TEST(WorldSave, TreeVoxelsComeBackWhateverTheRegistryKnowsOfThem)
{
    // Whether the saving world had a registry or none, every log and leaf comes back except the
    // leaves of a falling tree; only voxels of a registered tree join a tree when loaded.
    struct Case
    {
        const char* name;
        bool registry;
        glm::ivec3 cell;
        const char* type; // after loading; nullptr for empty
        std::optional<int> tree;
    };
    // Tree 0 stands on (8, 4, 8), with logs at y = 5 to 7 and its top leaf at y = 8. Cell (13, 7,
    // 12) is the leaf at offset (1, 3, 0) of the tree on (12, 4, 12).
    const Case cases[] = {
        {"a log of a registered tree", true, {8, 6, 8}, "oak_log", 0},
        {"a leaf of a registered tree", true, {8, 8, 8}, "oak_leaves", 0},
        {"a log the player placed", true, {1, 5, 14}, "oak_log", std::nullopt},
        {"a leaf of a falling tree", true, {13, 7, 12}, nullptr, std::nullopt},
        {"a log, no registry", false, {8, 6, 8}, "oak_log", std::nullopt},
        {"a placed log, no registry", false, {1, 5, 14}, "oak_log", std::nullopt},
        {"a leaf of the other tree, no registry", false, {13, 7, 12}, "oak_leaves", std::nullopt},
    };
    for (const bool registry : {true, false})
    {
        const std::string path = TempPath(registry ? "trees_registry.db" : "trees_none.db");
        Trees saving;
        auto a = StartedWorld();
        if (registry) saving.Attach(*a);
        a->PutTree({8, 4, 8}, 0);   // tree 0
        a->PutTree({12, 4, 12}, 0); // tree 1: its fall is under way
        a->SetVoxel({1, 5, 14}, Type(*a, "oak_log"));
        // The mark is set in both rounds but works only through the GetTreeIndex callback. Without
        // a registry nothing asks for it, so that leaf is saved.
        saving.falling.insert({ChunkKey(ChunkOfCell({13, 7, 12})), IndexOfCell({13, 7, 12})});
        ASSERT_TRUE(a->SaveGame(path));

        Trees loading;
        auto b = FlatWorldInstance(1);
        // Listen alone is enough here: what gets registered is then what the file says of each
        // voxel, not an answer from this registry.
        loading.Listen(*b);
        ASSERT_TRUE(b->LoadGame(path));
        for (const auto& c : cases)
        {
            if (c.registry != registry) continue;
            SCOPED_TRACE(c.name);
            EXPECT_EQ(b->GetVoxelAtCell(c.cell).type, c.type ? Type(*b, c.type) : AirVoxel);
            EXPECT_EQ(loading.At(c.cell), c.tree);
        }
    }
}

TEST(WorldSave, EachSavePointIsNumberedAndThePreviousOneKeptWhileTheOtherStoreHoldsIt)
{
    // Each step saves generation g with the cell (3, 5, 3) of a type of its own, the other store
    // holding `other`; the file then holds `current` and `previous`.
    struct Step
    {
        std::int64_t generation;
        std::vector<std::int64_t> other;
        std::int64_t current;
        std::optional<std::int64_t> previous;
    };
    // The steps share one file, each starting from the points the last one left. The outgoing
    // current point becomes the previous one only if the other store holds it; if not, it is
    // dropped and the older previous point stays.
    const Step steps[] = {
        {1, {}, 1, std::nullopt},  // the first save point
        {2, {1}, 2, 1},            // the other store holds 1: it is kept
        {3, {2, 1}, 3, 2},         // and now 2
        {4, {2}, 4, 2},            // 3 was never held by the other store: 2 stays
        {4, {4, 2}, 4, 2},         // the same point again replaces itself only
        {5, {}, 5, 2},             // nothing held: the previous point is not dropped
    };
    // Indexed by generation, 1 to 5 here. No type repeats, so the one found after loading tells
    // which point was read.
    const char* types[] = {"stone", "glass", "dirt_block", "grass_block", "torch", "oak_log"};
    const std::string path = TempPath("points.db");
    auto world = StartedWorld();
    for (const auto& step : steps)
    {
        SCOPED_TRACE("generation " + std::to_string(step.generation));
        world->SetVoxel({3, 5, 3}, Type(*world, types[step.generation]));
        const WorldSaveResult saved = WorldSave::Save(*world, path, {step.generation, step.other});
        ASSERT_TRUE(saved.ok) << saved.error;
        const WorldSaveInfo info = WorldSave::Inspect(path);
        ASSERT_EQ(info.state, WorldSaveState::Readable);
        ASSERT_TRUE(info.current);
        EXPECT_EQ(info.current->generation, step.current);
        // Reduced to the number alone, so that a missing previous point compares equal to nullopt.
        EXPECT_EQ(info.previous ? std::optional(info.previous->generation) : std::nullopt, step.previous);
        EXPECT_EQ(saved.after.current->generation, step.current);
        // Each point the file should hold is loaded by its number into a fresh world. A kept point
        // whose cells had been overwritten would show the newer type.
        for (const auto g : {std::optional(step.current), step.previous})
        {
            if (!g) continue;
            auto loaded = FlatWorldInstance(1);
            ASSERT_TRUE(WorldSave::Load(*loaded, path, *g).ok);
            EXPECT_EQ(loaded->GetVoxelAtCell({3, 5, 3}).type, Type(*loaded, types[*g])) << "point " << *g;
        }
    }
    // Point 3 was dropped when 4 was saved. Asking for it gives Unavailable, unlike Unusable,
    // which has the file moved aside.
    auto none = FlatWorldInstance(1);
    const WorldSaveResult missing = WorldSave::Load(*none, path, 3);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.state, WorldSaveState::Unavailable);
    EXPECT_TRUE(std::filesystem::exists(path)); // a point it does not hold is no fault of the file
}

TEST(WorldSave, ASaveWrittenBeforeSavePointsReadsAsPointZeroAndIsKept)
{
    // The first format: meta, chunks and objects only, no generation, no tree roots.
    const std::string path = TempPath("format1.db");
    std::string cells;
    {
        auto a = StartedWorld();
        a->SetVoxel({3, 5, 3}, Type(*a, "glass"));
        // The cells are made with today's encoder, so the test relies on the old format encoding
        // them the same way; only the tables and the meta rows are old.
        cells = WorldSave::EncodeCells(*a->FindChunk({0, 0, 0}), a->Definitions());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                           "CREATE TABLE chunks(x INTEGER, y INTEGER, z INTEGER, cells BLOB NOT NULL, trees BLOB,"
                           " PRIMARY KEY(x, y, z));"
                           "CREATE TABLE objects(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, x REAL, y REAL, z REAL,"
                           " data TEXT NOT NULL);"
                           "INSERT INTO meta VALUES('format', '1'), ('seed', '7'), ('timeOfDay', '9.5');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO chunks VALUES(0, 0, 0, ?, NULL);", -1, &row, nullptr), SQLITE_OK);
    // SQLITE_STATIC means SQLite makes no copy, so cells must live until the statement is
    // finalized. That is why it is declared outside the block above.
    sqlite3_bind_blob(row, 1, cells.data(), static_cast<int>(cells.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(row), SQLITE_DONE);
    sqlite3_finalize(row);
    sqlite3_close(db);

    const WorldSaveInfo info = WorldSave::Inspect(path);
    ASSERT_TRUE(info.current);
    EXPECT_EQ(info.current->generation, 0);
    EXPECT_EQ(info.current->seed, 7u);
    auto b = FlatWorldInstance(1);
    ASSERT_TRUE(WorldSave::Load(*b, path, 0).ok);
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, Type(*b, "glass"));
    EXPECT_FLOAT_EQ(b->Clock().TimeOfDay(), 9.5f);
    // The next save point keeps it while the other store still holds point 0.
    b->SetVoxel({3, 5, 3}, Type(*b, "stone"));
    // Saves generation 1 and names 0 as held by the other store, which makes the old content the
    // previous point.
    ASSERT_TRUE(WorldSave::Save(*b, path, {1, {0}}).ok);
    auto c = FlatWorldInstance(1);
    ASSERT_TRUE(WorldSave::Load(*c, path, 0).ok);
    EXPECT_EQ(c->GetVoxelAtCell({3, 5, 3}).type, Type(*c, "glass"));
}

namespace
{
// Each case leaves something at the path that is no usable world save.
struct UnusableSave
{
    const char* name;
    std::function<void(const std::string&)> make;
};

// Writes a file of many pages, so that halving it or changing its pages strikes real data. The 80
// x positions and the 5 z positions, -40 to 24, each fall in a chunk of their own: 400 chunks.
void SaveManyChunks(const std::string& path)
{
    auto a = StartedWorld();
    for (int x = -40; x < 40; ++x)
        for (int z = -40; z < 40; z += 16) a->SetVoxel({x * 16, 5, z}, Type(*a, (x & 1) ? "stone" : "glass"));
    ASSERT_TRUE(a->SaveGame(path));
}

const UnusableSave unusableSaves[] = {
    {"zeroed", [](const std::string& p) {
         SaveManyChunks(p);
         WriteBytes(p, std::string(std::filesystem::file_size(p), '\0'));
     }},
    {"garbage", [](const std::string& p) { WriteBytes(p, std::string(9000, 'g')); }},
    {"truncated", [](const std::string& p) {
         SaveManyChunks(p);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"flipped bits in its pages", [](const std::string& p) {
         SaveManyChunks(p);
         std::string bytes = ReadBytes(p);
         // Changes one byte in each block of 4096 from the second on. The first stays whole and
         // with it SQLite's file header, so the file still looks like a database and the damage
         // shows only when its pages are read.
         for (std::size_t i = 4096 + 100; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         WriteBytes(p, bytes);
     }},
    {"empty", [](const std::string& p) { WriteBytes(p, ""); }},
    {"a foreign layout", [](const std::string& p) { RawExec(p, "CREATE TABLE meta(a); CREATE TABLE chunks(b);"
                                                               "CREATE TABLE objects(c);"); }},
    {"a folder", [](const std::string& p) {
         std::filesystem::create_directory(p);
         // Something inside the folder shows later whether it was moved with its contents.
         WriteBytes(std::filesystem::path(p) / "inside", "kept");
     }},
};
} // namespace

TEST(WorldSave, ASaveThatCannotBeReadWholeIsMovedAsideAsFoundAndNeverTakenForAnEmptyOne)
{
    for (const auto& unusable : unusableSaves)
    {
        SCOPED_TRACE(unusable.name);
        // A folder for each case, so that files moved aside in one do not mix with those of the
        // next.
        StageTests::TempDir dir;
        const std::string path = (dir / "world.db").string();
        unusable.make(path);
        // The kind and the bytes are noted before the load, which moves the thing away from this
        // path.
        const bool folder = std::filesystem::is_directory(path);
        const std::string original = folder ? "" : ReadBytes(path);

        Stage::LogCapture log;
        auto world = FlatWorldInstance(1);
        const WorldSaveResult loaded = WorldSave::Load(*world, path);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.state, WorldSaveState::Unusable);
        // Nothing may enter the world from a file that fails, even if part of it was readable.
        EXPECT_EQ(world->ChunkCount(), 0u);
        ASSERT_FALSE(loaded.movedTo.empty());
        // The file stays in its own folder under another name, where the player can find it.
        EXPECT_EQ(loaded.movedTo.parent_path(), dir.Path());
        EXPECT_FALSE(std::filesystem::exists(path));
        // The bytes are compared inside EXPECT_TRUE so that a failure does not print two whole
        // binary files.
        if (folder)
            EXPECT_EQ(ReadBytes(loaded.movedTo / "inside"), "kept");
        else
            EXPECT_TRUE(ReadBytes(loaded.movedTo) == original) << "the file moved aside was changed";
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "World save at \"" + path + "\" is unusable ("), 1u);
        EXPECT_EQ(log.Count("moved to \"" + loaded.movedTo.string() + "\""), 1u);

        // The next save is written in its place.
        auto again = StartedWorld();
        again->SetVoxel({3, 5, 3}, Type(*again, "stone"));
        // The path is free after the move, so this save creates a new file there.
        ASSERT_TRUE(WorldSave::Save(*again, path, {1, {}}).ok);
        auto reloaded = FlatWorldInstance(1);
        ASSERT_TRUE(WorldSave::Load(*reloaded, path).ok);
        EXPECT_EQ(reloaded->GetVoxelAtCell({3, 5, 3}).type, Type(*reloaded, "stone"));
    }
}

TEST(WorldSave, ASaveFindingAnUnusableFileMovesItAsideAndWritesItsOwn)
{
    for (const auto& unusable : unusableSaves)
    {
        SCOPED_TRACE(unusable.name);
        StageTests::TempDir dir;
        const std::string path = (dir / "world.db").string();
        unusable.make(path);
        Stage::LogCapture log;
        // This world saves without loading first, so Save itself has to find out that the file is
        // unusable.
        auto world = StartedWorld();
        world->SetVoxel({3, 5, 3}, Type(*world, "glass"));
        const WorldSaveResult saved = WorldSave::Save(*world, path, {1, {}});
        ASSERT_TRUE(saved.ok) << saved.error;
        // To SQLite an empty file is an empty database: the save simply fills it.
        const bool empty = std::string(unusable.name) == "empty";
        // Only saving treats the empty file this way; the test above expects a load to move it
        // aside like the rest.
        EXPECT_EQ(saved.movedTo.empty(), empty);
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "is unusable"), empty ? 0u : 1u);
        auto reloaded = FlatWorldInstance(1);
        ASSERT_TRUE(WorldSave::Load(*reloaded, path).ok);
        EXPECT_EQ(reloaded->GetVoxelAtCell({3, 5, 3}).type, Type(*reloaded, "glass"));
    }
}

TEST(WorldSave, AnIntactSaveInAReadOnlyFolderLoadsAndASaveThereFailsLeavingItAsItWas)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    {
        auto a = StartedWorld();
        a->SetVoxel({3, 5, 3}, Type(*a, "glass"));
        ASSERT_TRUE(WorldSave::Save(*a, path, {4, {}}).ok);
    }
    const std::string before = ReadBytes(path);
    // Declared after dir and so destroyed before it, since removing the folder needs write access
    // again.
    StageTests::Unwritable readOnly(dir.Path());
    // A process with enough rights, such as one run by root, is not stopped by folder permissions,
    // so there would be nothing to test.
    if (!readOnly.Works()) GTEST_SKIP() << "this process can write into any folder";

    auto b = FlatWorldInstance(1);
    // Reading must not depend on being able to create files beside the save.
    const WorldSaveResult loaded = WorldSave::Load(*b, path, 4);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, Type(*b, "glass"));

    Stage::LogCapture log;
    b->SetVoxel({3, 5, 3}, Type(*b, "stone"));
    const WorldSaveResult saved = WorldSave::Save(*b, path, {5, {4}});
    EXPECT_FALSE(saved.ok);
    // The failure is the folder's and not the file's, so the file must not be treated as unusable.
    EXPECT_TRUE(saved.movedTo.empty());
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "could not be written"), 1u);
    EXPECT_TRUE(ReadBytes(path) == before);
}

TEST(WorldSave, AWriteThatRunsOutOfRoomFailsAndTheSaveBeforeItStands)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    auto world = StartedWorld();
    world->SetVoxel({3, 5, 3}, Type(*world, "glass"));
    ASSERT_TRUE(WorldSave::Save(*world, path, {1, {}}).ok);
    // Many chunks of noise do not fit in what is left: a file size limit stands in for a full disk.
    Stage::Random noise(3);
    for (int cx = -6; cx < 6; ++cx)
        for (int cz = -6; cz < 6; ++cz)
            for (int i = 0; i < 300; ++i)
                world->SetVoxel({cx * 16 + noise.Range(0, 16), noise.Range(-16, 0), cz * 16 + noise.Range(0, 16)},
                                Type(*world, i % 2 ? "glass" : "dirt_block"));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save code can handle.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 64 KiB, and only the soft limit: the hard one stays, so the old value can be put back
    // afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Stage::LogCapture log;
    const WorldSaveResult saved = WorldSave::Save(*world, path, {2, {1}});
    // The limit covers the whole process, so it is lifted before anything else is checked or
    // written.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.movedTo.empty()) << "a full disk is no fault of the file";
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "could not be written"), 1u);

    const WorldSaveInfo info = WorldSave::Inspect(path);
    ASSERT_TRUE(info.current);
    EXPECT_EQ(info.current->generation, 1);
    auto b = FlatWorldInstance(1);
    ASSERT_TRUE(WorldSave::Load(*b, path).ok);
    EXPECT_EQ(b->GetVoxelAtCell({3, 5, 3}).type, Type(*b, "glass"));
    // Only the chunk edited before the first save is there; none of the noise chunks came in from
    // the failed one.
    EXPECT_EQ(b->ChunkCount(), 1u);
}

TEST(WorldSave, DamagedRowsAreSkippedAndACopyOfTheFileAsFoundIsLeft)
{
    Stage::LogCapture log;
    auto world = FlatWorldInstance(1);
    // A file that is not there makes the load fail.
    EXPECT_FALSE(world->LoadGame(TempPath("missing.db")));
    const std::string path = TempPath("damaged.db");
    // Removes copies left beside this name when the test runs again in the same process. rfind
    // from position 0 tests whether the name starts with the prefix.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.path().filename().string().rfind("damaged.db.", 0) == 0) std::filesystem::remove(entry.path());
    {
        auto a = StartedWorld();
        a->SetVoxel({3, 5, 3}, Type(*a, "stone"));
        // x = 19 is in chunk 1, so the file holds two chunks to damage in different ways.
        a->SetVoxel({19, 5, 3}, Type(*a, "stone"));
        ASSERT_TRUE(a->SaveGame(path));
    }
    // The damage is done in SQL, so the database itself stays readable and only its rows are bad.
    // The row at 5000000 is copied before chunk 0 is spoilt, so its coordinates alone are wrong.
    // In chunk 1 the ninth byte from the end is replaced and the length kept.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Rows SQLite reads whole but that hold no chunk: coordinates out of range, cells that do not
    // decompress, one flipped bit in a stored blob (its checksum), an object map that is no JSON.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO chunks(x, y, z, cells) SELECT 5000000, y, z, cells FROM chunks WHERE x = 0;"
                           "UPDATE chunks SET cells = x'00112233' WHERE x = 0;"
                           "UPDATE chunks SET cells = substr(cells, 1, length(cells) - 9) ||"
                           " (CAST(x'5a' AS BLOB)) || substr(cells, length(cells) - 7) WHERE x = 1;"
                           "INSERT INTO objects(kind, x, y, z, data) VALUES('x', 0, 0, 0, 'not json');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Read after closing, when the changes made above are in the main file.
    const std::string asFound = ReadBytes(path);
    auto b = FlatWorldInstance(1);
    const WorldSaveResult loaded = WorldSave::Load(*b, path);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(b->ChunkCount(), 0u);
    // The row at 5000000, chunks 0 and 1, and the object. The first has a message of its own, so
    // only two are reported as damaged chunk rows.
    EXPECT_EQ(loaded.skippedRows, 4);
    EXPECT_EQ(log.Count("damaged chunk row"), 2u);
    EXPECT_TRUE(log.Contains("a chunk row with unusable coordinates is skipped"));
    EXPECT_TRUE(log.Contains("no usable map"));
    // Before anything can overwrite them, the skipped rows are kept in a copy of the file.
    ASSERT_FALSE(loaded.copiedTo.empty());
    EXPECT_TRUE(ReadBytes(loaded.copiedTo) == asFound);
    // Unlike an unusable file, one with bad rows stays in place unchanged, and the copy lies
    // beside it.
    EXPECT_TRUE(ReadBytes(path) == asFound);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "copied to \"" + loaded.copiedTo.string() + "\""), 1u);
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
    // SQLite stores the text 'a' even in an INTEGER column, so the reader must check the type of a
    // coordinate as well as its range. -1048577 is one below -2^20.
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
    // One warning for each of the three chunk rows. The meta row without a key does not stop the
    // load either.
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

// Spreads the cells over the free layers y = 5 to 8 with no two alike: i = 17 gives (1, 6, 7).
// Child and parent both add (i % 3) * 16 to x, which makes that one (33, 6, 7), in chunk 2. The
// two sides must use the same formula.
glm::ivec3 ChildCell(int i) { return {i % 16, 5 + (i / 16) % 8, (i * 7) % 16}; }

// Runs until it is killed or a step fails. _exit leaves at once, without destructors or exit
// handlers, and its code tells whether content, save or report failed.
[[noreturn]] void ChildMain(const char* path)
{
    WorldContent content;
    if (!content.LoadFromText(FlatVoxels, FlatTrees, FlatBiomes, FlatWorld(1))) _exit(3);
    // Without a worker pool the chunks are generated inline, so no other threads are at work when
    // the process is killed.
    World world(std::move(content), nullptr, nullptr);
    world.Start({8.0f, 5.0f, 8.0f});
    world.Update(0.0, {8.0f, 5.0f, 8.0f});
    const VoxelType stone = world.Definitions().TypeOf("stone"), glass = world.Definitions().TypeOf("glass");
    Placed marker;
    marker.kind = "marker";
    world.RegisterSavedObject(&marker);
    // Every child counts from 1 again and does not load what an earlier one left.
    for (int gen = 1;; ++gen)
    {
        // Generation g: cells 0..63 in several chunks alternate by parity, the marker names g.
        for (int i = 0; i < ChildCells; ++i)
        {
            glm::ivec3 c = ChildCell(i);
            c.x += (i % 3) * 16;
            // The parity turns every cell over from one generation to the next, so a file mixing
            // two neighbouring generations would show wrong cells.
            world.SetVoxel(c, ((gen + i) % 2) ? stone : glass);
        }
        marker.state = {{"gen", std::to_string(gen)}};
        // The save must return before its number is written out: the parent takes each reported
        // number as being on disk.
        if (!world.SaveGame(path)) _exit(4);
        const std::string line = std::to_string(gen) + "\n";
        // A direct write reaches the pipe at once, where buffered output could still be in memory
        // at the kill.
        if (::write(1, line.data(), line.size()) < 0) _exit(5);
    }
}

// The constructor runs during static initialisation. Without the variable it does nothing and the
// tests run as usual; with it, ChildMain never returns, so no test starts in the child.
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
    // The path of the running program on Linux, whatever the working directory or the name it was
    // started by.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env;
    // An inherited setting is left out, as getenv could find it before the one added below. 19 is
    // the length of the name with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VOXMIRE_SAVE_CHILD=", 19) != 0) env.push_back(*e);
    env.push_back("VOXMIRE_SAVE_CHILD=" + path);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not change from here on. The list
    // ends with a null pointer, as posix_spawn expects.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int lastReported = 0;
    for (int run = 0; run < 30; ++run)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe; the child has no use for
        // the read end.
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
        // At least one report is awaited, so the file checked below was written by this child and
        // not by the one before, whose numbers also began at 1.
        while (seen < wanted)
        {
            // The parent has closed its own write end, so if the child ends early, read returns 0
            // here instead of waiting for ever.
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            ASSERT_GT(n, 0) << "child ended early";
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t at;
            // One read may bring several lines or part of one. Whole lines are taken out and an
            // unfinished one stays for the next read.
            while ((at = buffer.find('\n')) != std::string::npos)
            {
                lastReported = std::stoi(buffer.substr(0, at));
                buffer.erase(0, at + 1);
                ++seen;
            }
        }
        ::kill(pid, SIGKILL);
        // Waiting for the child to be gone means that nothing writes to the file or holds a lock
        // on it when it is loaded.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);

        auto world = FlatWorldInstance(1);
        int gen = -1;
        std::vector<std::unique_ptr<Placed>> made;
        world->CreateSavedObject = [&](const SavedObject& o) -> ISaveGameObject* {
            // The marker's map names the generation the file claims to hold; the cells are checked
            // against it below.
            gen = std::stoi(o.map.at("gen"));
            made.push_back(std::make_unique<Placed>());
            return made.back().get();
        };
        ASSERT_TRUE(world->LoadGame(path)) << "run " << run;
        // Newer than the last report is allowed: the child may have finished another save before
        // the kill reached it. Older would mean that a finished save was lost.
        ASSERT_GE(gen, lastReported) << "run " << run;
        const VoxelType stone = world->Definitions().TypeOf("stone"), glass = world->Definitions().TypeOf("glass");
        for (int i = 0; i < ChildCells; ++i)
        {
            glm::ivec3 c = ChildCell(i);
            c.x += (i % 3) * 16;
            // Cells and marker are stored separately, so agreement in all 64 cells shows that they
            // come from one save.
            ASSERT_EQ(world->GetVoxelAtCell(c).type, ((gen + i) % 2) ? stone : glass) << "run " << run << " cell " << i;
        }
    }
}
