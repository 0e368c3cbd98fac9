#include "game/ads/demo_script.h"

#include "engine/core/operation_registry.h"
#include "game/ads/ads_manager.h"

namespace game {

void DemoScript::ShowInterstitial() {
    if (!adsConnected()) return;
    if (AdsManager* m = AdsManager::Instance.get()) m->ShowInterstitialAd();
}

#define SNAPMIRE_DEMO_DEFS(Name)                                         \
    void DemoScript::ShowBanner##Name() {                                \
        if (!adsConnected()) return;                                     \
        if (AdsManager* m = AdsManager::Instance.get()) m->ShowBanner##Name(); \
    }                                                                    \
    void DemoScript::HideBanner##Name() {                                \
        AdsManager* m = AdsManager::Instance.get();                      \
        if (m && m->bannerView##Name) m->bannerView##Name.hide();        \
    }
SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_DEMO_DEFS)
#undef SNAPMIRE_DEMO_DEFS

void DemoScript::registerOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&DemoScript::ShowInterstitial>("DemoScript", "ShowInterstitial");
#define SNAPMIRE_DEMO_REG(Name)                                                               \
    OperationRegistry::add<&DemoScript::ShowBanner##Name>("DemoScript", "ShowBanner" #Name); \
    OperationRegistry::add<&DemoScript::HideBanner##Name>("DemoScript", "HideBanner" #Name);
    SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_DEMO_REG)
#undef SNAPMIRE_DEMO_REG
}

}  // namespace game
