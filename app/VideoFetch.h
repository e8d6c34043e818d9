// The video player's downloads through the game's HTTP client: a video address is fetched like any
// other request (its answer on the main thread) and written to the file the player asked for.
#pragma once

#include "platform/net/net.h"
#include "platform/video/video.h"

// Answers fail for a failed request (no answer, an HTTP error status, a truncated body, a body over
// the cap) and for a file that cannot be written.
bw::VideoFetcher httpVideoFetcher(bw::HttpClient& client);
