// PNG files: screenshots out, and images back in for tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) from the top left; out-of-range reads are zero.
    uint32_t at(int x, int y) const;
    uint8_t channel(int x, int y, int c) const;
};

// Writes the image as a PNG. False (with `error`) on an empty image or an unwritable path.
bool writePng(const std::string& path, const PixelImage& image, std::string* error = nullptr);
bool readPng(const std::string& path, PixelImage& image, std::string* error = nullptr);
// The PNG bytes of an image in memory (the share request carries them).
std::vector<uint8_t> encodePng(const PixelImage& image);

}  // namespace engine
