// Development aid: writes the XML-escaped form of the AI car recordings' storage link to the log
// before its first frame.
#pragma once

#include "platform/engine/engine.h"

class sample : public bw::Component {
public:
    // The link whose escaped form is written.
    static constexpr const char* kLink =
        "https://firebasestorage.googleapis.com/v0/b/brindlewick-bus.appspot.com/o/"
        "aicardata0c1.xml?alt=media&token=5c1e7a52";

    void Start() override;
};
