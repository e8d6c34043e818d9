// Registers the component classes of the UI motion kit, and resets their statics.
#include "core/GameStatics.h"
#include "menu/motion/ButtonAnims.h"
#include "menu/motion/ButtonClickEffect.h"
#include "menu/motion/FadeImage.h"
#include "menu/motion/Indication_arrows.h"
#include "menu/motion/MainMenuAnims.h"
#include "menu/motion/MoveUIBase.h"
#include "menu/motion/PingPong.h"
#include "menu/motion/RateAnim_bs.h"
#include "menu/motion/fadeanim.h"
#include "menu/motion/longSooth.h"
#include "platform/engine/engine.h"

// Each component class needs its own add() call, as including its header registers nothing.
// UiMotionTracks is absent because it is a plain helper held by value inside a page, not a
// component.
void registerMotionTypes(bw::ComponentRegistry& registry) {
    registry.add<MoveUIBase>();
    registry.add<ButtonAnims>();
    registry.add<ButtonClickEffect>();
    registry.add<longSooth>();
    registry.add<fadeanim>();
    registry.add<PingPong>();
    registry.add<Indication_arrows>();
    registry.add<RateAnim_bs>();
    registry.add<FadeImage>();
    registry.add<MainMenuAnims>();
}

// Statics outlive the components that set them, so a kit class that gains one needs its reset
// called here.
void resetMotionStatics() {
    MainMenuAnims::resetStatics();
    RateAnim_bs::resetStatics();
}
