#include "engine/render/view_scaler.h"

#include <algorithm>

namespace engine {

void ViewScaler::addMeasurement(double ms, float drawnAt) {
    if (drawnAt != scale() || budgetMs <= 0.0 || ms < 0.0) return;
    recent_[count_++] = ms;
    if (count_ < kWindow) return;
    count_ = 0;
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    const double median = sorted[kWindow / 2];
    medianAt_[step_] = median;
    const bool cameDown = cameDown_;
    cameDown_ = false;
    if (cameDown && median >= medianAt_[step_ - 1] * 0.95) {
        // Fewer pixels did not pay for the stretch: back to the last step that did.
        floor_ = --step_;
        return;
    }
    if (median > budgetMs && step_ < floor_) {
        ++step_;
        cameDown_ = true;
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
    medianAt_.fill(0.0);
    count_ = 0;
    cameDown_ = false;
}

}  // namespace engine
