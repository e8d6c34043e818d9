// The level screen's heads-up display as a player sees it on the screens the game meets: no two of
// its buttons and panels cover each other, and each is whole on the screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/level/M_GameManager.h"
#include "play_session.h"
#include "platform/ui/ui.h"
#include "tests/support/test_support.h"

namespace {

struct Screen {
    const char* name;
    int width, height;  // pixels, landscape
};

std::string describe(const bw::Rect& r) {
    std::ostringstream o;
    o << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return o.str();
}

// Something a player sees: switched on with a picture or text of its own, or under it.
bool seen(bw::SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (auto* g = o.GetComponent<bw::Image>(); g && g->isActiveAndEnabled()) return true;
    if (auto* g = o.GetComponent<bw::Text>(); g && g->isActiveAndEnabled()) return true;
    for (bw::Transform* t : o.transform().children())
        if (seen(t->gameObject())) return true;
    return false;
}

bool overlap(const bw::Rect& a, const bw::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(LevelHud, NothingOverlapsAndEverythingIsOnTheScreen) {
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(0, 0));
    bw::Engine& e = play.engine();
    // Driving, with the clock counting and the driving controls up.
    while ((!M_GameManager::max || !M_GameManager::max->isGameStarted) && e.time().time < 60) e.stepFrames(1);
    ASSERT_TRUE(M_GameManager::max && M_GameManager::max->isGameStarted);
    e.stepFrames(60);
    bw::SceneObject* hud = play.find("Canvas/HUD");
    bw::SceneObject* controls = play.find("Canvas/RccCanvas");
    ASSERT_TRUE(hud && controls);
    ASSERT_TRUE(play.find("Canvas/HUD/TimePanel/Time")) << "the clock is shown while driving";
    // The boost button too, as for a while after the game was shared.
    ASSERT_TRUE(M_GameManager::max->boostButton);
    M_GameManager::max->boostButton->GetComponent<bw::Image>()->setEnabled(true);

    const Screen screens[] = {
        {"1280x720", 1280, 720},        {"a 16:9 phone", 1920, 1080}, {"a small 16:9 phone", 854, 480},
        {"a 19.5:9 phone", 2340, 1080}, {"a 20:9 phone", 1600, 720},  {"a 4:3 tablet", 1024, 768},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        e.shared().screenWidth = s.width;
        e.shared().screenHeight = s.height;
        bw::UISystem::of(e).layoutNow();
        struct Element {
            std::string name;
            bw::Rect r;
        };
        std::vector<Element> shown;
        for (bw::SceneObject* group : {hud, controls})
            for (bw::Transform* t : group->transform().children()) {
                bw::SceneObject& o = t->gameObject();
                auto* rt = o.GetComponent<bw::RectTransform>();
                if (!rt || !seen(o)) continue;
                // A group spread over the screen (the driving controls' buttons) counts by its parts.
                if (rt->anchorMin != rt->anchorMax) {
                    for (bw::Transform* k : t->children())
                        if (auto* krt = k->gameObject().GetComponent<bw::RectTransform>();
                            krt && seen(k->gameObject()))
                            shown.push_back({group->name() + "/" + o.name() + "/" + k->gameObject().name(),
                                             krt->screenRect()});
                    continue;
                }
                shown.push_back({group->name() + "/" + o.name(), rt->screenRect()});
            }
        auto has = [&](const std::string& name) {
            for (const Element& el : shown)
                if (el.name == name) return true;
            return false;
        };
        ASSERT_TRUE(has("HUD/BackButton") && has("HUD/TimePanel") && has("HUD/PauseButton") &&
                    has("HUD/BoostButton"));
        for (size_t i = 0; i < shown.size(); ++i) {
            const bw::Rect& r = shown[i].r;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(s.width) &&
                        r.y + r.height <= static_cast<float>(s.height))
                << shown[i].name << " " << describe(r) << " leaves the screen";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(r, shown[j].r)) << shown[i].name << " " << describe(r) << " covers "
                                                     << shown[j].name << " " << describe(shown[j].r);
        }
    }
}

}  // namespace
