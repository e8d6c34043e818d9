/*
 * Builds a fresh engine for each launch, loads the start scene into it and gives the tests helpers
 * that step frames and look up, read or tap scene objects by path. launch installs the settings,
 * interface, device, ad and store services before it loads the scene, and shutDown releases them
 * and clears the static bindings. Launches of one test share the data folder, so saved settings
 * carry over while objects and statics do not. The helpers dereference the engine and therefore
 * need a launch first.
 */
#include "monetisation_fixture.h"

#include "app/PlatformSetup.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

namespace monetisation_test {

void MonetisationFixture::SetUp() { resetGameStatics(); }

void MonetisationFixture::TearDown() { shutDown(); }

// The content library holds a reference to the engine, so it goes first. PlayerPrefs and
// EngineSlot are then unbound so that static code keeps no pointer to freed objects. Calling this
// twice is harmless, which matters because TearDown follows tests that shut down themselves.
void MonetisationFixture::shutDown() {
    content_.reset();
    engine_.reset();
    log_.reset();
    PlayerPrefs::bind(nullptr);
    EngineSlot::resetStatics();
    resetGameStatics();
}

void MonetisationFixture::launch(const Launch& l, bool kill) {
    if (engine_) {
        if (kill) {
            // What a kill leaves: the settings of frames already ended are committed, nothing else.
            content_.reset();
            engine_.reset();
        }
        shutDown();
    }
    engine_ = std::make_unique<bw::Engine>();
    log_ = std::make_unique<bw::test::LogCapture>(*engine_);
    auto& prefs = bw::PrefsSystem::install(*engine_, data_);
    PlayerPrefs::bind(&prefs.prefs());
    bw::TweenSystem::of(*engine_);
    bw::UISystem::of(*engine_);
    EngineSlot::bind(engine_.get());
    bw::DeviceService::install(*engine_, {false, data_ + "/installed-apps.txt"});
    bw::HouseAdNetwork::install(*engine_, l.ads);
    bw::StoreOptions so;
    so.dataDir = data_;
    so.catalogueFile = std::string(MONETISATION_CONTENT_DIR) + "/store/catalogue.json";
    so.config = l.store;
    bw::LocalStore::install(*engine_, so);
    // The registry outlives the engines, so a second launch on the same fixture must not register
    // the types again.
    if (!registered_) {
        registerPlatformTypes(registry_);
        registerCoreTypes(registry_);
        registered_ = true;
    }
    content_ = std::make_unique<bw::ContentLibrary>(*engine_, registry_, MONETISATION_CONTENT_DIR);
    engine_->addScene({"Start", 0, [this](bw::Engine&) { content_->buildSceneFile("scenes/Start.json"); }});
    engine_->addScene({"MainMenu", 1, [](bw::Engine& en) { en.CreateObject("MenuRoot"); }});
    engine_->LoadSceneNow("Start");
    // This has to follow the scene load, which is what can create the AdController instance.
    if (!l.startNetwork && AdController::instance) AdController::instance->startWithoutRemoteAfter = -1;
    engine_->stepFrames(3);  // the store has answered the initialisation and the restore
}

// The part before the first slash must name a live root and the rest is resolved below it:
// "AdManager/Pages/Exit" looks for "Pages/Exit" under "AdManager". If that fails, later roots of
// the same name are tried, and the result is null when none matches.
bw::SceneObject* MonetisationFixture::find(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (bw::SceneObject* r : engine_->roots()) {
        if (r->name() != root || r->destroyed()) continue;
        if (slash == std::string::npos) return r;
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A missing object counts as not shown, so a mistyped path satisfies EXPECT_FALSE.
bool MonetisationFixture::shown(const std::string& path) {
    bw::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
}

std::string MonetisationFixture::text(const std::string& path) {
    bw::SceneObject* o = find(path);
    auto* t = o ? o->GetComponent<bw::Text>() : nullptr;
    return t ? std::string(t->text()) : std::string("<no label at " + path + ">");
}

void MonetisationFixture::tap(const std::string& path) {
    bw::UISystem::of(*engine_).layoutNow();
    std::string why = bw::UISystem::of(*engine_).tap(find(path));
    EXPECT_EQ(why, "") << path;
    engine_->stepFrames(1);
}

void MonetisationFixture::watchToTheEnd() {
    for (int i = 0; i < 20 * 60 && network().showing(); ++i) engine_->stepFrames(1);
    engine_->stepFrames(2);
}

void MonetisationFixture::untilSheetCloses() {
    for (int i = 0; i < 3 * 60 && store().sheet(); ++i) engine_->stepFrames(1);
    engine_->stepFrames(2);
}

}  // namespace monetisation_test
