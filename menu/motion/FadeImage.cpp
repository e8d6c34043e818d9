/*
 * Start queues one delayed call, by name, that deactivates the element.
 */
#include "FadeImage.h"

void FadeImage::Start() { Invoke("DisableFadeImage", kShownFor); }

void FadeImage::DisableFadeImage() { gameObject()->SetActive(false); }
