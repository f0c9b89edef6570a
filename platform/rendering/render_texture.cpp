/*
 * Builds a picture by passing its name and size on to Texture.
 */
#include "platform/rendering/render_texture.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : Texture(std::move(name), width, height) {}

}  // namespace platform
