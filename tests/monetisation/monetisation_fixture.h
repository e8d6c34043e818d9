// The game's start scene from content in the test world with the house-ad network (ready 0.5 s after
// start), the local store with the game's catalogue and the device service as a recorder. A stand-in
// menu scene sits at build index 1.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameStatics.h"
#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/store/InAppController.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace monetisation_test {

struct Launch {
    bw::AdNetworkConfig ads = [] {
        bw::AdNetworkConfig c;
        c.readyDelay = 0.5f;
        return c;
    }();
    bw::StoreConfig store = [] {
        bw::StoreConfig c;
        c.processingSeconds = 0.5f;
        return c;
    }();
    bool startNetwork = true;  // AdController starts the network 1 s after launch
};

class MonetisationFixture : public ::testing::Test {
protected:
    void TearDown() override;

public:
    // A launch of the game on this fixture's data folder; a second call is the next launch (the
    // engine of the first is shut down first, without a last frame; `kill` only names that case).
    void launch(const Launch& l = {}, bool kill = false);
    void shutDown();
    // The next launches use a fresh data folder (a new install).
    void fresh() { data_ = dir_.str() + "/install" + std::to_string(++installs_); }
    const std::string& data() const { return data_; }

    bw::Engine& e() { return *engine_; }
    AdManager& ads() { return *AdManager::instance; }
    bw::HouseAdNetwork& network() { return *bw::HouseAdNetwork::of(*engine_); }
    bw::LocalStore& store() { return *bw::LocalStore::of(*engine_); }
    bw::DeviceService& device() { return *bw::DeviceService::of(*engine_); }
    InAppController& iap() { return *InAppController::instance(); }
    bw::SceneObject* find(const std::string& path);
    bool shown(const std::string& path);
    std::string text(const std::string& path);
    std::string toast() { return bw::UISystem::of(*engine_).toastText(); }
    // Taps like the script runner; fails the test when the tap is refused.
    void tap(const std::string& path);
    void seconds(double s) { engine_->stepSeconds(s); }
    void frames(int n) { engine_->stepFrames(n); }
    // Runs until the ad on screen ends by itself (or at most 20 s).
    void watchToTheEnd();
    // Runs until the purchase sheet has closed (at most 3 s).
    void untilSheetCloses();
    bw::test::LogCapture& log() { return *log_; }

    bw::test::TempDir dir_;
    std::string data_ = dir_.str() + "/install0";
    int installs_ = 0;

private:
    std::optional<bw::test::TestWorld> world_;
    bw::Engine* engine_ = nullptr;
    bw::test::LogCapture* log_ = nullptr;
    bw::ContentLibrary* content_ = nullptr;
};

}  // namespace monetisation_test
