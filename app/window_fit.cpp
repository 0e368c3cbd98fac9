/*
 * Shrinks both sides of a wanted size by one factor to fit the room left inside the frame, then
 * applies the minimum.
 */
#include "app/window_fit.h"

#include <algorithm>
#include <cmath>

namespace app {

WindowSize fitWindow(WindowSize wanted, int usableWidth, int usableHeight, WindowFrame frame,
                     WindowSize minimum) {
    // Returning here also keeps zero out of the divisions below.
    if (wanted.width <= 0 || wanted.height <= 0) return minimum;
    const int roomW = usableWidth - frame.left - frame.right;
    const int roomH = usableHeight - frame.top - frame.bottom;
    // An unknown screen (no bounds) leaves the wanted size as it is.
    if (usableWidth <= 0 || usableHeight <= 0) return wanted;
    const double scale = std::min(
        {1.0, static_cast<double>(roomW) / wanted.width, static_cast<double>(roomH) / wanted.height});
    WindowSize fit{static_cast<int>(std::floor(wanted.width * scale)),
                   static_cast<int>(std::floor(wanted.height * scale))};
    // Each side is raised on its own, so the shape can change: 300 x 168 becomes 320 x 200.
    fit.width = std::max(fit.width, minimum.width);
    fit.height = std::max(fit.height, minimum.height);
    return fit;
}

}  // namespace app
