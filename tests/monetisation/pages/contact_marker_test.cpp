// The contact page, the sharing marker in a level and the second store client, on the start scene.
#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/progress/GameEnum.h"
#include "monetisation/store/BWK_2020_InappManager.h"
#include "monetisation/pages/BWKContactUS.h"
#include "monetisation/pages/ExitPopUp.h"
#include "monetisation/pages/Target_Point_ForShare.h"
#include "tests/monetisation/monetisation_fixture.h"
#include "menu/pages/OnMouseButtonClick_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "monetisation/pages/RatePage.h"
#include "platform/render/render.h"

namespace monetisation_test {
namespace {

using ContactPage = MonetisationFixture;

BWKContactUS* makeContact(ContactPage& t, bool onlyInSomeLevels) {
    bw::SceneObject* o = t.e().CreateObject("Contact");
    o->SetActive(false);
    auto* c = o->AddComponent<BWKContactUS>();
    c->onlyInSomeLevels = onlyInSomeLevels;
    for (const char* name : {"Write", "Reward"}) {
        bw::SceneObject* img = t.e().CreateObject(name, &o->transform());
        img->AddComponent<bw::RectTransform>();
        (std::string(name) == "Write" ? c->writeReview : c->giveReward) = img->AddComponent<bw::Image>();
    }
    return c;
}

TEST_F(ContactPage, ShowsOnlyInTheConfiguredLevelsWhenAskedTo) {
    struct Case {
        bool onlyInSomeLevels;
        std::vector<int> levels;  // ThanksInLevels
        int selected;             // SelectedLevelTemp
        bool visible;
    };
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    for (const Case& c : {Case{false, {}, 2, true}, Case{true, {3, 7}, 3, true}, Case{true, {3, 7}, 4, false},
                          Case{true, {}, 0, false}}) {
        SCOPED_TRACE(c.selected);
        BWKContactUS::ThanksInLevels = c.levels;
        CurrentSelection::SelectedLevelTemp = c.selected;
        BWKContactUS* page = makeContact(*this, c.onlyInSomeLevels);
        page->gameObject()->SetActive(true);
        EXPECT_EQ(page->gameObject()->activeSelf(), c.visible);
        e().Destroy(page->gameObject());
        frames(1);
    }
}

TEST_F(ContactPage, OpensTheChatWithTheProgressInTheMessage) {
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    PlayerPrefs::SetInt(GameEnum::selectedCar, 3);
    PlayerPrefs::SetInt(GameEnum::SelectedLevel, 5);
    PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 6);
    BWKContactUS* page = makeContact(*this, false);
    page->gameObject()->SetActive(true);
    EXPECT_EQ(page->message(), "Brindlewick\nC3_L5_T6\nHello Brindlewick..!\n");
    seconds(2.1);  // past the last declaration: a focus loss now would be unexpected
    page->openContactUs();
    const std::string link =
        "https://wa.me/15550100000?text=Brindlewick%0AC3_L5_T6%0AHello%20Brindlewick..%21%0A";
    EXPECT_EQ(BWKContactUS::whatsappLink, link);
    ASSERT_FALSE(device().opened.empty());
    EXPECT_EQ(device().opened.back(), link);
    EXPECT_TRUE(ExitPopUp::instance->expectedFocus) << "the chat app is not the player leaving";

    // Reward mode: the reward picture, and the button does nothing.
    size_t opened = device().opened.size();
    page->switchToReward();
    EXPECT_FALSE(page->writeReview->gameObject()->activeSelf());
    EXPECT_TRUE(page->giveReward->gameObject()->activeSelf());
    page->openContactUs();
    EXPECT_EQ(device().opened.size(), opened);
    page->switchToWriting();
    EXPECT_TRUE(page->writeReview->gameObject()->activeSelf());
    EXPECT_FALSE(page->giveReward->gameObject()->activeSelf());
    page->openContactUs();
    EXPECT_EQ(device().opened.size(), opened + 1);
}

using SharingMarker = MonetisationFixture;

TEST_F(SharingMarker, ScrollsOnlyWhileSeenAndSwitchesTheBoostOnFor45Seconds) {
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    bw::SceneObject* camObj = e().CreateObject("Camera");
    camObj->AddComponent<bw::Camera>();
    camObj->transform().setPosition({0, 0, 0});  // looking down +z
    bw::SceneObject* sign = e().CreateObject("Sign");
    auto* mesh = sign->AddComponent<bw::MeshRenderer>();
    auto* marker = sign->AddComponent<Target_Point_ForShare>();
    struct Case {
        bw::Vec3 at;
        bool seen;
    };
    for (const Case& c : {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}, Case{{200, 0, 10}, false}}) {
        SCOPED_TRACE(c.at.x + c.at.z);
        sign->transform().setPosition(c.at);
        mesh->material().SetTextureOffset("_MainTex", {0, 0});
        frames(2);
        EXPECT_EQ(marker->isSeen(), c.seen);
        double t = e().time().time;
        bw::Vec2 off = mesh->material().GetTextureOffset("_MainTex");
        if (c.seen) {
            EXPECT_NEAR(off.x, t * 0.6, 1e-3);
            EXPECT_NEAR(off.y, -t * 0.6, 1e-3);
        } else {
            EXPECT_EQ(off.x, 0.0f) << "not scrolled while nobody sees it";
        }
    }

    marker->ClickedShare();
    EXPECT_TRUE(log().contains("ClickedInvite"));

    // The boost button of the level manager.
    bw::SceneObject* gmObj = e().CreateObject("GameManager");
    gmObj->SetActive(false);
    auto* gm = gmObj->AddComponent<M_GameManager>();
    bw::SceneObject* boost = e().CreateObject("BoostButton");
    boost->AddComponent<bw::RectTransform>();
    auto* image = boost->AddComponent<bw::Image>();
    image->setEnabled(false);
    gm->boostButton = boost;
    M_GameManager::max = gm;
    int watched = Firebase_Manager_bs::countWatchedVideo;
    marker->ClickedWatchVideo();
    EXPECT_TRUE(log().contains("ClickedWatchVideo"));
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(Firebase_Manager_bs::countWatchedVideo, watched + 1);
    EXPECT_FALSE(network().showing()) << "no video is played";
    seconds(44.9);
    EXPECT_TRUE(image->enabled());
    seconds(0.2);
    EXPECT_FALSE(image->enabled()) << "45 s later";
    M_GameManager::max = nullptr;
}

// The sign in a level is tapped in the 3D world: a touch that begins on its collider, with no control
// on top, runs its click list.
TEST_F(SharingMarker, ATouchOnTheSignsColliderIsItsClick) {
    launch();
    seconds(1.1);
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    bw::PhysicsWorld::install(e());
    e().CreateObject("Camera")->AddComponent<bw::Camera>();
    bw::SceneObject* sign = e().CreateObject("Sign");
    sign->transform().setPosition({0, 0, 10});
    sign->AddComponent<bw::BoxCollider>()->setSize({3, 1.3f, 0.3f});
    sign->GetComponent<bw::BoxCollider>()->setIsTrigger(true);
    auto* relay = sign->AddComponent<OnMouseButtonClick_bs>();
    int clicks = 0;
    relay->m_OnMouseClicked.AddListener([&clicks] { ++clicks; });
    frames(2);
    bw::Vec3 onSign = bw::Camera::main(e())->WorldToScreenPoint({0, 0, 10});
    auto touch = [this](bw::Vec2 at) {
        bw::InputSystem& in = bw::InputSystem::install(e());
        int finger = in.touchDown(at);
        frames(1);
        in.touchUp(finger);
        frames(2);
    };
    touch({onSign.x, onSign.y});
    EXPECT_EQ(clicks, 1) << "on the sign";
    touch({5, 5});
    EXPECT_EQ(clicks, 1) << "beside it";
    ads().ShowRatePopUp();
    touch({onSign.x, onSign.y});
    EXPECT_EQ(clicks, 1) << "under a page: the touch is the page's";
    RatePage::instance->Close();
    frames(1);
    touch({onSign.x, onSign.y});
    EXPECT_EQ(clicks, 2);
}

using SecondStoreClient = MonetisationFixture;

BWK_2020_InappManager* makeSecondClient(SecondStoreClient& t) {
    auto* m = t.e().CreateObject("Inapp2020")->AddComponent<BWK_2020_InappManager>();
    m->allInapps = {"com.brindlewick.removeads", "com.brindlewick.allbuses"};
    return m;
}

TEST_F(SecondStoreClient, BuysAndRestoresWithoutGrantingAndLeavesTheGamesPurchasesAlone) {
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    BWK_2020_InappManager* second = makeSecondClient(*this);
    EXPECT_EQ(BWK_2020_InappManager::mee.get(), second);
    second->BuyItemAt(0);
    EXPECT_TRUE(log().contains("Check connection..!")) << "before its store answered";
    frames(2);
    ASSERT_NE(second->controllerM, nullptr);

    second->BuyItemAt(5);
    EXPECT_TRUE(log().contains("BuyProductID: FAIL. Not purchasing product"));
    EXPECT_FALSE(shown("AdManager/PurchaseSheet/Sheet"));

    int successes = 0;
    int id = InAppController::addSuccessHandler([&successes] { ++successes; });
    second->BuyItemAt(1);
    EXPECT_TRUE(log().contains("Purchasing product : 'com.brindlewick.allbuses'"));
    frames(1);
    ASSERT_TRUE(shown("AdManager/PurchaseSheet/Sheet"));
    tap("AdManager/PurchaseSheet/Sheet/Card/Buy");
    untilSheetCloses();
    frames(2);
    InAppController::removeSuccessHandler(id);
    EXPECT_EQ(successes, 0) << "the game's controller heard nothing";
    EXPECT_FALSE(PlayerPrefs::HasKey("allCarsBaughtInapps")) << "this client grants nothing";
    ASSERT_EQ(store().receipts().size(), 1u);
    EXPECT_EQ(store().receipts()[0].state, 2) << "reported complete";

    second->RestorePurchases();
    frames(2);
    EXPECT_TRUE(log().contains("Restored id is=com.brindlewick.allbuses"));
    EXPECT_EQ(PlayerPrefs::GetString("IsRestored", ""), "true");

    // The game's own purchases still reach the game's controller, not this client.
    iap().BuyProductID(0, true, nullptr);
    frames(1);
    tap("AdManager/PurchaseSheet/Sheet/Card/Buy");
    untilSheetCloses();
    EXPECT_EQ(PlayerPrefs::GetString("NoAds", ""), "true");

    // At the next launch the game's own restore applies what the second client bought.
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    EXPECT_EQ(PlayerPrefs::GetString("allCarsBaughtInapps", ""), "true");
}

// A purchase the second client started and that was never completed (the game stopped in between,
// or the client went away) comes to the game's controller at the next launch and is granted there.
TEST_F(SecondStoreClient, APurchaseItLeftUncompletedIsGrantedByTheGameAtTheNextLaunch) {
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    BWK_2020_InappManager* second = makeSecondClient(*this);
    frames(2);
    second->BuyItemAt(1);
    frames(1);
    tap("AdManager/PurchaseSheet/Sheet/Card/Buy");
    // Gone while the payment is processed: the store keeps the receipt paid.
    e().Destroy(second->gameObject());
    untilSheetCloses();
    frames(2);
    ASSERT_EQ(store().receipts().size(), 1u);
    EXPECT_EQ(store().receipts()[0].state, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("allCarsBaughtInapps"));
    launch();
    seconds(1.1);  // the menu scene is there: what the test makes stays
    EXPECT_EQ(PlayerPrefs::GetString("allCarsBaughtInapps", ""), "true");
    ASSERT_EQ(store().receipts().size(), 1u);
    frames(1);
    EXPECT_EQ(store().receipts()[0].state, 2);
}

}  // namespace
}  // namespace monetisation_test
