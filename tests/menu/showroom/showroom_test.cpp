// The vehicle showroom: the carousel's bounds, the camera, the thumbnails, the performance panel, the
// page's coin offers and the purchase animation.
#include "menu/showroom/Buy.h"
#include "menu/pages/MenuLinks.h"
#include "tests/menu/pages/menu_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"

namespace menu_test {
namespace {

using Showroom = MenuFixture;

// Drives the vehicle page as a player would, through its buttons, the carousel, the thumbnail
// strip and simulated touches, then reads the scene objects back by path. Two positions run side
// by side: the carousel's Current_Bus with the bus on show, and ui().carIndex, which the price and
// buy label follow. Saved coins are set before openMenu, and the page is entered with StartButton.
// Glides, growing bars and the purchase animation run on engine time, so the tests step frames or
// seconds before reading their results.
TEST_F(Showroom, BusesStandStillWhileOnShow) {
    openMenu();
    for (auto& bus : ui().cars) EXPECT_TRUE(bus->GetComponent<bw::Rigidbody>()->isKinematic()) << bus->name();
    bw::Vec3 before = find("Showroom/Car_parent/Bus0")->transform().position();
    seconds(1);
    EXPECT_EQ(find("Showroom/Car_parent/Bus0")->transform().position(), before);
}

TEST_F(Showroom, CarouselStaysWithinTheTenBuses) {
    openMenu();
    ui().StartButton();
    frames(1);
    EXPECT_FALSE(interactable("Canvas/CarSelection/Previous"));
    EXPECT_TRUE(interactable("Canvas/CarSelection/Next"));
    // Eight clicks from bus 0 stop one short of the end, where Next must still be usable.
    for (int i = 1; i <= 8; ++i) carousel().OnButtonClick("Next");
    EXPECT_EQ(busOnShow(), 8);
    EXPECT_TRUE(interactable("Canvas/CarSelection/Next"));
    carousel().OnButtonClick("Next");
    EXPECT_EQ(busOnShow(), 9);
    EXPECT_EQ(ui().carIndex, 9);
    EXPECT_EQ(UI_manager::currentSelectedBus.get(), find("Showroom/Car_parent/Bus9"));
    EXPECT_FALSE(interactable("Canvas/CarSelection/Next"));
    EXPECT_TRUE(interactable("Canvas/CarSelection/Previous"));
    // Called directly, OnNextClick takes Current_Bus to 10, one past the last index, while the bus
    // on show and carIndex stay at 9. Current_Bus therefore cannot be taken as a valid index into
    // the buses without a check.
    carousel().OnNextClick();  // past the end (the button cannot be pressed any more)
    EXPECT_EQ(carousel().Current_Bus, 10);
    EXPECT_EQ(busOnShow(), 9);
    EXPECT_EQ(ui().carIndex, 9);

    // Placed by hand, so that a single Prev reaches the first bus. The lower end differs from the
    // upper one: a further OnPrevClick leaves Current_Bus at 0 instead of stepping past it.
    carousel().Current_Bus = 1;
    carousel().OnButtonClick("Prev");
    EXPECT_EQ(busOnShow(), 0);
    EXPECT_FALSE(interactable("Canvas/CarSelection/Previous"));
    EXPECT_TRUE(interactable("Canvas/CarSelection/Next"));
    carousel().OnPrevClick();
    EXPECT_EQ(carousel().Current_Bus, 0);
    EXPECT_EQ(busOnShow(), 0);
    // A direction that is neither Next nor Prev is ignored.
    carousel().OnButtonClick("Sideways");
    EXPECT_EQ(carousel().Current_Bus, 0);
}

TEST_F(Showroom, NextAndPreviousUpdatePriceLabelAndPanel) {
    openMenu();
    ui().StartButton();
    auto* details = get<car_details_bs>("Canvas/CarSelection/Performance");
    // Bus 1 has a price of 300 and reads BUY with its badge; bus 0 reads PLAY and hides the badge,
    // so stepping back must undo all of it.
    carousel().OnButtonClick("Next");
    EXPECT_EQ(buyLabel(), "BUY");
    EXPECT_EQ(text("Canvas/CarSelection/PriceText"), "300");
    EXPECT_TRUE(shown("Canvas/CarSelection/PriceBadge"));
    EXPECT_EQ(details->tempCarId, 1) << "the panel follows Next";
    carousel().OnButtonClick("Prev");
    EXPECT_EQ(buyLabel(), "PLAY");
    EXPECT_FALSE(shown("Canvas/CarSelection/PriceBadge"));
    EXPECT_EQ(details->tempCarId, 0) << "the panel follows Previous";
}

// A bus shown from a thumbnail leaves Next and Previous as the carousel would have.
TEST_F(Showroom, ThumbnailsSetTheCarouselButtonsForTheirBus) {
    openMenu();
    ui().StartButton();
    struct Case {
        int bus;
        bool next, previous;
    };
    // The order makes each step change a button: 9 turns Next off and Previous on, 4 must turn
    // Next on again, and 0 turns Previous off.
    for (Case c : {Case{9, false, true}, Case{4, true, true}, Case{0, true, false}}) {
        SCOPED_TRACE(c.bus);
        ui().OnVehicleClick(c.bus);
        EXPECT_EQ(interactable("Canvas/CarSelection/Next"), c.next);
        EXPECT_EQ(interactable("Canvas/CarSelection/Previous"), c.previous);
    }
}

TEST_F(Showroom, CameraWaitsForTheCarouselThenGlidesAndDragsOnlyInTheMiddle) {
    openMenu();
    ui().StartButton();
    bw::SceneObject* cam = find("Showroom/Camera");
    bw::Vec3 start = cam->transform().position();
    // Drags before any carousel click do not move it.
    bw::InputSystem& input = bw::InputSystem::install(e());
    int finger = input.touchDown({640, 360});
    frames(1);
    input.touchMove(finger, {700, 300});
    frames(10);
    EXPECT_EQ(cam->transform().position(), start);
    EXPECT_EQ(find("Showroom/Anchor/StaticPos")->transform().localPosition(), bw::Vec3::zero());
    input.touchUp(finger);
    frames(2);

    carousel().OnButtonClick("Next");
    seconds(3);
    // The camera glides towards this anchor, so the glide is measured on the camera and drags are
    // measured on the anchor's local position. The glide is only required to end close by, within
    // 0.05.
    bw::Vec3 anchor = find("Showroom/Anchor/StaticPos")->transform().position();
    EXPECT_LT(bw::distance(cam->transform().position(), anchor), 0.05f);
    bw::Vec3 toLook =
        (find("Showroom/Look")->transform().position() - cam->transform().position()).normalized();
    // A dot product of two unit vectors above 0.999 means the camera points within about 2.6
    // degrees of the look target.
    EXPECT_GT(bw::dot(cam->transform().forward(), toLook), 0.999f);

    // A drag that starts in the outer eighth of the width (or tenth of the height) leaves the anchor; one in
    // the middle puts it at the limits' origin (the menu never sets other limits).
    auto& camera = *cam->GetComponent<Bus_Selection_Cam>();
    struct Case {
        bw::Vec2 from;
        bool moves;
    };
    // On a 1280 by 720 screen the margins are 160 and 72. A start at x 100 or at y 50 falls inside
    // a margin and is ignored, while (160, 72) lies exactly on both limits and still counts as the
    // middle.
    for (Case c : {Case{{100, 360}, false}, Case{{640, 50}, false}, Case{{160, 72}, true}}) {
        // The anchor and the camera's stored start are both moved off the origin before each case.
        // Otherwise an anchor still at zero from an earlier drag could not be told from one that
        // this drag moved.
        find("Showroom/Anchor/StaticPos")->transform().setLocalPosition({0.5f, 0.5f, 0});
        camera._targetStartPos = {0.5f, 0.5f, 0};
        finger = input.touchDown(c.from);
        frames(1);
        input.touchMove(finger, c.from + bw::Vec2{80, -40});
        frames(1);
        input.touchUp(finger);
        frames(2);  // Ended, then gone
        bw::Vec3 local = find("Showroom/Anchor/StaticPos")->transform().localPosition();
        EXPECT_EQ(local == bw::Vec3::zero(), c.moves) << c.from.x << "," << c.from.y;
        EXPECT_FALSE(camera._bIsTouch);
    }
}

TEST_F(Showroom, ThumbnailChangesPriceAndPanelButNotTheBusOnShow) {
    openMenu();
    ui().StartButton();
    auto* strip = get<CarSelection_Mini_bs>("Canvas/CarSelection/Strip");
    strip->onMiniCarClick(7);
    EXPECT_EQ(ui().carIndex, 7);
    EXPECT_EQ(buyLabel(), "BUY");
    EXPECT_EQ(text("Canvas/CarSelection/PriceText"), "2500");
    // A thumbnail click only previews: price, label, frame and panel go to bus 7, while the
    // carousel and currentSelectedBus stay on bus 0.
    EXPECT_EQ(busOnShow(), 0);
    EXPECT_EQ(carousel().Current_Bus, 0);
    EXPECT_EQ(UI_manager::currentSelectedBus.get(), find("Showroom/Car_parent/Bus0"));
    EXPECT_EQ(find("Canvas/CarSelection/Strip/T7/Border")->transform().parent(),
              &find("Canvas/CarSelection/Strip/T7")->transform());
    EXPECT_EQ(get<bw::RectTransform>("Canvas/CarSelection/Strip/T7/Border")->sizeDelta, (bw::Vec2{256, 128}));
    EXPECT_EQ(get<car_details_bs>("Canvas/CarSelection/Performance")->tempCarId, 7);
}

TEST_F(Showroom, StripScrollsToTheBusOrToTheEnd) {
    openMenu();
    ui().StartButton();
    auto* strip = get<CarSelection_Mini_bs>("Canvas/CarSelection/Strip");
    auto* bar = get<bw::Scrollbar>("Canvas/CarSelection/Bar");
    strip->moveSliderToThisCar(4);
    EXPECT_FLOAT_EQ(bar->value(), 0.2f);
    // The flag is static, so it also affects the strip that is already open. With it set, the
    // first, a middle and the last bus all scroll to the same end.
    CarSelection_Mini_bs::showLockedCarsFirst = true;
    for (int bus : {0, 4, 9}) {
        strip->moveSliderToThisCar(bus);
        EXPECT_FLOAT_EQ(bar->value(), 1.0f) << bus;
    }
}

TEST_F(Showroom, PerformanceBarsGrowToTheBusValues) {
    openMenu();
    ui().StartButton();
    auto* details = get<car_details_bs>("Canvas/CarSelection/Performance");
    // All values are equal except the acceleration of bus 3, so a bar that read the wrong list or
    // the wrong bus would show 0.25 in place of 0.75.
    details->torcs = details->accelarations = details->suspensions = std::vector<float>(10, 0.25f);
    details->accelarations[3] = 0.75f;
    details->showCarDetailsFor(3);
    // Bars restart from zero width on each call, and the target is reached only after about half a
    // second.
    EXPECT_EQ(find("Canvas/CarSelection/Performance/Acceleration")->transform().localScale().x, 0.0f);
    seconds(0.55);
    EXPECT_NEAR(find("Canvas/CarSelection/Performance/Acceleration")->transform().localScale().x, 0.75f,
                1e-4f);
    EXPECT_NEAR(find("Canvas/CarSelection/Performance/Torque")->transform().localScale().x, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(details->neededAccelaration, 0.75f);
}

TEST_F(Showroom, BusesWithoutGivenValuesTakeThemFromTheirTuning) {
    float t = 0, a = 0, s = 0;
    // With no tuning to read, the result is the emptiest bar, not zero.
    car_details_bs::valuesFromTuning(nullptr, t, a, s);
    EXPECT_FLOAT_EQ(t, car_details_bs::kEmptiestBar);
    openMenu();
    ui().StartButton();
    auto* details = get<car_details_bs>("Canvas/CarSelection/Performance");
    // The test sets no values itself, so the ten entries were filled in by the page, one for each
    // bus.
    ASSERT_EQ(details->torcs.size(), 10u);  // the test buses have no vehicle controller
    EXPECT_FLOAT_EQ(details->torcs[5], car_details_bs::kEmptiestBar);
}

TEST_F(Showroom, VideoUpgradesRaiseABarBelowFullByAFifth) {
    openMenu({.withAdManager = true});
    ui().StartButton();
    auto* details = get<car_details_bs>("Canvas/CarSelection/Performance");
    details->torcs = details->accelarations = details->suspensions = std::vector<float>(10, 0.5f);
    details->showCarDetailsFor(2);
    // Each watched video adds 0.2 while the bar is below 1: 0.5 gives 0.7, then 0.9, then 1.1. The
    // last step may overshoot full, and the fourth video finds the bar at 1.1 and adds nothing.
    const float expected[] = {0.7f, 0.9f, 1.1f, 1.1f};
    for (float want : expected) {
        details->watchVideoForAccelarationClick();
        videoAnswer(true);
        EXPECT_NEAR(details->accelarations[2], want, 1e-5f);
    }
    details->watchVideoForSpeedClick();
    // A video that is not watched to its end leaves the value as it was.
    videoAnswer(false);
    EXPECT_FLOAT_EQ(details->torcs[2], 0.5f);
    details->watchVideoForSuspensionClick();
    videoAnswer(true);
    EXPECT_NEAR(details->suspensions[2], 0.7f, 1e-5f);
    // The upgrade belongs to the bus on the panel; its neighbour keeps 0.5.
    EXPECT_FLOAT_EQ(details->suspensions[1], 0.5f);
    seconds(0.6);
    EXPECT_NEAR(find("Canvas/CarSelection/Performance/Suspension")->transform().localScale().x, 0.7f, 1e-4f);
}

TEST_F(Showroom, CoinOffersPayAfterAWatchedVideo) {
    // Stored before the menu opens, so the page starts from 40 and the 500 coin gift gives 540.
    PlayerPrefs::SetInt(GameEnum::TotalCoins, 40);
    openMenu({.withAdManager = true});
    ui().StartButton();
    auto* page = get<carSelectionUI>("Canvas/CarSelection");
    page->freegiftButtonClick();
    videoAnswer(true);
    EXPECT_EQ(coins(), 540);
    EXPECT_EQ(ui().totalCoins, 540);
    EXPECT_EQ(text("Canvas/Coins"), "540");
    EXPECT_TRUE(toastShown("500 Coins added successfully"));
    // The free gift disappears once taken, whereas the offer for more coins can be tried again
    // after a failed video.
    EXPECT_FALSE(shown("Canvas/CarSelection/FreeGift"));
    page->getMoreCoins();
    videoAnswer(false);
    EXPECT_EQ(coins(), 540);
    page->getMoreCoins();
    videoAnswer(true);
    // The amount is read from the same source as the offer, so the test does not depend on a
    // particular configured reward.
    int more = MenuLinks::rewardToWatchAnotherVideo(carSelectionUI::kMoreCoinsFallback);
    EXPECT_EQ(coins(), 540 + more);
    EXPECT_TRUE(toastShown(std::to_string(more) + " Coins added successfully"));
}

TEST_F(Showroom, PageEntryPopsItsButtonsInAndPulsesTheOfferWithoutStacking) {
    openMenu();
    ui().StartButton();
    frames(2);
    bw::SceneObject* offer = find("Canvas/CarSelection/UnlockAll");
    // Exactly one pulse may run on the offer; a second one would show if entering the page again
    // added a tween to an old one.
    EXPECT_EQ(bw::Tween::count(offer), 1);
    EXPECT_EQ(find("Canvas/CarSelection/MoreCoins")->transform().localScale().x, 0.0f);
    seconds(1);
    EXPECT_NEAR(find("Canvas/CarSelection/MoreCoins")->transform().localScale().x, 1.0f, 1e-4f);
    ui().BackInCarSelection();
    frames(1);
    // Leaving in the middle of a pulse must restore the full size, or the next entry would start
    // from whatever scale the pulse had reached.
    EXPECT_EQ(offer->transform().localScale(), bw::Vec3::one());
    ui().StartButton();
    frames(2);
    EXPECT_EQ(bw::Tween::count(offer), 1);
}

TEST_F(Showroom, PurchaseAnimationFliesInAndOutAndRestsWhenHidden) {
    openMenu();
    ui().StartButton();
    bw::SceneObject* top = find("Canvas/BuyAnimation/Top");
    bw::SceneObject* right = find("Canvas/BuyAnimation/Right");
    // Activating the object is enough to start the animation, so no purchase is needed here.
    find("Canvas/BuyAnimation")->SetActive(true);  // as PLAY/BUY shows it
    frames(1);
    // Both pieces begin outside the 1280 by 720 screen, Top above it and Right beyond its right
    // edge.
    EXPECT_NEAR(top->transform().position().y, 1200, 1e-3f);
    EXPECT_NEAR(right->transform().position().x, 2500, 1e-3f);
    // After 1.8 seconds Top has flown in; two seconds later it is above the screen again, and
    // Right has crossed to the far left.
    seconds(1.8);
    float restY = top->transform().position().y;
    EXPECT_LT(restY, 720);
    seconds(2.0);
    EXPECT_NEAR(top->transform().position().y, 850, 1e-3f);
    EXPECT_NEAR(right->transform().position().x, -1000, 1e-3f);
    find("Canvas/BuyAnimation")->SetActive(false);
    // Hiding puts each piece back at its laid-out place, wherever the flight had taken it, and
    // ends its tweens, which could otherwise go on moving a piece at rest.
    const bw::Vec2 rests[] = {{0, -128}, {0, 128}, {0, -73}, {-144, 50}};
    const char* pieces[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(get<bw::RectTransform>(std::string("Canvas/BuyAnimation/") + pieces[i])->anchoredPosition,
                  rests[i])
            << pieces[i];
    EXPECT_EQ(bw::Tween::count(top), 0);
}

// The celebration of PLAY/BUY belongs to the vehicle page: the theme page (and the level page, the
// online-battle popup and the loading screen after it) opens without it, as does any page left to.
TEST_F(Showroom, ThePurchaseAnimationEndsWithTheVehiclePage) {
    struct Case {
        const char* name;
        int bus;
        bool back;  // Back instead of waiting for the theme page
    };
    for (Case c : {Case{"PLAY", 0, false}, Case{"BUY", 1, false}, Case{"PLAY then Back", 0, true}}) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case tears that state down first and
        // builds its own. The last case is left for the framework to tear down.
        TearDown();
        SetUp();
        // Bus 1 costs 300, so this is just enough for the BUY case.
        PlayerPrefs::SetInt(GameEnum::TotalCoins, 300);
        openMenu();
        ui().StartButton();
        ui().OnVehicleClick(c.bus);
        ui().On_BuyClick();
        frames(1);
        EXPECT_TRUE(shown("Canvas/BuyAnimation"));
        if (c.back) ui().BackInCarSelection();
        seconds(0.6);
        // The theme page opens within 0.6 seconds of PLAY or BUY, but Back cancels that step as
        // well as the animation.
        EXPECT_EQ(shown("Canvas/Themes"), !c.back);
        EXPECT_FALSE(shown("Canvas/BuyAnimation")) << "the celebration is left over the next page";
        // The longer wait covers the rest of the animation's run, so one that came back late would
        // still be noticed.
        seconds(3);
        EXPECT_FALSE(shown("Canvas/BuyAnimation"));
    }
}

}  // namespace
}  // namespace menu_test
