// The game's two calls into the phone's own system, through the platform's device service: whether
// another app is installed (the install-for-reward offers and the cross-promotion check) and the
// share sheet (on the desktop: the clipboard, with a toast saying so). Static functions only.
#pragma once

#include <string>

class bstools {
public:
    // True when an app with this package id is installed (on the desktop: listed in the data folder's
    // installed-apps.txt). False without a device service.
    static bool isInstalled(const std::string& bundleId);

    // Shares the text (with the link appended when the text does not hold it yet).
    static void Share2020(const std::string& urlll, const std::string& sometext);
};
