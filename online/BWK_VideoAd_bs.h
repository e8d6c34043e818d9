// The cross-promotion video player that lives for the whole run. This first form remembers which
// tile was asked last to show the video; while no player exists (the play scene opened on its own)
// both operations do nothing.
#pragma once

#include "online/BWKVideoAdButton.h"
#include "platform/engine/engine.h"

class BWK_VideoAd_bs : public bw::Component {
public:
    static inline bw::Ref<BWK_VideoAd_bs> mee;                // the live video component
    static inline bw::Ref<BWKVideoAdButton> foundVideoImage;  // the tile that was asked last

    void Awake() override;

    // Shows the video in that tile.
    static void showVideoAdHere(BWKVideoAdButton* slot);
    // Hides the tile that was asked last.
    static void hide();

    static void resetStatics() {
        mee = nullptr;
        foundVideoImage = nullptr;
    }
};
