#include "platform/voxel/WorldSave.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/World.h"

#include <sqlite3.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Voxel
{
namespace
{

constexpr int FormatVersion = 1;
constexpr std::size_t PlaneBytes = ChunkVoxels * 5;
constexpr sqlite3_int64 ChunkCoordLimit = 1 << 20;

struct Db
{
    sqlite3* db = nullptr;
    ~Db()
    {
        if (db) sqlite3_close(db);
    }
    bool Exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        {
            Stage::Log::Error(std::string("world save: ") + (err ? err : "error") + " in " + sql);
            sqlite3_free(err);
            return false;
        }
        return true;
    }
};

struct Stmt
{
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            Stage::Log::Error(std::string("world save: ") + sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

std::string Compress(const void* data, std::size_t size)
{
    std::string out(ZSTD_compressBound(size), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), data, size, 9);
    if (ZSTD_isError(n)) return {};
    out.resize(n);
    return out;
}

bool Decompress(const std::string& blob, void* out, std::size_t size)
{
    const auto expected = ZSTD_getFrameContentSize(blob.data(), blob.size());
    if (expected != size) return false;
    const std::size_t n = ZSTD_decompress(out, size, blob.data(), blob.size());
    return !ZSTD_isError(n) && n == size;
}

std::string Blob(sqlite3_stmt* s, int col)
{
    const void* p = sqlite3_column_blob(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

bool Open(Db& db, const std::string& path, bool create)
{
    const int flags = create ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &db.db, flags, nullptr) != SQLITE_OK)
    {
        Stage::Log::Error("world save: cannot open " + path);
        return false;
    }
    sqlite3_busy_timeout(db.db, 2000);
    // WAL: a writer that dies leaves its frames uncommitted, and the last commit stands.
    return db.Exec("PRAGMA journal_mode=WAL;") && db.Exec("PRAGMA synchronous=NORMAL;");
}

} // namespace

std::string WorldSave::EncodeCells(const Chunk& chunk, const VoxelDefinitions& types)
{
    std::string planes(PlaneBytes, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(planes.data());
    for (int i = 0; i < ChunkVoxels; ++i)
    {
        const VoxelCell c = chunk.Get(i);
        p[i] = static_cast<std::uint8_t>(c.type & 0xFF);
        p[ChunkVoxels + i] = static_cast<std::uint8_t>(c.type >> 8);
        const auto& d = types.Get(c.type);
        const std::uint8_t content = c.type == AirVoxel ? 0 : d.content, opacity = c.type == AirVoxel ? 0 : d.opacity;
        p[2 * ChunkVoxels + i] = static_cast<std::uint8_t>(c.content ^ content);
        p[3 * ChunkVoxels + i] = static_cast<std::uint8_t>(c.opacity ^ opacity);
        p[4 * ChunkVoxels + i] = c.flags;
    }
    return Compress(planes.data(), planes.size());
}

bool WorldSave::DecodeCells(const std::string& blob, Chunk& into, const VoxelDefinitions& types)
{
    const std::size_t typeCount = types.Count();
    std::string planes(PlaneBytes, '\0');
    if (!Decompress(blob, planes.data(), planes.size())) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(planes.data());
    VoxelCell* cells = into.Cells();
    bool unknown = false;
    for (int i = 0; i < ChunkVoxels; ++i)
    {
        VoxelCell& c = cells[i];
        c.type = static_cast<VoxelType>(p[i] | (p[ChunkVoxels + i] << 8));
        if (c.type >= typeCount)
        {
            unknown = true;
            c = VoxelCell{};
            continue;
        }
        const auto& d = types.Get(c.type);
        const std::uint8_t content = c.type == AirVoxel ? 0 : d.content, opacity = c.type == AirVoxel ? 0 : d.opacity;
        c.content = (p[2 * ChunkVoxels + i] ^ content) ? 1 : 0;
        c.opacity = std::min<std::uint8_t>(static_cast<std::uint8_t>(p[3 * ChunkVoxels + i] ^ opacity), FullOpacity);
        c.flags = p[4 * ChunkVoxels + i];
        c.light = 0;
    }
    if (unknown) Stage::Log::Warning("world save: unknown voxel types in a saved chunk read as air");
    return true;
}

bool WorldSave::Save(World& world, const std::string& path)
{
    Db db;
    if (!Open(db, path, true)) return false;
    if (!db.Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "CREATE TABLE IF NOT EXISTS chunks(x INTEGER, y INTEGER, z INTEGER, cells BLOB NOT NULL,"
                 " trees BLOB, PRIMARY KEY(x, y, z));"
                 "CREATE TABLE IF NOT EXISTS objects(id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
                 " x REAL, y REAL, z REAL, data TEXT NOT NULL);"))
        return false;
    if (!db.Exec("BEGIN IMMEDIATE;")) return false;
    bool ok = db.Exec("DELETE FROM chunks; DELETE FROM objects;");
    {
        Stmt meta(db.db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?);");
        auto put = [&](const char* k, const std::string& v) {
            sqlite3_bind_text(meta.s, 1, k, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(meta.s, 2, v.c_str(), -1, SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(meta.s) == SQLITE_DONE;
            sqlite3_reset(meta.s);
        };
        ok = ok && meta;
        if (ok)
        {
            put("format", std::to_string(FormatVersion));
            put("seed", std::to_string(world.Seed()));
            put("timeOfDay", std::to_string(world.Clock().TimeOfDay()));
        }
    }
    Stmt chunkRow(db.db, "INSERT INTO chunks(x, y, z, cells, trees) VALUES(?, ?, ?, ?, ?);");
    ok = ok && chunkRow;
    const auto& defs = world.Definitions();
    for (const Chunk* chunk : world.ModifiedChunks())
    {
        if (!ok) break;
        // Tree voxels carry their tree index; one that no tree claims is left out.
        Chunk copy(chunk->Coord());
        const VoxelCell* src = chunk->CellsIfAny();
        std::string trees;
        if (src)
        {
            VoxelCell* dst = copy.Cells();
            std::copy(src, src + ChunkVoxels, dst);
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                const auto& d = defs.Get(dst[i].type);
                if (!d.isTree) continue;
                const int treeIndex = world.GetTreeIndex ? world.GetTreeIndex(chunk->Coord(), i, d) : -1;
                if (treeIndex < 0)
                {
                    dst[i] = VoxelCell{};
                    continue;
                }
                const std::uint16_t index = static_cast<std::uint16_t>(i);
                const std::int32_t tree = treeIndex;
                trees.append(reinterpret_cast<const char*>(&index), 2);
                trees.append(reinterpret_cast<const char*>(&tree), 4);
            }
        }
        const std::string cells = EncodeCells(copy, defs);
        const std::string treeBlob = trees.empty() ? std::string() : Compress(trees.data(), trees.size());
        sqlite3_bind_int(chunkRow.s, 1, chunk->Coord().x);
        sqlite3_bind_int(chunkRow.s, 2, chunk->Coord().y);
        sqlite3_bind_int(chunkRow.s, 3, chunk->Coord().z);
        sqlite3_bind_blob(chunkRow.s, 4, cells.data(), static_cast<int>(cells.size()), SQLITE_TRANSIENT);
        if (treeBlob.empty())
            sqlite3_bind_null(chunkRow.s, 5);
        else
            sqlite3_bind_blob(chunkRow.s, 5, treeBlob.data(), static_cast<int>(treeBlob.size()), SQLITE_TRANSIENT);
        ok = !cells.empty() && sqlite3_step(chunkRow.s) == SQLITE_DONE;
        sqlite3_reset(chunkRow.s);
    }
    Stmt objectRow(db.db, "INSERT INTO objects(kind, x, y, z, data) VALUES(?, ?, ?, ?, ?);");
    ok = ok && objectRow;
    for (ISaveGameObject* object : world.SavedObjects())
    {
        if (!ok) break;
        SaveMap map;
        object->OnSaveGame(map);
        Stage::Json j = Stage::Json::object();
        for (const auto& [k, v] : map) j[k] = v;
        const std::string data = j.dump();
        const std::string kind = object->SaveKind();
        const glm::vec3 p = object->SavePosition();
        sqlite3_bind_text(objectRow.s, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(objectRow.s, 2, p.x);
        sqlite3_bind_double(objectRow.s, 3, p.y);
        sqlite3_bind_double(objectRow.s, 4, p.z);
        sqlite3_bind_text(objectRow.s, 5, data.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(objectRow.s) == SQLITE_DONE;
        sqlite3_reset(objectRow.s);
    }
    if (!ok)
    {
        Stage::Log::Error(std::string("world save: writing failed: ") + sqlite3_errmsg(db.db));
        db.Exec("ROLLBACK;");
        return false;
    }
    return db.Exec("COMMIT;");
}

bool WorldSave::Load(World& world, const std::string& path)
{
    Db db;
    if (!Open(db, path, false)) return false;
    {
        Stmt meta(db.db, "SELECT key, value FROM meta;");
        if (!meta) return false;
        while (sqlite3_step(meta.s) == SQLITE_ROW)
        {
            // SQLite lets a text primary key be NULL; such a row names nothing.
            const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(meta.s, 0));
            if (keyText == nullptr) continue;
            const std::string key = keyText;
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(meta.s, 1));
            if (key == "seed" && value && std::to_string(world.Seed()) != value)
                Stage::Log::Warning(std::string("world save: saved seed ") + value + " differs from the world's");
            if (key == "timeOfDay" && value) world.Clock().SetTimeOfDay(std::strtof(value, nullptr));
        }
    }
    struct TreeVoxel
    {
        ChunkCoord chunk;
        int index;
        int tree;
    };
    std::vector<TreeVoxel> treeVoxels;
    int greatest = -1;
    {
        Stmt rows(db.db, "SELECT x, y, z, cells, trees FROM chunks ORDER BY x, y, z;");
        if (!rows) return false;
        const auto& defs = world.Definitions();
        while (sqlite3_step(rows.s) == SQLITE_ROW)
        {
            // A chunk's key holds 21 bits per axis; a row outside that is no chunk of a world
            // (and its cells' coordinates would not fit an int).
            bool placeable = true;
            int axis[3];
            for (int c = 0; c < 3; ++c)
            {
                const sqlite3_int64 v = sqlite3_column_int64(rows.s, c);
                placeable = placeable && sqlite3_column_type(rows.s, c) == SQLITE_INTEGER && v >= -ChunkCoordLimit &&
                            v < ChunkCoordLimit;
                axis[c] = placeable ? static_cast<int>(v) : 0;
            }
            if (!placeable)
            {
                Stage::Log::Warning("world save: a chunk row with unusable coordinates is skipped");
                continue;
            }
            const ChunkCoord coord{axis[0], axis[1], axis[2]};
            Chunk chunk(coord);
            if (!DecodeCells(Blob(rows.s, 3), chunk, defs))
            {
                Stage::Log::Warning("world save: a damaged chunk row is skipped");
                continue;
            }
            std::vector<int> indexOf(ChunkVoxels, -1);
            const std::string treeBlob = Blob(rows.s, 4);
            if (!treeBlob.empty())
            {
                const auto size = ZSTD_getFrameContentSize(treeBlob.data(), treeBlob.size());
                std::string raw;
                if (size != ZSTD_CONTENTSIZE_ERROR && size != ZSTD_CONTENTSIZE_UNKNOWN && size % 6 == 0 &&
                    size <= ChunkVoxels * 6)
                {
                    raw.resize(size);
                    if (!Decompress(treeBlob, raw.data(), raw.size())) raw.clear();
                }
                for (std::size_t i = 0; i + 6 <= raw.size(); i += 6)
                {
                    std::uint16_t index;
                    std::int32_t tree;
                    std::memcpy(&index, raw.data() + i, 2);
                    std::memcpy(&tree, raw.data() + i + 2, 4);
                    if (index < ChunkVoxels && tree >= 0) indexOf[index] = tree;
                }
            }
            VoxelCell* cells = chunk.Cells();
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                const auto& d = defs.Get(cells[i].type);
                if (!d.isTree) continue;
                if (indexOf[static_cast<std::size_t>(i)] < 0)
                {
                    cells[i] = VoxelCell{};
                    continue;
                }
                treeVoxels.push_back({coord, i, indexOf[static_cast<std::size_t>(i)]});
                greatest = std::max(greatest, indexOf[static_cast<std::size_t>(i)]);
            }
            world.InstallSavedChunk(std::move(chunk));
        }
    }
    for (const auto& t : treeVoxels)
    {
        const auto& d = world.Definitions().Get(world.FindChunk(t.chunk)->TypeAt(t.index));
        if (world.AddToTreeController) world.AddToTreeController(t.tree, d.tree, t.chunk, t.index, d.isLog);
    }
    if (greatest > world.TreeCounter()) world.SetTreeCounter(greatest + 1);

    Stmt objects(db.db, "SELECT kind, x, y, z, data FROM objects ORDER BY id;");
    if (!objects) return false;
    while (sqlite3_step(objects.s) == SQLITE_ROW)
    {
        SavedObject o;
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(objects.s, 0));
        o.kind = kind ? kind : "";
        o.position = {static_cast<float>(sqlite3_column_double(objects.s, 1)),
                      static_cast<float>(sqlite3_column_double(objects.s, 2)),
                      static_cast<float>(sqlite3_column_double(objects.s, 3))};
        const char* data = reinterpret_cast<const char*>(sqlite3_column_text(objects.s, 4));
        auto j = Stage::ParseJson(data ? data : "", "world save object");
        if (!j || !j->is_object())
        {
            Stage::Log::Warning("world save: an object of kind \"" + o.kind + "\" has no usable map");
            continue;
        }
        for (auto it = j->begin(); it != j->end(); ++it)
            if (it.value().is_string()) o.map[it.key()] = it.value().get<std::string>();
        if (!world.CreateSavedObject) continue;
        if (ISaveGameObject* created = world.CreateSavedObject(o)) created->OnLoadGame(o.map);
    }
    world.onSaveLoaded.Invoke(greatest);
    return true;
}

} // namespace Voxel
