/*
 * Decodes PNG files into RGBA images with stb_image, whose implementation is compiled here with
 * static linkage.
 */
#include "engine/render/png_io.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {

bool readPng(const std::string& path, RgbaImage& image, std::string* error) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels yields RGBA whatever the file holds; n only receives the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = "cannot read PNG '" + path + "': " + stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
