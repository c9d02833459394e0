/*
 * Parses an instance value by recursion into a tree, with arrays as waterfall nodes and anything
 * else as a single network ad unit.
 */
#include "kivo/Runtime/Kivo/Internal/AdInstanceConfig.h"

#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{

template <class Ad>
std::shared_ptr<IAdInstanceConfig<Ad>> AdInstanceConfig<Ad>::Parse(AdFormat format, const Stage::Json& node, int depth)
{
    if (node.is_array())
    {
        // Bounds the recursion before going deeper. The outermost array is at depth 0, so MaxDepth
        // nested arrays are accepted and one more is refused.
        if (depth >= JsonRead::MaxDepth)
            JsonRead::TooDeep("a waterfall inside " + std::to_string(depth) + " others");
        std::vector<std::shared_ptr<IAdInstanceConfig<Ad>>> items;
        for (const auto& element : node) items.push_back(Parse(format, element, depth + 1));
        return std::make_shared<WaterfallInstanceConfig<Ad>>(std::move(items));
    }
    const auto network = AdsConfigUtils::ParseNetwork(JsonRead::String(JsonRead::Required(node, "network"), "network"));
    std::string id = node.contains("id") ? JsonRead::String(node.at("id"), "id") : std::string();
    return std::make_shared<SingleInstanceConfig<Ad>>(format, network, std::move(id));
}

// The body of Parse is visible only in this source file, so these instantiations are what other
// files link against.
template class AdInstanceConfig<IBannerAd>;
template class AdInstanceConfig<IFullScreenAd>;

} // namespace Kivo::Internal
