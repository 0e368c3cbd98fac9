/*
 * Keeps an image as RGBA bytes in memory, four per pixel, and copies it to OpenGL only when it is
 * bound. Setting pixels just marks them dirty; the next bind() uploads them, so bind() needs a
 * current GL context while building or sampling a texture does not. The bytes stay in memory after
 * the upload, which lets bind() rebuild the GL texture after a release or a change of GPU epoch.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_epoch.h"

namespace engine {

namespace {
// Rounds to nearest after clamping: 0.5 gives 127.5 and so 128, while 1.7 gives 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
// Here i counts pixels, not bytes; the caller must have sized px already.
void put(std::vector<uint8_t>& px, size_t i, Vec4 c) {
    px[i * 4 + 0] = toByte(c.x);
    px[i * 4 + 1] = toByte(c.y);
    px[i * 4 + 2] = toByte(c.z);
    px[i * 4 + 3] = toByte(c.w);
}
}  // namespace

// Sizes below 1 become 1 before setPixels() works out how many bytes to expect.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba, bool repeat, bool smooth)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), repeat_(repeat), smooth_(smooth) {
    setPixels(std::move(rgba));
}

Texture::~Texture() {
    releaseGpu();
}

// The size is fixed at construction, so new pixels must match it. Whatever comes in, pixels_ ends
// up exactly width * height * 4 bytes long, which sample() and the upload in bind() rely on to
// stay in bounds.
void Texture::setPixels(std::vector<uint8_t> rgba) {
    size_t need = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    if (rgba.size() != need) {
        Log::error("texture '", name, "': ", rgba.size(), " bytes given for ", width_, " x ", height_,
                   " pixels; filled with magenta");
        rgba.assign(need, 0);
        for (size_t i = 0; i < need; i += 4) {
            rgba[i] = 255;
            rgba[i + 2] = 255;
            rgba[i + 3] = 255;
        }
    }
    pixels_ = std::move(rgba);
    dirty_ = true;
}

// Returns the nearest pixel without blending, and wraps whatever repeat_ says: with a width of 4,
// u = -0.25 becomes 0.75 and picks column 3.
Vec4 Texture::sample(float u, float v) const {
    float fu = u - std::floor(u), fv = v - std::floor(v);
    // For a tiny negative u the subtraction can round to exactly 1, which would index one past the
    // last column without the clamp.
    int x = std::clamp(static_cast<int>(fu * width_), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(fv * height_), 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

std::shared_ptr<Texture> Texture::solid(Vec4 color) {
    std::vector<uint8_t> px(4);
    put(px, 0, color);
    auto t = std::make_shared<Texture>(1, 1, std::move(px));
    t->name = "solid";
    return t;
}

std::shared_ptr<Texture> Texture::stripes(Vec4 a, Vec4 b, int stripes, int size) {
    size = std::max(size, 2);
    stripes = std::max(stripes, 1);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each stripe is a pair of bands, a then b. With size 8 and 2 stripes, columns 0-1 are
            // a, 2-3 b, 4-5 a and 6-7 b.
            int band = (x * stripes * 2) / size;
            put(px, static_cast<size_t>(y) * size + x, (band % 2) ? b : a);
        }
    auto t = std::make_shared<Texture>(size, size, std::move(px));
    t->name = "stripes";
    return t;
}

std::shared_ptr<Texture> Texture::scales(Vec4 base, Vec4 plates, int size) {
    size = std::max(size, 8);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const int cells = 8;
    float cell = static_cast<float>(size) / cells;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int row = static_cast<int>(y / cell);
            // Odd rows shift by half a cell. The shift wraps within a cell and the row count is
            // even, so the pattern still joins at its edges when repeated.
            float ox = (row % 2) ? cell * 0.5f : 0.f;
            float cx = std::fmod(x + ox, cell) / cell - 0.5f;
            float cy = std::fmod(static_cast<float>(y), cell) / cell - 0.5f;
            float d = std::sqrt(cx * cx + cy * cy);
            // Full plate colour up to about 0.355 of a cell from the centre, fading to the base
            // colour at 0.48.
            float k = std::clamp((0.48f - d) * 8.f, 0.f, 1.f);
            put(px, static_cast<size_t>(y) * size + x, base + (plates - base) * k);
        }
    auto t = std::make_shared<Texture>(size, size, std::move(px));
    t->name = "scales";
    return t;
}

unsigned Texture::bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // A name from another epoch is forgotten rather than deleted, and the pixels are uploaded
    // again under a new one.
    if (gpuEpoch_ != gpuEpoch()) {
        glId_ = 0;
        dirty_ = true;
        gpuEpoch_ = gpuEpoch();
    }
    if (!glId_) glGenTextures(1, &glId_);
    glBindTexture(GL_TEXTURE_2D, glId_);
    if (dirty_) {
        // Red-only rows are width_ bytes long; with GL's default alignment of 4, a width of 5
        // would be read as 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (redOnly) {
            std::vector<uint8_t> red(pixels_.size() / 4);
            for (size_t i = 0; i < red.size(); ++i)
                red[i] = pixels_[i * 4];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.data());
        }
        // Without mipmaps the minifying filter must not ask for them, or the texture would be
        // incomplete and not sample properly.
        bool mips = smooth_ && width_ > 1 && height_ > 1;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : (smooth_ ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
        GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        dirty_ = false;
    }
    return glId_;
}

void Texture::releaseGpu() {
    // The name goes out with the epoch it was made in, before it is cleared. The object stays
    // usable, since the next bind() makes a new texture.
    retireGpuName(GpuName::Texture, glId_, gpuEpoch_);
    glId_ = 0;
    dirty_ = true;
}

}  // namespace engine
