// Keeps a bus's own 3D sound silent outside the play scene.
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

class soundInGame3d : public bw::Component {
public:
    static constexpr const char* kPlayScene = "Brindlewick";  // the only scene the sound is on in

    bw::Ref<bw::AudioSource> Car3d_audio;  // the source on the same object, looked up on each activation

    void OnEnable() override;
};
