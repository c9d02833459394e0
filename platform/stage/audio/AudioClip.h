// A sound as samples: mono floats in -1..1 at a sample rate. Clips are made
// at start (synthesised) and shared by every source that plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Stage
{

struct AudioClip
{
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;

    float Length() const
    {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace Stage
