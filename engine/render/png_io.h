// Reading PNG files back, for tests and tools that look at what the game drew. Pictures are written
// by the app services' writePng (engine/kits/app_services/screen_capture.h).
#pragma once

#include <string>

#include "engine/kits/app_services/rgba_image.h"

namespace engine {

// Reads a PNG as RGBA8, top row first. False (with `error`) when the file cannot be read.
bool readPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);

}  // namespace engine
