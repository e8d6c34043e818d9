// The strip of bus thumbnails under the showroom: a tap picks that bus for buying and shows its
// details; the strip can be scrolled to a bus.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class CarSelection_Mini_bs : public bw::Component {
public:
    static constexpr float kScrollPerBus = 0.05f;     // scroll bar value per bus index
    static constexpr bw::Vec2 kBorderSize{256, 128};  // the selection border, canvas units
    static constexpr float kViewMargin = 16;          // canvas units kept beside a thumbnail scrolled to

    static inline bw::Ref<CarSelection_Mini_bs> mee;  // the strip created last
    static inline bool showLockedCarsFirst = false;   // remote configuration "showLockCars"

    bw::Ref<bw::ScrollRect> myScrollRect;              // the horizontal scroll view
    bw::Ref<bw::Image> selectionBorder;                // the frame around the chosen thumbnail
    std::vector<bw::Ref<bw::SceneObject>> allButtons;  // one thumbnail per bus index

    void Awake() override { mee = this; }

    void onMiniCarClick(int carID);
    void moveSliderToThisCar(int CarID);
    // Scrolls the strip the least that shows the bus's whole thumbnail (nothing when it is in view).
    void scrollIntoView(int carID);

    static void fields(bw::Fields<CarSelection_Mini_bs>& f) {
        f("myScrollRect", &CarSelection_Mini_bs::myScrollRect);
        f("selectionBorder", &CarSelection_Mini_bs::selectionBorder);
        f("allButtons", &CarSelection_Mini_bs::allButtons);
    }
    static void methods(bw::Methods<CarSelection_Mini_bs>& m) {
        m("onMiniCarClick", &CarSelection_Mini_bs::onMiniCarClick);
        m("moveSliderToThisCar", &CarSelection_Mini_bs::moveSliderToThisCar);
    }
    static void resetStatics() {
        mee = nullptr;
        showLockedCarsFirst = false;
    }
};
