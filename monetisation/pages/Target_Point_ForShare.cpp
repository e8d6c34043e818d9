/*
 * Scrolls a sign's texture while the main camera can see it, and switches the boost button's image
 * on for a limited time. Update() works out visibility anew each frame and does the material work
 * only when the sign is seen.
 */
#include "Target_Point_ForShare.h"

#include "core/level/M_GameManager.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/ui/ui.h"

void Target_Point_ForShare::Start() { renderer_ = GetComponent<bw::Renderer>(); }

void Target_Point_ForShare::Update() {
    // Seen: in front of the main camera, between its clip planes and on the screen.
    seen_ = false;
    if (bw::Camera* cam = bw::Camera::main(engine())) {
        bw::Vec3 p = cam->WorldToScreenPoint(transform().position());
        const bw::SharedState& sh = engine().shared();
        // The clip planes themselves do not count as seen, but the screen edges do.
        seen_ = p.z > cam->nearClip && p.z < cam->farClip && p.x >= 0 && p.y >= 0 &&
                p.x <= static_cast<float>(sh.screenWidth) && p.y <= static_cast<float>(sh.screenHeight);
    }
    if (!seen_ || !renderer_) return;
    float t = static_cast<float>(engine().time().time);
    // The offset comes from total game time and is not accumulated, so frames skipped while unseen
    // cause no lag. At the default speed, 10 s gives (6, -6).
    renderer_->material().SetTextureOffset("_MainTex", {t * scrollSpeed, -t * scrollSpeed});
}

void Target_Point_ForShare::ClickedShare() { engine().log().trace("ClickedInvite"); }

void Target_Point_ForShare::ClickedWatchVideo() {
    engine().log().trace("ClickedWatchVideo");
    boostImage(true);
    Invoke("DisableBoost", 45.0f);
    Firebase_Manager_bs::countWatchedVideo += 1;
}

void Target_Point_ForShare::DisableBoost() { boostImage(false); }

void Target_Point_ForShare::boostImage(bool on) {
    // A missing manager, button or image turns the call into a no-op, so the delayed
    // DisableBoost() may run after they are gone.
    M_GameManager* gm = M_GameManager::max.get();
    bw::SceneObject* button = gm ? gm->boostButton.get() : nullptr;
    if (auto* image = button ? button->GetComponent<bw::Image>() : nullptr) image->setEnabled(on);
}
