#pragma once
#include <string>

namespace game {

// Every persisted key that has no holder class, with the value each read uses when the key is
// absent, so callers never spell a key or a default twice. Save-store keys first.
namespace SaveKeys {
inline const std::string IsTutorial = "is_tutorial";
inline const std::string FinishGameFirst = "Finish_Game_First";
inline const std::string SelectItemFirst = "Select_Item_First";
// A tap just beside a marble of the selected colour colours it.
inline const std::string ForgivingTaps = "forgiving_taps";
// The win reward shown and not yet paid: a game stopped while the reward popup is open pays it
// at the next start.
inline const std::string OwedWinReward = "owed_win_reward";
// The hint that turns the model to the last marbles of a colour comes by itself.
inline const std::string FindRestHint = "find_rest_hint";
// Still-to-colour marbles of the selected colour show their colour's number.
inline const std::string ColourNumbers = "colour_numbers";
}  // namespace SaveKeys

namespace SaveDefaults {
inline constexpr int Coin = 0;  // an absent balance reads as no coins
inline constexpr bool KeyTut = false;
inline constexpr bool KeyRating = true;  // as the win screen reads it
inline constexpr bool Sound = true;
inline constexpr bool Music = true;
inline constexpr bool Vibration = true;
inline constexpr bool IsTutorial = true;
inline constexpr bool FinishGameFirst = false;
inline constexpr bool SelectItemFirst = false;
inline constexpr bool ForgivingTaps = true;
inline constexpr bool FindRestHint = true;
inline constexpr bool ColourNumbers = false;
}  // namespace SaveDefaults

// Preference-store keys.
namespace PrefKeys {
inline const std::string IsShowRate = "IS_SHOW_RATE";
inline const std::string CountOpenGame = "CountOpenGame";
inline const std::string NoAds = "NoAds";
inline const std::string FirstTime = "FIRSTTIME";
inline const std::string OpenAdOnOff = "open_ad_on_off";
inline const std::string OfflinePlayOnOff = "offline_play_on_off";
inline const std::string AutoFillOnOff = "auto_fill_on_off";
inline const std::string OpenRateOnOff = "open_rate_on_off";
inline const std::string InterAdCappingTime = "inter_ad_capping_time";
inline const std::string OpenAdCappingTime = "open_ad_capping_time";
inline const std::string InterAdLoopTime = "inter_ad_loop_time";
inline const std::string SpecialInterAdCappingTime = "special_inter_ad_capping_time";
inline const std::string TimePauseToShowAoa = "time_pause_to_show_AOA";
inline const std::string TimeDelayToShowInter = "time_delay_to_show_inter";
inline const std::string OpenAdUnitId = "OPEN_AD_UNIT_ID";
inline const std::string NativeAdUnitId = "NATIVE_AD_UNIT_ID";
// The ETag of the cached remote values, written with them.
inline const std::string RemoteConfigEtag = "remote_config_etag";
}  // namespace PrefKeys

namespace PrefDefaults {
inline constexpr int IsShowRate = 0;  // 0 never answered, 2 postponed once, 1 answered for good
inline constexpr int CountOpenGame = 0;
inline constexpr int NoAds = 0;
inline constexpr int OnOff = 1;  // each of the four *_on_off switches
inline constexpr int InterAdCappingTime = 30;
inline constexpr int OpenAdCappingTime = 30;
inline constexpr int InterAdLoopTime = 30;
inline constexpr int SpecialInterAdCappingTime = 10;
inline constexpr int TimePauseToShowAoa = 15;
inline constexpr int TimeDelayToShowInter = 20;
// FIRSTTIME is left unset until first written; the two ad unit ids default to build settings.
}  // namespace PrefDefaults

}  // namespace game
