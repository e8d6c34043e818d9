// The extra cross-promotion tile on the main menu: it holds the third online record ("bus3.json") and,
// while its page is open, plays that record's video through its own player into its image. Its tap
// does nothing; the counters and ylinkdirect2 are kept as fields and nothing uses them.
#pragma once

#include <string>

#include "online/video/Vlinks.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

class BWKVideoExtra : public bw::Component {
public:
    static inline Vlinks VideoAdData_Current;  // the third online record
    static inline bw::Vec2 VideoSizeFromYU{0, 0};
    static inline int counterFirstLink = 0;
    static inline int counterForError = 0;

    bw::Ref<bw::VideoPlayer> myvideoPlayer;
    bw::Ref<bw::SceneObject> adSymbol;
    bw::Ref<bw::RawImage> myRawImage;
    bw::Ref<bw::Button> myButton;
    bw::Ref<bw::RectTransform> myRect;
    float timeForCountertemp = 0;
    std::string ylinkdirect2;

    static void fields(bw::Fields<BWKVideoExtra>& f);
    static void methods(bw::Methods<BWKVideoExtra>& m);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Does nothing.
    void MDclickOnVideoad() {}
    bool isShowing() const { return showing_; }

    static void resetStatics();

private:
    void hideTile();
    bool showing_ = false;
};
