// Placed blocks and trees: reading a tree's registration.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/TreeController.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>

namespace Voxmire
{
namespace
{
using Engine::Manager::ServiceLocator;

template <class T> T& Require(const char* what)
{
    if (!ServiceLocator::ServiceAvailable<T>())
        throw CommandError(std::string("there is no ") + what + " yet: start or continue a game first");
    return *ServiceLocator::GetService<T>();
}

// The first tree (by index) holding the cell as a log, else as a leaf; -1 for none.
int TreeAt(const World::TreeController& trees, const Voxel::ChunkCoord& chunk, int voxelIndex)
{
    const World::TreeController::VoxelRef ref{chunk, voxelIndex};
    for (const bool logs : {true, false})
        for (const int index : trees.TreeIndices())
        {
            const auto* list = logs ? trees.Logs(index) : trees.Leaves(index);
            if (list && std::find(list->begin(), list->end(), ref) != list->end()) return index;
        }
    return -1;
}

Stage::Json Tree(Sim&, const Fields& in)
{
    const glm::vec3 p = in.Point("at");
    const glm::ivec3 cell{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                          static_cast<int>(std::floor(p.z))};
    auto& world = Require<Voxel::World>("world");
    const auto& trees = Require<World::TreeController>("tree registry");
    const int index = TreeAt(trees, Voxel::ChunkOfCell(cell), Voxel::IndexOfCell(cell));
    Stage::Json result = Ok();
    if (index < 0)
    {
        result["tree"] = nullptr;
        return result;
    }
    result["tree"] = index;
    const int model = trees.Model(index);
    const auto& models = world.Content().trees;
    result["model"] = model >= 0 && model < static_cast<int>(models.size())
                          ? Stage::Json(models[static_cast<std::size_t>(model)].name)
                          : Stage::Json(nullptr);
    const auto* logs = trees.Logs(index);
    const auto* leaves = trees.Leaves(index);
    result["logs"] = logs ? logs->size() : 0;
    result["leaves"] = leaves ? leaves->size() : 0;
    result["falling"] = trees.IsFalling(index);
    return result;
}
} // namespace

std::span<const Command> BlockCommands()
{
    static const std::vector<Command> commands{
        {"tree", {"at"}, Tree},
    };
    return commands;
}

} // namespace Voxmire
