/*
 * Writes the menu test scene as one JSON string, then builds it in a test world and answers
 * questions about it. The string helpers at the top nest child objects inside their parents, and
 * menuSceneJson splices their output into a larger hand-written text. SetUp has to run before
 * openMenu, because the world and the pointers into it exist only between SetUp and TearDown. The
 * query methods look objects up by slash-separated path on each call. Components in the JSON name
 * each other by the same kind of path, so renaming an object means changing each path that
 * mentions it.
 */
#include "menu_fixture.h"

#include "core/pieces/SoundManager.h"
#include "platform/audio/audio.h"

namespace menu_test {

namespace {

// Gives a JSON array of quoted names over the half-open range from..to. list("Bus", 0, 3) returns
// ["Bus0", "Bus1", "Bus2"], and an empty range returns [].
std::string list(const std::string& prefix, int from, int to) {
    std::string s = "[";
    for (int i = from; i < to; ++i) s += (i > from ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
    return s + "]";
}

// Both components and children are the inside of a JSON array, comma-separated and without the
// brackets. Nothing is escaped, so a name holding a quote would break the document. A
// RectTransform comes first in each object, which is why an empty components string still gives a
// valid list.
std::string ui(const std::string& name, const std::string& components, const std::string& children = "",
               bool active = true) {
    std::string s = R"({"name": ")" + name + "\"";
    // The flag is written only for hidden objects; the others rely on the scene loader's default.
    if (!active) s += R"(, "active": false)";
    s += R"(, "components": [{"type": "RectTransform", "sizeDelta": [100, 60]})";
    if (!components.empty()) s += ", " + components;
    s += "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// The calls argument is the inside of the onClick list. An entry is either a quoted "path:method"
// string or an object with "call" and "arg", and several entries are joined by commas, as the
// thumbnails do.
std::string button(const std::string& name, const std::string& calls, const std::string& children = "",
                   bool active = true) {
    return ui(name, R"({"type": "Image"}, {"type": "Button", "onClick": [)" + calls + "]}", children, active);
}

// Makes the buttons for indexes from..to-1, so the adjoining ranges 0-5, 5-10, 10-11 and 11-12
// used below cover twelve buttons without overlap.
std::string levelButtons(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) {
        if (i > from) s += ", ";
        // Index 11, the single button of the Multi group, calls OpenProLevel; indexes 0 to 10 call
        // levelshift.
        std::string method = i == 11 ? "OpenProLevel" : "levelshift";
        // The label counts from one while the argument counts from zero: L4 shows 5 and passes 4.
        // The Lock child is a button of its own, so a click on it reaches ClickOnLockedLevels with
        // no index.
        s += button("L" + std::to_string(i),
                    R"({"call": "Canvas/Levels:)" + method + R"(", "arg": )" + std::to_string(i) + "}",
                    ui("Face", R"({"type": "Text", "text": ")" + std::to_string(i + 1) + "\"}") + ", " +
                        button("Lock", R"("Canvas/Levels:ClickOnLockedLevels")"));
    }
    return s;
}

}  // namespace

std::string menuSceneJson(const MenuOptions& o) {
    std::string buses;
    // Bus0 alone has its own active flag set, but the Car_parent that holds the buses starts
    // inactive. No bus is therefore active in the hierarchy until that parent is switched on.
    for (int i = 0; i < 10; ++i) {
        if (i) buses += ", ";
        buses += R"({"name": "Bus)" + std::to_string(i) + R"(", "active": )" + (i == 0 ? "true" : "false") +
                 R"(, "components": [{"type": "Rigidbody", "mass": 9000}, {"type": "BoxCollider"}]})";
    }
    std::string thumbs;
    for (int i = 0; i < 10; ++i) {
        if (i) thumbs += ", ";
        std::string n = std::to_string(i);
        // One click passes the same index to two receivers, the controller and the thumbnail
        // strip. The Frame child starts active on T0 only, in line with Bus0 being the active bus.
        thumbs += button("T" + n,
                         R"({"call": "Manager:OnVehicleClick", "arg": )" + n +
                             R"(}, {"call": "Canvas/CarSelection/Strip:onMiniCarClick", "arg": )" + n + "}",
                         ui("Frame", R"({"type": "Image"})", "", i == 0));
    }
    const std::string CS = "Canvas/CarSelection";
    // list() puts the number last, but these paths go on with /Frame after it, so they are joined
    // here by hand. They must follow the T0 to T9 names given to the thumbnails above.
    std::string frames = "[";
    for (int i = 0; i < 10; ++i)
        frames += (i ? ", \"" : "\"") + CS + "/Strip/T" + std::to_string(i) + "/Frame\"";
    frames += "]";
    // The raw string is cut wherever generated text goes in. Two objects are called Showroom: the
    // root one holds the 3D buses, and Canvas/CarSelection/Showroom holds the BusSelectionHandler,
    // so the full path matters. The prices are inserted as they are and must already be a JSON
    // array; the default has ten entries, one for each entry of cars.
    std::string s =
        R"({"objects": [
  {"name": "Manager", "components": [{"type": "UI_manager",
    "busSelectionHandler": "Canvas/CarSelection/Showroom",
    "MenuPanel": "Canvas/Menu", "SettingsPanel": "Canvas/Settings", "StorePanel": "Canvas/Store",
    "CarSelection": "Canvas/CarSelection", "LevelsThemePage": "Canvas/Themes", "LevelSelection": "Canvas/Levels",
    "backGround": "Canvas/BackGround", "Black": "Canvas/Black",
    "Quality": "Canvas/Settings/Quality", "muteToggle": "Canvas/Settings/MuteFace",
    "volumeSlider": "Canvas/Settings/Volume",
    "cars": )" +
        list("Showroom/Car_parent/Bus", 0, 10) + R"(,
    "Next": "Canvas/CarSelection/Next", "Previous": "Canvas/CarSelection/Previous",
    "Car_parent": "Showroom/Car_parent", "BuyButton": "Canvas/CarSelection/BuyButton",
    "carCost": )" +
        o.prices + R"(, "carPriceOvelay": "Canvas/CarSelection/PriceBadge",
    "CarPriceText": "Canvas/CarSelection/PriceText", "totalCoinsText": "Canvas/Coins",
    "Pop_up": "Canvas/NotEnough", "BuyAnimation": "Canvas/BuyAnimation",
    "unlockAllCarsButton": "Canvas/CarSelection/UnlockAll", "unlockAllLevelsButton": "Canvas/Levels/UnlockAll",
    "proLevelInfoPopup": "Canvas/ProInfo", "proLevelInfoText": "Canvas/ProInfo/Text",
    "propsAll": "Showroom/Props", "WatchVideobuttonforBusUnlock": "Canvas/CarSelection/VideoUnlock",
    "purchasedPopup": "Canvas/Purchased", "watchVideoButton": "Canvas/CarSelection/UnlockOffer",
    "CloseButton": "Canvas/CarSelection/UnlockOfferClose",
    "busSelectedButtons": )" +
        frames + R"(}]},
  {"name": "Sounds", "components": [{"type": "SoundManager"}]},
  {"name": "Showroom", "children": [
    {"name": "Car_parent", "active": false, "children": [)" +
        buses + R"(]},
    {"name": "Props", "active": false},
    {"name": "Anchor", "position": [5, 3, -8], "children": [{"name": "StaticPos"}]},
    {"name": "Look", "position": [0, 1, 0]},
    {"name": "Camera", "position": [10, 6, -14], "components": [
      {"type": "Bus_Selection_Cam", "StaticPos": "Showroom/Anchor/StaticPos", "target": "Showroom/Look"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    )" + ui("Black", R"({"type": "Image", "raycastTarget": false})") +
        R"(,
    )" + ui("BackGround", R"({"type": "Image", "raycastTarget": false})") +
        R"(,
    )" + ui("Menu", "") +
        R"(,
    )" +
        ui("Settings", "",
           ui("Quality", R"({"type": "Slider"})") + ", " +
               ui("Volume",
                  R"({"type": "Slider", "value": 1.0, "onValueChanged": [{"call": "Manager:VolumeSlider", "arg": 1.0}]})") +
               ", " + ui("MuteFace", R"({"type": "Image", "sprite": "sound_on"})"),
           false) +
        R"(,
    )" + ui("Store", "", "", false) +
        R"(,
    )" +
        ui("CarSelection",
           R"({"type": "carSelectionUI", "unlock_all": "Canvas/CarSelection/UnlockAll",
                "buttons": ["Canvas/CarSelection/FreeGift", "Canvas/CarSelection/MoreCoins"],
                "freeGiftButton": "Canvas/CarSelection/FreeGift",
                "currentCarDetails": "Canvas/CarSelection/Performance"})",
           button("Next", R"({"call": "Canvas/CarSelection/Showroom:OnButtonClick", "arg": "Next"})") + ", " +
               button("Previous",
                      R"({"call": "Canvas/CarSelection/Showroom:OnButtonClick", "arg": "Prev"})") +
               ", " + ui("Showroom", R"({"type": "BusSelectionHandler", "NextBTN": "Canvas/CarSelection/Next",
                                   "PreBTN": "Canvas/CarSelection/Previous", "_tAvaliableCoinCount": "Canvas/Coins"})") +
               ", " +
               button("BuyButton", R"("Manager:On_BuyClick")",
                      ui("Label", R"({"type": "Text", "text": "PLAY"})")) +
               ", " + ui("PriceBadge", R"({"type": "Image"})") + ", " +
               ui("PriceText", R"({"type": "Text"})") + ", " +
               button("VideoUnlock", R"("Manager:ClickOnWatchVideoBikeUnlock")", "", false) + ", " +
               button("UnlockOffer", R"("Manager:watchVideoToUnlockCarNow_Click")", "", false) + ", " +
               button("UnlockOfferClose", R"("Manager:watchVideoToUnlockCarCloseClick")", "", false) + ", " +
               button("UnlockAll", R"("Canvas/CarSelection:UnlockAllCars_BtnClick")") + ", " +
               button("FreeGift", R"("Canvas/CarSelection:freegiftButtonClick")") + ", " +
               button("MoreCoins", R"("Canvas/CarSelection:getMoreCoins")") + ", " +
               ui("Performance",
                  R"({"type": "car_details_bs", "torc": "Canvas/CarSelection/Performance/Torque",
                       "accelaration": "Canvas/CarSelection/Performance/Acceleration",
                       "suspension": "Canvas/CarSelection/Performance/Suspension"})",
                  ui("Torque", R"({"type": "Image"})") + ", " + ui("Acceleration", R"({"type": "Image"})") +
                      ", " + ui("Suspension", R"({"type": "Image"})")) +
               ", " +
               ui("Strip",
                  R"({"type": "ScrollRect", "horizontalScrollbar": "Canvas/CarSelection/Bar"},
                      {"type": "CarSelection_Mini_bs", "myScrollRect": "Canvas/CarSelection/Strip",
                       "selectionBorder": "Canvas/CarSelection/Strip/Border",
                       "allButtons": )" +
                      list(CS + "/Strip/T", 0, 10) + "}",
                  thumbs + ", " + ui("Border", R"({"type": "Image"})")) +
               ", " + ui("Bar", R"({"type": "Image"}, {"type": "Scrollbar"})"),
           false) +
        R"(,
    )" +
        ui("Themes", R"({"type": "LevelsThemePage", "level_Selection_UI": "Canvas/Levels",
                          "buttons": ["Canvas/Themes/Forest", "Canvas/Themes/City"]})",
           button("Forest", R"("Canvas/Themes:forestThemeBtnClick")") + ", " +
               button("City", R"("Canvas/Themes:CityThemeBtnClick")") + ", " +
               button("Bonus", R"("Canvas/Themes:BonusLevelButtonClicked")") + ", " +
               button("Battle", R"("Canvas/Themes:MultiplierButtonClicked")") + ", " +
               button("Back", R"("Canvas/Themes:BackButtonClick")"),
           false) +
        R"(,
    )" +
        ui(
            "Levels",
            R"({"type": "Level_selection_UI", "fakeLoadingImg": "Canvas/FakeLoading",
                          "unlockButton": "Canvas/Levels/UnlockAll", "backButton": "Canvas/Levels/Back",
                          "buttons": [)" +
                [] {
                    std::string b;
                    // Names the parent of each level button by index. It has to agree with the
                    // ranges passed to levelButtons below, or a path would point at an object the
                    // scene does not have.
                    const char* groups[] = {"Forest", "Forest", "Forest", "Forest", "Forest", "City",
                                            "City",   "City",   "City",   "City",   "Bonus",  "Multi"};
                    // Index 7, for example, gives Canvas/Levels/City/L7, which levelButtons(5, 10)
                    // creates under City.
                    for (int i = 0; i < 12; ++i)
                        b += (i ? ", \"" : "\"") + std::string("Canvas/Levels/") + groups[i] + "/L" +
                             std::to_string(i) + "\"";
                    return b;
                }() +
                R"(],
                          "forestLevesObject": "Canvas/Levels/Forest", "cityLevelsObject": "Canvas/Levels/City",
                          "BonusLevelObject": "Canvas/Levels/Bonus", "MultiplierLevel": "Canvas/Levels/Multi"})",
            ui("Forest", "", levelButtons(0, 5)) + ", " + ui("City", "", levelButtons(5, 10), false) + ", " +
                ui("Bonus", "", levelButtons(10, 11), false) + ", " +
                ui("Multi", "", levelButtons(11, 12), false) + ", " +
                button("UnlockAll", R"("Canvas/Levels:UnlockAllLevels_BtnClick")") + ", " +
                button("Back", R"("Manager:LevelSelection_back")"),
            false) +
        R"(,
    )" + ui("Coins", R"({"type": "Text", "text": "0"})") +
        R"(,
    )" + ui("NotEnough", R"({"type": "Image"})", "", false) +
        R"(,
    )" + ui("Purchased", R"({"type": "Image"})", "", false) +
        R"(,
    )" + ui("ProInfo", R"({"type": "Image"})", ui("Text", R"({"type": "Text"})"), false) +
        R"(,
    )" +
        ui("BuyAnimation",
           R"({"type": "Buy", "Objects": ["Canvas/BuyAnimation/Top", "Canvas/BuyAnimation/Bottom",
                                                             "Canvas/BuyAnimation/Left", "Canvas/BuyAnimation/Right"]})",
           ui("Top", R"({"type": "Image"})") + ", " + ui("Bottom", R"({"type": "Image"})") + ", " +
               ui("Left", R"({"type": "Image"})") + ", " + ui("Right", R"({"type": "Image"})"),
           false) +
        R"(,
    )" + ui("FakeLoading", R"({"type": "Image"})", "", false) +
        R"(,
    )" +
        ui("Battle", R"({"type": "OnlineBattleWelcome", "popupSet": "Canvas/Battle/Popup",
                          "popUpInfoText": "Canvas/Battle/Popup/Info", "StartsDate": "Canvas/Battle/Popup/Date",
                          "needToComplee": "Canvas/Battle/Popup/NeedMore"})",
           ui("Popup", "",
              ui("Info", R"({"type": "Text"})") + ", " + ui("Date", R"({"type": "Text"})") + ", " +
                  ui("NeedMore", R"({"type": "Image"})", "", false))) +
        R"(
  ]})";
    // The text so far closes the Canvas object but leaves the "objects" array open, so another
    // root can be appended after a comma. The InAppController comes along as a child of Ads, and
    // its path Ads/Store is distinct from the page Canvas/Store.
    if (o.withAdManager)
        s += R"(, {"name": "Ads", "components": [{"type": "AdManager"}], "children": [
                  {"name": "Store", "components": [{"type": "InAppController"}]}]})";
    // Closes the "objects" array and the document, with or without the Ads root.
    s += "]}";
    return s;
}

// May run more than once in a test. emplace destroys the world held before it builds the next, and
// the counter is raised before use, so the first data folder ends in /run1 and the second in
// /run2.
void MenuFixture::SetUp() {
    // A fresh store for every set-up, also when a table test sets up again for each of its cases.
    world_.emplace(bw::test::WorldOptions{.dataDir = dir_.str() + "/run" + std::to_string(++runs_),
                                          .bindEngineSlot = true});
    // Both pointers lead into the world just built. They have to be fetched again after each
    // emplace, since the earlier ones died with the earlier world.
    log_ = &world_->log();
    content_ = &world_->content();
    // Each default sound gets a clip made in memory under its own name, so playing one by name
    // needs no audio file. The clips belong to the current engine's audio system and are therefore
    // added again for each new world.
    for (const auto& s : SoundManager::defaultSounds())
        bw::AudioSystem::of(e()).addClip(
            bw::AudioClip::fromSamples(s.name, 8000, 1, std::vector<float>(16000, 0.1f)));
}

// The pointers are cleared before the world they lead into is destroyed. After the reset, e() and
// the helpers built on it must not be called until SetUp has run again.
void MenuFixture::TearDown() {
    log_ = nullptr;
    content_ = nullptr;
    world_.reset();
}

void MenuFixture::openMenu(const MenuOptions& options) {
    // This flag is static and outlives the world. Writing it on each call, also when it is false,
    // keeps the value of an earlier test from carrying over, and writing it before the build lets
    // components see it from their creation.
    GameEnum::fromGameOver = options.fromGameOver;
    content_->buildSceneFromString(menuSceneJson(options), "menu test scene");
    // One frame covers the components' first-frame work. The 0.15 s that follow leave a margin
    // over the 0.1 s the buses take to appear.
    frames(1);
    seconds(0.15);
}

// Splits at the first slash: "Canvas/Levels/Back" looks for the root Canvas and then for
// "Levels/Back" below it. If a root of that name lacks the child, the search goes on to the next
// root with the same name. Returns null when nothing matches.
bw::SceneObject* MenuFixture::find(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (bw::SceneObject* r : e().roots()) {
        if (r->name() != root || r->destroyed()) continue;
        // Has to come before the child lookup. Without a slash, npos + 1 wraps to 0, and the
        // root's own name would be searched for among its children.
        if (slash == std::string::npos) return r;
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Takes the parents into account: an object whose own flag is on but whose page is hidden does not
// count as shown. A path that matches nothing gives false as well.
bool MenuFixture::shown(const std::string& path) {
    bw::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
}

std::string MenuFixture::text(const std::string& path) {
    // The placeholder keeps a missing object or Text component apart from a label that is present
    // but empty.
    auto* t = get<bw::Text>(path);
    return t ? t->text() : "<no label>";
}

// Reads the button's own flag only, so a button on a hidden page can still report true. Without
// the object or its Button component the answer is false.
bool MenuFixture::interactable(const std::string& path) {
    auto* b = get<bw::Button>(path);
    return b && b->interactable;
}

// Goes on after the first hit because a second one changes the answer. With only Bus3 shown it
// returns 3; with Bus3 and Bus4 shown it returns -1 on reaching Bus4.
int MenuFixture::busOnShow() {
    int shownIndex = -1;
    for (int i = 0; i < 10; ++i)
        if (shown("Showroom/Car_parent/Bus" + std::to_string(i))) {
            if (shownIndex >= 0) return -1;
            shownIndex = i;
        }
    return shownIndex;
}

void MenuFixture::videoAnswer(bool rewarded) {
    // Needs a scene opened with withAdManager. A failed ASSERT leaves this helper only, not the
    // test that called it, and it compiles here because the method returns void.
    ASSERT_TRUE(AdManager::instance);
    AdManager::instance->VideoWatchedSuccessfully(rewarded);
    frames(2);
}

// Compares the whole string with the toast text held at this moment, so a toast that a later one
// has replaced no longer matches.
bool MenuFixture::toastShown(const std::string& t) { return bw::UISystem::of(e()).toastText() == t; }

}  // namespace menu_test
