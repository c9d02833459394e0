// A world save whose rows hold arbitrary values: the save's own tables (the
// current save point's, sometimes the previous one's and the tree roots), with
// fuzzed keys, coordinates, cell and tree blobs (raw bytes, or well-formed
// planes of fuzzed cells so decoding gets past the compression) and object
// maps. Loading never crashes; a tree voxel it reports lies in a loaded
// chunk; the world saves again and that save loads. What a load moves aside
// or copies is removed with the rest.
#include "platform/stage/core/Log.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldContent.h"
#include "platform/voxel/WorldSave.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <zstd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The four texts refer to each other by name: the tree uses oak_log and oak_leaves, the biome uses
// dirt and stone, and the world uses the biome flat. Renaming one means renaming it wherever it is
// used, or MakeWorld may trap on refused content.
const char* const kVoxels = R"({"voxels":[{"name":"stone"},{"name":"dirt"},
  {"name":"oak_log","isLog":true,"tree":"oak"},{"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak"},
  {"name":"torch","content":0,"opacity":0,"lightEmitted":14}]})";
const char* const kTrees = R"({"trees":[{"name":"oak","voxels":[[0,1,0,"oak_log"],[0,2,0,"oak_leaves"]]}]})";
const char* const kBiomes = R"({"biomes":[{"name":"flat","voxelTop":"dirt","voxelDirt":"stone"}]})";
const char* const kWorld = R"({"seed":7,"minHeight":-32,"maxHeight":31,"visibleDistance":1,"defaultBiome":"flat"})";

// Parses the fixed texts anew on each call, because the content is moved into the world that is
// returned. A refusal here means the texts above are broken, not the fuzzed input, so it traps at
// once.
std::unique_ptr<Voxel::World> MakeWorld()
{
    Voxel::WorldContent content;
    if (!content.LoadFromText(kVoxels, kTrees, kBiomes, kWorld)) __builtin_trap();
    return std::make_unique<Voxel::World>(std::move(content), nullptr, nullptr);
}

// A saved object that keeps whatever map it is given and hands the same map back on saving, so
// fuzzed maps that load also travel into the second save.
struct Loaded : Voxel::ISaveGameObject
{
    std::string SaveKind() const override { return "fuzz"; }
    glm::vec3 SavePosition() const override { return {}; }
    void OnSaveGame(Voxel::SaveMap& out) override { out = map; }
    void OnLoadGame(const Voxel::SaveMap& in) override { map = in; }
    Voxel::SaveMap map;
};

// Binds one fuzzed value of any storage class.
void BindAny(FuzzedDataProvider& in, sqlite3_stmt* s, int column)
{
    // The column's declared type does not limit the choice: SQLite converts a value where it can
    // and otherwise stores it as it is, so a reader may meet text or a blob in an INTEGER column.
    switch (in.ConsumeIntegralInRange<int>(0, 4))
    {
    case 0: sqlite3_bind_null(s, column); break;
    case 1: sqlite3_bind_int64(s, column, in.ConsumeIntegral<std::int64_t>()); break;
    case 2: sqlite3_bind_double(s, column, in.ConsumeFloatingPoint<double>()); break;
    case 3:
    {
        const auto text = in.ConsumeRandomLengthString(32);
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the string is
        // gone before the statement is stepped.
        sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
    {
        const auto bytes = in.ConsumeRandomLengthString(64);
        sqlite3_bind_blob(s, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    }
}

// A small coordinate most of the time, so rows land in one world.
void BindCoordinate(FuzzedDataProvider& in, sqlite3_stmt* s, int column)
{
    if (in.ConsumeBool())
        sqlite3_bind_int(s, column, in.ConsumeIntegralInRange<int>(-3, 3));
    else
        BindAny(in, s, column);
}

// Half of the choices bind any value at all; the others build a chunk and encode it as the game
// does, so the decoder gets past decompression to the cells themselves.
void BindCells(FuzzedDataProvider& in, sqlite3_stmt* s, int column)
{
    if (!in.ConsumeBool())
    {
        BindAny(in, s, column);
        return;
    }
    Voxel::Chunk chunk(Voxel::ChunkCoord{0, 0, 0});
    Voxel::VoxelCell* cells = chunk.Cells();
    const int count = in.ConsumeIntegralInRange<int>(0, 32);
    for (int i = 0; i < count; ++i)
    {
        // The same index may come up twice, in which case the later cell overwrites the earlier
        // one.
        auto& c = cells[in.ConsumeIntegralInRange<int>(0, Voxel::ChunkVoxels - 1)];
        // The ids run up to 8 while kVoxels lists only five voxels, so the range goes beyond the
        // listed types.
        c.type = in.ConsumeIntegralInRange<Voxel::VoxelType>(0, 8);
        c.content = in.ConsumeIntegralInRange<std::uint8_t>(0, 1);
        c.opacity = in.ConsumeIntegral<std::uint8_t>();
        c.flags = in.ConsumeIntegral<std::uint8_t>();
    }
    // Built once and kept, since only its voxel definitions are needed for encoding.
    static const auto types = MakeWorld();
    const std::string blob = Voxel::WorldSave::EncodeCells(chunk, types->Definitions());
    sqlite3_bind_blob(s, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
}

void BindTrees(FuzzedDataProvider& in, sqlite3_stmt* s, int column)
{
    if (!in.ConsumeBool())
    {
        BindAny(in, s, column);
        return;
    }
    const std::string raw = in.ConsumeRandomLengthString(60);
    // ZSTD_compressBound gives the worst-case size, so compression cannot run out of room. The
    // frame is usually shorter than the buffer, so only its n bytes are bound below.
    std::string out(ZSTD_compressBound(raw.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 1);
    if (ZSTD_isError(n)) __builtin_trap();
    sqlite3_bind_blob(s, column, out.data(), static_cast<int>(n), SQLITE_TRANSIENT);
}

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One schema serves both save points, with the prefix put before each table name. The NOT NULL
// columns refuse a fuzzed null, but the x, y, z key columns accept one, because SQLite allows
// nulls in such a primary key.
std::string Tables(const std::string& prefix)
{
    return "CREATE TABLE " + prefix + "meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
           "CREATE TABLE " + prefix + "chunks(x INTEGER, y INTEGER, z INTEGER, cells BLOB NOT NULL,"
           " trees BLOB, PRIMARY KEY(x, y, z));"
           "CREATE TABLE " + prefix + "objects(id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
           " x REAL, y REAL, z REAL, data TEXT NOT NULL);"
           "CREATE TABLE " + prefix + "tree_roots(x INTEGER, y INTEGER, z INTEGER, tree INTEGER NOT NULL,"
           " PRIMARY KEY(x, y, z));";
}

// The rows of one save point's tables (prefix "" or "previous_").
void WritePoint(FuzzedDataProvider& in, sqlite3* db, const std::string& prefix)
{
    sqlite3_stmt* meta = nullptr;
    sqlite3_stmt* chunk = nullptr;
    sqlite3_stmt* object = nullptr;
    sqlite3_stmt* root = nullptr;
    // OR REPLACE lets a repeated key overwrite the earlier row instead of failing. The tables must
    // already exist here, or preparing fails.
    sqlite3_prepare_v2(db, ("INSERT OR REPLACE INTO " + prefix + "meta VALUES(?, ?);").c_str(), -1, &meta, nullptr);
    sqlite3_prepare_v2(db, ("INSERT OR REPLACE INTO " + prefix + "chunks VALUES(?, ?, ?, ?, ?);").c_str(), -1, &chunk,
                       nullptr);
    // The id is left out, so SQLite assigns it and object rows never collide.
    sqlite3_prepare_v2(db, ("INSERT INTO " + prefix + "objects(kind, x, y, z, data) VALUES(?, ?, ?, ?, ?);").c_str(),
                       -1, &object, nullptr);
    sqlite3_prepare_v2(db, ("INSERT OR REPLACE INTO " + prefix + "tree_roots VALUES(?, ?, ?, ?);").c_str(), -1, &root,
                       nullptr);
    static const char* const keys[] = {"format", "seed", "timeOfDay", "generation"};
    for (int rows = in.ConsumeIntegralInRange<int>(0, 4); rows > 0; --rows)
    {
        if (in.ConsumeBool())
            sqlite3_bind_text(meta, 1, keys[in.ConsumeIntegralInRange<int>(0, 3)], -1, SQLITE_STATIC);
        else
            BindAny(in, meta, 1);
        BindAny(in, meta, 2);
        sqlite3_step(meta); // a row the schema refuses is simply not there
        // Reset makes the statement ready for the next row. It keeps the old bindings, which does
        // no harm because each row binds every column again.
        sqlite3_reset(meta);
    }
    for (int rows = in.ConsumeIntegralInRange<int>(0, 3); rows > 0; --rows)
    {
        for (int c = 1; c <= 3; ++c)
            BindCoordinate(in, chunk, c);
        BindCells(in, chunk, 4);
        BindTrees(in, chunk, 5);
        sqlite3_step(chunk);
        sqlite3_reset(chunk);
    }
    for (int rows = in.ConsumeIntegralInRange<int>(0, 3); rows > 0; --rows)
    {
        for (int c = 1; c <= 5; ++c)
            BindAny(in, object, c);
        sqlite3_step(object);
        sqlite3_reset(object);
    }
    for (int rows = in.ConsumeIntegralInRange<int>(0, 3); rows > 0; --rows)
    {
        for (int c = 1; c <= 3; ++c)
            BindCoordinate(in, root, c);
        BindAny(in, root, 4);
        sqlite3_step(root);
        sqlite3_reset(root);
    }
    // Statements left open would make sqlite3_close refuse to close the database.
    sqlite3_finalize(meta);
    sqlite3_finalize(chunk);
    sqlite3_finalize(object);
    sqlite3_finalize(root);
}

void WriteSave(FuzzedDataProvider& in, const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) __builtin_trap();
    const bool previous = in.ConsumeBool();
    if (!Exec(db, ("PRAGMA synchronous=OFF; BEGIN;" + Tables("") + (previous ? Tables("previous_") : "")).c_str()))
        __builtin_trap();
    WritePoint(in, db, "");
    if (previous) WritePoint(in, db, "previous_");
    if (!Exec(db, "COMMIT;")) __builtin_trap();
    sqlite3_close(db);
}

// Everything in the folder: the saves, their journals, and what a load moved aside or copied.
void RemoveAll(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
}
} // namespace

// Writes a fuzzed save, loads it into a fresh world, saves that world to a second file and loads
// this one again. The first load may fail; the steps after it may not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    // In memory where the system has it: a save on disk costs its syncs.
    static const fs::path dir = [] {
        char shm[] = "/dev/shm/voxmire-fuzz-save-XXXXXX";
        char tmp[] = "/tmp/voxmire-fuzz-save-XXXXXX";
        // mkdtemp fills in the X's in place, so the templates are writable arrays. It returns null
        // where /dev/shm cannot be used, and /tmp is tried next.
        const char* made = mkdtemp(shm);
        if (made == nullptr) made = mkdtemp(tmp);
        if (made == nullptr) __builtin_trap();
        return fs::path(made);
    }();
    const std::string path = (dir / "save.db").string();
    const std::string again = (dir / "again.db").string();
    // The folder lives as long as the process, so leftovers of the previous input must go first;
    // otherwise creating the tables would fail on the old save.db.
    RemoveAll(dir);
    FuzzedDataProvider in(data, size);
    WriteSave(in, path);
    {
        auto world = MakeWorld();
        std::vector<std::unique_ptr<Loaded>> objects;
        // The vector owns the objects and the world gets plain pointers. Growing the vector moves
        // only the unique_ptrs, so pointers already handed out stay valid.
        world->CreateSavedObject = [&](const Voxel::SavedObject&) {
            objects.push_back(std::make_unique<Loaded>());
            return objects.back().get();
        };
        world->AddToTreeController = [&](int, int, const Voxel::ChunkCoord& c, int index, bool) {
            if (world->FindChunk(c) == nullptr || index < 0 || index >= Voxel::ChunkVoxels) __builtin_trap();
        };
        // Either no save point is named or one from -1 to 2. This uses what input WriteSave left
        // over.
        const std::optional<std::int64_t> point =
            in.ConsumeBool() ? std::nullopt : std::optional<std::int64_t>(in.ConsumeIntegralInRange<int>(-1, 2));
        (void)Voxel::WorldSave::Load(*world, path, point);
        for (const auto& o : objects)
            world->RegisterSavedObject(o.get());
        // Index 0 is the only tree in kTrees.
        world->GetTreeIndex = [](const Voxel::ChunkCoord&, int, const Voxel::VoxelDefinition&) { return 0; };
        if (!world->SaveGame(again)) __builtin_trap();
        auto reloaded = MakeWorld();
        if (!reloaded->LoadGame(again)) __builtin_trap();
        // Both worlds must hold the same number of modified chunks, so none may be lost or added
        // on the way through the file.
        if (reloaded->ModifiedChunks().size() != world->ModifiedChunks().size()) __builtin_trap();
    }
    Stage::Log::Clear();
    return 0;
}
