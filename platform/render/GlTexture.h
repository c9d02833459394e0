// A 2D texture with nearest-neighbour sampling (pixel art stays crisp),
// re-uploaded when its source bitmap's version changes.
#pragma once

#include "platform/render/Bitmap.h"

#include <cstdint>

namespace Render
{

class GlTexture
{
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void Upload(const Bitmap& rgba, std::uint64_t version);
    // A single-channel texture (the font's coverage).
    void UploadAlpha(const std::uint8_t* pixels, int width, int height);
    bool IsCurrent(std::uint64_t version) const { return _id != 0 && _version == version; }
    void Bind(int unit) const;

private:
    unsigned _id = 0;
    std::uint64_t _version = ~0ull;
};

} // namespace Render
