// The settings of the reminder notifications, and how long ago the stored notification time was.
// It schedules nothing itself.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

class NotificationController : public bw::Component {
public:
    enum class RewardType { None = 0, Coins = 1, DiscountUpgrades = 2, DiscountLevels = 3, NoAds = 4 };

    static inline bw::Ref<NotificationController> instance;
    std::vector<std::string> LocalNotifications;          // notification texts
    std::vector<RewardType> RewardTypeList;               // the reward each notification carries
    std::vector<int> RewardCoins;                         // coins of the coin rewards
    int duration = 48;                                    // spacing of the notifications, hours
    std::string OneSignalAppID;                           // the push service's application id (a GUID)
    std::string GoogleProjectID;                          // the cloud project used for push delivery
    static inline std::string keyy = "NotificationTime";  // stored key of the last notification time
    int NoOfNotificationsToSet = 0;
    int TotalNotivationsCount = 1;

    void Awake() override;
    void Start() override;

    // Now (local time) minus the stored "NotificationTime"; zero when there is none, or when its
    // text is not a date and time ("YYYY-MM-DD HH:MM[:SS]", also with a "T"), which is logged.
    static std::chrono::seconds GetFromLastTimer();
    // The text form GetFromLastTimer reads, for the local time t.
    static std::string formatTime(std::time_t t);

    static void fields(bw::Fields<NotificationController>& f);
    static void resetStatics() { instance = nullptr; }
};
