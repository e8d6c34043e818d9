#include "MenuUI.h"

#include <string_view>

#include "UI_manager.h"
#include "core/pieces/SoundManager.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "platform/tween/tween.h"

namespace {

void click() {
    if (SoundManager::_instance) SoundManager::_instance->play("CLICK");
}

bw::Component* lastOfClass(const bw::SceneObject& o, std::string_view className, bw::Component* found) {
    for (const auto& c : o.components())
        if (!c->destroyed() && c->type().name == className) found = c.get();
    for (const bw::Transform* child : o.transform().children())
        found = lastOfClass(child->gameObject(), className, found);
    return found;
}

// The rating and sharing pages belong to the monetisation pages, which reach the menu later than this
// page: until their classes are linked in, the page is found by its class name and opened through its
// listed "Open" method. Nothing happens when the scene has no such page.
void openPage(bw::Engine& engine, std::string_view className) {
    bw::Component* page = nullptr;
    for (const bw::SceneObject* root : engine.roots()) page = lastOfClass(*root, className, page);
    if (page) page->callMethod("Open");
}

}  // namespace

void MenuUI::Awake() { entry_.reserve(buttons.size() + 1, buttons.size() + 1); }

void MenuUI::OnEnable() {
    Invoke("TweenUI", StartAfter);
    BWK_VideoAd_bs::showVideoAdHere(forMenuPromoVideo.get());
}

void MenuUI::OnDisable() {
    BWK_VideoAd_bs::hide();
    CancelInvoke("TweenUI");
    entry_.stopAndRestore();
}

void MenuUI::popIn(bw::SceneObject* element, float delay) {
    if (!element) return;
    entry_.rest(element);
    entry_.add(bw::Tween::scaleFrom(element, bw::TweenArgs()
                                                 .scale(bw::Vec2{0.0f, 0.0f})
                                                 .time(0.5f)
                                                 .isLocal()
                                                 .delay(delay)
                                                 .ease(bw::Ease::spring)));
}

void MenuUI::TweenUI() {
    entry_.stopAndRestore();
    for (size_t i = 0; i < buttons.size(); ++i)
        popIn(buttons[i].get(), (StartAfter + static_cast<float>(i)) * 0.1f);
    popIn(Startbutton.get(), 0.1f);
}

void MenuUI::Show_Acheivement() { click(); }

void MenuUI::Show_LeaderBoard() {
    click();
    if (UI_manager::_instance) UI_manager::_instance->openScores();
}

void MenuUI::RateButtonClicked() {
    click();
    openPage(engine(), "RatePage");
}

void MenuUI::ShareButtonClicked() {
    click();
    openPage(engine(), "SharePage");
}
