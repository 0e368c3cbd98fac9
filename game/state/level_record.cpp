/*
 * Builds a level's target text by copying the stretches between placeholders and putting the
 * number in between.
 */
#include "game/state/level_record.h"

namespace game::state {

std::string fillTarget(std::string_view text, int killing) {
    const std::string value = std::to_string(killing);
    std::string out;
    out.reserve(text.size() + value.size());
    for (size_t at = 0;;) {
        // For "Hit {killing} fish" and 5, this appends "Hit ", then "5", then " fish" and returns.
        const size_t found = text.find(kKillingPlaceholder, at);
        out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return out;
        out += value;
        at = found + kKillingPlaceholder.size();
    }
}

}  // namespace game::state
