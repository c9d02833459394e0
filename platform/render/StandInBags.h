// The hot-bar the client hands the player until the game's player brings its
// own bags: eight slots of building blocks, taken from as they are placed.
#pragma once

#include "platform/voxel/IPlayerBags.h"

#include <algorithm>
#include <array>

namespace Render
{

// Item definitions are stored and compared by address, so a definition must outlive the slots that
// hold it, and two equal definitions at different addresses do not stack.
class StandInBags : public Voxel::IPlayerBags
{
public:
    std::array<Voxel::BagSlotView, 8> slots{};

    int HotBarSlotCount() const override { return 8; }
    Voxel::BagSlotView HotBarSlot(int i) const override
    {
        return i >= 0 && i < 8 ? slots[static_cast<std::size_t>(i)] : Voxel::BagSlotView{};
    }
    Voxel::BagSlotView ConsumeOne(int i) override
    {
        if (i < 0 || i >= 8 || slots[static_cast<std::size_t>(i)].IsEmpty()) return {};
        auto& s = slots[static_cast<std::size_t>(i)];
        // Copied before the subtraction, because taking the last unit clears the slot and its
        // definition with it.
        Voxel::BagSlotView taken{s.definition, 1.0f, s.durability};
        if ((s.quantity -= 1.0f) <= 0.0f) s = {};
        return taken;
    }
    // Tells only that some room is left, not that a given quantity fits; AddItems returns what did
    // not.
    bool CanAddItem(const Voxel::ItemDefinition& item) const override
    {
        return std::any_of(slots.begin(), slots.end(), [&](const auto& s) {
            return s.IsEmpty() || (s.definition == &item && s.quantity < 64);
        });
    }
    float PickUpItem(const Voxel::ItemDefinition& item, float quantity) override { return AddItems(item, quantity); }
    float AddItems(const Voxel::ItemDefinition& item, float quantity) override
    {
        // Pass 0 tops up stacks of the same item, pass 1 opens empty slots. Adding 100 with one
        // stack at 60 and one empty slot puts in 4, then 64, and returns 32.
        for (int pass = 0; pass < 2 && quantity > 0; ++pass)
            for (auto& s : slots)
            {
                if (pass == 0 && s.definition != &item) continue;
                if (pass == 1 && !s.IsEmpty()) continue;
                if (s.IsEmpty()) s = {&item, 0.0f, 0.0f};
                const float take = std::min(quantity, 64.0f - s.quantity);
                s.quantity += take;
                quantity -= take;
                if (quantity <= 0) break;
            }
        return quantity;
    }
};

} // namespace Render
