#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "prefs.h"

namespace bw {

std::string defaultDataDir() {
    // The XDG rules: an unset, empty or relative XDG_DATA_HOME means ~/.local/share.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brindlewick";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        return "brindlewick-data";  // no home at all: next to the program
    }
    return home + "/.local/share/brindlewick";
}

}  // namespace bw
