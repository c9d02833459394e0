/*
 * Keeps two views of the same facts: from a tree index to its lists of log and leaf voxels, and
 * from a voxel to the trees that hold it. The world fills both through the hooks set in the
 * constructor, and a change to one view has to reach the other, or a lookup by voxel would name a
 * tree that no longer lists it. Emptied lists are erased, so count() answers whether a tree has
 * logs or leaves. Removing the last log starts a fall, which Update carries on step by step.
 */
#include "game/World/TreeController.h"

#include "platform/stage/core/Delegate.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/core/Random.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>

namespace World
{

using Voxel::ChunkCoord;

int WeightedSelectionIndex(const std::vector<float>& elements, int weightSum,
                           const std::function<int(float)>& weight, Stage::Random& random)
{
    if (weightSum <= 0) throw WeightedSelectionError("WeightSum should be a positive value", "weightSum");
    if (elements.empty()) throw WeightedSelectionError("Cannot perform selection on an empty collection", "");
    return WeightedSelectionIndexOfDraw(elements, weightSum, weight, random.Range(0, weightSum));
}

// Takes weights off the draw until what is left is smaller than the weight at hand. With weights
// 20, 5, 75 and a draw of 22, the first leaves 2, which is below 5, so index 1 is picked; a draw
// of 25 reaches the third with 0 left and gives index 2.
int WeightedSelectionIndexOfDraw(const std::vector<float>& elements, int weightSum,
                                 const std::function<int(float)>& weight, int draw)
{
    if (weightSum <= 0) throw WeightedSelectionError("WeightSum should be a positive value", "weightSum");
    if (elements.empty()) throw WeightedSelectionError("Cannot perform selection on an empty collection", "");
    int a = draw;
    const std::size_t count = elements.size();
    std::size_t i = 0;
    // The walk halts at the last element without subtracting it, so elements[i] stays in range and
    // a draw that is too large fails the test after the loop.
    while (a >= weight(elements[i]) && i + 1 < count)
    {
        a -= weight(elements[i]);
        ++i;
    }
    if (a < weight(elements[i])) return static_cast<int>(i);
    throw WeightedSelectionError("Weighted selection exceeded indexable range. Is your weightSum correct?",
                                 "weightSum");
}

TreeController::TreeController(Voxel::World& world, std::function<double()> now, Stage::Random& random)
    : _env(world), _now(std::move(now)), _random(random)
{
    // The hooks and delegates hold this object's address, so the destructor has to take them all
    // back while the world still exists.
    _env.AddToTreeController =
        [this](int treeIndex, int tree, const ChunkCoord& chunk, int voxelIndex, bool isLog)
    { AddToTreeController(treeIndex, tree, chunk, voxelIndex, isLog); };
    _env.RemoveLogs = [this](const ChunkCoord& chunk, int voxelIndex) { RemoveLogs(chunk, voxelIndex); };
    _env.GetTreeIndex = [this](const ChunkCoord& chunk, int voxelIndex, const Voxel::VoxelDefinition& type)
    { return SaveIndex(chunk, voxelIndex, type); };
    _env.onChunkDropped.Add(
        Stage::Delegate<void(const ChunkCoord&)>::Member<&TreeController::OnChunkDropped>(this));
    _env.onSaveLoaded.Add(Stage::Delegate<void(int)>::Member<&TreeController::OnSaveLoaded>(this));
}

TreeController::~TreeController()
{
    _env.AddToTreeController = nullptr;
    _env.RemoveLogs = nullptr;
    _env.GetTreeIndex = nullptr;
    _env.onChunkDropped.RemoveTarget(this);
    _env.onSaveLoaded.RemoveTarget(this);
}

// The chunk comes first in the pair, so the ordered owner maps keep the voxels of one chunk side
// by side; OnChunkDropped erases them as one run.
std::pair<std::uint64_t, int> TreeController::Key(const ChunkCoord& chunk, int voxelIndex)
{
    return {Voxel::ChunkKey(chunk), voxelIndex};
}

void TreeController::AddToTreeController(int treeIndex, int tree, const ChunkCoord& chunk, int voxelIndex,
                                         bool isLog)
{
    if (isLog)
        AddLogs(treeIndex, tree, chunk, voxelIndex);
    else
    {
        // AddLeaves is given no model, so it is recorded here; a tree already known keeps the
        // model it has.
        _trees.try_emplace(treeIndex, tree);
        AddLeaves(treeIndex, chunk, voxelIndex);
    }
}

void TreeController::AddLogs(int treeIndex, int tree, const ChunkCoord& chunk, int voxelIndex)
{
    _trees.try_emplace(treeIndex, tree);
    _logs[treeIndex].push_back({chunk, voxelIndex});
    _logOwners[Key(chunk, voxelIndex)].insert(treeIndex);
}

void TreeController::AddLeaves(int treeIndex, const ChunkCoord& chunk, int voxelIndex)
{
    _leaves[treeIndex].push_back({chunk, voxelIndex});
    _leafOwners[Key(chunk, voxelIndex)].insert(treeIndex);
}

namespace
{
void Disown(std::map<std::pair<std::uint64_t, int>, std::multiset<int>>& owners,
            std::pair<std::uint64_t, int> key, int treeIndex)
{
    auto it = owners.find(key);
    if (it == owners.end()) return;
    // Erasing through the iterator takes out one entry; erasing by value would drop every repeat
    // of this tree, though its list may still hold the voxel.
    if (auto one = it->second.find(treeIndex); one != it->second.end()) it->second.erase(one);
    // No empty owner set is kept, so code that finds a key may read *begin() without a check.
    if (it->second.empty()) owners.erase(it);
}
} // namespace

void TreeController::RemoveLogs(const ChunkCoord& chunk, int voxelIndex)
{
    const auto key = Key(chunk, voxelIndex);
    auto owner = _logOwners.find(key);
    if (owner == _logOwners.end()) return; // a log of no tree
    // The set is ordered, so with several owners the lowest index gives up the log. It is copied
    // because Disown may erase the set.
    const int treeIndex = *owner->second.begin();
    auto& list = _logs[treeIndex];
    const auto at = std::find(list.begin(), list.end(), VoxelRef{chunk, voxelIndex});
    if (at != list.end()) list.erase(at);
    Disown(_logOwners, key, treeIndex);
    if (list.empty())
    {
        // The emptied entry goes before the fall starts, so the tree counts as one without logs
        // while its leaves come down; SaveIndex relies on that to reach its IsFalling test.
        _logs.erase(treeIndex);
        DoLeavesFalling(treeIndex);
    }
}

int TreeController::GetTreeIndexFromLog(const ChunkCoord& chunk, int voxelIndex) const
{
    auto it = _logOwners.find(Key(chunk, voxelIndex));
    if (it == _logOwners.end()) return -1;
    for (const int treeIndex : it->second)
        if (_leaves.count(treeIndex)) return treeIndex;
    return -1;
}

int TreeController::GetTreeIndexFromLeave(const ChunkCoord& chunk, int voxelIndex) const
{
    auto it = _leafOwners.find(Key(chunk, voxelIndex));
    if (it == _leafOwners.end()) return -1;
    for (const int treeIndex : it->second)
        if (_logs.count(treeIndex)) return treeIndex;
    return -1;
}

int TreeController::SaveIndex(const ChunkCoord& chunk, int voxelIndex,
                              const Voxel::VoxelDefinition& type) const
{
    // Only the leaves of a fall under way are left out. A log of a tree whose leaves are not here (their
    // chunk was dropped, to be generated again) or a leaf of a tree whose logs are not (a tree loaded
    // before its other chunk came) keeps its tree: the clean-up after loading decides what goes.
    if (type.isLog)
    {
        const auto owners = _logOwners.find(Key(chunk, voxelIndex));
        if (owners == _logOwners.end()) return Voxel::NoTree;
        const int index = GetTreeIndexFromLog(chunk, voxelIndex);
        return index >= 0 ? index : *owners->second.begin();
    }
    if (type.isLeave)
    {
        const auto owners = _leafOwners.find(Key(chunk, voxelIndex));
        if (owners == _leafOwners.end()) return Voxel::NoTree;
        const int index = GetTreeIndexFromLeave(chunk, voxelIndex);
        if (index >= 0) return index;
        // Reached only when no owner has logs. A leaf shared by tree 3, which is falling, and tree
        // 7, which has its logs, was already given 7 above; with 3 alone it is left out.
        for (const int tree : owners->second)
            if (IsFalling(tree)) return Voxel::LeftOutOfSave;
        return *owners->second.begin();
    }
    return Voxel::NoTree;
}

// Forgets the tree's leaves in both views without touching the world's voxels. The list is walked
// before it is erased, as it supplies the keys to disown.
void TreeController::EraseLeaves(int treeIndex)
{
    auto it = _leaves.find(treeIndex);
    if (it == _leaves.end()) return;
    for (const auto& v : it->second)
        Disown(_leafOwners, Key(v.chunk, v.voxelIndex), treeIndex);
    _leaves.erase(it);
}

void TreeController::EraseLogs(int treeIndex)
{
    auto it = _logs.find(treeIndex);
    if (it == _logs.end()) return;
    for (const auto& v : it->second)
        Disown(_logOwners, Key(v.chunk, v.voxelIndex), treeIndex);
    _logs.erase(it);
}

bool TreeController::PartStillToCome(int treeIndex, bool logs) const
{
    // A generated tree's part in a chunk that is not here yet (the save holds only the chunks that
    // were changed) comes back with its tree's index when that chunk is generated.
    const auto model = _trees.find(treeIndex);
    if (model == _trees.end() || model->second < 0 ||
        model->second >= static_cast<int>(_env.Content().trees.size()))
        return false;
    for (const auto& [root, index] : _env.TreeRoots())
    {
        if (index != treeIndex) continue;
        const auto& defs = _env.Definitions();
        // Works out where the model's voxels stand and looks for one of the wanted kind in an
        // absent chunk. With chunks 16 wide, a root at x = 15 and a leaf offset of 2 give x = 17,
        // in the neighbouring chunk.
        for (const auto& v : _env.Content().trees[static_cast<std::size_t>(model->second)].voxels)
            if (defs.Get(v.type).isLog == logs && !_env.FindChunk(Voxel::ChunkOfCell(root + v.offset))) return true;
    }
    return false;
}

void TreeController::RemoveLeavesWithoutLogs()
{
    // Indices are gathered first because EraseLeaves removes entries from the map being walked.
    std::vector<int> orphans;
    for (const auto& [index, list] : _leaves)
        if (!_logs.count(index) && !PartStillToCome(index, true)) orphans.push_back(index);
    for (const int index : orphans)
    {
        for (const auto& v : _leaves[index])
            _env.FastDestroy(v.chunk, v.voxelIndex, false);
        EraseLeaves(index);
    }
}

void TreeController::RemoveLogsWithoutLeaves()
{
    std::vector<int> orphans;
    for (const auto& [index, list] : _logs)
        if (!_leaves.count(index) && !PartStillToCome(index, false)) orphans.push_back(index);
    for (const int index : orphans)
    {
        for (const auto& v : _logs[index])
            _env.FastDestroy(v.chunk, v.voxelIndex, false);
        EraseLogs(index);
    }
}

void TreeController::RemoveInvalidLogsLeaves()
{
    RemoveLeavesWithoutLogs();
    RemoveLogsWithoutLeaves();
}

void TreeController::OnSaveLoaded(int /*greatest*/)
{
    // The world has already raised its tree counter past the greatest saved index.
    RemoveInvalidLogsLeaves();
}

void TreeController::DoLeavesFalling(int treeIndex)
{
    // The test also keeps operator[] in LeavesFalling from creating an empty leaf entry.
    if (_leaves.count(treeIndex)) LeavesFalling(treeIndex, FallingLeavesDuration);
}

void TreeController::LeavesFalling(int treeIndex, double duration)
{
    Fall fall;
    fall.next = 0;
    fall.last = static_cast<int>(_leaves[treeIndex].size()) - 1;
    fall.t0 = _now();
    fall.duration = duration;
    auto [it, inserted] = _falls.insert_or_assign(treeIndex, fall);
    // The fall's first step runs at once, as a routine does when started.
    if (StepFall(treeIndex, it->second)) _falls.erase(treeIndex);
}

// Removes the leaves whose turn has come and returns true once the caller may erase the fall. With
// 101 leaves and 10 s, last is 100; at 2.5 s upto is 25, so the leaves up to position 25 go and
// next becomes 26. At time 0 upto is 0, so the first leaf goes at once.
bool TreeController::StepFall(int treeIndex, Fall& fall)
{
    if (fall.done)
    {
        EraseLeaves(treeIndex);
        return true;
    }
    // Capping at 1 makes the final upto exactly last, so a late frame takes all the remaining
    // leaves in one batch.
    const double t = std::min((_now() - fall.t0) / fall.duration, 1.0);
    const int upto = static_cast<int>(t * fall.last);
    if (upto >= fall.next)
    {
        FallLeave(treeIndex, fall.next, upto);
        fall.next = upto + 1;
    }
    if (t >= 1.0) fall.done = true;
    return false;
}

void TreeController::Update()
{
    // A finished fall is erased in the loop below, and destroying leaves can call back into this
    // class, so it goes over a copy of the indices and looks each one up again.
    std::vector<int> falling;
    for (const auto& [index, fall] : _falls)
        falling.push_back(index);
    for (const int index : falling)
    {
        auto it = _falls.find(index);
        if (it != _falls.end() && StepFall(index, it->second)) _falls.erase(index);
    }
}

void TreeController::FallLeave(int treeIndex, int indexStart, int indexEnd)
{
    auto leaves = _leaves.find(treeIndex);
    if (leaves == _leaves.end()) return;
    const auto model = _trees.find(treeIndex);
    const Voxel::TreeModel* tree = nullptr;
    if (model != _trees.end() && model->second >= 0 &&
        model->second < static_cast<int>(_env.Content().trees.size()))
        tree = &_env.Content().trees[static_cast<std::size_t>(model->second)];
    for (int i = std::max(indexStart, 0); i <= indexEnd && i < static_cast<int>(leaves->second.size()); ++i)
    {
        const VoxelRef v = leaves->second[static_cast<std::size_t>(i)];
        // A leaf may already be gone when its turn comes, with its chunk dropped or its cell
        // emptied; it is then passed over and gives no drop.
        const Voxel::Chunk* chunk = _env.FindChunk(v.chunk);
        if (!chunk || chunk->TypeAt(v.voxelIndex) == Voxel::AirVoxel ||
            _env.Definitions().Get(chunk->TypeAt(v.voxelIndex)).content == 0)
            continue;
        _env.FastDestroy(v.chunk, v.voxelIndex, true);
        if (!tree || tree->dropItems.empty()) continue;
        std::vector<float> weights = tree->randomDropItems;
        weights.resize(tree->dropItems.size(), 0.0f);
        float chances = 0.0f;
        for (const float w : weights)
            chances += w;
        // What is left of 100 percent becomes a last entry meaning no drop. Chances of 20 and 5
        // give weights 20, 5, 75: index 0 or 1 drops that item, index 2 equals the item count and
        // drops nothing.
        weights.push_back(100.0f - chances);
        // Summed with the same cut to whole numbers as the weight function passed to the pick; a
        // sum of uncut values could exceed the weights walked.
        int weightSum = 0;
        for (const float w : weights)
            weightSum += static_cast<int>(w);
        int j = -1;
        try
        {
            j = WeightedSelectionIndex(
                weights, weightSum, [](float w) { return static_cast<int>(w); }, _random);
        }
        catch (const WeightedSelectionError& error)
        {
            Stage::Log::Warning("tree " + tree->name + ": no drop picked (" + error.what() + ")");
            continue;
        }
        if (j >= 0 && j < static_cast<int>(tree->dropItems.size()) && dropItem)
            dropItem(tree->dropItems[static_cast<std::size_t>(j)],
                     Voxel::World::GetVoxelCenter(v.chunk, v.voxelIndex));
        // FallLeave may have been re-entered through the world; find the list again.
        leaves = _leaves.find(treeIndex);
        if (leaves == _leaves.end()) return;
    }
}

void TreeController::OnChunkDropped(const ChunkCoord& chunk)
{
    // Voxels of a chunk that is gone are no tree's any more. A tree left without logs this way does not
    // fall: its logs come back with the chunk, under the same index (the tree's root keeps it), and its
    // leaves in the chunks that stay are still its own.
    const auto key = Voxel::ChunkKey(chunk);
    auto prune = [&](std::map<int, std::vector<VoxelRef>>& lists, Owners& owners, std::vector<int>& emptied)
    {
        // Emptied lists are reported, not erased, because erasing here would break the loop over
        // the map.
        for (auto& [index, list] : lists)
        {
            const auto before = list.size();
            std::erase_if(list, [&](const VoxelRef& v) { return v.chunk == chunk; });
            if (list.empty() && before > 0) emptied.push_back(index);
        }
        // lower_bound starts at voxel index 0 of the chunk, and the run ends where the chunk key
        // changes.
        for (auto it = owners.lower_bound({key, 0}); it != owners.end() && it->first.first == key;)
            it = owners.erase(it);
    };
    std::vector<int> noLogs, noLeaves;
    prune(_logs, _logOwners, noLogs);
    prune(_leaves, _leafOwners, noLeaves);
    for (const int index : noLeaves)
        if (_leaves.count(index) && _leaves[index].empty()) _leaves.erase(index);
    for (const int index : noLogs)
        _logs.erase(index);
    // The model is given up only when neither logs nor leaves remain, so this follows both
    // erasures. A tree with leaves left in another chunk keeps it, and PartStillToCome needs it.
    for (const int index : noLogs)
        if (!_leaves.count(index)) _trees.erase(index);
    for (const int index : noLeaves)
        if (!_logs.count(index) && !_leaves.count(index)) _trees.erase(index);
}

// The pointer leads into the map and is good only until this tree's entry is erased, as when its
// last log is removed.
const std::vector<TreeController::VoxelRef>* TreeController::Logs(int treeIndex) const
{
    auto it = _logs.find(treeIndex);
    return it == _logs.end() ? nullptr : &it->second;
}

const std::vector<TreeController::VoxelRef>* TreeController::Leaves(int treeIndex) const
{
    auto it = _leaves.find(treeIndex);
    return it == _leaves.end() ? nullptr : &it->second;
}

int TreeController::Model(int treeIndex) const
{
    auto it = _trees.find(treeIndex);
    return it == _trees.end() ? -1 : it->second;
}

std::vector<int> TreeController::TreeIndices() const
{
    // A tree may stand in both maps; the set lists it once and puts the indices in ascending
    // order.
    std::set<int> all;
    for (const auto& [i, l] : _logs)
        all.insert(i);
    for (const auto& [i, l] : _leaves)
        all.insert(i);
    return {all.begin(), all.end()};
}

} // namespace World
