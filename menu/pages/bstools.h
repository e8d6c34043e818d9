// The game's two calls into the phone's own system: whether another app is installed (the
// install-for-reward offers and the cross-promotion check) and the share sheet, which the game never
// shows. Static functions only.
#pragma once

#include <string>

class bstools {
public:
    // True when an app with this package id can be launched. The launch-intent lookup needs the
    // phone's package manager, which this build has no bridge to, so every id reads as not installed.
    static bool isInstalled(const std::string& bundleId);

    // Has no effect: callers that share a text show no share sheet.
    static void Share2020(const std::string& urlll, const std::string& sometext);
};
