/*
 * Joins the stored prefix, an infix and the stored ad id into one tag.
 */
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"

namespace Kivo::Internal
{

MessageHelper::MessageHelper(std::string prefix, std::string adId)
    : _prefix(std::move(prefix)), _adId(std::move(adId))
{
}

std::string MessageHelper::Make(const char* infix) const { return _prefix + infix + _adId; }

} // namespace Kivo::Internal
