// PNG files: writing pictures (screenshots, the shared promo picture) and reading them back (tests
// and tools that look at what the game drew).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/rgba_image.h"

namespace engine {

// PNG bytes of an image; empty for an invalid image.
std::vector<uint8_t> encodePng(const RgbaImage& image);
// Writes the image as a PNG file, replacing any earlier file in one step (a temporary file renamed
// over it), so a reader never sees half a picture. On failure returns false and says why in `error`.
bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error = nullptr);
// Reads a PNG as RGBA8, top row first. False (with `error`) when the file cannot be read.
bool readPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);

}  // namespace engine
