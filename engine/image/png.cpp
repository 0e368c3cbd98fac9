/*
 * Converts between RgbaImage and PNG through the stb libraries, whose implementations are compiled
 * here with internal linkage so they cannot clash with another copy in the program. encodePng()
 * gathers the encoder's output in memory, and writePng() puts those bytes on disk by way of a
 * temporary file. readPng() goes the other way, from a path straight to pixels.
 */
#include "engine/image/png.h"

#include <cstdio>
#include <system_error>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {
// Callback for stb's writer; `context` is the vector passed by encodePng(), and appending keeps
// the result right however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> encodePng(const RgbaImage& image) {
    std::vector<uint8_t> out;
    if (!image.valid()) return out;
    if (!stbi_write_png_to_func(&appendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        out.clear();
    return out;
}

bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    // Checked here although encodePng() checks too, because its empty result alone could not tell
    // a bad image from a failed encode.
    if (!image.valid()) return fail("the image is empty or its pixel buffer does not match its size");
    std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) return fail("PNG encoding failed");
    // The temporary file sits beside the target, so the rename stays within one directory.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail("cannot create the file");
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered data may fail to reach the disk only at flush or close, so both results count. Each
    // call stands left of `&&` so that it runs even after an earlier failure, and the file is
    // always closed.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return fail("cannot write the file (disk full?)");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return fail("cannot replace the file: " + ec.message());
    }
    return true;
}

bool readPng(const std::string& path, RgbaImage& image, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any channel layout to RGBA; `n` receives the file's own channel
    // count and is not used. On failure `image` keeps its old contents.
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
