// Texture: an RGBA image shared by materials, lights (cookies) and the UI.
//
// Pixels live on the CPU side and are uploaded to the GPU lazily the first time a frame draws with
// the texture, and again after setPixels(); textures can therefore be made before any GPU context
// exists (scene builders, tests without a screen). A texture that goes retires its GPU copy to the
// renderer, which deletes it on its context (gpu_epoch.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Texture {
  public:
    // `rgba` holds width * height * 4 bytes, top row first.
    Texture(int width, int height, std::vector<uint8_t> rgba, bool repeat = true, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool repeat() const { return repeat_; }
    bool smooth() const { return smooth_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixels(std::vector<uint8_t> rgba);
    // Colour of the texel under normalised coordinates (wrapping), for tests and tools.
    Vec4 sample(float u, float v) const;

    std::string name;
    // True keeps only the red channel on the GPU (a grey mask, such as a light's cookie): a quarter
    // of the memory, and a software rasteriser filters one channel instead of four. Drawn, it reads
    // (red, 0, 0, 1). Set it before the texture is first drawn.
    bool redOnly = false;

    // A 1 x 1 texture of one colour.
    static std::shared_ptr<Texture> solid(Vec4 color);
    // Two-colour stripes across u (a colour scheme's pattern on a crocodile's skin).
    static std::shared_ptr<Texture> stripes(Vec4 a, Vec4 b, int stripes, int size = 64);
    // Scale pattern: a base colour with darker rounded plates, for reptile skins.
    static std::shared_ptr<Texture> scales(Vec4 base, Vec4 plates, int size = 64);

    // --- Used by the renderer (needs a current GPU context). ---
    unsigned bind(int unit);
    // Hands the GPU copy back (deleted by the renderer at its next drawn frame); the next draw
    // uploads again. Safe without a context and from any thread.
    void releaseGpu();

  private:
    int width_ = 0;
    int height_ = 0;
    bool repeat_ = true;
    bool smooth_ = true;
    std::vector<uint8_t> pixels_;
    unsigned glId_ = 0;
    unsigned gpuEpoch_ = 0;
    bool dirty_ = true;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
