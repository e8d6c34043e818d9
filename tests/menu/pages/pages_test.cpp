// The menu pages' entry animations (main menu, settings, store), the store's purchase buttons, the
// main menu's sound, rating and sharing buttons and its cross-promotion slot.
#include "menu/pages/MenuUI.h"
#include "menu/pages/SettingsUI.h"
#include "menu/pages/StoreUi.h"
#include "monetisation/store/InAppController.h"
#include "tests/menu/motion/motion_fixture.h"
#include "online/video/BWK_VideoAd_bs.h"

namespace {

using bw::Vec3;

// Scale of a pop-in (scale-from 0 with a spring over 0.5 s) `since` seconds after it was started.
float popAt(double since, double delay, float rest) {
    // Until its delay is over a button stays flat, as the entry sets it to 0 when it starts.
    if (since < delay) return 0.0f;
    // With a delay of 0.2 s, 0.45 s after the start is the fraction 0.5 of the spring. The
    // fraction is not clamped here: 0.95 s with a delay of 0.1 s gives 1.7, so the expected value
    // after the end rests on easeValue.
    return bw::easeValue(bw::Ease::spring, 0.0f, rest, static_cast<float>((since - delay) / 0.5));
}

// The page starts inactive, so each test decides when the entry begins. B1 has a scale of its own,
// (2, 2, 1), to tell a return to the button's own scale from a return to 1. The menu pointer stays
// null until a test fetches it.
struct MenuPageTest : MotionTest {
    bw::SceneObject* page = nullptr;
    MenuUI* menu = nullptr;
    void SetUp() override {
        MotionTest::SetUp();
        sounds();
        scene(R"({"objects": [
            {"name": "Video", "components": [{"type": "BWK_VideoAd_bs"}]},
            {"name": "Menu", "active": false,
             "components": [{"type": "MenuUI", "buttons": ["Menu/B0", "Menu/B1", "Menu/B2"], "Startbutton": "Menu/Play",
                             "StartAfter": 2, "forMenuPromoVideo": "Menu/Promo"}],
             "children": [{"name": "B0"}, {"name": "B1", "scale": [2, 2, 1]}, {"name": "B2"}, {"name": "Play"},
                          {"name": "Promo", "components": [{"type": "BWKVideoAdButton"}]}]}]})");
        page = find("Menu");
    }
    Vec3 scaleOf(const std::string& name) { return find("Menu/" + name)->transform().localScale(); }
};

TEST_F(MenuPageTest, ButtonsPopInOneAfterAnotherAfterStartAfter) {
    page->SetActive(true);
    menu = page->GetComponent<MenuUI>();
    double shown = now();
    at(shown + 1.95);
    EXPECT_EQ(scaleOf("B0"), Vec3(1, 1, 1)) << "untouched until StartAfter";
    at(shown + 2.0);
    // Expected values are worked out from the clock actually reached, here and in the loop below,
    // not from the time asked for, because the clock moves in whole frames.
    double start = now();
    for (const char* b : {"B0", "B1", "B2", "Play"}) EXPECT_EQ(scaleOf(b).x, 0.0f) << b << " starts flat";
    EXPECT_EQ(scaleOf("B1").z, 1.0f) << "z is kept";
    struct Button {
        const char* name;
        double delay;  // s: (StartAfter + i) x 0.1, the play button 0.1
        float rest;
    };
    // StartAfter counts twice: it holds the whole entry back by 2 s and is also part of each
    // button's delay, so B1 waits a further (2 + 1) x 0.1 = 0.3 s. The play button has a fixed 0.1
    // s and so moves first.
    const Button buttons[] = {{"B0", 0.2, 1}, {"B1", 0.3, 2}, {"B2", 0.4, 1}, {"Play", 0.1, 1}};
    // The samples fall between the delays: at 0.05 s nothing has moved, at 0.15 s only the play
    // button has, and each of the next ones adds a button. The last pop ends at 0.4 + 0.5 = 0.9 s,
    // before the sample at 0.95 s.
    for (double c : {0.05, 0.15, 0.25, 0.35, 0.45, 0.6, 0.75, 0.95}) {
        at(start + c);
        double since = now() - start;
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(since));
            EXPECT_NEAR(scaleOf(b.name).x, popAt(since, b.delay, b.rest), 2e-3f);
            EXPECT_NEAR(scaleOf(b.name).y, popAt(since, b.delay, b.rest), 2e-3f);
        }
    }
    at(start + 1.0);
    EXPECT_EQ(scaleOf("B1"), Vec3(2, 2, 1));
    EXPECT_EQ(scaleOf("Play"), Vec3(1, 1, 1));
}

TEST_F(MenuPageTest, HiddenMidEntryTheButtonsRestAndTheNextShowingPlaysTheEntryAgain) {
    page->SetActive(true);
    at(2.25);  // B0 and B1 still flat, the play button half-way
    page->SetActive(false);
    EXPECT_EQ(scaleOf("B0"), Vec3(1, 1, 1)) << "put back at rest, not left flat";
    EXPECT_EQ(scaleOf("B1"), Vec3(2, 2, 1));
    // Late enough for the interrupted entry to have run to its end, had it not been cancelled.
    at(5);
    EXPECT_EQ(scaleOf("B0"), Vec3(1, 1, 1)) << "the pending entry was called off with the page";
    page->SetActive(true);
    double shown = now();
    // StartAfter, B0's delay, the pop itself and a margin add up to 3.0 s. The margin also covers
    // B1, which ends at 2.0 + 0.3 + 0.5 = 2.8 s.
    at(shown + 2.0 + 0.2 + 0.5 + 0.3);
    EXPECT_EQ(scaleOf("B0"), Vec3(1, 1, 1));
    EXPECT_EQ(scaleOf("B1"), Vec3(2, 2, 1)) << "the entry ends at each button's own scale again";
}

TEST_F(MenuPageTest, PromotionVideoShowsInTheSlotWhileThePageIsShown) {
    // The slot is a static reference, so it is checked to be empty before the page is first shown.
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(), nullptr);
    page->SetActive(true);
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(), find("Menu/Promo")->GetComponent<BWKVideoAdButton>());
    page->SetActive(false);
    auto* tile = find("Menu/Promo")->GetComponent<BWKVideoAdButton>();
    // Hiding the page does not clear the reference, so a tile being remembered does not mean it is
    // visible; isShowing tells the two apart.
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(), tile) << "a hidden tile stays remembered";
    EXPECT_FALSE(tile->isShowing());
}

// Stand-ins for the rating and sharing pages: they count their openings.
struct RatePage : bw::Component {
    int opened = 0;
    void Open() { ++opened; }
    // Publishes Open under its name, so that it can be called by string without knowing the
    // component's type.
    static void methods(bw::Methods<RatePage>& m) { m("Open", &RatePage::Open); }
};
// A separate type with a counter of its own, so that an opening can be put down to one page or the
// other.
struct SharePage : bw::Component {
    int opened = 0;
    void Open() { ++opened; }
    static void methods(bw::Methods<SharePage>& m) { m("Open", &SharePage::Open); }
};

TEST_F(MenuPageTest, ButtonsClickAndOpenTheRatingAndSharingPages) {
    page->SetActive(true);
    menu = page->GetComponent<MenuUI>();
    struct Case {
        const char* method;
        bool ratingOpens, sharingOpens;
    };
    // The table is run twice, first with neither page in the scene and then with both. The first
    // two methods open neither page in either run.
    const Case cases[] = {{"Show_Acheivement", false, false},
                          {"Show_LeaderBoard", false, false},
                          {"RateButtonClicked", true, false},
                          {"ShareButtonClicked", false, true}};
    // Without the pages the buttons only click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Stops the click left over from the previous case; otherwise playing("CLICK") could be
        // true without this method having played anything.
        SoundManager::_instance->Stop("CLICK");
        ASSERT_TRUE(menu->callMethod(c.method));
        EXPECT_TRUE(playing("CLICK"));
    }
    // The pages are created only after the menu has been shown and used, so the buttons have to
    // look for them at the click and cannot rely on a search made at start-up.
    auto* popups = engine.CreateObject("Popups");
    auto* hidden = engine.CreateObject("RatePopup", &popups->transform());
    auto* rate = hidden->AddComponent<RatePage>();
    auto* share = engine.CreateObject("SharePopup", &popups->transform())->AddComponent<SharePage>();
    hidden->SetActive(false);  // a hidden page opens all the same
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The counters keep running through all cases, so each case compares with the values from
        // just before its call.
        int r = rate->opened, s = share->opened;
        menu->callMethod(c.method);
        EXPECT_EQ(rate->opened - r, c.ratingOpens ? 1 : 0);
        EXPECT_EQ(share->opened - s, c.sharingOpens ? 1 : 0);
    }
}

// sounds() is not called here, unlike in the page tests above, so the click has no SoundManager to
// go to. The calls must return without logging an error.
TEST_F(MotionTest, MenuButtonsWorkWithoutASoundManager) {
    scene(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuUI"}]}]})");
    get<MenuUI>("Menu")->RateButtonClicked();
    get<MenuUI>("Menu")->Show_LeaderBoard();
    EXPECT_EQ(errors(), 0u);
}

// --- Settings -----------------------------------------------------------------------------------

TEST_F(MotionTest, SettingsElementsSlideInFromTheRightAndButtonsPopIn) {
    scene(R"({"objects": [{"name": "Settings", "active": false,
        "components": [{"type": "SettingsUI", "LeftElements": ["Settings/L0", "Settings/L1"],
                        "Scalebuttons": ["Settings/S0", "Settings/S1"], "distance": 4, "startAfter": 1}],
        "children": [{"name": "L0", "position": [1, 2, 3]}, {"name": "L1", "position": [0, -1, 0]},
                     {"name": "S0"}, {"name": "S1", "scale": [1, 1, 5]}]}]})");
    bw::SceneObject* page = find("Settings");
    // The parent sits at the origin, so these world positions can be compared directly with the
    // positions in the JSON.
    auto pos = [&](const char* n) { return find(std::string("Settings/") + n)->transform().position(); };
    auto scl = [&](const char* n) { return find(std::string("Settings/") + n)->transform().localScale(); };
    page->SetActive(true);
    double shown = now();
    at(shown + 0.95);
    EXPECT_EQ(pos("L0"), Vec3(1, 2, 3));
    at(shown + 1.0);
    double start = now();
    // L0 rests at x = 1 and starts at 1 + 4 = 5; L1 rests at 0 and starts at 4. Only x is moved.
    EXPECT_EQ(pos("L0"), Vec3(5, 2, 3)) << "starts distance to the right";
    EXPECT_EQ(pos("L1"), Vec3(4, -1, 0));
    // The buttons start flat in x and y only; the z scale of 5 is kept.
    EXPECT_EQ(scl("S1"), Vec3(0, 0, 5));
    for (double c : {0.01, 0.1, 0.2, 0.3, 0.4, 0.5, 0.65, 0.8}) {
        at(start + c);
        double since = now() - start;
        SCOPED_TRACE(since);
        // Gives the remaining offset from the resting place, which falls from 4 to 0. The delays
        // are (i + 0.2) x 0.1, so L0 sets off after 0.02 s and L1 after 0.12 s.
        auto slide = [&](int i) {
            double d = (i + 0.2) * 0.1;
            if (since < d) return 4.0f;
            return bw::easeValue(bw::Ease::spring, 4.0f, 0.0f, static_cast<float>((since - d) / 0.5));
        };
        EXPECT_NEAR(pos("L0").x, 1.0f + slide(0), 2e-3f);
        EXPECT_NEAR(pos("L1").x, 0.0f + slide(1), 2e-3f);
        EXPECT_FLOAT_EQ(pos("L0").y, 2.0f);
        // The buttons come one step later than the sliding elements: S0 waits 0.12 s and S1 0.22
        // s. The last one ends at 0.72 s, so everything rests by the sample at 0.8 s.
        EXPECT_NEAR(scl("S0").x, popAt(since, (1 + 0 + 0.2) * 0.1, 1), 2e-3f);
        EXPECT_NEAR(scl("S1").y, popAt(since, (1 + 1 + 0.2) * 0.1, 1), 2e-3f);
    }
    at(start + 1.0);
    EXPECT_EQ(pos("L1"), Vec3(0, -1, 0));
    EXPECT_EQ(scl("S1"), Vec3(1, 1, 5));

    // Hidden half-way through, shown again: the slide starts from the resting place again.
    page->SetActive(false);
    page->SetActive(true);
    // Past startAfter by 0.05 s, when L0, with its delay of 0.02 s, has already left its starting
    // point.
    at(now() + 1.0 + 0.05);
    page->SetActive(false);
    EXPECT_EQ(pos("L0"), Vec3(1, 2, 3));
    page->SetActive(true);
    at(now() + 1.0);
    EXPECT_NEAR(pos("L0").x, 5.0f, 0.05f)
        << "distance to the right of the resting place, not of where it stopped";
}

// --- Store ------------------------------------------------------------------------------------------

struct StorePageTest : MotionTest {
    StoreUi* store = nullptr;
    void SetUp() override {
        MotionTest::SetUp();
        // The coin rests at 30 degrees about y, so a turn about x has to end at that rotation and
        // not merely at zero. The purchase controller is a separate root object that is active
        // from the start, while the store page waits to be shown.
        scene(R"({"objects": [
            {"name": "Purchases", "components": [{"type": "InAppController"}]},
            {"name": "Store", "active": false,
             "components": [{"type": "StoreUi", "buttons": ["Store/A", "Store/B"], "Graphics": ["Store/Coin"], "StartAfter": 0.5}],
             "children": [{"name": "A"}, {"name": "B"}, {"name": "Coin", "rotation": [0, 30, 0]}]}]})");
    }
};

TEST_F(StorePageTest, ButtonsPopInAndPicturesTurnOnceAboutX) {
    bw::SceneObject* page = find("Store");
    page->SetActive(true);
    store = page->GetComponent<StoreUi>();
    // The static max refers to the store once the page has been shown.
    EXPECT_EQ(StoreUi::max.get(), store);
    bw::Transform& coin = find("Store/Coin")->transform();
    bw::Quat rest = coin.localRotation();
    at(0.5);
    double start = now();
    for (double c : {0.05, 0.1, 0.3, 0.5, 0.7, 0.9}) {
        at(start + c);
        double since = now() - start;
        SCOPED_TRACE(since);
        // The step here is 0.2 s, so with a StartAfter of 0.5 the delays after the start are 0.5 x
        // 0.2 = 0.1 s for A and 1.5 x 0.2 = 0.3 s for B.
        EXPECT_NEAR(find("Store/A")->transform().localScale().x, popAt(since, 0.5 * 0.2, 1), 2e-3f);
        EXPECT_NEAR(find("Store/B")->transform().localScale().x, popAt(since, 1.5 * 0.2, 1), 2e-3f);
    }
    // Half-way through the turn. A picture that never moved would also pass the check at the end,
    // so the movement has to be seen here.
    at(start + 0.75);
    EXPECT_GT(bw::angle(coin.localRotation(), rest), 1.0f) << "turning";
    at(start + 1.5);
    EXPECT_NEAR(bw::angle(coin.localRotation(), rest), 0.0f, 0.05f) << "one full turn in 1.5 s";
    // A finished turn must leave no tween running on the picture.
    EXPECT_FALSE(bw::Tween::isTweening(&coin.gameObject()));
}

TEST_F(StorePageTest, PurchaseButtonsBuyTheirNonConsumableProduct) {
    find("Store")->SetActive(true);
    store = get<StoreUi>("Store");
    auto* purchases = get<InAppController>("Purchases");
    struct Case {
        const char* button;
        int product;
    };
    const Case cases[] = {{"NoAdsButton", 0},
                          {"UnlockAllCars_BtnClick", 1},
                          {"UnlockAllLevels_BtnClick", 2},
                          {"UnlockAllLevelsAndCars_BtnClick", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reset to a value that is no product index, so a button that buys nothing cannot pass on
        // the result of the case before it.
        purchases->lastInAppIndex = -1;
        // Calls the method by its name, the way a button's onClick entry in a scene names it.
        ASSERT_TRUE(store->callMethod(c.button));
        EXPECT_EQ(purchases->lastInAppIndex, c.product);
        EXPECT_TRUE(purchases->lastNonConsumable);
        EXPECT_EQ(purchases->ClickedBuyBtn.get(), nullptr);
    }
}

// The purchase buttons show the price texts the purchase controller stored at the store's last
// initialisation; a product without one keeps the scene's text.
TEST_F(MotionTest, StoreButtonsShowTheStoredPriceTexts) {
    // The number at the end of the key is the position in PriceTxt. Prices are stored for 0 and 2
    // but not for 1, so a gap in the middle must not shift the later label.
    PlayerPrefs::SetString("nonConsumableProducts_0", "$1.99");
    PlayerPrefs::SetString("nonConsumableProducts_2", "2,99 €");
    scene(R"({"objects": [{"name": "Store", "active": false,
        "components": [{"type": "StoreUi", "PriceTxt": ["Store/A/Label", "Store/B/Label", "Store/C/Label"]}],
        "children": [{"name": "A", "children": [{"name": "Label", "components": [{"type": "Text", "text": "BUY"}]}]},
                     {"name": "B", "children": [{"name": "Label", "components": [{"type": "Text", "text": "BUY"}]}]},
                     {"name": "C", "children": [{"name": "Label", "components": [{"type": "Text", "text": "BUY"}]}]}]}]})");
    // Returns a copy, so a result does not change when the label does.
    auto label = [this](const char* path) { return std::string(get<bw::Text>(path)->text()); };
    EXPECT_EQ(label("Store/A/Label"), "BUY") << "before the page is shown";
    find("Store")->SetActive(true);
    EXPECT_EQ(label("Store/A/Label"), "$1.99");
    EXPECT_EQ(label("Store/B/Label"), "BUY") << "no stored price";
    EXPECT_EQ(label("Store/C/Label"), "2,99 €");
    // A later initialisation's prices show the next time the page opens.
    PlayerPrefs::SetString("nonConsumableProducts_1", "$3.99");
    // The texts are filled in when the page becomes active, so a price stored while it is open
    // needs a hide and a show to appear.
    find("Store")->SetActive(false);
    find("Store")->SetActive(true);
    EXPECT_EQ(label("Store/B/Label"), "$3.99");
}

// No InAppController is in this scene, so the purchase has no receiver; the click must be dropped
// without an error in the log.
TEST_F(MotionTest, StoreButtonsDoNothingWithoutAPurchaseController) {
    scene(R"({"objects": [{"name": "Store", "components": [{"type": "StoreUi"}]}]})");
    get<StoreUi>("Store")->NoAdsButton();
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
