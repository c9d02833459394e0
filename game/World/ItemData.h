// The identity of an item block placed in the world (a chest, a door, a
// fence...). The id is unique over the whole life of the game, a new game
// does not reset it, and it survives world saves; a chest's bag is named
// "chest" followed by it.
#pragma once

#include "game/World/ItemVocabulary.h"
#include "platform/stage/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace World
{

class ItemData : public Stage::Component
{
public:
    using StringMap = std::map<std::string, std::string>;

    // The block's definition (set on the block's template).
    const ItemDefinition* item = nullptr;
    std::uint64_t Id = 0;

    // Gives a loaded block its world-item behaviour (not picked up by walking near it, destroyable);
    // set by the world's item objects while they exist.
    static inline std::function<void(ItemData&)> attachWorldItem;

    // When the block is first placed: the next global id, which is then raised by one.
    void OnCreateNewBlock();
    void OnSaveGame(StringMap& data) const;
    void OnLoadGame(const StringMap& data);
    // 0 when "Id" is missing or is not a number.
    void LoadId(const StringMap& data);
    void LoadItemInfo();
    // The bag of this block when it is a chest: "chest" + the decimal id.
    std::string ChestBagName() const;
};

} // namespace World
