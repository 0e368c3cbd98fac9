/*
 * Forwards button operations to the persistent AdsManager, looked up through its Instance at each
 * press. The banner methods and their table rows are generated from the same position list the
 * manager uses, so the two stay in step.
 */
#include "game/ads/demo_script.h"

#include "engine/core/operation_registry.h"
#include "game/ads/ads_manager.h"

namespace game {

void DemoScript::ShowInterstitial() {
    if (!adsConnected()) return;
    if (AdsManager* m = AdsManager::Instance.get()) m->ShowInterstitialAd();
}

// Hiding needs both a manager and a banner in the field, because it calls the banner itself and
// not the manager's hide method.
#define SNAPMIRE_DEMO_DEFS(Name)                                               \
    void DemoScript::ShowBanner##Name() {                                      \
        if (!adsConnected()) return;                                           \
        if (AdsManager* m = AdsManager::Instance.get()) m->ShowBanner##Name(); \
    }                                                                          \
    void DemoScript::HideBanner##Name() {                                      \
        AdsManager* m = AdsManager::Instance.get();                            \
        if (m && m->bannerView##Name) m->bannerView##Name.hide();              \
    }
SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_DEMO_DEFS)
#undef SNAPMIRE_DEMO_DEFS

void DemoScript::registerOperations() {
    using engine::OperationRegistry;
#define SNAPMIRE_DEMO_ROWS(Name) \
    {"ShowBanner" #Name, &DemoScript::ShowBanner##Name}, {"HideBanner" #Name, &DemoScript::HideBanner##Name},
    // A position added to the shared list gains its show and hide rows here without further edits.
    constexpr engine::OperationRow<DemoScript> kDemoScript[] = {
        {"ShowInterstitial", &DemoScript::ShowInterstitial},
        SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_DEMO_ROWS)};
#undef SNAPMIRE_DEMO_ROWS
    OperationRegistry::add("DemoScript", kDemoScript);
}

}  // namespace game
