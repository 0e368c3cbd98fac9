// The link addresses of the build: the store pages the rate, more-games and cross-promotion buttons
// open. They are the only addresses the game may open (the app allows exactly these).
#pragma once

#include <array>

namespace game::state::links {

// This game's page in the app store.
inline constexpr char kThisGameStorePage[] =
    "https://play.example.com/store/apps/details?id=com.kestrivo.snapmire";
// The store page that lists the maker's games.
inline constexpr char kDeveloperPage[] = "https://play.example.com/store/apps/dev?id=kestrivo";
// Three cross-promoted games on the level selection.
inline constexpr char kPromoPage1[] = "https://play.example.com/store/apps/details?id=com.kestrivo.reefrun";
inline constexpr char kPromoPage2[] = "https://play.example.com/store/apps/details?id=com.kestrivo.dunerally";
inline constexpr char kPromoPage3[] = "https://play.example.com/store/apps/details?id=com.kestrivo.skyferry";
// A cross-promoted crocodile game (the reward screen's rate button).
inline constexpr char kCrocPromoPage[] =
    "https://play.example.com/store/apps/details?id=com.kestrivo.swampking";
// The page named in the screenshot share text.
inline constexpr char kSharePromoPage[] =
    "https://play.example.com/store/apps/details?id=com.kestrivo.snapmire";

inline constexpr std::array<const char*, 7> kAll = {kThisGameStorePage, kDeveloperPage, kPromoPage1,
                                                    kPromoPage2,        kPromoPage3,    kCrocPromoPage,
                                                    kSharePromoPage};

}  // namespace game::state::links
