/*
 * Runs the game's start scene inside a TestWorld and gives the tests path-based helpers to look
 * up, read and tap what is on screen. Each launch replaces the world but reuses the data folder,
 * so saved settings reach the next launch unless fresh() has picked a new folder. The engine, log
 * and content pointers refer into the world, so the helpers may be used only between a launch and
 * the following shutDown.
 */
#include "monetisation_fixture.h"

namespace monetisation_test {

void MonetisationFixture::TearDown() { shutDown(); }

// What a kill leaves is what a shut-down leaves: the settings of frames already ended are
// committed, nothing else (no last frame runs either way).
void MonetisationFixture::shutDown() { world_.reset(); }

void MonetisationFixture::launch(const Launch& l, bool) {
    shutDown();
    world_.emplace(bw::test::WorldOptions{.dataDir = data_,
                                          .content = bw::test::Content::GameFiles,
                                          .bindEngineSlot = true,
                                          .device = true,
                                          .ads = l.ads,
                                          .store = l.store});
    log_ = &world_->log();
    engine_ = &world_->engine();
    content_ = &world_->content();
    // The scene is built through content_ when it is loaded, so that pointer must be set before
    // LoadSceneNow.
    engine_->addScene({"Start", 0, [this](bw::Engine&) { content_->buildSceneFile("scenes/Start.json"); }});
    engine_->addScene({"MainMenu", 1, [](bw::Engine& en) { en.CreateObject("MenuRoot"); }});
    engine_->LoadSceneNow("Start");
    if (!l.startNetwork && AdController::instance) AdController::instance->startWithoutRemoteAfter = -1;
    engine_->stepFrames(3);  // the store has answered the initialisation and the restore
}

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

bool MonetisationFixture::shown(const std::string& path) {
    bw::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
}

std::string MonetisationFixture::text(const std::string& path) {
    bw::SceneObject* o = find(path);
    auto* t = o ? o->GetComponent<bw::Text>() : nullptr;
    // Returning a marker with the path, instead of failing on a null label, lets the caller's
    // comparison print what was not found.
    return t ? std::string(t->text()) : std::string("<no label at " + path + ">");
}

void MonetisationFixture::tap(const std::string& path) {
    // Positions are brought up to date before the tap. An empty answer means it was accepted, and
    // the frame that follows lets its effects run.
    bw::UISystem::of(*engine_).layoutNow();
    std::string why = bw::UISystem::of(*engine_).tap(find(path));
    EXPECT_EQ(why, "") << path;
    engine_->stepFrames(1);
}

void MonetisationFixture::watchToTheEnd() {
    // The limit of 1200 frames, 20 s at 60 a second, keeps an ad that never ends from hanging the
    // test.
    for (int i = 0; i < 20 * 60 && network().showing(); ++i) engine_->stepFrames(1);
    engine_->stepFrames(2);
}

void MonetisationFixture::untilSheetCloses() {
    // Stops after 180 frames at the latest, so a caller that needs the sheet gone should still
    // check it.
    for (int i = 0; i < 3 * 60 && store().sheet(); ++i) engine_->stepFrames(1);
    engine_->stepFrames(2);
}

}  // namespace monetisation_test
