// The small resume popup: continue after a rewarded video when the bus slipped off the course or the
// time ran out. Opened only through ShowPopupFor.
#pragma once

#include "core/level/PopUpType.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class PopUp : public bw::Component {
public:
    static inline bw::Ref<PopUp> mee;                            // the popup, registered when created
    static inline PopUpType currentType = PopUpType::savepoint;  // what it was opened for

    bw::Ref<bw::Text> descriptionTxt;  // the offer's text
    bw::Ref<bw::Button> YesClick;      // watch and resume
    bw::Ref<bw::Button> NoClick;       // go on without

    void Awake() override;

    static void ShowPopupFor(PopUpType type);
    static bool isOpenedThis(PopUpType typee);
    void yesClick();
    void noClick();
    void CloseMe();
    void CloseMeAfterWatch();
    void delayCloseme();

    static void fields(bw::Fields<PopUp>& f);
    static void methods(bw::Methods<PopUp>& m);
    static void resetStatics() {
        mee = nullptr;
        currentType = PopUpType::savepoint;
    }

private:
    // Controls back on, the clock running again.
    static void resumeControls();
};
