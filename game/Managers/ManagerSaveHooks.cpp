#include "game/Managers/ManagerSaveHooks.h"

namespace Managers
{

void SaveBagsIfRegistered()
{
    // The bag manager joins the registry with the inventory; until then there is nothing to save.
}

} // namespace Managers
