#include "engine/kits/app_services/screen_capture.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"

namespace engine {

namespace {
ScreenCapture::Provider& provider() {
    static ScreenCapture::Provider p;
    SNAPMIRE_RESET_WITH_PROCESS(p);
    return p;
}

}  // namespace

void ScreenCapture::setProvider(Provider p) {
    provider() = std::move(p);
}

bool ScreenCapture::hasProvider() {
    return bool(provider());
}

bool ScreenCapture::capture(RgbaImage& out) {
    // A copy runs, so a provider may install another while it works (one that starts a renderer,
    // whose own reader replaces it).
    const Provider p = provider();
    if (!p) return false;
    return p(out) && out.valid();
}

bool ScreenCapture::saveToPng(const std::filesystem::path& path, std::string* error) {
    RgbaImage image;
    if (!capture(image)) {
        if (error) *error = path.string() + ": nothing could be read from the screen";
        return false;
    }
    return writePng(path, image, error);
}

}  // namespace engine
