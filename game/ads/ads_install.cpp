#include "game/ads/ads_install.h"

#include "engine/core/world.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/ads/aoa_manager.h"
#include "game/ads/house_ad_surface.h"
#include "game/ads/second_ads_manager.h"
#include "game/data/catalogue.h"
#include "game/services/services.h"

namespace game {

namespace {

std::vector<sdk::ads::HouseCreative> HouseAdsOf(const Catalogue& catalogue) {
    std::vector<sdk::ads::HouseCreative> out;
    for (const auto& [catergory, name] : catalogue.assetCatergory.Catergorys) {
        (void)name;
        for (const auto& [model, pictures] : catalogue.Config(catergory).AssetModels) {
            std::string headline(ToString(model));
            for (char& c : headline)
                if (c == '_') c = ' ';
            out.push_back({headline, pictures.SpriteModelFullColor,
                           std::string(ToString(catergory)) + "/" + std::string(ToString(model))});
        }
    }
    return out;
}

}  // namespace

AdsManager& InstallAds(engine::World& world, const AdsSettings& settings, const Catalogue* catalogue) {
    AdNetworks& networks = world.Get<AdNetworks>();
    networks.Configure(settings);
    if (catalogue) networks.SetInventory(HouseAdsOf(*catalogue));

    HouseAdSurface& surface = CreateHouseAdSurface(world);
    networks.SetSurface(&surface);

    engine::GameObject& go = world.CreateObject("Ads");
    world.DontDestroyOnLoad(go);
    go.AddComponent<AOAManager>();
    go.AddComponent<SecondAdsManager>();
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads._panelIntersFake = surface.fakePanel;
    ads._btnCloseMrecFake = surface.fakeClose;
    surface.onFakeClose = [handle = engine::Handle<AdsManager>(&ads)] {
        if (AdsManager* a = handle.Get()) a->CloseIntersFake_OnClick();
    };
    Services::Of(world).adsSlot().Install(&ads);
    return ads;
}

}  // namespace game
