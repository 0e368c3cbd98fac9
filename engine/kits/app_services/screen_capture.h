// ScreenCapture: reads what is on screen into an image and saves it as a PNG file.
//
// The app installs a provider that reads the renderer's last finished frame; without one a capture
// fails (returns false) and the caller decides what that means. PNG writing itself lives in
// engine/image/png.h.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/image/png.h"
#include "engine/image/rgba_image.h"

namespace engine {

class ScreenCapture {
  public:
    using Provider = std::function<bool(RgbaImage& out)>;

    // May be called from inside a provider's own call (that call finishes as it began).
    static void setProvider(Provider provider);
    static bool hasProvider();
    // The whole screen, from the top-left corner; false when nothing could be read.
    static bool capture(RgbaImage& out);
    // Captures the screen and writes it as a PNG file (see writePng); false with the reason in
    // `error` when either step fails.
    static bool saveToPng(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine
