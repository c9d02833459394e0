// The fishing rod's parts as templates, from content ("Items/Fishing":
// content/Items/Fishing.json): each view's held rod (its look, the tip the
// line leaves from, the line's look, FishAble and DrawBezier), and the hook
// (its look and body, HookMoving, the bubbles, the fish model on its pivot).
// FishingRods is the player's way to the rod in a hand (World::IFishing).
#pragma once

#include "game/World/PlayerServices.h"

#include <glm/vec3.hpp>
#include <string>

namespace Voxel
{
class ItemCatalogue;
}

namespace World
{

struct FishingLooks
{
    std::string fish = "raw_cod";
    std::string hook = "FishingHook";
    glm::vec3 tipFirst{0.0f, 0.55f, 0.05f};
    glm::vec3 tipThird{0.0f, 0.55f, 0.05f};
    float lineWidth = 0.012f;
    std::uint32_t lineColor = 0xE6E6E6D8u;
    int segments = 50;
    int layerOrder = 0;
    std::string hookLook = "FishingHook";
    float hookSize = 0.14f;
    std::string fishLook = "Cod";
    float fishScale = 0.45f;
    std::uint32_t bubbleColor = 0xDDEEFFB0u;
    float bubbleSize = 0.05f;
    float bubbleRate = 6.0f;
    float bubbleLifetime = 0.8f;
    float bubbleSpeed = 0.3f;

    // The packaged looks; the built-in ones, with an error line, when they cannot be read.
    static FishingLooks Load();
    // From a text; a wrong member keeps its default with a warning.
    static FishingLooks Parse(const std::string& text);
};

// Registers the held rods (at the hands' held scales) and the hook, before the generic held models.
void RegisterFishingTemplates(const Voxel::ItemCatalogue& catalogue, float firstScale, float thirdScale,
                              const FishingLooks& looks);

class FishingRods : public IFishing
{
public:
    bool IsFishingRod(const Stage::GameObject& tool) const override;
    Stage::GameObject* ItemHook(const Stage::GameObject& tool) const override;
    void SetFishing(Stage::GameObject& tool, Stage::GameObject* hook) override;
    void doFishing(Stage::GameObject& tool) override;
    void StopFishing(Stage::GameObject& tool) override;
};

} // namespace World
