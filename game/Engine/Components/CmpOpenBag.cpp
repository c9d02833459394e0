/*
 * Opens the bag screen for a used block and holds IsActive until that screen has gone. OnActive
 * raises the flag and hands the popups a callback for the hiding. That callback starts a coroutine
 * which waits one frame and then lowers the flag.
 */
#include "game/Engine/Components/CmpOpenBag.h"

#include "game/World/PlayerServices.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Routine.h"
#include "platform/stage/scene/WeakRef.h"

#include <string>

namespace Voxmire::UI
{
std::string_view ToString(Bag bag)
{
    switch (bag)
    {
    case Bag::BagAndCook: return "BagAndCook";
    case Bag::BagAndCraft4: return "BagAndCraft4";
    case Bag::BagAndCraft9: return "BagAndCraft9";
    }
    // Reached only by a value outside the three enumerators.
    return "BagAndCraft9";
}
} // namespace Voxmire::UI

namespace Engine::Components
{
namespace
{
Stage::Routine DeactivateAfterAFrame(Stage::WeakRef<CmpOpenBag> block)
{
    co_await Stage::NextFrame{};
    // The block may have been destroyed during the wait, hence the weak reference.
    if (CmpOpenBag* b = block.Get()) b->OnDeactivate();
}
} // namespace

void CmpOpenBag::OnActive(std::function<void()>)
{
    if (IsActive) return;
    IsActive = true;
    auto* popups = World::FindPart<World::IPopups>();
    if (popups == nullptr)
    {
        Stage::Log::Info("no bag screen in this game yet: " + std::string(Voxmire::UI::ToString(_bag)) + " is not shown");
        return;
    }
    Stage::WeakRef<CmpOpenBag> self(this);
    const bool shown = popups->ShowPopup("PopupBag", Voxmire::UI::ToString(_bag), [self] {
        if (CmpOpenBag* b = self.Get()) b->StartCoroutine(DeactivateAfterAFrame(self));
    });
    // A refused popup lowers the flag at once, so the next use can try again.
    if (!shown) IsActive = false;
}

} // namespace Engine::Components
