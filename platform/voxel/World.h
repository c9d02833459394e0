// The voxel world: the chunk map, streaming around the player, generation on
// workers, light, queries and ray casts, edits with their events, the clock,
// and the save. Everything here runs on the main thread; only ChunkGenerator
// runs on the host's worker pool, each job due at the clock of the frame that
// asked for it, and its results are swapped in by Update in chunk coordinate
// order, so a manual clock gives the same world on any machine.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/ChunkGenerator.h"
#include "platform/voxel/ISaveGameObject.h"
#include "platform/voxel/LightEngine.h"
#include "platform/voxel/TerrainGenerator.h"
#include "platform/voxel/VoxelHitInfo.h"
#include "platform/voxel/WorldClock.h"
#include "platform/voxel/WorldContent.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Stage
{
class WorkerPool;
}

namespace Voxel
{

class ItemCatalogue;

// What the GetTreeIndex hook answers for a tree voxel besides a tree index (0 or more).
// A voxel of no tree (a log the player placed, or any tree voxel while no registry is
// set) is saved as an ordinary voxel and loaded without joining a tree; a voxel left out
// of the save (the leaves of a tree whose fall is under way) is saved as air.
constexpr int NoTree = -2;
constexpr int LeftOutOfSave = -1;

enum class DamageResult
{
    None,        // nothing there, nothing done, or the type cannot be hit
    Unbreakable, // resistance 255
    Damaged,
    Destroyed,
};

// How far hits have worn a voxel down: the points of its resistance still standing and the
// whole resistance. A cell that hits cannot break (empty, water, resistance 0 or 255) has 0 of 0.
struct VoxelDamage
{
    int left = 0;
    int resistance = 0;
    // 0 for a whole voxel, approaching 1 as it nears breaking.
    float Broken() const { return resistance > 0 ? 1.0f - static_cast<float>(left) / static_cast<float>(resistance) : 0.0f; }
};

class World
{
public:
    // workers may be null: generation then runs inline on the main thread, inside Update.
    World(WorldContent content, std::unique_ptr<TerrainGenerator> generator, Stage::WorkerPool* workers = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldContent& Content() const { return _content; }
    const VoxelDefinitions& Definitions() const { return _content.voxels; }
    const VoxelDefinition* FindVoxelDefinition(std::string_view name) const { return _content.voxels.FindByName(name); }
    const TerrainGenerator& Generator() const { return *_generator; }
    std::uint64_t Seed() const { return _content.world.seed; }

    // The item table, owned elsewhere.
    const ItemCatalogue* Items() const { return _items; }
    void SetItems(const ItemCatalogue* items) { _items = items; }

    // --- streaming ---
    int VisibleDistance() const { return _visibleDistance; }
    void SetVisibleDistance(int chunks);
    // Starts streaming around a point; the initialised event fires once its area is ready.
    void Start(const glm::vec3& position);
    // One frame: swaps in what is due by clockSeconds, asks for what is missing around the
    // player and drops unmodified chunks far away.
    void Update(double clockSeconds, const glm::vec3& player);
    bool IsInitialised() const { return _initialised; }
    // Generates every missing chunk in a box of chunk coordinates on the workers and swaps them in.
    void GenerateBox(const ChunkCoord& min, const ChunkCoord& max);

    std::size_t ChunkCount() const { return _chunks.size(); }
    std::size_t EmptyChunkCount() const;
    std::size_t PendingChunkCount() const { return _inFlight.size(); }

    // --- queries ---
    Chunk* FindChunk(const ChunkCoord& coord);
    const Chunk* FindChunk(const ChunkCoord& coord) const;
    // The chunk holding a point; with create, a missing chunk is generated now.
    Chunk* GetChunk(const glm::vec3& point, bool create);
    VoxelCell GetVoxel(const glm::vec3& point) const;
    VoxelCell GetVoxelAtCell(const glm::ivec3& cell) const;
    const VoxelDefinition* GetVoxelDefinition(const glm::vec3& point) const;
    static int GetVoxelIndex(const glm::vec3& point) { return IndexOfCell(WorldCell(point)); }
    static glm::vec3 GetVoxelCenter(const ChunkCoord& chunk, int voxelIndex)
    {
        return glm::vec3(CellOf(chunk, voxelIndex)) + glm::vec3(0.5f);
    }
    // World y just above the highest solid voxel (or water, with includeWater) of a column.
    float GetTerrainHeight(float x, float z, bool includeWater) const;
    // Solid content at the point (vegetation and water do not collide).
    bool IsCollision(const glm::vec3& point) const;
    // Walks the voxels along a ray (DDA); water is passed through unless includeWater.
    VoxelHitInfo RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         bool includeWater = false) const;

    // --- edits ---
    // Sets a cell directly, not through damage (no destroy events).
    bool SetVoxel(const glm::ivec3& cell, VoxelType type);
    // Places into an empty, water or vegetation cell.
    bool PlaceVoxel(const glm::ivec3& cell, VoxelType type);
    // Takes damage off the voxel at the cell; it breaks when its resistance runs out.
    DamageResult DamageVoxel(const glm::ivec3& cell, int damage);
    // What the voxel at the cell has left; a voxel left alone for the damage duration is whole.
    VoxelDamage GetVoxelDamage(const glm::ivec3& cell) const;
    // Breaks the voxel as damage does: under-destroyed for the cell above (after removing
    // vegetation there), the voxel destroyed event, the tree registry told of a log.
    bool DestroyVoxel(const glm::ivec3& cell);
    // Removes a voxel without events; with notifyTree, a log is reported to the tree registry.
    bool FastDestroy(const ChunkCoord& chunk, int voxelIndex, bool notifyTree);
    // Light given by an object standing in a cell (0 takes it away); kept until taken away,
    // and dropped with the cell's chunk. Every loaded chunk whose light it changes is reported
    // changed, so its look is made again.
    void SetLightSource(const glm::ivec3& cell, int level);
    int LightSource(const glm::ivec3& cell) const;
    // Recomputes the light of a box of loaded chunks from scratch (a repair; edits keep light
    // up to date on their own).
    void RelightBox(const ChunkCoord& min, const ChunkCoord& max);
    // Builds a tree model at a root cell now (saplings): a new tree index, its voxels registered.
    int PutTree(const glm::ivec3& root, int model);
    std::uint64_t ChangedVoxelCount() const { return _changedVoxels; }
    // Asks for a loaded chunk's look to be made again (the chunk-changed event) without editing it;
    // false when the chunk is not loaded.
    bool RefreshChunk(const ChunkCoord& chunk);
    // Dynamic voxels: a voxel turned into a free object keeps its cell but is not drawn.
    void SetVoxelDynamic(const ChunkCoord& chunk, int voxelIndex);
    void VoxelCancelDynamic(const ChunkCoord& chunk, int voxelIndex);

    // --- trees ---
    int TreeCounter() const { return _treeCounter; }
    void SetTreeCounter(int value) { _treeCounter = value; }
    // The root cell of every tree the world has numbered, with its index: the parts of a
    // tree generated later (a crown in the chunk above) take that index.
    std::vector<std::pair<glm::ivec3, int>> TreeRoots() const;
    // Numbers the tree at a root (a save gives back the index its saved voxels carry).
    void RestoreTreeRoot(const glm::ivec3& root, int index);

    // --- clock ---
    WorldClock& Clock() { return _clock; }
    const WorldClock& Clock() const { return _clock; }

    // --- save ---
    void RegisterSavedObject(ISaveGameObject* object);
    void UnregisterSavedObject(ISaveGameObject* object);
    const std::vector<ISaveGameObject*>& SavedObjects() const { return _savedObjects; }
    // Writes every modified chunk and every registered object in one transaction (as save
    // point 0; WorldSave::Save numbers save points and says why a save failed).
    bool SaveGame(const std::string& path);
    // Reads the current save point of a save into this world (before streaming starts):
    // chunks, trees, then objects. False when the file is missing or cannot be read whole.
    bool LoadGame(const std::string& path);
    std::vector<const Chunk*> ModifiedChunks() const;
    // Installs a chunk read from a save: relit, kept as modified.
    Chunk& InstallSavedChunk(Chunk chunk);

    // --- hooks the game sets ---
    std::function<void(int treeIndex, int treeModel, const ChunkCoord& chunk, int voxelIndex, bool isLog)>
        AddToTreeController;
    std::function<void(const ChunkCoord& chunk, int voxelIndex)> RemoveLogs;
    // Tree index of a tree voxel for the save: 0 or more, NoTree or LeftOutOfSave. Without
    // the hook every tree voxel is saved as one of no tree.
    std::function<int(const ChunkCoord& chunk, int voxelIndex, const VoxelDefinition& type)> GetTreeIndex;
    std::function<void(const std::string& kind, const glm::vec3& position)> SummonMob;
    std::function<ISaveGameObject*(const SavedObject& object)> CreateSavedObject;

    // --- events ---
    Stage::Event<void()> onInitialised;
    Stage::Event<void(const ChunkCoord&)> onChunkChanged;
    Stage::Event<void(const ChunkCoord&)> onChunkLoaded;
    Stage::Event<void(const ChunkCoord&)> onChunkDropped;
    Stage::Event<void(const ChunkCoord&, int, VoxelType)> onVoxelDestroyed;
    Stage::Event<void(const ChunkCoord&, int)> onVoxelUnderDestroyed;
    Stage::Event<void(const ChunkCoord&, int, bool)> onVoxelDynamicChanged;
    // After a save was read: the greatest tree index it held (-1 for none).
    Stage::Event<void(int)> onSaveLoaded;

private:
    // One worker job: a column's chunks, bottom up, and what the job made of them (published
    // by done). Neighbouring jobs run at once on different workers: each has its own cache line.
    struct alignas(64) ColumnJob
    {
        std::vector<ChunkCoord> chunks;
        std::vector<ChunkResult> results;
        std::atomic<bool> done{false};
        // The flag of the last column of the same x: the swap-in waits for a whole slab of
        // equal x at once (jobs start in order, so it is nearly always the last to finish).
        const std::atomic<bool>* slabDone = nullptr;
    };
    // The columns asked for in one frame, due at that frame's clock.
    struct Generation
    {
        double due = 0.0;
        std::unique_ptr<ColumnJob[]> columns;
        std::size_t count = 0;
    };
    // Generates the chunks not loaded or asked for yet, one worker job a column.
    void Schedule(const std::vector<ChunkCoord>& coords, double due);
    // Swaps in every chunk due by clockSeconds in chunk coordinate order, each as soon as it
    // and every chunk before it have arrived, while the workers make the rest.
    std::vector<ChunkCoord> SwapInDue(double clockSeconds);
    void SwapIn(ChunkResult result);
    Chunk& GenerateNow(const ChunkCoord& coord);
    void WriteCell(Chunk& chunk, int index, VoxelType type);
    void AfterEdit(Chunk& chunk, int index);
    void FlushLight();
    bool Wanted(const ChunkCoord& coord, const ChunkCoord& centre, int extra) const;
    void ComputeSky(Chunk& chunk) const;
    int TreeIndexForRoot(const glm::ivec3& root, int model);

    WorldContent _content;
    std::unique_ptr<TerrainGenerator> _generator;
    std::unique_ptr<ChunkGenerator> _chunkGenerator;
    Stage::WorkerPool* _workers;
    LightEngine _light;
    const ItemCatalogue* _items = nullptr;

    std::unordered_map<std::uint64_t, Chunk, ChunkKeyHash> _chunks;
    std::unordered_set<std::uint64_t, ChunkKeyHash> _inFlight;
    std::vector<std::shared_ptr<Generation>> _generations; // handed over, not swapped in yet

    int _visibleDistance = 8;
    bool _started = false;
    bool _initialised = false;
    ChunkCoord _startChunk{0};
    ChunkCoord _centre{0};
    ChunkCoord _lastScanCentre{0};
    bool _needScan = true;
    bool _dropScan = false; // every loaded chunk is looked at for dropping in the next update
    int _highestLayer = std::numeric_limits<int>::min() / 2;
    int _lowestLayer = std::numeric_limits<int>::max() / 2;
    double _clockSeconds = 0.0;

    std::vector<glm::ivec3> _dirtyLight; // edited cells, in edit order
    std::unordered_map<std::uint64_t, std::pair<glm::ivec3, int>> _objectLights; // by cell
    std::uint64_t _changedVoxels = 0;
    struct Damage
    {
        int left;
        double lastHit;
    };
    std::unordered_map<std::uint64_t, Damage> _damage; // by cell
    int _treeCounter = -1;
    struct TreeRoot
    {
        glm::ivec3 root;
        int index;
    };
    std::unordered_map<std::uint64_t, TreeRoot> _treeIndexByRoot;
    WorldClock _clock;
    std::vector<ISaveGameObject*> _savedObjects;
};

} // namespace Voxel
