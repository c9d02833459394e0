/*
 * Computes capped, growing delays from the attempt count.
 */
#include "kivo/Runtime/Kivo/Internal/Retrier.h"

#include <algorithm>

namespace Kivo::Internal
{

Retrier::Retrier(float baseDelay, float multiplier, float limit)
    : _baseDelay(baseDelay), _multiplier(multiplier), _limit(limit)
{
}

float Retrier::NextDelay()
{
    float delay = _baseDelay;
    // Base 2, multiplier 3 and limit 10 give 2, 6, 10, 10; stopping at the limit keeps delay from
    // growing without bound.
    for (int i = 0; i < _attempt && delay < _limit; ++i) delay *= _multiplier;
    ++_attempt;
    return std::min(delay, _limit);
}

} // namespace Kivo::Internal
