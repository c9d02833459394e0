// Back-off for retrying failed loads: base, base*multiplier, ... up to limit.
#pragma once

namespace Kivo::Internal
{

class Retrier
{
public:
    Retrier(float baseDelay, float multiplier, float limit);

    // The delay before the next attempt, in seconds; each call moves one step on.
    float NextDelay();
    // Back to the base delay (after a success).
    void Reset() { _attempt = 0; }
    int Attempts() const { return _attempt; }

private:
    float _baseDelay;
    float _multiplier;
    float _limit;
    int _attempt = 0;
};

} // namespace Kivo::Internal
