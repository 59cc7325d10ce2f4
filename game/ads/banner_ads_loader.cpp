/*
 * Ties the ads manager's banner to this component's enabled state, doing nothing when there is no
 * manager.
 */
#include "game/ads/banner_ads_loader.h"

#include "game/ads/ads_manager.h"

namespace game {

void BannerAdsLoader::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

void BannerAdsLoader::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

}  // namespace game
