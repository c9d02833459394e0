#include "platform/render/ModelLibrary.h"

#include "platform/render/VoxelLooks.h"

#include <array>
#include <string_view>

namespace Render
{

using Stage::BoxModel;
using Stage::Color;
using glm::vec3;

namespace
{
constexpr std::array<std::string_view, 6> Woods = {"oak", "spruce", "birch", "jungle", "acacia", "dark"};

bool EndsWith(const std::string& s, std::string_view suffix)
{
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WoodPrefix(const std::string& name)
{
    for (auto w : Woods)
        if (name.rfind(std::string(w) + "_", 0) == 0) return std::string(w);
    return "";
}

// Two small eyes on a head's front face (z = front).
void Eyes(BoxModel& m, int head, float y, float front, float spread, float size, Color white, Color pupil)
{
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * spread;
        m.AddBox(head, {x - size, y - size * 0.5f, front}, {x + size, y + size * 0.5f, front + 0.01f}, white);
        const float px = x + side * size * 0.4f;
        m.AddBox(head, {px - size * 0.5f, y - size * 0.5f, front + 0.005f}, {px + size * 0.5f, y + size * 0.5f, front + 0.02f},
                 pupil);
    }
}

void Quadruped(BoxModel& m, vec3 bodyLo, vec3 bodyHi, vec3 headLo, vec3 headHi, float legW, Color skin, Color legColor)
{
    const int body = m.AddPart("body", -1, {0, (bodyLo.y + bodyHi.y) * 0.5f, 0});
    m.AddBox(body, bodyLo, bodyHi, skin);
    const int head = m.AddPart("head", body, {0, (headLo.y + headHi.y) * 0.5f, headLo.z});
    m.AddBox(head, headLo, headHi, skin);
    const float legTop = bodyLo.y + 0.02f;
    const float xs = bodyHi.x - legW * 0.5f - 0.02f, zf = bodyHi.z - legW * 0.5f - 0.04f, zb = bodyLo.z + legW * 0.5f + 0.04f;
    const char* names[4] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    const float px[4] = {-xs, xs, -xs, xs}, pz[4] = {zf, zf, zb, zb};
    for (int i = 0; i < 4; ++i)
    {
        const int leg = m.AddPart(names[i], -1, {px[i], legTop, pz[i]});
        m.AddBox(leg, {px[i] - legW * 0.5f, 0, pz[i] - legW * 0.5f}, {px[i] + legW * 0.5f, legTop, pz[i] + legW * 0.5f},
                 legColor);
    }
}

void Humanoid(BoxModel& m, Color skin, Color shirt, Color trousers, float limb, bool bony)
{
    const float legH = 0.75f, bodyH = 0.72f, headS = 0.5f;
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * (bony ? 0.1f : 0.125f);
        const int leg = m.AddPart(side < 0 ? "leg_l" : "leg_r", -1, {x, legH, 0});
        m.AddBox(leg, {x - limb * 0.5f, 0, -limb * 0.5f}, {x + limb * 0.5f, legH, limb * 0.5f}, trousers);
    }
    const int body = m.AddPart("body", -1, {0, legH, 0});
    if (bony)
    {
        m.AddBox(body, {-0.06f, legH, -0.06f}, {0.06f, legH + bodyH, 0.06f}, skin); // spine
        for (int r = 0; r < 4; ++r)
        {
            const float y = legH + 0.3f + static_cast<float>(r) * 0.1f;
            m.AddBox(body, {-0.22f, y, -0.1f}, {0.22f, y + 0.05f, 0.1f}, skin);
        }
        m.AddBox(body, {-0.2f, legH, -0.08f}, {0.2f, legH + 0.08f, 0.08f}, skin); // hips
    }
    else
        m.AddBox(body, {-0.25f, legH, -0.125f}, {0.25f, legH + bodyH, 0.125f}, shirt);
    const float shoulder = legH + bodyH - 0.05f;
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * (0.25f + limb * 0.5f);
        const int arm = m.AddPart(side < 0 ? "arm_l" : "arm_r", body, {x, shoulder, 0});
        m.AddBox(arm, {x - limb * 0.5f, shoulder - 0.7f, -limb * 0.5f}, {x + limb * 0.5f, shoulder + 0.05f, limb * 0.5f},
                 bony ? skin : (shirt == trousers ? skin : skin));
        if (!bony) m.AddBox(arm, {x - limb * 0.5f - 0.01f, shoulder - 0.25f, -limb * 0.5f - 0.01f},
                            {x + limb * 0.5f + 0.01f, shoulder + 0.06f, limb * 0.5f + 0.01f}, shirt);
    }
    const float neck = legH + bodyH;
    const int head = m.AddPart("head", body, {0, neck, 0});
    m.AddBox(head, {-headS * 0.5f, neck, -headS * 0.5f}, {headS * 0.5f, neck + headS, headS * 0.5f}, skin);
    const Color socket = bony ? Color::Hex(0x202020FF) : Color::Hex(0x1A2A1AFF);
    for (float side : {-1.0f, 1.0f})
        m.AddBox(head, {side * 0.12f - 0.06f, neck + 0.22f, headS * 0.5f}, {side * 0.12f + 0.06f, neck + 0.3f, headS * 0.5f + 0.01f},
                 socket);
    if (bony) m.AddBox(head, {-0.12f, neck + 0.08f, headS * 0.5f}, {0.12f, neck + 0.12f, headS * 0.5f + 0.01f}, socket);
}
} // namespace

ModelLibrary::ModelLibrary(IsBlockItem isBlock) : _isBlock(isBlock) {}

std::shared_ptr<const BoxModel> ModelLibrary::Get(const std::string& name)
{
    auto it = _models.find(name);
    if (it != _models.end()) return it->second;
    std::shared_ptr<const BoxModel> built = Build(name);
    _models.emplace(name, built);
    return built;
}

std::shared_ptr<BoxModel> ModelLibrary::Build(const std::string& name) const
{
    auto m = std::make_shared<BoxModel>();
    m->name = name;
    const Color white = Color::White();
    const Color black = Color::Hex(0x1A1A1AFF);

    if (name == "pig" || name == "Pig" || name == "LittlePig")
    {
        const Color pink = Color::Hex(0xF0A0A0FF);
        Quadruped(*m, {-0.3f, 0.35f, -0.45f}, {0.3f, 0.85f, 0.45f}, {-0.25f, 0.45f, 0.45f}, {0.25f, 0.95f, 0.85f}, 0.2f,
                  pink, pink);
        const int head = m->FindPart("head");
        m->AddBox(head, {-0.12f, 0.52f, 0.85f}, {0.12f, 0.68f, 0.9f}, Color::Hex(0xE07A80FF)); // snout
        m->AddBox(head, {-0.07f, 0.57f, 0.9f}, {-0.03f, 0.62f, 0.905f}, Color::Hex(0x8A3A40FF));
        m->AddBox(head, {0.03f, 0.57f, 0.9f}, {0.07f, 0.62f, 0.905f}, Color::Hex(0x8A3A40FF));
        Eyes(*m, head, 0.8f, 0.85f, 0.14f, 0.05f, white, black);
        if (name == "LittlePig") for (auto& p : m->parts) p.pivot *= 1.0f;
    }
    else if (name == "chicken" || name == "Chicken" || name == "LittleChicken")
    {
        const bool chick = name == "LittleChicken";
        const Color feathers = chick ? Color::Hex(0xF8E870FF) : Color::Hex(0xF4F4F4FF);
        const int body = m->AddPart("body", -1, {0, 0.45f, 0});
        m->AddBox(body, {-0.18f, 0.3f, -0.25f}, {0.18f, 0.62f, 0.2f}, feathers);
        const int head = m->AddPart("head", body, {0, 0.6f, 0.15f});
        m->AddBox(head, {-0.12f, 0.6f, 0.08f}, {0.12f, 0.95f, 0.28f}, feathers);
        m->AddBox(head, {-0.07f, 0.74f, 0.28f}, {0.07f, 0.82f, 0.4f}, Color::Hex(0xF0A020FF)); // beak
        if (!chick) m->AddBox(head, {-0.04f, 0.64f, 0.28f}, {0.04f, 0.74f, 0.33f}, Color::Hex(0xD8302AFF));
        Eyes(*m, head, 0.86f, 0.28f, 0.07f, 0.03f, black, black);
        for (float side : {-1.0f, 1.0f})
        {
            const int wing = m->AddPart(side < 0 ? "wing_l" : "wing_r", body, {side * 0.18f, 0.6f, 0});
            m->AddBox(wing, {side < 0 ? -0.22f : 0.18f, 0.36f, -0.18f}, {side < 0 ? -0.18f : 0.22f, 0.6f, 0.14f}, feathers);
            const int leg = m->AddPart(side < 0 ? "leg_l" : "leg_r", -1, {side * 0.08f, 0.3f, 0});
            m->AddBox(leg, {side * 0.08f - 0.025f, 0, -0.025f}, {side * 0.08f + 0.025f, 0.3f, 0.025f}, Color::Hex(0xE8A020FF));
            m->AddBox(leg, {side * 0.08f - 0.06f, 0, -0.02f}, {side * 0.08f + 0.06f, 0.02f, 0.09f}, Color::Hex(0xE8A020FF));
        }
    }
    else if (name == "cow" || name == "Cow")
    {
        const Color hide = Color::Hex(0x5A3D22FF);
        Quadruped(*m, {-0.38f, 0.7f, -0.6f}, {0.38f, 1.35f, 0.6f}, {-0.25f, 0.95f, 0.6f}, {0.25f, 1.45f, 0.95f}, 0.24f,
                  hide, hide);
        const int body = m->FindPart("body");
        m->AddBox(body, {0.381f, 0.85f, -0.2f}, {0.385f, 1.2f, 0.25f}, white); // patches
        m->AddBox(body, {-0.385f, 0.95f, -0.45f}, {-0.381f, 1.25f, -0.1f}, white);
        m->AddBox(body, {-0.2f, 1.351f, -0.3f}, {0.15f, 1.355f, 0.1f}, white);
        const int head = m->FindPart("head");
        m->AddBox(head, {-0.15f, 0.98f, 0.95f}, {0.15f, 1.13f, 1.0f}, Color::Hex(0xD8A8A0FF));
        m->AddBox(head, {-0.32f, 1.38f, 0.7f}, {-0.25f, 1.48f, 0.76f}, Color::Hex(0xE8E0D0FF)); // horns
        m->AddBox(head, {0.25f, 1.38f, 0.7f}, {0.32f, 1.48f, 0.76f}, Color::Hex(0xE8E0D0FF));
        Eyes(*m, head, 1.3f, 0.95f, 0.13f, 0.05f, white, black);
    }
    else if (name == "sheep" || name == "Sheep")
    {
        const Color wool = Color::Hex(0xEDEDEDFF);
        Quadruped(*m, {-0.38f, 0.65f, -0.55f}, {0.38f, 1.25f, 0.55f}, {-0.2f, 0.9f, 0.5f}, {0.2f, 1.3f, 0.85f}, 0.2f,
                  wool, Color::Hex(0xC8A890FF));
        const int head = m->FindPart("head");
        m->AddBox(head, {-0.17f, 0.92f, 0.75f}, {0.17f, 1.2f, 0.86f}, Color::Hex(0xC8A890FF));
        Eyes(*m, head, 1.12f, 0.86f, 0.1f, 0.04f, white, black);
    }
    else if (name == "zombie" || name == "Zombie")
        Humanoid(*m, Color::Hex(0x5AA06AFF), Color::Hex(0x2E8A8AFF), Color::Hex(0x3A4AA8FF), 0.25f, false);
    else if (name == "skeleton" || name == "Skeleton")
        Humanoid(*m, Color::Hex(0xD8D8D0FF), Color::Hex(0xD8D8D0FF), Color::Hex(0xD8D8D0FF), 0.12f, true);
    else if (name == "player")
        Humanoid(*m, Color::Hex(0xE8B890FF), Color::Hex(0x3A7AC8FF), Color::Hex(0x3A3A7AFF), 0.25f, false);
    else if (name == "cod" || name == "Cod")
    {
        const int body = m->AddPart("body", -1, {0, 0.15f, 0});
        m->AddBox(body, {-0.1f, 0.05f, -0.3f}, {0.1f, 0.28f, 0.3f}, Color::Hex(0xB0A080FF));
        m->AddBox(body, {-0.101f, 0.05f, -0.3f}, {0.101f, 0.12f, 0.3f}, Color::Hex(0xE0D8C8FF));
        const int tail = m->AddPart("tail", body, {0, 0.16f, -0.3f});
        m->AddBox(tail, {-0.02f, 0.04f, -0.5f}, {0.02f, 0.3f, -0.3f}, Color::Hex(0x9A8A6AFF));
        Eyes(*m, body, 0.2f, 0.3f, 0.06f, 0.025f, white, black);
    }
    else if (name == "chest")
    {
        const int base = m->AddPart("body", -1, {0, 0, 0});
        m->AddBox(base, {-0.44f, 0, -0.44f}, {0.44f, 0.62f, 0.44f}, white, "chest_side", "chest_front", "chest_top");
        const int lid = m->AddPart("lid", -1, {0, 0.62f, -0.44f});
        m->AddBox(lid, {-0.44f, 0.62f, -0.44f}, {0.44f, 0.88f, 0.44f}, white, "chest_side", "chest_side", "chest_top");
        m->AddBox(lid, {-0.06f, 0.5f, 0.44f}, {0.06f, 0.72f, 0.5f}, Color::Hex(0xC8C8C8FF));
    }
    else if (name == "crafting_table")
        m->AddBox(m->AddPart("body", -1, {0, 0, 0}), {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, white, "crafting_table_side",
                  "crafting_table_front", "crafting_table_top");
    else if (name == "furnace")
        m->AddBox(m->AddPart("body", -1, {0, 0, 0}), {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, white, "furnace_side",
                  "furnace_front", "furnace_top");
    else if (name == "torch")
    {
        const int body = m->AddPart("body", -1, {0, 0, 0});
        m->AddBox(body, {-0.0625f, 0, -0.0625f}, {0.0625f, 0.6f, 0.0625f}, Color::Hex(0x7A5A38FF));
        m->AddBox(body, {-0.08f, 0.58f, -0.08f}, {0.08f, 0.72f, 0.08f}, Color::Hex(0xFFD34AFF), "white");
        m->AddBox(body, {-0.04f, 0.7f, -0.04f}, {0.04f, 0.78f, 0.04f}, Color::Hex(0xFFF3B0FF), "white");
    }
    else if (EndsWith(name, "_door") && !WoodPrefix(name).empty())
    {
        const int door = m->AddPart("door", -1, {-0.5f, 0, 0.40625f});
        m->AddBox(door, {-0.5f, 0, 0.40625f}, {0.5f, 1, 0.5f}, white, name + "_bottom");
        m->AddBox(door, {-0.5f, 1, 0.40625f}, {0.5f, 2, 0.5f}, white, name + "_top");
    }
    else if (EndsWith(name, "_fence_gate") && !WoodPrefix(name).empty())
    {
        const std::string planks = WoodPrefix(name) + "_planks";
        const int posts = m->AddPart("body", -1, {0, 0, 0});
        m->AddBox(posts, {-0.5f, 0.3f, -0.0625f}, {-0.375f, 1.0f, 0.0625f}, white, planks);
        m->AddBox(posts, {0.375f, 0.3f, -0.0625f}, {0.5f, 1.0f, 0.0625f}, white, planks);
        const int gate = m->AddPart("door", -1, {-0.375f, 0.6f, 0});
        for (float y : {0.4f, 0.75f}) m->AddBox(gate, {-0.375f, y, -0.05f}, {0.375f, y + 0.15f, 0.05f}, white, planks);
        m->AddBox(gate, {-0.06f, 0.4f, -0.05f}, {0.06f, 0.9f, 0.05f}, white, planks);
    }
    else if (EndsWith(name, "_fence_rail") && !WoodPrefix(name).empty())
    {
        const std::string planks = WoodPrefix(name) + "_planks";
        const int rail = m->AddPart("body", -1, {0, 0, 0});
        for (float y : {0.38f, 0.75f}) m->AddBox(rail, {-0.0625f, y, 0.125f}, {0.0625f, y + 0.15f, 0.5f}, white, planks);
    }
    else if (EndsWith(name, "_fence") && !WoodPrefix(name).empty())
        m->AddBox(m->AddPart("body", -1, {0, 0, 0}), {-0.125f, 0, -0.125f}, {0.125f, 1, 0.125f}, white,
                  WoodPrefix(name) + "_planks");
    else if ((name.rfind("wheat_", 0) == 0 && name.size() == 7) || EndsWith(name, "_sapling") || name == "sapling")
    {
        const int body = m->AddPart("body", -1, {0, 0, 0});
        // Two crossed plates carrying the tile (its holes are cut out when drawn).
        m->AddBox(body, {-0.45f, 0, -0.01f}, {0.45f, 0.9f, 0.01f}, white, name, name, name + "#none");
        m->AddBox(body, {-0.01f, 0, -0.45f}, {0.01f, 0.9f, 0.45f}, white, name, name, name + "#none");
    }
    else if (name == "arrow")
    {
        const int body = m->AddPart("body", -1, {0, 0, 0});
        m->AddBox(body, {-0.02f, -0.02f, -0.35f}, {0.02f, 0.02f, 0.3f}, Color::Hex(0x8A6238FF));
        m->AddBox(body, {-0.04f, -0.04f, 0.3f}, {0.04f, 0.04f, 0.38f}, Color::Hex(0xA8A8A8FF));
        m->AddBox(body, {-0.005f, -0.07f, -0.35f}, {0.005f, 0.07f, -0.22f}, Color::Hex(0xF0F0F0FF));
        m->AddBox(body, {-0.07f, -0.005f, -0.35f}, {0.07f, 0.005f, -0.22f}, Color::Hex(0xF0F0F0FF));
    }
    else if (name == "FishingHook" || name == "hook")
    {
        const int body = m->AddPart("body", -1, {0, 0, 0});
        m->AddBox(body, {-0.07f, 0, -0.07f}, {0.07f, 0.07f, 0.07f}, Color::Hex(0xF0F0F0FF));
        m->AddBox(body, {-0.07f, 0.07f, -0.07f}, {0.07f, 0.14f, 0.07f}, Color::Hex(0xD8302AFF));
    }
    else if (name == "arm")
        m->AddBox(m->AddPart("arm_r", -1, {0, 0, 0}), {-0.1f, -0.1f, -0.6f}, {0.1f, 0.1f, 0.1f}, Color::Hex(0xE8B890FF));
    else if (name.rfind("item:", 0) == 0)
    {
        const std::string item = name.substr(5);
        const int body = m->AddPart("body", -1, {0, 0, 0});
        if (_isBlock ? _isBlock(item) : false)
        {
            const VoxelFaces f = VoxelLooks::FacesOf(item);
            m->AddBox(body, {-0.125f, 0, -0.125f}, {0.125f, 0.25f, 0.125f}, white, f.side, f.side, f.top);
        }
        else
            m->AddBox(body, {-0.25f, 0, -0.02f}, {0.25f, 0.5f, 0.02f}, white, "sprite:" + item, "sprite:" + item,
                      "sprite:" + item + "#none");
    }
    else
        return nullptr;
    return m;
}

} // namespace Render
