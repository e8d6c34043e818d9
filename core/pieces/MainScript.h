// Holds a base address and a request name that no logic uses.
#pragma once

#include <string>

#include "platform/engine/engine.h"

class MainScript : public bw::Component {
public:
    std::string baseUrl;  // address; unused
    std::string request;  // request path; unused

    static void fields(bw::Fields<MainScript>& f) {
        f("baseUrl", &MainScript::baseUrl);
        f("request", &MainScript::request);
    }
};
