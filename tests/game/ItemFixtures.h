// The game's own item catalogue, loaded once from content for the tests that
// need real definitions.
#pragma once

#include "game/World/ItemVocabulary.h"

#include <gtest/gtest.h>

namespace Fixtures
{

inline Voxel::ItemCatalogue& Catalogue()
{
    static Voxel::ItemCatalogue* catalogue = []
    {
        auto* c = new Voxel::ItemCatalogue();
        c->SetVocabulary(World::MakeItemVocabulary());
        EXPECT_TRUE(c->LoadResource());
        return c;
    }();
    return *catalogue;
}

inline const Voxel::ItemDefinition* Def(World::ItemName name)
{
    const auto* d = Catalogue().GetItemDefinition(static_cast<std::int32_t>(name));
    EXPECT_NE(d, nullptr) << World::ToString(name);
    return d;
}

} // namespace Fixtures
