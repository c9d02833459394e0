// Every tree of the world as a numbered set of log voxels and leaf voxels with
// its model. When the last log of a tree is destroyed its leaves fall: over
// 10 s they are removed in registration order, in batches spread evenly over
// the fall, and each may drop an item picked by weighted chance from the
// model's drop list. The world's save asks it for each tree voxel's index;
// after a load it removes the trees that lost their logs or their leaves.
//
// The controller sets the world's tree hooks while attached and is stepped
// once per frame (after the world) with the clock's time.
#pragma once

#include "platform/voxel/ChunkCoord.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Stage
{
class Random;
}

namespace Voxel
{
class World;
struct VoxelDefinition;
} // namespace Voxel

namespace World
{

// A weighted pick that cannot be made: the text says why, argument names the faulty argument (may be empty).
class WeightedSelectionError : public std::invalid_argument
{
public:
    WeightedSelectionError(const std::string& message, std::string argument)
        : std::invalid_argument(message), _argument(std::move(argument))
    {
    }
    const std::string& Argument() const { return _argument; }

private:
    std::string _argument;
};

// Picks an index with chance weight(i) / weightSum: a uniform integer in [0, weightSum) walked down the
// weights. Throws WeightedSelectionError for a weight sum that is not positive, an empty collection, or
// a draw that runs past the last element (a weight sum greater than the weights').
int WeightedSelectionIndex(const std::vector<float>& elements, int weightSum,
                           const std::function<int(float)>& weight, Stage::Random& random);
// The same pick for a given draw in [0, weightSum).
int WeightedSelectionIndexOfDraw(const std::vector<float>& elements, int weightSum,
                                 const std::function<int(float)>& weight, int draw);

class TreeController
{
public:
    struct VoxelRef
    {
        Voxel::ChunkCoord chunk;
        int voxelIndex = 0;
        friend bool operator==(const VoxelRef&, const VoxelRef&) = default;
    };
    static constexpr double FallingLeavesDuration = 10.0;

    // now gives the clock's time in seconds; random draws the drops.
    TreeController(Voxel::World& world, std::function<double()> now, Stage::Random& random);
    ~TreeController();
    TreeController(const TreeController&) = delete;
    TreeController& operator=(const TreeController&) = delete;

    // Drops an item (its name) at a world position with a random offset; unset: no drops.
    std::function<void(const std::string& item, const glm::vec3& position)> dropItem;

    // --- registration ---
    void AddToTreeController(int treeIndex, int tree, const Voxel::ChunkCoord& chunk, int voxelIndex,
                             bool isLog);
    void AddLogs(int treeIndex, int tree, const Voxel::ChunkCoord& chunk, int voxelIndex);
    void AddLeaves(int treeIndex, const Voxel::ChunkCoord& chunk, int voxelIndex);
    // A log voxel was destroyed: it leaves the first tree holding it; the tree's last log starts its fall.
    void RemoveLogs(const Voxel::ChunkCoord& chunk, int voxelIndex);

    // --- save ---
    // The tree index of a log (of a leaf) for the save: the first tree holding it that also has
    // leaves (logs); -1 when there is none.
    int GetTreeIndexFromLog(const Voxel::ChunkCoord& chunk, int voxelIndex) const;
    int GetTreeIndexFromLeave(const Voxel::ChunkCoord& chunk, int voxelIndex) const;
    // What the world's save keeps for a tree voxel: its tree index; LeftOutOfSave for a leaf of a tree
    // whose fall is under way; NoTree for a voxel no tree holds (kept as an ordinary voxel).
    int SaveIndex(const Voxel::ChunkCoord& chunk, int voxelIndex, const Voxel::VoxelDefinition& type) const;
    // Clean-up after loading: the voxels of trees without logs (without leaves) are removed, unless
    // those logs (leaves) are still to come: parts of a generated tree in a chunk not loaded yet.
    void RemoveLeavesWithoutLogs();
    void RemoveLogsWithoutLeaves();
    void RemoveInvalidLogsLeaves();

    // --- felling ---
    void DoLeavesFalling(int treeIndex);
    // Removes the tree's leaves from..to (both included) that still stand, each with its chance of a drop.
    void FallLeave(int treeIndex, int indexStart, int indexEnd);
    // One frame of the falls under way.
    void Update();

    // --- reading ---
    const std::vector<VoxelRef>* Logs(int treeIndex) const;
    const std::vector<VoxelRef>* Leaves(int treeIndex) const;
    // The tree's model index, -1 when unknown.
    int Model(int treeIndex) const;
    bool IsFalling(int treeIndex) const { return _falls.count(treeIndex) > 0; }
    std::vector<int> TreeIndices() const;

private:
    struct Fall
    {
        int next = 0;
        int last = 0;
        double t0 = 0.0;
        double duration = FallingLeavesDuration;
        bool done = false;
    };
    using Owners = std::map<std::pair<std::uint64_t, int>, std::multiset<int>>;
    static std::pair<std::uint64_t, int> Key(const Voxel::ChunkCoord& chunk, int voxelIndex);
    void LeavesFalling(int treeIndex, double duration);
    bool StepFall(int treeIndex, Fall& fall);
    void EraseLeaves(int treeIndex);
    void EraseLogs(int treeIndex);
    bool PartStillToCome(int treeIndex, bool logs) const;
    void OnChunkDropped(const Voxel::ChunkCoord& chunk);
    void OnSaveLoaded(int greatest);

    Voxel::World& _env;
    std::function<double()> _now;
    Stage::Random& _random;
    std::map<int, std::vector<VoxelRef>> _logs;
    std::map<int, std::vector<VoxelRef>> _leaves;
    std::map<int, int> _trees;
    Owners _logOwners;
    Owners _leafOwners;
    std::map<int, Fall> _falls;
};

} // namespace World
