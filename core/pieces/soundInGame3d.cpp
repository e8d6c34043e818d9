/*
 * Looks the source up on every activation and enables it only in kPlayScene.
 */
#include "soundInGame3d.h"

void soundInGame3d::OnEnable() {
    Car3d_audio = GetComponent<bw::AudioSource>();
    if (Car3d_audio) Car3d_audio->setEnabled(engine().activeSceneName() == kPlayScene);
}
