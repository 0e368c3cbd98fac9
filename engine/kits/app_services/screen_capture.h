// ScreenCapture: reads what is on screen into an image, and writes images as PNG files.
//
// The renderer installs the provider that reads its last finished frame; without one a capture
// fails (returns false) and the caller decides what that means.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/kits/app_services/rgba_image.h"

namespace engine {

class ScreenCapture {
  public:
    using Provider = std::function<bool(RgbaImage& out)>;

    static void setProvider(Provider provider);
    static bool hasProvider();
    // The whole screen, from the top-left corner; false when nothing could be read.
    static bool capture(RgbaImage& out);
    // Captures the screen and writes it as a PNG file (see writePng); false with the reason in
    // `error` when either step fails.
    static bool saveToPng(const std::filesystem::path& path, std::string* error = nullptr);
};

// PNG bytes of an image; empty for an invalid image.
std::vector<uint8_t> encodePng(const RgbaImage& image);
// Writes the image as a PNG file, replacing any earlier file in one step (a temporary file renamed
// over it), so a reader never sees half a picture. On failure returns false and says why in `error`.
bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error = nullptr);

}  // namespace engine
