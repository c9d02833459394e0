/*
 * Keeps one GL texture, created on the first upload and given new storage on each later one, so
 * its size and format may change. Both uploads leave it bound on whichever unit is active, while
 * Bind chooses the unit. Uploading, binding and deleting need the GL context to be current.
 */
#include "platform/render/GlTexture.h"

#include <epoxy/gl.h>

namespace Render
{

GlTexture::~GlTexture()
{
    if (_id) glDeleteTextures(1, &_id);
}

void GlTexture::Upload(const Bitmap& rgba, std::uint64_t version)
{
    if (_id == 0) glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.Width(), rgba.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.Data());
    // The default minifying filter expects mipmaps and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _version = version;
}

void GlTexture::UploadAlpha(const std::uint8_t* pixels, int width, int height)
{
    if (_id == 0) glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // One byte per pixel: at the default alignment of 4, rows 10 pixels wide would be read as 12
    // bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The font is drawn scaled: linear keeps its edges smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _version = 0;
}

void GlTexture::Bind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
    glBindTexture(GL_TEXTURE_2D, _id);
}

} // namespace Render
