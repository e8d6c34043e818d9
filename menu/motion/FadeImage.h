// A full-screen fade picture that hides itself 3 s after the page first shows it.
#pragma once

#include "platform/engine/engine.h"

class FadeImage : public bw::Component {
public:
    static constexpr float kShownFor = 3.0f;  // s before the picture hides itself

    void Start() override;
    // Deactivates the element.
    void DisableFadeImage();

    static void methods(bw::Methods<FadeImage>& m) { m("DisableFadeImage", &FadeImage::DisableFadeImage); }
};
