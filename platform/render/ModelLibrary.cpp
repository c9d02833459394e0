/*
 * Answers requests for models by name from a map of shared models. Get fills the map on a miss
 * through Build, which is const and leaves the map alone.
 */
#include "platform/render/ModelLibrary.h"

#include "platform/render/LookBook.h"

namespace Render
{

std::shared_ptr<const Stage::BoxModel> ModelLibrary::Get(const std::string& name)
{
    auto it = _models.find(name);
    if (it != _models.end()) return it->second;
    std::shared_ptr<const Stage::BoxModel> built = Build(name);
    // Null is stored too, so a name without a model is looked up in the book once and answered
    // from the map afterwards.
    _models.emplace(name, built);
    return built;
}

std::shared_ptr<Stage::BoxModel> ModelLibrary::Build(const std::string& name) const
{
    if (name.rfind("item:", 0) == 0)
    {
        const std::string item = name.substr(5);
        auto m = std::make_shared<Stage::BoxModel>();
        m->name = name;
        const int body = m->AddPart("body", -1, {0, 0, 0});
        const IconRecipe* icon = _looks.Icon(item);
        if (icon && icon->kind == IconRecipe::Kind::Cube)
            m->AddBox(body, {-0.125f, 0, -0.125f}, {0.125f, 0.25f, 0.125f}, Stage::Color::White(),
                      icon->tiles[1], icon->tiles[1], icon->tiles[0]);
        else
            m->AddBox(body, {-0.25f, 0, -0.02f}, {0.25f, 0.5f, 0.02f}, Stage::Color::White(),
                      "sprite:" + item, "sprite:" + item, "sprite:" + item + "#none");
        return m;
    }
    const Stage::BoxModel* described = _looks.Model(name);
    if (described == nullptr) return nullptr;
    // The book's model is const, so a copy takes the name asked for.
    auto m = std::make_shared<Stage::BoxModel>(*described);
    m->name = name;
    return m;
}

} // namespace Render
