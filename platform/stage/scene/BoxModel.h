// A model made of boxes, the way every creature and block item of the game is
// built: named parts in a tree, each turning about its pivot, each holding
// boxes textured from the atlas (or flat coloured). Units are blocks; the
// model's origin is at its feet.
#pragma once

#include "platform/stage/core/Color.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Stage
{

struct ModelBox
{
    int part = 0;
    glm::vec3 min{0.0f};
    glm::vec3 max{1.0f};
    // Atlas tile for all faces; "" draws the flat colour over a soft noise.
    std::string texture;
    // Optional tiles for the face that looks along +z (a face, a furnace's front) and the top.
    std::string frontTexture;
    Color color = Color::White();
    std::string topTexture;
};

struct ModelPart
{
    std::string name;
    int parent = -1;
    glm::vec3 pivot{0.0f};    // in model space
    glm::vec3 rotation{0.0f}; // rest pose, degrees
};

struct BoxModel
{
    std::string name;
    std::vector<ModelPart> parts;
    std::vector<ModelBox> boxes;
    // Arms held out in front whatever the gait (the walking dead); otherwise they swing.
    bool armsForward = false;

    int AddPart(std::string partName, int parent, glm::vec3 pivot)
    {
        parts.push_back({std::move(partName), parent, pivot, glm::vec3(0.0f)});
        return static_cast<int>(parts.size()) - 1;
    }
    // A texture name starting with "sprite:" is an interface sprite (a held item's icon).
    void AddBox(int part, glm::vec3 min, glm::vec3 max, Color color, std::string texture = "",
                std::string front = "", std::string top = "")
    {
        boxes.push_back({part, min, max, std::move(texture), std::move(front), color, std::move(top)});
    }
    int FindPart(const std::string& partName) const
    {
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].name == partName) return static_cast<int>(i);
        return -1;
    }
};

} // namespace Stage
