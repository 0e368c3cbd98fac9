#include "engine/render/view_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ViewScaler::addMeasurement(double ms, float drawnAt) {
    if (drawnAt != scale() || budgetMs <= 0.0 || ms < 0.0) return;
    recent_[count_++] = ms;
    if (count_ < kWindow) return;
    count_ = 0;
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    const double median = sorted[kWindow / 2];
    const int last = static_cast<int>(kSteps.size()) - 1;
    if (retryIn_ > 0 && --retryIn_ == 0) floor_ = last;
    const int cameFrom = cameFrom_;
    cameFrom_ = -1;
    if (cameFrom >= 0 && median >= cameFromMedian_ * 0.95) {
        // Fewer pixels did not pay for the stretch: back to the step that was drawn before.
        step_ = cameFrom;
        floor_ = cameFrom;
        retryIn_ = kRetryWindows;
        return;
    }
    if (median > budgetMs && step_ < floor_) {
        // Straight to the step that fits were all of the time pixel work (or the smallest allowed):
        // one step at a time, a fixed cost such as the stretch could make every single step look
        // as if it did not pay.
        const double wanted = kSteps[step_] * std::sqrt(budgetMs / median);
        int next = step_ + 1;
        while (next < floor_ && kSteps[next] > wanted)
            ++next;
        cameFrom_ = step_;
        cameFromMedian_ = median;
        step_ = next;
    } else if (step_ > 0) {
        // Going up multiplies the pixels by the ratio of the areas; taking all of the time as pixel
        // work overestimates the larger view, so what passes here fits.
        const double up = kSteps[step_ - 1] / kSteps[step_];
        if (median * up * up < budgetMs * 0.85) --step_;
    }
}

void ViewScaler::reset() {
    step_ = 0;
    floor_ = static_cast<int>(kSteps.size()) - 1;
    retryIn_ = 0;
    count_ = 0;
    cameFrom_ = -1;
}

}  // namespace engine
