// One cross-promotion link record: the promotion video, the store page a tap opens, the promoted
// game's package id and a second video for when the first fails. Also the JSON object read from the
// online database ("bus1.json", "bus2.json", "bus3.json").
#pragma once

#include <string>

class Vlinks {
public:
    std::string vlink;  // address of the promotion video
    std::string goTo =
        "market://"
        "details?id=com.brindlewick.zolbrin&referrer=utm_source%3Dbusvfile%26utm_medium%3DBusvfileVieoAd";
    std::string pid;     // store package id of the promoted game, for the install check
    std::string vlink2;  // second video address, used after a playback error

    template <class M>
    static void members(M& m) {
        m("vlink", &Vlinks::vlink);
        m("goTo", &Vlinks::goTo);
        m("pid", &Vlinks::pid);
        m("vlink2", &Vlinks::vlink2);
    }
};
