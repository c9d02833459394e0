/*
 * Stores a voxel world's modified chunks, tree roots, objects and clock in an SQLite file and
 * brings them back. Saving encodes the chunks first, then in one transaction moves the held save
 * point into the "previous_" tables, if the options ask for that, and writes the new one. Loading
 * has two steps: Read checks the file and copies one save point's rows into a SavedWorld without
 * touching a World, and Apply decodes those rows into the World. The error code kept in Db decides
 * whether a bad file is moved aside or left in place.
 */
#include "platform/voxel/WorldSave.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/SqliteFile.h"
#include "platform/voxel/World.h"

#include <sqlite3.h>
#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <system_error>

namespace Voxel
{
namespace
{
namespace fs = std::filesystem;
using Stage::SqliteFile;

// 1: one save point; a chunk's tree blob holds (voxel index, tree index) pairs, and a tree
// voxel without a pair was left out. 2: the previous save point beside the current one,
// numbered points, tree roots, checksummed blobs, and a tree blob that holds the tree index
// (or NoTree) of every tree voxel of the stored cells in cell order: runs of one tree
// compress to almost nothing. A format-1 file reads as point 0 without tree roots.
constexpr int FormatVersion = 2;
// Five bytes per voxel, stored as five planes one after another: low type byte, high type byte,
// content, opacity, flags. EncodeCells and DecodeCells both index by this layout, so a change to
// it needs a new format.
constexpr std::size_t PlaneBytes = ChunkVoxels * 5;
constexpr sqlite3_int64 ChunkCoordLimit = 1 << 20;
constexpr sqlite3_int64 CellCoordLimit = ChunkCoordLimit * ChunkSize;

// The tables of one save point; the previous save point's carry the prefix "previous_".
constexpr const char* CurrentPoint = "";
constexpr const char* PreviousPoint = "previous_";
constexpr const char* PointTables[] = {"meta", "chunks", "objects", "tree_roots"};

// Any table name other than the first three gets the tree_roots layout. Both save points share one
// column order, which WriteAll relies on when it copies rows with SELECT *.
std::string TableDdl(const std::string& prefix, const std::string& table)
{
    if (table == "meta") return "CREATE TABLE IF NOT EXISTS " + prefix + "meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    if (table == "chunks")
        return "CREATE TABLE IF NOT EXISTS " + prefix +
               "chunks(x INTEGER, y INTEGER, z INTEGER, cells BLOB NOT NULL, trees BLOB, PRIMARY KEY(x, y, z));";
    if (table == "objects")
        return "CREATE TABLE IF NOT EXISTS " + prefix +
               "objects(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, x REAL, y REAL, z REAL, data TEXT NOT NULL);";
    return "CREATE TABLE IF NOT EXISTS " + prefix +
           "tree_roots(x INTEGER, y INTEGER, z INTEGER, tree INTEGER NOT NULL, PRIMARY KEY(x, y, z));";
}

std::string Quoted(const fs::path& path) { return SqliteFile::Quoted(path); }

// A connection that remembers the last error: its extended code and its message.
struct Db
{
    // Owned by this struct and closed by its destructor. Statements made on it must be finalized
    // first, because sqlite3_close refuses a connection that still has some.
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string message;

    ~Db() { Close(); }
    void Close()
    {
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    // Returns false so that a caller can write "return db.Fail()" or "step succeeded ||
    // db.Fail()". It has to run right after the failing call, since a later SQLite call may
    // replace the connection's error.
    bool Fail()
    {
        code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return false;
    }
    // For failures that SQLite did not report itself. The code chosen matters: WriteAll passes
    // SQLITE_CORRUPT to have Save move the file aside, and SQLITE_NOMEM to have it left in place.
    bool Fail(int withCode, std::string text)
    {
        code = withCode;
        message = std::move(text);
        return false;
    }
    bool Exec(const std::string& sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        if (rc == SQLITE_OK) return true;
        code = sqlite3_extended_errcode(db);
        message = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return false;
    }
};

struct Stmt
{
    sqlite3_stmt* s = nullptr;
    Stmt(Db& db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) return;
        // Our statements compile against our tables; one that does not meets another layout.
        db.Fail();
        // A missing table or column is reported as plain SQLITE_ERROR. Turning it into
        // SQLITE_FORMAT makes IsFilesFault count it against the file, so a database with a foreign
        // layout is treated as unusable and not as a passing failure.
        if ((db.code & 0xff) == SQLITE_ERROR) db.code = SQLITE_FORMAT;
    }
    // The statements in WriteAll live in inner blocks or in EachRow, so they are gone before Save
    // rolls back and closes the connection. Finalizing a null statement does nothing.
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

// Runs a query and hands every row to row; false (with the error in db) unless it ran to its end.
template <typename Row>
bool EachRow(Db& db, const std::string& sql, Row&& row)
{
    Stmt st(db, sql);
    if (!st) return false;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) row(st.s);
    return rc == SQLITE_DONE || db.Fail();
}

// Failures that mean the file holds no usable save (as opposed to I/O, busy, no room).
bool IsFilesFault(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Returns an empty string on failure. A zstd frame has a header even for empty input, so callers
// can take an empty result as an error without a separate flag.
std::string Compress(const void* data, std::size_t size)
{
    struct Free
    {
        void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
    };
    thread_local std::unique_ptr<ZSTD_CCtx, Free> context(ZSTD_createCCtx());
    if (!context) return {};
    // The context is reused by later calls on the same thread, so session and parameters are reset
    // before they are set again.
    ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, 9);
    // A flipped bit in a stored blob is then found when it is read, not taken for cells.
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    std::string out(ZSTD_compressBound(size), '\0');
    const std::size_t n = ZSTD_compress2(context.get(), out.data(), out.size(), data, size);
    if (ZSTD_isError(n)) return {};
    out.resize(n);
    return out;
}

bool Decompress(const std::string& blob, void* out, std::size_t size)
{
    // The size in the frame header must be exactly what the caller has room for, which is checked
    // before anything is written to out. The zstd values for an unknown size or a bad header are
    // huge and fail the same comparison.
    const auto expected = ZSTD_getFrameContentSize(blob.data(), blob.size());
    if (expected != size) return false;
    const std::size_t n = ZSTD_decompress(out, size, blob.data(), blob.size());
    return !ZSTD_isError(n) && n == size;
}

std::string Blob(sqlite3_stmt* s, int col)
{
    // SQLite's pointer is valid only until the next step or conversion, so the bytes are copied.
    // NULL and an empty blob both come back as an empty string, which is how a chunk without tree
    // indices reads.
    const void* p = sqlite3_column_blob(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::optional<sqlite3_int64> IntegerIn(sqlite3_stmt* s, int col, sqlite3_int64 low, sqlite3_int64 high)
{
    // The stored type is checked first because sqlite3_column_int64 would quietly turn text or a
    // real into some number. The range is half open: for a chunk axis 1048575 passes and 1048576
    // does not.
    if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (v < low || v >= high) return std::nullopt;
    return v;
}

// The whole text must be one number that fits T. "12" gives 12, while "12x", an empty string, a
// value out of range, or "-1" for an unsigned T gives nothing.
template <typename T>
std::optional<T> Parse(const char* text)
{
    if (text == nullptr) return std::nullopt;
    const std::string_view s(text);
    T value{};
    auto [ptr, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (err != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// --- reading --------------------------------------------------------------------------------

struct PointMeta
{
    bool present = false;        // the point has meta rows
    bool generationKey = false;  // it has a "generation" row (whether or not it reads)
    std::optional<std::int64_t> generation;
    std::optional<std::uint64_t> seed;
    std::optional<float> timeOfDay;
    // Belongs to the save point, not to the file: keeping a point copies its meta rows and blobs
    // unchanged, so a format-1 previous point can stand beside a format-2 current one. A missing
    // or unreadable value counts as 1.
    int format = 1;
};

// Opens a save for reading without write access to its folder: as an immutable file when no
// unfinished write lies beside it (the data folder is locked, so nothing else writes it);
// otherwise read-write, so that SQLite can finish or roll back that write first.
WorldSaveState OpenForRead(Db& db, const fs::path& path, std::string& reason, std::set<std::string>& tables)
{
    std::error_code error;
    const auto status = fs::status(path, error);
    // Tested before error, because a file that is not there may also set the error code and would
    // then count as Unavailable.
    if (status.type() == fs::file_type::not_found) return WorldSaveState::Missing;
    if (error)
    {
        reason = error.message();
        return WorldSaveState::Unavailable;
    }
    if (!fs::is_regular_file(status))
    {
        reason = "not a file";
        return WorldSaveState::Unusable;
    }
    const bool journal = SqliteFile::HasJournal(path);
    // A failure to open a plain file read-only is the file's (its permissions); a failure to
    // open one with an unfinished write may be the folder's (no room, read-only).
    auto classify = [&] {
        reason = db.message;
        const int primary = db.code & 0xff;
        const bool files = IsFilesFault(db.code) || (!journal && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM));
        // The difference decides the file's fate: Read moves an Unusable file aside and leaves an
        // Unavailable one where it is, so that a later try may succeed.
        return files ? WorldSaveState::Unusable : WorldSaveState::Unavailable;
    };
    // Neither way of opening passes SQLITE_OPEN_CREATE, so reading does not leave an empty
    // database behind if the file vanishes after the status check.
    const int rc = journal ? sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READWRITE, nullptr)
                           : sqlite3_open_v2(SqliteFile::ImmutableUri(path).c_str(), &db.db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (db.db) sqlite3_extended_result_codes(db.db, 1);
    if (rc != SQLITE_OK)
    {
        db.Fail();
        // SQLite normally hands back a handle even when opening fails, and the error is read from
        // it. Without a handle Fail can record only a general SQLITE_ERROR, so the code that the
        // open call returned takes its place.
        if (db.db == nullptr) db.code = rc;
        return classify();
    }
    sqlite3_busy_timeout(db.db, 2000);
    if (journal && !db.Exec("PRAGMA locking_mode=EXCLUSIVE;")) return classify();

    std::string check;
    // A sound database yields the single row "ok"; otherwise the rows describe problems, and the
    // first one is kept for the reason. No row at all leaves check empty, which fails the
    // comparison below too.
    bool checked = EachRow(db, "PRAGMA quick_check;", [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (check.empty() && text) check = text;
    });
    if (!checked) return classify();
    if (check != "ok")
    {
        reason = "integrity check: " + check.substr(0, check.find('\n'));
        return WorldSaveState::Unusable;
    }
    // The names go back to the caller, which uses them to see whether a previous point or tree
    // roots can be queried. Those tables are optional, so their absence is no fault, unlike the
    // three tested next.
    checked = EachRow(db, "SELECT name FROM sqlite_schema WHERE type = 'table';", [&](sqlite3_stmt* s) {
        if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) tables.insert(name);
    });
    if (!checked) return classify();
    for (const char* needed : {"meta", "chunks", "objects"})
        if (!tables.count(needed))
        {
            reason = std::string("not a world save (no ") + needed + " table)";
            return WorldSaveState::Unusable;
        }
    return WorldSaveState::Readable;
}

bool ReadMeta(Db& db, const std::string& prefix, PointMeta& meta)
{
    return EachRow(db, "SELECT key, value FROM " + prefix + "meta;", [&](sqlite3_stmt* s) {
        // SQLite lets a text primary key be NULL; such a row names nothing.
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (key == nullptr) return;
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string_view k(key);
        // A timeOfDay row by itself does not make a save point. A freshly created meta table has
        // none of these keys, so PointOf reports that nothing is held.
        if (k == "format" || k == "seed" || k == "generation") meta.present = true;
        if (k == "seed") meta.seed = Parse<std::uint64_t>(value);
        if (k == "format") meta.format = Parse<int>(value).value_or(1);
        if (k == "generation")
        {
            meta.generationKey = true;
            meta.generation = Parse<std::int64_t>(value);
            if (!meta.generation) Stage::Log::Warning("world save: a save point whose number does not read is not matched");
        }
        if (k == "timeOfDay" && value)
        {
            char* end = nullptr;
            const float t = std::strtof(value, &end);
            // Text that is no number, NaN, and values outside 0 to 24 leave the time unset, and
            // Apply then does not touch the world's clock. "13.500000" reads as 13.5, while
            // "24.000000" is refused.
            if (end != value && t >= 0.0f && t < 24.0f) meta.timeOfDay = t;
        }
    });
}

// A number that is present but does not read gives no point at all. Falling back to 0 would let
// such a save pass for the real point 0 when a caller asks for it by number.
std::optional<WorldSavePoint> PointOf(const PointMeta& meta)
{
    if (!meta.present) return std::nullopt;
    // Saves written before points were numbered carry no generation: they are point 0.
    if (meta.generationKey && !meta.generation) return std::nullopt;
    return WorldSavePoint{meta.generation.value_or(0), meta.seed};
}

// The connection must be closed before this runs, as both callers do, because the file is about to
// be moved. An empty movedTo in the result tells the caller that the file is still in place.
void LogMovedAside(const fs::path& path, const std::string& reason, WorldSaveResult& result)
{
    std::string error;
    result.movedTo = SqliteFile::MoveAside(path, "broken", error);
    if (result.movedTo.empty())
        Stage::Log::Error("World save at " + Quoted(path) + " is unusable (" + reason + ") and cannot be moved aside: " +
                          error);
    else
        Stage::Log::Error("World save at " + Quoted(path) + " is unusable (" + reason + "); moved to " +
                          Quoted(result.movedTo) + (error.empty() ? "" : " (" + error + ")"));
}

// --- writing --------------------------------------------------------------------------------

struct PreparedChunk
{
    ChunkCoord coord;
    std::string cells;
    // Empty when the chunk has no tree voxel left to store; WriteAll then writes NULL.
    std::string trees;
};

// Encodes every modified chunk as saved: each tree voxel carries its tree index or NoTree; one
// the registry leaves out is stored as air. Fills referenced with the indices used.
bool PrepareChunks(World& world, std::vector<PreparedChunk>& out, std::set<int>& referenced)
{
    // Works for example like this: tree voxels at cells 5, 9 and 12 get the answers 7,
    // LeftOutOfSave and NoTree. Cell 9 becomes air in the copy, trees holds {7, NoTree} and
    // referenced gains 7. The reader later finds tree voxels at 5 and 12 and expects two indices,
    // 8 bytes.
    const auto& defs = world.Definitions();
    for (const Chunk* chunk : world.ModifiedChunks())
    {
        // A copy is changed, so voxels left out of the save stay in the running world.
        Chunk copy(chunk->Coord());
        std::vector<std::int32_t> trees;
        if (const VoxelCell* src = chunk->CellsIfAny())
        {
            VoxelCell* dst = copy.Cells();
            std::copy(src, src + ChunkVoxels, dst);
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                const auto& d = defs.Get(dst[i].type);
                if (!d.isTree) continue;
                // Without the callback every tree voxel is saved as belonging to no tree.
                int tree = world.GetTreeIndex ? world.GetTreeIndex(chunk->Coord(), i, d) : NoTree;
                if (tree == LeftOutOfSave)
                {
                    // The voxel has to disappear from the cells as well as from the list. If it
                    // stayed a tree voxel without an index, the reader would count one index too
                    // many and refuse the whole blob.
                    dst[i] = VoxelCell{};
                    continue;
                }
                if (tree < 0)
                    tree = NoTree;
                else
                    referenced.insert(tree);
                trees.push_back(tree);
            }
        }
        PreparedChunk p{chunk->Coord(), WorldSave::EncodeCells(copy, defs), {}};
        // An empty result means that compression failed. The whole save is given up, so a chunk is
        // not silently missing from it.
        if (p.cells.empty()) return false;
        if (!trees.empty())
        {
            p.trees = Compress(trees.data(), trees.size() * sizeof(std::int32_t));
            if (p.trees.empty()) return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

// What the tree blob of a decoded chunk says of each of its cells.
constexpr int NothingStored = std::numeric_limits<int>::min();

// Fills indexOf (per cell: a tree index, NoTree, or NothingStored for a voxel the save left out)
// from a chunk's tree blob; false when the blob does not read.
bool ReadTreeIndices(const std::string& blob, int format, const Chunk& chunk, const VoxelDefinitions& defs,
                     std::vector<int>& indexOf)
{
    // Format 1 stores pairs of 6 bytes, a 2-byte voxel index and a 4-byte tree index. A blob of 18
    // bytes holds three pairs, the second with its voxel at offset 6 and its tree at offset 8.
    if (format < 2)
    {
        // Success without any pair: indexOf keeps the NothingStored that Apply filled it with, so
        // Apply turns all tree voxels of this chunk into air.
        if (blob.empty()) return true;
        const auto size = ZSTD_getFrameContentSize(blob.data(), blob.size());
        // The size comes from the blob itself, so it is bounded before memory is set aside for it:
        // whole pairs, and no more than one per voxel.
        if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size % 6 != 0 ||
            size > ChunkVoxels * 6)
            return false;
        std::string raw(size, '\0');
        if (!Decompress(blob, raw.data(), raw.size())) return false;
        for (std::size_t i = 0; i + 6 <= raw.size(); i += 6)
        {
            std::uint16_t index;
            std::int32_t tree;
            std::memcpy(&index, raw.data() + i, 2);
            std::memcpy(&tree, raw.data() + i + 2, 4);
            // A pair that points past the chunk is ignored and the others still count. Any
            // negative tree index is folded into NoTree, so a stored value cannot be mistaken for
            // NothingStored.
            if (index < ChunkVoxels) indexOf[index] = tree < 0 ? NoTree : tree;
        }
        return true;
    }
    // Format 2 stores no positions. The list is rebuilt by walking the decoded cells in the order
    // PrepareChunks used, so the k-th index belongs to the k-th tree voxel.
    std::vector<int> treeCells;
    for (int i = 0; i < ChunkVoxels; ++i)
        if (defs.Get(chunk.TypeAt(i)).isTree) treeCells.push_back(i);
    if (treeCells.empty()) return blob.empty();
    std::vector<std::int32_t> trees(treeCells.size());
    // The length must match the number of tree voxels exactly. If the definitions now mark other
    // types as trees than they did at saving, the count usually differs and the blob is refused
    // instead of giving voxels the wrong trees.
    if (!Decompress(blob, trees.data(), trees.size() * sizeof(std::int32_t))) return false;
    for (std::size_t k = 0; k < treeCells.size(); ++k)
        indexOf[static_cast<std::size_t>(treeCells[k])] = trees[k] < 0 ? NoTree : trees[k];
    return true;
}

// Returns false at the first failure with the error in db and possibly a transaction still open;
// Save rolls it back. The fields of result are filled in after the commit and not before.
bool WriteAll(Db& db, World& world, const WorldSaveOptions& options, WorldSaveResult& result)
{
    sqlite3_busy_timeout(db.db, 2000);
    // Exclusive locking before the first access: WAL then needs no shared-memory file.
    // FULL: the other store keeps its previous save point only until this one has
    // committed, so a commit that returned must be on disk.
    if (!db.Exec("PRAGMA locking_mode=EXCLUSIVE;") || !db.Exec("PRAGMA journal_mode=WAL;") ||
        !db.Exec("PRAGMA synchronous=FULL;"))
        return false;
    // Nothing is written into a damaged file: it is moved aside whole, as it was found.
    std::string check;
    if (!EachRow(db, "PRAGMA quick_check;", [&](sqlite3_stmt* s) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (check.empty() && text) check = text;
        }))
        return false;
    if (check != "ok") return db.Fail(SQLITE_CORRUPT, "integrity check: " + check.substr(0, check.find('\n')));

    // Encoding comes before BEGIN, so a failure here has changed no rows.
    std::vector<PreparedChunk> chunks;
    std::set<int> referenced;
    if (!PrepareChunks(world, chunks, referenced)) return db.Fail(SQLITE_NOMEM, "cells could not be compressed");

    // Takes the write lock at once, so a busy database shows up here and not halfway through.
    // Creating tables, moving the old point and writing the new one all belong to this
    // transaction, and a failure in any of them leaves the former points as they were.
    if (!db.Exec("BEGIN IMMEDIATE;")) return false;
    // The tables a file holds. The previous point's are made the first time a point is kept,
    // the tree roots' the first time there are roots to keep: a save without them costs no pages.
    std::set<std::string> tables;
    if (!EachRow(db, "SELECT name FROM sqlite_schema WHERE type = 'table';", [&](sqlite3_stmt* s) {
            if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) tables.insert(name);
        }))
        return false;
    // The name is also added to tables, so later steps see a table made in this save as present.
    auto ensure = [&](const std::string& prefix, const std::string& table) {
        if (tables.count(prefix + table)) return true;
        tables.insert(prefix + table);
        return db.Exec(TableDdl(prefix, table));
    };
    for (const char* table : {"meta", "chunks", "objects"})
        if (!ensure(CurrentPoint, table)) return false;
    const auto roots = world.TreeRoots();
    // A root counts if some saved voxel names its tree. The others are not written, and if none is
    // left the table is not created for them.
    const bool anyRoot = std::any_of(roots.begin(), roots.end(), [&](const auto& r) { return referenced.count(r.second); });
    if (anyRoot && !ensure(CurrentPoint, "tree_roots")) return false;

    PointMeta current, previous;
    if (!ReadMeta(db, CurrentPoint, current) || (tables.count("previous_meta") && !ReadMeta(db, PreviousPoint, previous)))
        return false;
    const auto held = PointOf(current);
    // With point 7 in the file, saving 8 with 7 in keepIfHeld moves 7 to the previous tables.
    // Saving 7 again, or saving 8 without 7 in the list, overwrites the current rows and leaves
    // the previous point as it was.
    const bool keep = held && held->generation != options.generation &&
                      std::find(options.keepIfHeld.begin(), options.keepIfHeld.end(), held->generation) !=
                          options.keepIfHeld.end();
    for (const char* table : PointTables)
    {
        const std::string t = table;
        const bool here = tables.count(t) > 0;
        if (keep)
        {
            // The previous point becomes what the current one is, tree roots or none.
            if ((here && !ensure(PreviousPoint, t)) ||
                (tables.count("previous_" + t) && !db.Exec("DELETE FROM previous_" + t + ";")))
                return false;
            // The order within a table matters: empty the previous one, copy into it, then empty
            // the current one. The last step runs in either case, as the inserts below expect
            // empty tables.
            if (here && !db.Exec("INSERT INTO previous_" + t + " SELECT * FROM " + t + ";")) return false;
        }
        if (here && !db.Exec("DELETE FROM " + t + ";")) return false;
    }

    {
        Stmt meta(db, "INSERT INTO meta(key, value) VALUES(?, ?);");
        if (!meta) return false;
        auto put = [&](const char* k, const std::string& v) {
            // Keys are string literals and outlive the statement, so SQLite may use them in place.
            // Values are often temporaries and are copied through SQLITE_TRANSIENT.
            sqlite3_bind_text(meta.s, 1, k, -1, SQLITE_STATIC);
            sqlite3_bind_text(meta.s, 2, v.c_str(), -1, SQLITE_TRANSIENT);
            // The error is taken before the reset, because a later call on the connection may
            // replace it. The same order is kept in the row loops below.
            const bool ok = sqlite3_step(meta.s) == SQLITE_DONE || db.Fail();
            sqlite3_reset(meta.s);
            return ok;
        };
        if (!put("format", std::to_string(FormatVersion)) || !put("seed", std::to_string(world.Seed())) ||
            !put("timeOfDay", std::to_string(world.Clock().TimeOfDay())) ||
            !put("generation", std::to_string(options.generation)))
            return false;
    }
    {
        Stmt row(db, "INSERT INTO chunks(x, y, z, cells, trees) VALUES(?, ?, ?, ?, ?);");
        if (!row) return false;
        for (const auto& c : chunks)
        {
            sqlite3_bind_int(row.s, 1, c.coord.x);
            sqlite3_bind_int(row.s, 2, c.coord.y);
            sqlite3_bind_int(row.s, 3, c.coord.z);
            // SQLITE_STATIC spares a copy of the blob. It holds because chunks is not changed and
            // outlives the step that reads it.
            sqlite3_bind_blob(row.s, 4, c.cells.data(), static_cast<int>(c.cells.size()), SQLITE_STATIC);
            if (c.trees.empty())
                sqlite3_bind_null(row.s, 5);
            else
                sqlite3_bind_blob(row.s, 5, c.trees.data(), static_cast<int>(c.trees.size()), SQLITE_STATIC);
            const bool ok = sqlite3_step(row.s) == SQLITE_DONE || db.Fail();
            sqlite3_reset(row.s);
            if (!ok) return false;
        }
    }
    {
        // The root of every tree a saved voxel belongs to: a part of it generated again later
        // (a crown in an unmodified chunk above a saved trunk) joins the same tree.
        if (anyRoot)
        {
            // The cell is the primary key. If two roots share a cell, the later one replaces the
            // earlier instead of failing the whole save.
            Stmt row(db, "INSERT OR REPLACE INTO tree_roots(x, y, z, tree) VALUES(?, ?, ?, ?);");
            if (!row) return false;
            for (const auto& [cell, tree] : roots)
            {
                if (!referenced.count(tree)) continue;
                sqlite3_bind_int(row.s, 1, cell.x);
                sqlite3_bind_int(row.s, 2, cell.y);
                sqlite3_bind_int(row.s, 3, cell.z);
                sqlite3_bind_int(row.s, 4, tree);
                const bool ok = sqlite3_step(row.s) == SQLITE_DONE || db.Fail();
                sqlite3_reset(row.s);
                if (!ok) return false;
            }
        }
    }
    {
        // The id is left to SQLite, which numbers rows upwards in the emptied table. Read orders
        // by id, so objects come back in the order in which SavedObjects listed them.
        Stmt row(db, "INSERT INTO objects(kind, x, y, z, data) VALUES(?, ?, ?, ?, ?);");
        if (!row) return false;
        for (ISaveGameObject* object : world.SavedObjects())
        {
            SaveMap map;
            object->OnSaveGame(map);
            Stage::Json j = Stage::Json::object();
            for (const auto& [k, v] : map) j[k] = v;
            // The replace handler puts a substitute character where a string is not valid UTF-8.
            // The default handler would throw and so abandon the save because of one object's
            // text.
            const std::string data = j.dump(-1, ' ', false, Stage::Json::error_handler_t::replace);
            const std::string kind = object->SaveKind();
            const glm::vec3 p = object->SavePosition();
            sqlite3_bind_text(row.s, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(row.s, 2, p.x);
            sqlite3_bind_double(row.s, 3, p.y);
            sqlite3_bind_double(row.s, 4, p.z);
            sqlite3_bind_text(row.s, 5, data.c_str(), -1, SQLITE_TRANSIENT);
            const bool ok = sqlite3_step(row.s) == SQLITE_DONE || db.Fail();
            sqlite3_reset(row.s);
            if (!ok) return false;
        }
    }
    if (!db.Exec("COMMIT;")) return false;

    result.after.state = WorldSaveState::Readable;
    result.after.current = WorldSavePoint{options.generation, world.Seed()};
    // Without keep the previous tables were not touched, so what was read from them before the
    // writes still describes them.
    result.after.previous = keep ? held : PointOf(previous);
    return true;
}

} // namespace

// Content and opacity are stored as the XOR with the values of the voxel's type, so a cell that
// matches its type gives zeros, which compress well. With a type opacity of 10, a cell of 12 is
// stored as 6 (12 ^ 10), and 6 ^ 10 gives 12 again. Light is not stored. An empty result means
// that compression failed.
std::string WorldSave::EncodeCells(const Chunk& chunk, const VoxelDefinitions& types)
{
    std::string planes(PlaneBytes, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(planes.data());
    for (int i = 0; i < ChunkVoxels; ++i)
    {
        const VoxelCell c = chunk.Get(i);
        // Type 300 is stored as 44 in the first plane and 1 in the second, as 1 * 256 + 44 = 300.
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

// Returns false before it touches the chunk if the blob does not decompress to exactly PlaneBytes.
// Since differences are stored, a cell that matched its type when saved takes the type's present
// content and opacity, even if the definition has changed since.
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
        // Must come before types.Get, which would otherwise be asked for a type the definitions do
        // not hold. The flag keeps the log to one warning per chunk.
        if (c.type >= typeCount)
        {
            unknown = true;
            c = VoxelCell{};
            continue;
        }
        const auto& d = types.Get(c.type);
        const std::uint8_t content = c.type == AirVoxel ? 0 : d.content, opacity = c.type == AirVoxel ? 0 : d.opacity;
        // Content is reduced to 0 or 1 and opacity is capped at FullOpacity, so that odd bytes or
        // a changed definition cannot give a cell values outside these ranges.
        c.content = (p[2 * ChunkVoxels + i] ^ content) ? 1 : 0;
        c.opacity = std::min<std::uint8_t>(static_cast<std::uint8_t>(p[3 * ChunkVoxels + i] ^ opacity), FullOpacity);
        c.flags = p[4 * ChunkVoxels + i];
        c.light = 0;
    }
    if (unknown) Stage::Log::Warning("world save: unknown voxel types in a saved chunk read as air");
    return true;
}

// Makes at most two attempts. The second runs only if the first found an unusable file and managed
// to move it aside; it then writes a new file, and the result still names the old one in movedTo.
WorldSaveResult WorldSave::Save(World& world, const std::string& path, const WorldSaveOptions& options)
{
    WorldSaveResult result;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Db db;
        std::error_code error;
        // Asked before opening, because SQLITE_OPEN_CREATE may create the file. symlink_status
        // does not follow links, so a link whose target is gone counts as existing.
        const bool exists = fs::exists(fs::symlink_status(path, error));
        const int rc = sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (db.db) sqlite3_extended_result_codes(db.db, 1);
        bool ok = rc == SQLITE_OK;
        if (!ok)
        {
            db.Fail();
            if (db.db == nullptr) db.code = rc;
            // Something that is not a database stands where the save goes (a folder, say).
            if (exists && SqliteFile::IsUnusable(db.code)) db.code = SQLITE_NOTADB;
        }
        ok = ok && WriteAll(db, world, options, result);
        if (ok)
        {
            result.ok = true;
            result.state = WorldSaveState::Readable;
            return result;
        }
        // Autocommit is off while a transaction is open. The rollback goes straight to
        // sqlite3_exec, so the error remembered in db is still the one that stopped the save.
        if (db.db && sqlite3_get_autocommit(db.db) == 0) sqlite3_exec(db.db, "ROLLBACK;", nullptr, nullptr, nullptr);
        const int code = db.code;
        const std::string message = db.message;
        // The file must be closed before it can be moved aside.
        db.Close();
        // An unusable file is moved aside (kept) so that the save can be written after all.
        if (attempt == 0 && exists && IsFilesFault(code))
        {
            LogMovedAside(path, message, result);
            if (!result.movedTo.empty()) continue;
        }
        result.error = "the world save " + Quoted(path) + " could not be written: " + message;
        Stage::Log::Error(result.error);
        return result;
    }
    return result;
}

// Reads the numbers and seeds of the save points and nothing of their chunks. Unlike Read it moves
// nothing aside: an unusable file is reported through state and reason and stays where it is.
WorldSaveInfo WorldSave::Inspect(const std::string& path)
{
    WorldSaveInfo info;
    Db db;
    std::set<std::string> tables;
    info.state = OpenForRead(db, path, info.reason, tables);
    if (info.state != WorldSaveState::Readable) return info;
    PointMeta current, previous;
    if (!ReadMeta(db, CurrentPoint, current) ||
        (tables.count("previous_meta") && !ReadMeta(db, PreviousPoint, previous)))
    {
        info.state = IsFilesFault(db.code) ? WorldSaveState::Unusable : WorldSaveState::Unavailable;
        info.reason = db.message;
        return info;
    }
    info.current = PointOf(current);
    info.previous = PointOf(previous);
    return info;
}

// Without a generation the current point is read, whatever its number. On failure out may already
// hold some rows, so the caller must look at ok before using it.
WorldSaveResult WorldSave::Read(const std::string& path, std::optional<std::int64_t> generation, SavedWorld& out)
{
    WorldSaveResult result;
    out = SavedWorld{};
    // Apply needs the path to leave a copy if it has to skip rows.
    out.file = path;
    Db db;
    std::set<std::string> tables;
    std::string reason;
    result.state = OpenForRead(db, path, reason, tables);

    // The single way out for failures. It closes the connection first, since an Unusable file is
    // then moved aside; Missing and Unavailable leave the disk alone.
    auto failed = [&](WorldSaveState state, const std::string& why) {
        db.Close();
        result.state = state;
        result.error = why;
        if (state == WorldSaveState::Unusable) LogMovedAside(path, why, result);
        return result;
    };
    auto stepFailed = [&] {
        return failed(IsFilesFault(db.code) ? WorldSaveState::Unusable : WorldSaveState::Unavailable, db.message);
    };
    if (result.state == WorldSaveState::Missing) return failed(WorldSaveState::Missing, "there is no world save");
    if (result.state != WorldSaveState::Readable) return failed(result.state, reason);

    PointMeta current, previous;
    if (!ReadMeta(db, CurrentPoint, current)) return stepFailed();
    if (tables.count("previous_meta") && !ReadMeta(db, PreviousPoint, previous)) return stepFailed();
    std::string prefix = CurrentPoint;
    PointMeta* chosen = &current;
    if (generation)
    {
        // The current point is tried first, then the previous one. A file that holds neither
        // number is still a sound save, so the answer is Unavailable and the file is not moved.
        const auto cur = PointOf(current), prev = PointOf(previous);
        if (cur && cur->generation == *generation)
            chosen = &current;
        else if (prev && prev->generation == *generation)
        {
            chosen = &previous;
            prefix = PreviousPoint;
        }
        else
            return failed(WorldSaveState::Unavailable,
                          "the world save does not hold save point " + std::to_string(*generation));
    }
    out.point = WorldSavePoint{chosen->generation.value_or(0), chosen->seed};
    out.timeOfDay = chosen->timeOfDay;
    // Tells ReadTreeIndices which of the two tree blob layouts this point's chunks use.
    out.format = chosen->format;

    bool ok = EachRow(db, "SELECT x, y, z, cells, trees FROM " + prefix + "chunks ORDER BY x, y, z;",
                      [&](sqlite3_stmt* s) {
                          SavedWorld::ChunkRow row;
                          // A chunk's key holds 21 bits per axis; a row outside that is no chunk of a
                          // world (and its cells' coordinates would not fit an int).
                          const auto x = IntegerIn(s, 0, -ChunkCoordLimit, ChunkCoordLimit);
                          const auto y = IntegerIn(s, 1, -ChunkCoordLimit, ChunkCoordLimit);
                          const auto z = IntegerIn(s, 2, -ChunkCoordLimit, ChunkCoordLimit);
                          // A row with bad coordinates is kept and marked instead of dropped, so
                          // that Apply can count it and leave a copy of the file.
                          row.placeable = x && y && z;
                          if (row.placeable)
                              row.coord = {static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*z)};
                          row.cells = Blob(s, 3);
                          row.trees = Blob(s, 4);
                          out.chunks.push_back(std::move(row));
                      });
    if (!ok) return stepFailed();
    // A point without tree roots may have no such table at all, and querying it then would make
    // the file look unusable.
    if (tables.count(prefix + "tree_roots"))
    {
        ok = EachRow(db, "SELECT x, y, z, tree FROM " + prefix + "tree_roots;", [&](sqlite3_stmt* s) {
            const auto x = IntegerIn(s, 0, -CellCoordLimit, CellCoordLimit);
            const auto y = IntegerIn(s, 1, -CellCoordLimit, CellCoordLimit);
            const auto z = IntegerIn(s, 2, -CellCoordLimit, CellCoordLimit);
            const auto tree = IntegerIn(s, 3, 0, std::numeric_limits<std::int32_t>::max());
            if (x && y && z && tree)
                out.roots.push_back({{static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*z)},
                                     static_cast<int>(*tree)});
            else
                out.roots.push_back({{0, 0, 0}, -1}); // unusable: skipped when applied
        });
        if (!ok) return stepFailed();
    }
    ok = EachRow(db, "SELECT kind, x, y, z, data FROM " + prefix + "objects ORDER BY id;", [&](sqlite3_stmt* s) {
        SavedWorld::ObjectRow o;
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        o.kind = kind ? kind : "";
        o.position = {static_cast<float>(sqlite3_column_double(s, 1)), static_cast<float>(sqlite3_column_double(s, 2)),
                      static_cast<float>(sqlite3_column_double(s, 3))};
        // A NULL leaves data unset, and Apply skips the object as one without a usable map.
        if (const char* data = reinterpret_cast<const char*>(sqlite3_column_text(s, 4))) o.data = data;
        out.objects.push_back(std::move(o));
    });
    if (!ok) return stepFailed();
    result.ok = true;
    result.state = WorldSaveState::Readable;
    return result;
}

// Order matters here: chunks go in first, then tree roots, then the tree voxels, then objects.
// Damage costs single rows and not the load, so ok stays true and skippedRows tells how much was
// lost.
WorldSaveResult WorldSave::Apply(World& world, const SavedWorld& saved)
{
    WorldSaveResult result;
    result.ok = true;
    result.state = WorldSaveState::Readable;
    if (saved.point.seed && *saved.point.seed != world.Seed())
        Stage::Log::Warning("world save: saved seed " + std::to_string(*saved.point.seed) + " differs from the world's");
    if (saved.timeOfDay) world.Clock().SetTimeOfDay(*saved.timeOfDay);

    struct TreeVoxel
    {
        ChunkCoord chunk;
        int index;
        int tree;
    };
    // Tree voxels are gathered here and handed over after all chunks and roots are in the world,
    // since one tree can span several chunks.
    std::vector<TreeVoxel> treeVoxels;
    int greatest = -1;
    const auto& defs = world.Definitions();
    for (const auto& row : saved.chunks)
    {
        if (!row.placeable)
        {
            Stage::Log::Warning("world save: a chunk row with unusable coordinates is skipped");
            ++result.skippedRows;
            continue;
        }
        Chunk chunk(row.coord);
        if (!DecodeCells(row.cells, chunk, defs))
        {
            Stage::Log::Warning("world save: a damaged chunk row is skipped");
            ++result.skippedRows;
            continue;
        }
        // Starting from NothingStored shows which voxels the blob did not mention. A readable
        // format-2 blob covers every tree voxel, so the mark can survive on one only in format 1.
        std::vector<int> indexOf(ChunkVoxels, NothingStored);
        const bool treesReadable = ReadTreeIndices(row.trees, saved.format, chunk, defs, indexOf);
        if (!treesReadable)
        {
            // The cells are whole: their tree voxels stay, as voxels of no tree.
            Stage::Log::Warning("world save: the tree indices of a saved chunk are damaged; its tree voxels "
                                "join no tree");
            // The chunk is still installed, but its indices are lost. Counting it as skipped makes
            // sure that the copy of the file is attempted below.
            ++result.skippedRows;
        }
        VoxelCell* cells = chunk.Cells();
        for (int i = 0; i < ChunkVoxels; ++i)
        {
            const auto& d = defs.Get(cells[i].type);
            if (!d.isTree) continue;
            const int tree = treesReadable ? indexOf[static_cast<std::size_t>(i)] : NoTree;
            if (tree == NothingStored)
            {
                // A tree voxel saved with nothing beside it was left out by the save.
                cells[i] = VoxelCell{};
                continue;
            }
            if (tree == NoTree) continue;
            treeVoxels.push_back({row.coord, i, tree});
            greatest = std::max(greatest, tree);
        }
        // The chunk is moved from here on, which is why treeVoxels records coordinates and indices
        // rather than pointers to cells.
        world.InstallSavedChunk(std::move(chunk));
    }
    for (const auto& root : saved.roots)
    {
        // Read marks a root row with unusable values by the tree index -1.
        if (root.tree < 0)
        {
            Stage::Log::Warning("world save: a tree root row with unusable values is skipped");
            ++result.skippedRows;
            continue;
        }
        world.RestoreTreeRoot(root.cell, root.tree);
        greatest = std::max(greatest, root.tree);
    }
    for (const auto& t : treeVoxels)
    {
        // The type is looked up in the installed chunk, which the first loop put there for every
        // entry of treeVoxels.
        const auto& d = defs.Get(world.FindChunk(t.chunk)->TypeAt(t.index));
        if (world.AddToTreeController) world.AddToTreeController(t.tree, d.tree, t.chunk, t.index, d.isLog);
    }
    if (greatest > world.TreeCounter()) world.SetTreeCounter(greatest + 1);

    for (const auto& row : saved.objects)
    {
        SavedObject o;
        o.kind = row.kind;
        o.position = row.position;
        // Missing data, text that does not parse and JSON that is not an object all end in the
        // same skip.
        auto j = row.data ? Stage::ParseJson(*row.data, "world save object") : std::nullopt;
        if (!j || !j->is_object())
        {
            Stage::Log::Warning("world save: an object of kind \"" + o.kind + "\" has no usable map");
            ++result.skippedRows;
            continue;
        }
        for (auto it = j->begin(); it != j->end(); ++it)
            if (it.value().is_string()) o.map[it.key()] = it.value().get<std::string>();
        if (!world.CreateSavedObject) continue;
        // The object is created first and then given its map. A null return means that nothing was
        // created and is not counted as a skipped row.
        if (ISaveGameObject* created = world.CreateSavedObject(o)) created->OnLoadGame(o.map);
    }

    // One copy is made for the whole load, however many rows were skipped. A SavedWorld without a
    // file name has nothing to copy.
    if (result.skippedRows > 0 && !saved.file.empty())
    {
        // What was skipped is still in the file; a copy keeps it from the next save.
        std::string error;
        result.copiedTo = SqliteFile::CopyAside(saved.file, "damaged", error);
        if (result.copiedTo.empty())
            Stage::Log::Error("World save at " + Quoted(saved.file) + ": " + std::to_string(result.skippedRows) +
                              " damaged row(s) skipped; no copy could be left (" + error + ")");
        else
            Stage::Log::Warning("World save at " + Quoted(saved.file) + ": " + std::to_string(result.skippedRows) +
                                " damaged row(s) skipped; the file as found was copied to " + Quoted(result.copiedTo));
    }
    // Comes last, when chunks, trees and objects are in place. The argument is the greatest tree
    // index met in voxels or roots, or -1 if there was none.
    world.onSaveLoaded.Invoke(greatest);
    return result;
}

WorldSaveResult WorldSave::Load(World& world, const std::string& path, std::optional<std::int64_t> generation)
{
    SavedWorld saved;
    WorldSaveResult read = Read(path, generation, saved);
    // A failed read returns before Apply, so the world is left unchanged.
    if (!read.ok) return read;
    WorldSaveResult applied = Apply(world, saved);
    applied.movedTo = read.movedTo;
    return applied;
}

} // namespace Voxel
